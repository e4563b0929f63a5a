// language_test.cpp - the texts' keys and limits, the built-in Hungarian
// (today's texts.h) and English, the language file's reading and its
// refusals, the shipped and the test language files, and the choice of the
// examination's language.
#include "language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "code_page_1250_utf8.h"
#include "fake_file_layer.h"
#include "language_file.h"
#include "texts.h"

namespace kelora {
namespace {

using kelora::testing::ReadBytes;
using kelora::testing::SameBytes;

// ---------------------------------------------------------------- helpers

// A complete language file for a language: its meta lines, then every key
// in order, quoted where a text has blanks at its ends.
std::string FileOf(const Language& language, std::string_view code) {
  std::string file = "language = " + std::string(code) + "\n";
  for (TextId id : AllTextIds()) {
    const std::string& text = language.Text(id);
    // front() and back() need a text with at least one character; EveryTextFitsItsPlace checks
    // that for both built-in languages. The quotes matter because the reader trims bare values: a
    // text of a single blank written without them would come back as an empty one.
    const bool quote = text.front() == ' ' || text.back() == ' ';
    file += std::string(TextKey(id)) + " = " + (quote ? "\"" : "") + text +
            (quote ? "\"" : "") + "\n";
  }
  return file;
}

// The English texts under another code, so that the file is read as a
// language of its own rather than as the built-in one.
std::string BaseFile() { return FileOf(EnglishLanguage(), "de"); }

// Counts line ends, not lines. Where the last line is closed by its own LF, as in a file from
// FileOf, the count is also the number of the last line, and RefusalCases uses it that way.
std::size_t LineCount(const std::string& file) {
  std::size_t lines = 0;
  for (char c : file) lines += c == '\n';
  return lines;
}

// The line (from 1) that sets the key.
std::size_t LineOf(const std::string& file, std::string_view key) {
  // The " =" closes the key, so a key that is only the beginning of a longer one does not match.
  // The comparison is made at line starts alone, so the same words inside a text are not found
  // either.
  const std::string start = std::string(key) + " =";
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < file.size()) {
    if (file.compare(at, start.size(), start) == 0) return line;
    // The file must end with a line end. Then the last step lands exactly on file.size() and the
    // loop stops; without it find gives npos, npos + 1 is 0, and the search would begin again at
    // the first line.
    at = file.find('\n', at) + 1;
    ++line;
  }
  ADD_FAILURE() << "no line for " << key;
  // Lines count from 1, so 0 stands for no line. ADD_FAILURE only records the failure and
  // execution goes on, hence the return value.
  return 0;
}

// The file with the key's line replaced (or dropped, when line is empty).
std::string WithLine(std::string file, std::string_view key,
                     std::string_view line) {
  // The key has to be in the file, written as "key =". Unlike LineOf, this search reports no
  // failure when it is not.
  const std::string start = std::string(key) + " =";
  std::size_t at = 0;
  while (at < file.size() && file.compare(at, start.size(), start) != 0) {
    at = file.find('\n', at) + 1;
  }
  const std::size_t end = file.find('\n', at) + 1;
  // The old line goes together with its LF. A replacement brings one LF of its own, so all later
  // lines keep their numbers; a dropped line moves the later ones up by one, and a file of N lines
  // then ends on line N - 1.
  file.replace(at, end - at, line.empty() ? "" : std::string(line) + "\n");
  return file;
}

// Expects bare LF line ends: a CR LF already in the input would become CR CR LF.
std::string Crlf(const std::string& file) {
  std::string out;
  for (char c : file) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// For files that should be accepted. A refusal is recorded as a failure with its full message, and
// an empty Language goes back, so the calling test carries on with its comparisons instead of
// ending in an exception from std::get.
Language Read(const std::string& bytes) {
  std::variant<Language, LanguageRefusal> read =
      ReadLanguageFile("kelora-language.txt", bytes);
  if (const LanguageRefusal* refusal = std::get_if<LanguageRefusal>(&read)) {
    ADD_FAILURE() << "refused: " << LanguageRefusalText(*refusal);
    return {};
  }
  // Moving the variant lets std::get move the Language out, texts included, instead of copying it.
  return std::get<Language>(std::move(read));
}

// ------------------------------------------------------------------ keys

TEST(LanguageKeysTest, EveryTextHasItsOwnKeyAndTheKeyFindsIt) {
  std::set<std::string_view> keys;
  std::size_t index = 0;
  for (TextId id : AllTextIds()) {
    SCOPED_TRACE(TextKey(id));
    // The ids must run 0, 1, 2 and so on without a gap, in the order AllTextIds gives them.
    // JoinedTextsGiveTodaysBytes leans on such numbering when it reaches the nine hint lines by
    // adding to Hints1.
    EXPECT_EQ(static_cast<std::size_t>(id), index++);
    EXPECT_TRUE(keys.insert(TextKey(id)).second) << "key given twice";
    EXPECT_EQ(TextIdForKey(TextKey(id)), id);
    // A limit of 0 would leave no valid text for the key, since an empty text is refused as well.
    EXPECT_GT(TextLimit(id), 0u);
  }
  EXPECT_EQ(keys.size(), kTextCount);
  // None of these may lead to a text: the first six are meta keys, which set a language's
  // properties, and the rest are near misses. A number past the last welcome line, a capital
  // letter, a blank at the end and an empty key show that the lookup is exact.
  for (std::string_view other :
       {"language", "name", "direction", "font", "keys.left", "keys.right",
        "welcome.7", "Welcome.1", "welcome.1 ", ""}) {
    EXPECT_EQ(TextIdForKey(other), std::nullopt) << other;
  }
}

// The number goes in as the string it is, with its leading blanks. Padding is therefore the
// caller's work: "Trial{n} " with "   1" gives "Trial   1 ", a field four characters wide. A text
// without the placeholder comes back unchanged.
TEST(LanguageKeysTest, WithNumberReplacesThePlaceholderOnce) {
  EXPECT_EQ(WithNumber("Phase {n}", "3"), "Phase 3");
  EXPECT_EQ(WithNumber("{n}-szorz\xC3\xB3sz\xC3\xA1m", " 6"),
            " 6-szorz\xC3\xB3sz\xC3\xA1m");
  EXPECT_EQ(WithNumber("Trial{n} ", "   1"), "Trial   1 ");
  EXPECT_EQ(WithNumber("no number", "5"), "no number");
}

// ------------------------------------------------------ built-in languages

struct HungarianCase {
  TextId id;
  // Bytes in code page 1250, as texts.h keeps them. They are converted to UTF-8 before the
  // comparison because a Language holds its texts in UTF-8.
  std::string_view cp1250;
};

// Every text that texts.h holds whole.
const std::vector<HungarianCase> kHungarianTexts{
    {TextId::DialogStart, texts::kButtonNewExamination},
    {TextId::DialogHints, texts::kButtonUsageHints},
    {TextId::DialogExit, texts::kButtonExit},
    {TextId::DialogParticipantLabel, texts::kLabelParticipant},
    {TextId::DialogExperimenterLabel, texts::kLabelExperimenter},
    {TextId::HintsCaption, texts::kUsageHintsCaption},
    {TextId::ParticipantCaption, texts::kBadNameCaption},
    {TextId::ParticipantSeparator, texts::kBadNameSeparator},
    {TextId::ParticipantControl, texts::kBadNameControl},
    {TextId::ParticipantReserved, texts::kBadNameReserved},
    {TextId::ParticipantTrailing, texts::kBadNameTrailing},
    {TextId::ParticipantFormula, texts::kBadNameFormula},
    {TextId::ParticipantUnmappable, texts::kBadNameUnmappable},
    {TextId::ExperimenterCaption, texts::kBadExperimenterCaption},
    {TextId::ExperimenterControl, texts::kBadExperimenterControl},
    {TextId::ExperimenterFormula, texts::kBadExperimenterFormula},
    {TextId::ExperimenterUnmappable, texts::kBadExperimenterUnmappable},
    {TextId::SoundsCaption, texts::kMissingSoundsCaption},
    {TextId::SoundsIntro, texts::kMissingSoundsIntro},
    {TextId::SoundsHint, texts::kMissingSoundsHint},
    {TextId::OpenFailedCaption, texts::kOpenFailedCaption},
    {TextId::OpenFailedIntro, texts::kOpenFailedIntro},
    {TextId::NotStarted, texts::kNotStarted},
    {TextId::InstructionTitle, texts::kInstructionTitle},
    {TextId::Welcome1, texts::kWelcome1},
    {TextId::Welcome2, texts::kWelcome2},
    {TextId::Welcome3, texts::kWelcome3},
    {TextId::Welcome4, texts::kWelcome4},
    {TextId::Welcome5, texts::kWelcome5},
    {TextId::Welcome6, texts::kWelcome6},
    {TextId::WelcomeLast, texts::kPressLeftWhenReady},
    {TextId::Notice1, texts::kNotice1},
    {TextId::Notice2, texts::kNotice2},
    {TextId::Notice3, texts::kNotice3},
    {TextId::NoticeLast, texts::kPressLeftWhenReady},
    {TextId::Farewell1, texts::kFarewell1},
    {TextId::Farewell2, texts::kFarewell2},
    {TextId::Farewell3, texts::kFarewell3},
    {TextId::FarewellLast, texts::kFarewell4},
    {TextId::ExperimentTitle, texts::kExperimentTitle},
    {TextId::Question1, texts::kQuestion1},
    {TextId::Question2, texts::kQuestion2},
    {TextId::FeedbackCorrect, texts::kCorrectText},
    {TextId::FeedbackWrong, texts::kWrongText},
    {TextId::IncompleteCaption, texts::kIncompleteCaption},
    {TextId::IncompleteText, texts::kIncompleteText},
    {TextId::UnwrittenLabel, texts::kUnwrittenLabel},
};

// Compares one whole constant per key; texts that are split or joined differently in texts.h are
// left to the next test. One constant may serve two keys: kPressLeftWhenReady is expected both as
// the last welcome line and as the last notice line, which a language file may word differently.
TEST(HungarianLanguageTest, EveryTextIsTodaysTextInUtf8) {
  const Language& hu = HungarianLanguage();
  for (const HungarianCase& c : kHungarianTexts) {
    SCOPED_TRACE(TextKey(c.id));
    EXPECT_EQ(hu.Text(c.id), Cp1250ToUtf8(c.cp1250));
  }
}

// The texts that the shell puts together: the hints' lines, the status bar's
// labels and the count of lines not written give today's bytes again.
TEST(HungarianLanguageTest, JoinedTextsGiveTodaysBytes) {
  const Language& hu = HungarianLanguage();
  std::string hints;
  // The nine hint lines are reached by number, so Hints1 and the eight ids after it must stay next
  // to each other in TextId. An id put between them would bring a foreign text into the joined
  // hints.
  for (std::size_t k = 0; k < 9; ++k) {
    hints += hu.Text(static_cast<TextId>(
                 static_cast<std::size_t>(TextId::Hints1) + k)) +
             "\r\n";
  }
  EXPECT_TRUE(SameBytes(hints, Cp1250ToUtf8(texts::kUsageHints)));
  // The old constants hold only what follows the number, while the new texts hold the whole phrase
  // with {n} in it. Number plus suffix must equal the phrase once it is filled in, for example "3"
  // + kStatusPhaseSuffix against StatusPhase with "3".
  const auto joined = [](std::string_view number, std::string_view suffix) {
    return Cp1250ToUtf8(std::string(number) + std::string(suffix));
  };
  EXPECT_EQ(WithNumber(hu.Text(TextId::StatusPhase), "3"),
            joined("3", texts::kStatusPhaseSuffix));
  EXPECT_EQ(WithNumber(hu.Text(TextId::StatusBlockLength), " 6"),
            joined(" 6", texts::kStatusBlockLengthSuffix));
  EXPECT_EQ(WithNumber(hu.Text(TextId::StatusCorrectCount), " 0"),
            joined(" 0", texts::kStatusCorrectCountSuffix));
  EXPECT_EQ(WithNumber(hu.Text(TextId::StatusTrial), "   1"), "Trial   1 ");
  // Here the old wording stands on both sides of the number, so the expected text is built from an
  // opening, "12" and a closing.
  EXPECT_EQ(WithNumber(hu.Text(TextId::UnwrittenMore), "12"),
            Cp1250ToUtf8(std::string(texts::kUnwrittenMoreOpening) + "12" +
                         std::string(texts::kUnwrittenMoreClosing)));
}

TEST(HungarianLanguageTest, MetaValues) {
  const Language& hu = HungarianLanguage();
  EXPECT_EQ(hu.code, "hu");
  EXPECT_TRUE(hu.IsHungarian());
  EXPECT_EQ(hu.name, "magyar");
  EXPECT_FALSE(hu.right_to_left);
  // Hungarian has a font name of its own, "Times". English has "Times New Roman", which is also
  // what a language file gets when it sets no font.
  EXPECT_EQ(hu.font, "Times");
  // The keys are UTF-32 strings, one element for each key, so a letter outside ASCII counts as one
  // key too. Both languages use the same physical choice, two keys for each side.
  EXPECT_EQ(hu.left_keys, U"gx");
  EXPECT_EQ(hu.right_keys, U"hm");
  const Language& en = EnglishLanguage();
  EXPECT_EQ(en.code, "en");
  EXPECT_FALSE(en.IsHungarian());
  EXPECT_EQ(en.name, "English");
  EXPECT_FALSE(en.right_to_left);
  EXPECT_EQ(en.font, "Times New Roman");
  EXPECT_EQ(en.left_keys, U"gx");
  EXPECT_EQ(en.right_keys, U"hm");
}

// Both built-in languages pass the checks that a language file must pass:
// each text is there, fits its place, has its {n}; and the English differs
// from the Hungarian everywhere but in the texts that are names.
TEST(BuiltInLanguageTest, EveryTextFitsItsPlace) {
  for (const Language* language : {&HungarianLanguage(), &EnglishLanguage()}) {
    for (TextId id : AllTextIds()) {
      SCOPED_TRACE(language->code + " " + std::string(TextKey(id)));
      const std::string& text = language->Text(id);
      // An assertion, not an expectation: front() and back() further down may not be called on an
      // empty text.
      ASSERT_FALSE(text.empty());
      EXPECT_TRUE(IsUtf8(text));
      std::size_t characters = 0;
      // NextUtf8 moves "at" past one whole character and the loop's own step counts it. A two-byte
      // letter such as "ő" thus moves "at" by 2 but adds 1 to the count, which is the unit
      // TextLimit is given in.
      for (std::size_t at = 0; at < text.size(); ++characters) {
        NextUtf8(text, at);
      }
      EXPECT_LE(characters, TextLimit(id));
      const std::size_t placeholder = text.find(kNumberPlaceholder);
      // Holds in both directions: a text that takes a number must have {n}, and a text that takes
      // none must not have it, or the bare "{n}" would be shown.
      EXPECT_EQ(placeholder != std::string::npos, TextHasNumber(id));
      if (placeholder != std::string::npos) {
        // The search starts one byte after the first match, so it finds only a second placeholder.
        // A language file with two in one text is refused with MissingNumber.
        EXPECT_EQ(text.find(kNumberPlaceholder, placeholder + 1),
                  std::string::npos);
      }
      if (language->code == "en") {
        // No key is exempt: an English text equal to its Hungarian one fails here whatever it
        // says.
        EXPECT_NE(text, HungarianLanguage().Text(id)) << "not translated";
        // Because of this FileOf writes the English texts without quotes, so the files made by
        // BaseFile contain plain values only.
        EXPECT_TRUE(text.front() != ' ' && text.back() != ' ')
            << "blanks at the ends";
      }
    }
  }
}

// -------------------------------------------------------- reading a file

TEST(LanguageFileTest, ACompleteFileGivesItsTextsWithTheDefaults) {
  const Language de = Read(BaseFile());
  EXPECT_EQ(de.code, "de");
  // With no "name" line the code itself serves as the name.
  EXPECT_EQ(de.name, "de");
  EXPECT_FALSE(de.right_to_left);
  EXPECT_EQ(de.font, "Times New Roman");
  EXPECT_EQ(de.left_keys, U"gx");
  EXPECT_EQ(de.right_keys, U"hm");
  // All texts are compared at once, so a value put under the wrong key or changed by the trimming
  // would show here.
  EXPECT_EQ(de.texts, EnglishLanguage().texts);
}

// BOM or none, CR LF or LF, comments, blank lines and blanks anywhere
// around the entries: the same language.
TEST(LanguageFileTest, LayoutDoesNotMatter) {
  const std::string base = BaseFile();
  std::string spaced;
  spaced += "# A comment first\n\n   # an indented comment\n\t\n";
  for (std::size_t at = 0; at < base.size();) {
    const std::size_t end = base.find('\n', at);
    std::string line = base.substr(at, end - at);
    // The first " = " on the line is the separator, since the keys contain no blanks; a later one
    // would belong to the text. The + 3 below skips exactly these three characters, so "language =
    // de" becomes two blanks, "language", a tab, "=", three blanks, "de", a blank and a tab.
    const std::size_t equals = line.find(" = ");
    spaced += "  " + line.substr(0, equals) +
              "\t=   " + line.substr(equals + 3) + " \t\n#\n";
    at = end + 1;
  }
  const Language expected = Read(base);
  // Five layouts: a BOM, CR LF line ends, both of these with the spaced layout, the spaced layout
  // alone, and the base without its last LF. The last one shows that the final entry counts even
  // when no line end closes it.
  for (const std::string& file :
       {"\xEF\xBB\xBF" + base, Crlf(base), "\xEF\xBB\xBF" + Crlf(spaced),
        spaced, base.substr(0, base.size() - 1)}) {
    SCOPED_TRACE(file.substr(0, 60));
    EXPECT_EQ(Read(file), expected);
  }
}

TEST(LanguageFileTest, QuotesKeepBlanksAndOnlyOuterQuotesGo) {
  // A text that is one blank needs its quotes: bare, it would be trimmed to nothing and refused as
  // EmptyText.
  std::string file = WithLine(BaseFile(), "welcome.6", "welcome.6 = \" \"");
  file =
      WithLine(file, "feedback.correct", "feedback.correct = \"\"Correct\"\"");
  // Outer quotes always go: a text that shows quotes at both of its ends
  // is written with a second pair.
  file = WithLine(file, "question.2", "question.2 = \"LEFT\" or \"RIGHT\"");
  file = WithLine(file, "question.1", "question.1 = \"\"Left\" or \"right\"\"");
  // Blanks outside the quotes are layout and go, blanks inside are text and stay. The value is
  // read as two blanks, "x, g" and one blank.
  file = WithLine(file, "hints.1", "hints.1 =  \"  x, g \"  ");
  const Language language = Read(file);
  EXPECT_EQ(language.Text(TextId::Welcome6), " ");
  EXPECT_EQ(language.Text(TextId::FeedbackCorrect), "\"Correct\"");
  // One quote goes from each end, whether or not the two belong together: "LEFT" or "RIGHT" loses
  // its first and its last quote and keeps the two in the middle.
  EXPECT_EQ(language.Text(TextId::Question2), "LEFT\" or \"RIGHT");
  EXPECT_EQ(language.Text(TextId::Question1), "\"Left\" or \"right\"");
  EXPECT_EQ(language.Text(TextId::Hints1), "  x, g ");
}

TEST(LanguageFileTest, TheLimitCountsCharactersNotBytes) {
  // Both texts have exactly the permitted number of characters, but the first takes twice as many
  // bytes. A limit counted in bytes would refuse it. One character more is the text_too_long case
  // among the refusals.
  const std::size_t limit = TextLimit(TextId::Welcome2);
  std::string long_o;  // "ő" is two bytes
  for (std::size_t k = 0; k < limit; ++k) long_o += "\xC5\x91";
  const Language language =
      Read(WithLine(BaseFile(), "welcome.2", "welcome.2 = " + long_o));
  EXPECT_EQ(language.Text(TextId::Welcome2), long_o);
  const Language ascii = Read(WithLine(
      BaseFile(), "welcome.2", "welcome.2 = " + std::string(limit, 'a')));
  EXPECT_EQ(ascii.Text(TextId::Welcome2), std::string(limit, 'a'));
}

TEST(LanguageFileTest, MetaKeysSetTheirValues) {
  // The meta lines stand before "language" here, so their values must hold even though the code is
  // not yet known when they are read. "direction = rtl" is the accepted word for right to left.
  const std::string file =
      "name = \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9\n"
      "direction = rtl\nfont = DejaVu Sans\nkeys.left = qs\n"
      "keys.right = \xD0\xBB\xD0\xBC\n" +
      WithLine(BaseFile(), "language", "language = AR");
  const Language ar = Read(file);
  // The code is given in capitals and comes out in small letters, while "en-GB" below keeps its
  // capital region.
  EXPECT_EQ(ar.code, "ar");
  EXPECT_EQ(ar.name,
            "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9");
  EXPECT_TRUE(ar.right_to_left);
  EXPECT_EQ(ar.font, "DejaVu Sans");
  EXPECT_EQ(ar.left_keys, U"qs");
  // The four bytes in the file are two Cyrillic letters, and each becomes one UTF-32 element.
  EXPECT_EQ(ar.right_keys, U"\u043B\u043C");
  EXPECT_EQ(Read(WithLine(BaseFile(), "language", "language = en-GB")).code,
            "en-GB");
}

// A file that only names a built-in language is that language; its meta
// keys still count.
TEST(LanguageFileTest, AFileThatOnlyNamesABuiltInLanguage) {
  // The whole Language is compared, so font, keys and name come from the built-in one as well as
  // the texts. The four files also show that a BOM, a comment, missing blanks around "=", a
  // missing last line end and capitals in the code make no difference.
  EXPECT_EQ(Read("language = en\n"), EnglishLanguage());
  EXPECT_EQ(Read("\xEF\xBB\xBF# English\r\nlanguage = en\r\n"),
            EnglishLanguage());
  EXPECT_EQ(Read("language=hu"), HungarianLanguage());
  EXPECT_EQ(Read("  language =  HU  \n\n"), HungarianLanguage());
  // An AZERTY keyboard: RIGHT on h and on the comma where US has m.
  Language azerty = EnglishLanguage();
  // Only the right-hand keys change. The left-hand keys and the texts stay those of English, and a
  // meta key does not make the file one that has to give every text.
  azerty.right_keys = U"h,";
  EXPECT_EQ(Read("language = en\nkeys.right = h,\n"), azerty);
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from the other cases' names.
  std::string name;
  std::string file;
  LanguageFileProblem problem;
  // Counted from 1, as a text editor shows it; 0 where the fault belongs to the whole file and not
  // to a line.
  std::size_t line;
  // Empty where no key can be named: the line has none, its key is not valid UTF-8, or the file
  // was refused for its size.
  std::string key;
};

// GoogleTest prints a parameter with this operator. Without it the output would be a dump of the
// object's bytes.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
  return out << c.name;
}

// Each case spoils a valid file in one place, so that the problem, line and key expected can be
// told exactly. Only the last case has two faults, to fix which of them is named.
std::vector<RefusalCase> RefusalCases() {
  const std::string base = BaseFile();
  // The number of the base's last line. A missing key is reported there, because only the end of
  // the file proves it missing. Where a line was dropped the file ends at last - 1, and where one
  // was added at the end it is on last + 1.
  const std::size_t last = LineCount(base);
  // Looks the line up in the unspoiled base. The number still holds in the spoiled file because
  // WithLine puts one line in the place of one.
  const auto at = [&base](std::string_view key) { return LineOf(base, key); };
  // Just one character over, so the case tests the edge of the limit.
  const std::string long_line(TextLimit(TextId::Welcome2) + 1, 'a');
  std::vector<RefusalCase> cases{
      {"missing_key", WithLine(base, "welcome.3", ""),
       LanguageFileProblem::MissingKey, last - 1, "welcome.3"},
      {"missing_last_key", WithLine(base, "title.2", ""),
       LanguageFileProblem::MissingKey, last - 1, "title.2"},
      {"missing_language", WithLine(base, "language", ""),
       LanguageFileProblem::MissingKey, last - 1, "language"},
      {"only_a_language_of_its_own", "language = de\n",
       LanguageFileProblem::MissingKey, 1, "dialog.button.start"},
      {"built_in_language_half_given", "language = en\nwelcome.1 = Hello!\n",
       LanguageFileProblem::MissingKey, 2, "dialog.button.start"},
      {"empty_file", "", LanguageFileProblem::MissingKey, 1, "language"},
      {"unknown_key", WithLine(base, "welcome.3", "welcome.7 = One more line"),
       LanguageFileProblem::UnknownKey, at("welcome.3"), "welcome.7"},
      {"key_in_capitals", WithLine(base, "welcome.3", "Welcome.3 = Hi"),
       LanguageFileProblem::UnknownKey, at("welcome.3"), "Welcome.3"},
      {"repeated_key", base + "welcome.3 = Again\n",
       LanguageFileProblem::RepeatedKey, last + 1, "welcome.3"},
      {"repeated_meta_key", base + "language = ru\n",
       LanguageFileProblem::RepeatedKey, last + 1, "language"},
      {"empty_text", WithLine(base, "feedback.wrong", "feedback.wrong ="),
       LanguageFileProblem::EmptyText, at("feedback.wrong"), "feedback.wrong"},
      {"empty_quotes",
       WithLine(base, "feedback.wrong", "feedback.wrong = \"\""),
       LanguageFileProblem::EmptyText, at("feedback.wrong"), "feedback.wrong"},
      {"blank_text", WithLine(base, "farewell.2", "farewell.2 =   \t "),
       LanguageFileProblem::EmptyText, at("farewell.2"), "farewell.2"},
      {"code_page_1250_byte",
       WithLine(base, "feedback.wrong", "feedback.wrong = Helytelen\xED!"),
       LanguageFileProblem::NotUtf8, at("feedback.wrong"), "feedback.wrong"},
      {"overlong_utf8",
       WithLine(base, "question.2", "question.2 = \xC0\xAF LEFT"),
       LanguageFileProblem::NotUtf8, at("question.2"), "question.2"},
      {"surrogate_in_utf8",
       WithLine(base, "question.2", "question.2 = \xED\xA0\x80"),
       LanguageFileProblem::NotUtf8, at("question.2"), "question.2"},
      {"not_utf8_in_the_key", WithLine(base, "question.2", "q\xE9 = x"),
       LanguageFileProblem::NotUtf8, at("question.2"), ""},
      {"utf16_file", std::string("\xFF\xFEl\0a\0n\0g\0", 10),
       LanguageFileProblem::NotUtf8, 1, ""},
      {"text_too_long", WithLine(base, "welcome.2", "welcome.2 = " + long_line),
       LanguageFileProblem::TooLong, at("welcome.2"), "welcome.2"},
      {"button_too_long",
       WithLine(base, "dialog.button.start",
                "dialog.button.start = Start a new session"),
       LanguageFileProblem::TooLong, at("dialog.button.start"),
       "dialog.button.start"},
      {"name_too_long", "name = " + std::string(61, 'n') + "\n" + base,
       LanguageFileProblem::TooLong, 1, "name"},
      {"tab_inside", WithLine(base, "notice.1", "notice.1 = Well\tdone!"),
       LanguageFileProblem::ControlCharacter, at("notice.1"), "notice.1"},
      {"line_without_equals", WithLine(base, "notice.2", "notice.2 From now"),
       LanguageFileProblem::NotAnEntry, at("notice.2"), ""},
      {"line_without_key", WithLine(base, "notice.2", " = From now on"),
       LanguageFileProblem::NotAnEntry, at("notice.2"), ""},
      {"number_missing", WithLine(base, "status.phase", "status.phase = Phase"),
       LanguageFileProblem::MissingNumber, at("status.phase"), "status.phase"},
      {"number_twice",
       WithLine(base, "end.unwritten.more",
                "end.unwritten.more = ({n} more, {n})"),
       LanguageFileProblem::MissingNumber, at("end.unwritten.more"),
       "end.unwritten.more"},
      {"code_no_tag", WithLine(base, "language", "language = Deutsch"),
       LanguageFileProblem::BadCode, 1, "language"},
      {"code_with_underscore", WithLine(base, "language", "language = de_DE"),
       LanguageFileProblem::BadCode, 1, "language"},
      // A tag longer than the result file's title line can name.
      {"code_too_long",
       WithLine(base, "language",
                "language = en-aaaaaaaa-bbbbbbbb-cccccccc-dddddddd"),
       LanguageFileProblem::BadCode, 1, "language"},
      {"direction", "direction = right\n" + base,
       LanguageFileProblem::BadDirection, 1, "direction"},
      {"font_too_long", "font = " + std::string(32, 'f') + "\n" + base,
       LanguageFileProblem::BadFont, 1, "font"},
      {"keys_with_blank", "keys.left = g x\n" + base,
       LanguageFileProblem::BadKeys, 1, "keys.left"},
      {"keys_in_capitals", "keys.left = GX\n" + base,
       LanguageFileProblem::BadKeys, 1, "keys.left"},
      {"keys_cyrillic_capital", "keys.left = \xD0\x9F\n" + base,
       LanguageFileProblem::BadKeys, 1, "keys.left"},
      {"key_twice", "keys.right = hh\n" + base, LanguageFileProblem::BadKeys, 1,
       "keys.right"},
      {"five_keys", "keys.right = hmjkl\n" + base, LanguageFileProblem::BadKeys,
       1, "keys.right"},
      {"key_on_both_sides", "keys.left = gx\nkeys.right = xm\n" + base,
       LanguageFileProblem::BadKeys, 2, "keys.right"},
      {"too_big", base + std::string(kLanguageFileLimit, '#'),
       LanguageFileProblem::TooBig, 0, ""},
      // The first fault in the file's order is named; a missing key only
      // when nothing else is wrong.
      {"first_fault_first",
       WithLine(WithLine(base, "welcome.1", "welcome.1 ="), "welcome.5", ""),
       LanguageFileProblem::EmptyText, at("welcome.1"), "welcome.1"},
  };
  return cases;
}

// Holds no state; it only ties the test below to its parameter type.
class LanguageRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LanguageRefusalTest, RefusedWithItsLineAndKey) {
  const RefusalCase& c = GetParam();
  const std::variant<Language, LanguageRefusal> read =
      ReadLanguageFile("C:\\Lab\\kelora-language.txt", c.file);
  // Must stop the test when the file was accepted, because std::get on the other alternative
  // throws.
  ASSERT_TRUE(std::holds_alternative<LanguageRefusal>(read));
  const LanguageRefusal& refusal = std::get<LanguageRefusal>(read);
  EXPECT_EQ(refusal.problem, c.problem);
  EXPECT_EQ(refusal.line, c.line);
  EXPECT_EQ(refusal.key, c.key);
  // The path must come back exactly as it was passed in, folder and backslashes included, since
  // the user is told to correct that very file.
  EXPECT_EQ(refusal.file, "C:\\Lab\\kelora-language.txt");

