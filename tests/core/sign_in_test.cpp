// sign_in_test.cpp - the names checked for the examination's language, and
// the result file and aa.cfg that signing in writes: a Hungarian examination
// byte for byte as always, any other language with its title line and its
// names in UTF-8.
#include "sign_in.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_compare.h"
#include "fake_file_layer.h"
#include "result_format.h"

namespace kelora {
namespace {

using testing::FakeFileLayer;
using testing::ReadBytes;
using testing::SameBytes;

std::string Golden(const std::string& name) {
  return ReadBytes(std::string(KELORA_GOLDEN_DIR) + "/" + name);
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t n = 0; n < times; ++n) text += piece;
  return text;
}

// UTF-8 of the names used below.
const std::string kSoren =
    "S\xC3\xB8ren \xC3\x98"
    "deg\xC3\xA5rd";
const std::string kIvan =
    "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5"
    "\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";
const std::string kAhmad = "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF";
const std::string kEleni = "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7";
const std::string kHelene = "H\xC3\xA9l\xC3\xA8ne";
const std::string kNunez =
    "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
    "ez";
const std::string kSzutsEva = "Sz\xC5\xB1ts \xC3\x89va";
const std::string kZhe = "\xD0\x96";  // Ж
const std::string kBe = "\xD0\xB1";   // б

// A Hungarian sign-in takes the names as UTF-8 and writes exactly the
// bytes of today: the golden header and the golden aa.cfg, in code page
// 1250, under the code page 1250 file name.
TEST(SignIn, HungarianWritesTheBytesOfAlways) {
  FakeFileLayer files;
  SubjectFile subject(files);
  const SignInResult result =
      SignIn(subject, files, "hu", "P017", " " + kSzutsEva + "\r\n");
  ASSERT_TRUE(result.opened);
  EXPECT_EQ(result.file_name, "Kelora_P017");
  EXPECT_EQ(files.encodings["Kelora_P017"], NameEncoding::CodePage1250);
  EXPECT_EQ(subject.name_encoding(), NameEncoding::CodePage1250);
  EXPECT_TRUE(
      SameBytes(files.files["Kelora_P017"], Golden("aa_cfg/header.txt")));
  EXPECT_TRUE(SameBytes(files.files["aa.cfg"], Golden("aa_cfg/rewritten.cfg")));

  // A name with letters beyond ASCII: its code page 1250 bytes everywhere.
  FakeFileLayer accented;
  SubjectFile other(accented);
  const SignInResult kovacs =
      SignIn(other, accented, "hu", "B\xC5\x91r\xC5\xB1", "Lab2");
  EXPECT_EQ(kovacs.file_name, "Kelora_B\xC5\x91r\xC5\xB1");
  EXPECT_EQ(accented.files.count("Kelora_B\xF5r\xFB"), 1u);
  EXPECT_EQ(accented.files["Kelora_B\xF5r\xFB"],
            "\r\nKelora - Acq. Equiv.\r\nSubject ID: B\xF5r\xFB\r\n"
            "Experimenter: Lab2\r\n");
  EXPECT_EQ(accented.files["aa.cfg"], "Lab2");
}

// An English sign-in: the title line names the language and the names'
// encoding, the names are UTF-8 in the header, the file name and aa.cfg
// (behind its byte order mark), byte for byte as the golden files.
TEST(SignIn, OtherLanguageKeepsNamesInUtf8) {
  FakeFileLayer files;
  files.files["aa.cfg"] = "Lab2";
  SubjectFile subject(files);
  const SignInResult result = SignIn(subject, files, "en", kSoren, kIvan);
  ASSERT_TRUE(result.opened);
  const std::string file_name = "Kelora_" + kSoren;
  EXPECT_EQ(result.file_name, file_name);
  EXPECT_EQ(files.encodings[file_name], NameEncoding::Utf8);
  EXPECT_EQ(subject.name(), file_name);
  EXPECT_EQ(subject.name_encoding(), NameEncoding::Utf8);
  EXPECT_TRUE(
      SameBytes(files.files[file_name], Golden("languages/header_en.txt")));
  EXPECT_TRUE(SameBytes(files.files["aa.cfg"], Golden("languages/aa_en.cfg")));
  // The header's opening is one write, as in Hungarian.
  ASSERT_FALSE(files.writes.empty());
  EXPECT_EQ(files.writes[0].bytes,
            "\r\nKelora - Acq. Equiv. (en, UTF-8)\r\nSubject ID: ");

  // The next start offers the name as it was typed.
  const ConfigName offered = ReadExperimenterName(files);
  EXPECT_TRUE(offered.utf8);
  EXPECT_EQ(ConfigNameInUtf8(offered), kIvan);
}

// A second examination of the same participant appends to the same file;
// an examination in another language may follow a Hungarian one.
TEST(SignIn, AppendsToTheParticipantsFile) {
  FakeFileLayer files;
  const std::string earlier = "\r\nKelora - Acq. Equiv.\r\nSubject ID: Ann";
  files.files["Kelora_Ann"] = earlier;
  SubjectFile subject(files);
  ASSERT_TRUE(SignIn(subject, files, "de", "Ann", "M\xC3\xBCller").opened);
  EXPECT_EQ(files.files["Kelora_Ann"],
            earlier +
                "\r\nKelora - Acq. Equiv. (de, UTF-8)\r\nSubject ID: Ann\r\n"
                "Experimenter: M\xC3\xBCller\r\n");
  // Müller has only letters of code page 1250: aa.cfg offers it as such.
  const ConfigName offered = ReadExperimenterName(files);
  EXPECT_FALSE(offered.utf8);
  EXPECT_EQ(offered.text, "M\xFCller");
  EXPECT_EQ(ConfigNameInUtf8(offered), "M\xC3\xBCller");
}

// Both limits count characters, not bytes: the file name takes the first 39
// characters, the header and aa.cfg the first 49; no character is split.
TEST(SignIn, NamesAreCutByCharacters) {
  FakeFileLayer files;
  SubjectFile subject(files);
  const std::string participant = Repeat(kZhe, 60);
  const std::string experimenter = Repeat(kAhmad, 15);  // 60 letters
  const SignInResult result =
      SignIn(subject, files, "ru", participant, experimenter);
  ASSERT_TRUE(result.opened);
  EXPECT_EQ(result.file_name, "Kelora_" + Repeat(kZhe, 39));
  EXPECT_EQ(files.files[result.file_name],
            "\r\nKelora - Acq. Equiv. (ru, UTF-8)\r\nSubject ID: " +
                Repeat(kZhe, 49) + "\r\nExperimenter: " + Repeat(kAhmad, 12) +
                kAhmad.substr(0, 2) + "\r\n");
  EXPECT_EQ(files.files["aa.cfg"],
            "\xEF\xBB\xBF" + Repeat(kAhmad, 12) + kAhmad.substr(0, 2));
}

// A file that cannot be opened: nothing is written, aa.cfg keeps the last
// experimenter, and the message has the file name in UTF-8.
TEST(SignIn, OpenFailureWritesNothing) {
  for (const char* language : {"hu", "en"}) {
    SCOPED_TRACE(language);
    FakeFileLayer files;
    files.files["aa.cfg"] = "Lab2";
    const std::string name = std::string(language) == "hu"
                                 ? "Kelora_Kov\xE1"
                                   "cs"
                                 : "Kelora_Kov\xC3\xA1"
                                   "cs";
    files.unopenable.push_back(name);
    SubjectFile subject(files);
    const SignInResult result = SignIn(subject, files, language,
                                       "Kov\xC3\xA1"
                                       "cs",
                                       "Lab3");
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.file_name,
              "Kelora_Kov\xC3\xA1"
              "cs");
    EXPECT_EQ(result.error, "Access is denied");
    EXPECT_EQ(files.files.count(name), 0u);
    EXPECT_EQ(files.files["aa.cfg"], "Lab2");
  }
}