  // The message names the file, the line and the key, in both languages.
  const std::string text = LanguageRefusalText(refusal);
  // Also required where the refused file was not UTF-8: the bytes at fault must not get into the
  // message.
  EXPECT_TRUE(IsUtf8(text));
  EXPECT_NE(text.find("The language file cannot be used:\r\n"
                      "C:\\Lab\\kelora-language.txt\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("A nyelvi f\xC3\xA1jl nem haszn\xC3\xA1lhat\xC3\xB3:"
                      "\r\nC:\\Lab\\kelora-language.txt\r\n"),
            std::string::npos)
      << text;
  if (c.line != 0) {
    EXPECT_NE(text.find("Line " + std::to_string(c.line)), std::string::npos);
    EXPECT_NE(text.find(std::to_string(c.line) + ". sor"), std::string::npos);
  }
  if (!c.key.empty()) {
    EXPECT_NE(text.find("key " + c.key + ": "), std::string::npos) << text;
    EXPECT_NE(text.find(c.key + " kulcs: "), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, LanguageRefusalTest,
                         ::testing::ValuesIn(RefusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           // Names each test after its case instead of its index, so a failure or
                           // a filter shows which broken file is meant.
                           return info.param.name;
                         });

// The refusal is filled in by hand, so its numbers are free examples and need not agree with
// TextLimit or with a real file. Only the wording is tested, in English first and then in
// Hungarian.
TEST(LanguageRefusalTextTest, TooLongAndRepeatedAndMissingWordForWord) {
  LanguageRefusal too_long;
  too_long.file = "kelora-language.txt";
  too_long.line = 38;
  too_long.key = "welcome.2";
  too_long.problem = LanguageFileProblem::TooLong;
  too_long.length = 80;
  too_long.limit = 76;
  EXPECT_TRUE(SameBytes(
      LanguageRefusalText(too_long),
      "The language file cannot be used:\r\nkelora-language.txt\r\n\r\n"
      "Line 38, key welcome.2: the text is 80 characters long, more than its "
      "place shows (at most 76).\r\n\r\n"
      "Correct the file, or delete it to run in Hungarian, then start the "
      "program again.\r\n\r\n"
      "A nyelvi f\xC3\xA1jl nem haszn\xC3\xA1lhat\xC3\xB3:\r\n"
      "kelora-language.txt\r\n\r\n"
      "38. sor, welcome.2 kulcs: a sz\xC3\xB6veg 80 karakter hossz\xC3\xBA, "
      "t\xC3\xB6"
      "bb, mint amennyi a hely\xC3\xA9n elf\xC3\xA9r (legfeljebb 76).\r\n\r\n"
      "Jav\xC3\xADtsa ki a f\xC3\xA1jlt, vagy t\xC3\xB6r\xC3\xB6lje (akkor a "
      "program magyarul fut), majd ind\xC3\xADtsa \xC3\xBAjra a programot."));

  LanguageRefusal repeated = too_long;
  repeated.problem = LanguageFileProblem::RepeatedKey;
  // The line where the key was first given; the message names it next to the line of the
  // repetition, here 12 and 38.
  repeated.earlier_line = 12;
  const std::string repeated_text = LanguageRefusalText(repeated);
  EXPECT_NE(repeated_text.find("Line 38, key welcome.2: the key was already "
                               "given on line 12."),
            std::string::npos);
  EXPECT_NE(repeated_text.find("38. sor, welcome.2 kulcs: ez a kulcs "
                               "m\xC3\xA1r szerepelt (12. sor)."),
            std::string::npos);

  // Copied from too_long and not from repeated, so that no earlier line is set.
  LanguageRefusal missing = too_long;
  missing.problem = LanguageFileProblem::MissingKey;
  const std::string missing_text = LanguageRefusalText(missing);
  EXPECT_NE(missing_text.find("Line 38 (the end), key welcome.2: the key is "
                              "missing from the file."),
            std::string::npos);
  EXPECT_NE(
      missing_text.find("38. sor (a v\xC3\xA9ge), welcome.2 kulcs: ez "
                        "a kulcs hi\xC3\xA1nyzik a f\xC3\xA1jlb\xC3\xB3l."),
      std::string::npos);
}

// --------------------------------------------------- the shipped files

std::string Shipped(const std::string& name) {
  return ReadBytes(std::string(KELORA_LANGUAGES_DIR) + "/" + name);
}

TEST(ShippedLanguageFileTest, EachIsExactlyItsBuiltInLanguage) {
  // The languages are paired by pointer, so the list copies no Language.
  for (const auto& [file, language] :
       {std::pair{"english.txt", &EnglishLanguage()},
        std::pair{"magyar.txt", &HungarianLanguage()}}) {
    SCOPED_TRACE(file);
    const std::string bytes = Shipped(file);
    // On a file shorter than three bytes substr gives what there is, and the check fails without
    // an exception.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(Read(bytes), *language);
    // The bundle has them with CR LF line ends.
    EXPECT_EQ(Read(Crlf(bytes)), *language);
    // Complete: they do not lean on the built-in texts.
    EXPECT_NE(bytes.find("\nwelcome.1 = "), std::string::npos);
    // Equality alone would not prove completeness, since a file with just "language = en" reads as
    // the same Language. A file that gives one text has to give them all, so finding these lines
    // settles it. The leading LF ties the match to the start of a line.
    EXPECT_NE(bytes.find("\ntitle.2 = "), std::string::npos);
  }
}

struct TestLanguageCase {
  std::string file;
  std::string code;
  bool right_to_left;
  // Looked for in the file's raw bytes, not in the parsed texts, to show that the letters are
  // stored in UTF-8.
  std::vector<std::string> holds;  // some of its letters, in UTF-8
};

// The files that the Wine tests run examinations in: German, Russian,
// Arabic. They pass the check, and they are translations, not copies.
TEST(TestLanguageFileTest, EachPassesTheCheck) {
  const std::vector<TestLanguageCase> cases{
      {"german.txt",
       "de",
       false,
       {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F"}},
      {"russian.txt", "ru", false, {"\xD0\x94", "\xD1\x8B"}},
      {"arabic.txt", "ar", true, {"\xD8\xB9", "\xD9\x8A"}},
  };
  for (const TestLanguageCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes =
        ReadBytes(std::string(KELORA_TEST_LANGUAGES_DIR) + "/" + c.file);
    const Language language = Read(bytes);
    EXPECT_EQ(language.code, c.code);
    EXPECT_EQ(language.right_to_left, c.right_to_left);
    for (const std::string& letter : c.holds) {
      EXPECT_NE(bytes.find(letter), std::string::npos) << letter;
    }
    std::size_t same_as_english = 0;
    for (TextId id : AllTextIds()) {
      // The comparison adds 1 for each text that equals the English one. A file copied from the
      // English would reach kTextCount, far above the 2 allowed.
      same_as_english += language.Text(id) == EnglishLanguage().Text(id);
    }
    EXPECT_LE(same_as_english, 2u);  // "Phase {n}" is German too
  }
}

// ---------------------------------------------------- choosing the language

class ChooseLanguageTest : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so each starts with no files at all.
  kelora::testing::FakeFileLayer files;
  // The fake layer finds a file only by its exact name, so this must match, character for
  // character, the path that ChooseLanguage puts together.
  const std::string beside_exe = "C:\\Kelora\\kelora-language.txt";
};

TEST_F(ChooseLanguageTest, NoFileIsHungarian) {
  const LanguageChoice choice = ChooseLanguage(files, "C:\\Kelora");
  EXPECT_EQ(choice.language, HungarianLanguage());
  // An empty file name tells the caller that no language file was used.
  EXPECT_EQ(choice.file, "");
  EXPECT_FALSE(choice.refusal);
}

TEST_F(ChooseLanguageTest, TheWorkingFolderComesFirst) {
  // The two files name different languages, so the result shows which one was read.
  files.files["kelora-language.txt"] = "language = en\n";
  files.files[beside_exe] = "language = hu\n";
  const LanguageChoice choice = ChooseLanguage(files, "C:\\Kelora");
  EXPECT_EQ(choice.language, EnglishLanguage());
  EXPECT_EQ(choice.file, "kelora-language.txt");
  EXPECT_FALSE(choice.refusal);
}

TEST_F(ChooseLanguageTest, ElseTheFileBesideTheProgram) {
  files.files[beside_exe] = "language = en\n";
  // With and without the closing backslash the folder must give the same path. A doubled backslash
  // would be another name to the fake layer, and the file would not be found.
  for (std::string_view folder : {"C:\\Kelora", "C:\\Kelora\\"}) {
    const LanguageChoice choice = ChooseLanguage(files, folder);
    EXPECT_EQ(choice.language, EnglishLanguage());
    EXPECT_EQ(choice.file, beside_exe);
  }
  // An empty working-folder file counts as none.
  files.files["kelora-language.txt"] = "";
  // The fake layer's ReadPrefix gives an empty string for a missing file as well as for an empty
  // one, so here the two cannot be told apart and the search goes on.
  EXPECT_EQ(ChooseLanguage(files, "C:\\Kelora").file, beside_exe);
  // No folder given: only the working folder is looked at.
  EXPECT_EQ(ChooseLanguage(files, "").language, HungarianLanguage());
}

TEST_F(ChooseLanguageTest, AFullFileIsReadWhole) {
  // A folder written with forward slashes is joined with one too, unlike the backslash used for
  // "C:\Kelora".
  files.files["/lab/kelora/kelora-language.txt"] = BaseFile();
  const LanguageChoice choice = ChooseLanguage(files, "/lab/kelora");
  EXPECT_EQ(choice.language.code, "de");
  EXPECT_EQ(choice.language.texts, EnglishLanguage().texts);
}

// A refused file is not passed over for the next one: the lab meant it.
TEST_F(ChooseLanguageTest, ARefusedFileIsReportedNotSkipped) {
  files.files["kelora-language.txt"] = "language = en\nwelcome.1 = Hi\n";
  // This one is valid on purpose: if the search went on after a refusal, the result would be
  // English with no refusal.
  files.files[beside_exe] = "language = en\n";
  const LanguageChoice choice = ChooseLanguage(files, "C:\\Kelora");
  // Checked by an assertion because the refusal is dereferenced below.
  ASSERT_TRUE(choice.refusal);
  EXPECT_EQ(choice.file, "kelora-language.txt");
  EXPECT_EQ(choice.refusal->file, "kelora-language.txt");
  EXPECT_EQ(choice.refusal->problem, LanguageFileProblem::MissingKey);
  // A usable language is set even beside a refusal, so the language alone does not tell that
  // something went wrong; the caller has to look at the refusal.
  EXPECT_EQ(choice.language, HungarianLanguage());
}

TEST_F(ChooseLanguageTest, AFileTooBigIsRefused) {
  // Five bytes past the limit. ReadPrefix cuts at the length asked for, so a read of just the
  // limit would look the same as a file of that size; noticing the excess takes a request for
  // more. The content is one long comment, and yet the size is what must be reported, not the
  // missing "language".
  files.files[beside_exe] = std::string(kLanguageFileLimit + 5, '#');
  const LanguageChoice choice = ChooseLanguage(files, "C:\\Kelora");
  ASSERT_TRUE(choice.refusal);
  EXPECT_EQ(choice.refusal->problem, LanguageFileProblem::TooBig);
  EXPECT_EQ(choice.refusal->file, beside_exe);
}

}  // namespace
}  // namespace kelora