struct CheckCase {
  const char* label;
  const char* language;
  bool participant;  // else the experimenter
  std::string name;  // UTF-8, as typed
  NameProblem problem;
  std::string character = "";
  std::string code_point = "";
};

// What each language lets a name hold: Hungarian only code page 1250, as
// always; the others any script. The rules of a file name, a line and a
// table hold in both, counted in characters.
TEST(SignInCheck, NamesForEachLanguage) {
  const CheckCase cases[] = {
      {"Hungarian name", "hu", true,
       "Kov\xC3\xA1"
       "cs \xC3\x96"
       "d\xC3\xB6n",
       NameProblem::None},
      {"Nordic letters in Hungarian", "hu", true, kSoren,
       NameProblem::NotInCodePage1250, "\xC3\xB8", "U+00F8"},
      {"Cyrillic in Hungarian", "hu", true, "P" + kZhe,
       NameProblem::NotInCodePage1250, kZhe, "U+0416"},
      {"emoji in Hungarian", "hu", true, "P\xF0\x9F\x98\x80",
       NameProblem::NotInCodePage1250, "\xF0\x9F\x98\x80", "U+1F600"},
      {"Nordic", "en", true, kSoren, NameProblem::None},
      {"Cyrillic", "ru", true, kIvan, NameProblem::None},
      {"Arabic", "ar", true, kAhmad, NameProblem::None},
      {"Greek", "el", true, kEleni, NameProblem::None},
      {"French", "fr", true, kHelene, NameProblem::None},
      {"Spanish", "es", true, kNunez, NameProblem::None},
      {"empty", "en", true, "", NameProblem::None},
      {"not UTF-8", "en", true, "P\xF5x", NameProblem::NotUtf8, "",
       "byte 0xF5"},
      {"not UTF-8 in Hungarian", "hu", true, "P\xE1", NameProblem::NotUtf8, "",
       "byte 0xE1"},
      {"separator", "ru", true, kIvan + "/x", NameProblem::PathSeparator},
      {"reserved", "ar", true, kAhmad + "?", NameProblem::ReservedCharacter},
      {"control", "ru", true, "a\tb", NameProblem::ControlCharacter},
      {"trailing dot", "ru", true, kIvan + ".",
       NameProblem::TrailingDotOrBlank},
      {"blank at character 39", "ru", true, Repeat(kZhe, 38) + " " + kBe,
       NameProblem::TrailingDotOrBlank},
      {"blank at character 40", "ru", true, Repeat(kZhe, 39) + " " + kBe,
       NameProblem::None},
      {"formula", "ar", true, "=" + kAhmad, NameProblem::FormulaStart},
      {"experimenter Hungarian", "hu", false, kSzutsEva, NameProblem::None},
      {"experimenter Cyrillic in Hungarian", "hu", false, kIvan,
       NameProblem::NotInCodePage1250, "\xD0\x98", "U+0418"},
      {"experimenter Cyrillic", "ru", false, kIvan, NameProblem::None},
      {"experimenter trimmed", "ru", false, "  " + kIvan + "\r\n",
       NameProblem::None},
      {"experimenter inner line end", "ru", false, kIvan + "\r\n" + kIvan,
       NameProblem::ControlCharacter},
      {"experimenter formula", "el", false, "@" + kEleni,
       NameProblem::FormulaStart},
      {"experimenter with a slash", "el", false, "Lab/2", NameProblem::None},
      {"experimenter not UTF-8", "el", false, "\xFF", NameProblem::NotUtf8, "",
       "byte 0xFF"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.label);
    const NameCheck check = c.participant
                                ? CheckSignInParticipant(c.language, c.name)
                                : CheckSignInExperimenter(c.language, c.name);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.character, c.character);
    EXPECT_EQ(check.code_point, c.code_point);
  }
}

// The title line names the language and the encoding; kTitle alone is
// Hungarian, as in every file written before.
TEST(ResultFormatTitle, WrittenAndRead) {
  using namespace result_format;
  EXPECT_EQ(TitleLine("hu"), "Kelora - Acq. Equiv.");
  EXPECT_EQ(TitleLine("en"), "Kelora - Acq. Equiv. (en, UTF-8)");
  EXPECT_EQ(TitleLine("sr-Latn"), "Kelora - Acq. Equiv. (sr-Latn, UTF-8)");
  for (const char* code : {"hu", "en", "de-AT", "sr-Latn", "zh-Hant-TW"}) {
    SCOPED_TRACE(code);
    const std::optional<Title> title = ReadTitleLine(TitleLine(code));
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->language, code);
    EXPECT_EQ(title->names, std::string(code) == "hu"
                                ? NameEncoding::CodePage1250
                                : NameEncoding::Utf8);
  }
  for (const char* line :
       {"Kelora - Acq. Equiv. ", "Kelora - Acq. Equiv. (en)",
        "Kelora - Acq. Equiv. (en, cp1250)", "Kelora - Acq. Equiv. (en,UTF-8)",
        "Kelora - Acq. Equiv. (en, UTF-8) ", "Kelora - Acq. Equiv. (, UTF-8)",
        "Kelora - Acq. Equiv. (e n, UTF-8)", "Kelora - Acq. Equiv.(en, UTF-8)",
        "kelora - Acq. Equiv. (en, UTF-8)",
        "Kelora - Acq. Equiv. (en, utf-8)"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ReadTitleLine(line).has_value());
  }
  EXPECT_TRUE(ReadTitleLine("Kelora - Acq. Equiv. (hu, UTF-8)").has_value());

  for (const char* code :
       {"en", "hu", "ar", "de-AT", "sr-Latn", "es-419", "abcdefgh-12345678"}) {
    EXPECT_TRUE(IsLanguageCode(code)) << code;
  }
  for (const char* code : {"", "e", "en-", "-en", "en--x", "en_US", "1a",
                           "abcdefghi", "en-abcdefghi", "en US", "\xC3\xA9n",
                           "en-aaaaaaaa-bbbbbbbb-cccccccc-dddddd"}) {
    EXPECT_FALSE(IsLanguageCode(code)) << code;
  }
}

}  // namespace
}  // namespace kelora
