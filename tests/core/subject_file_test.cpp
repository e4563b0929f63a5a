// subject_file_test.cpp - the bytes of every piece of the result file, of
// aa.cfg, of the decimal fields and of the status-bar texts.
#include "subject_file.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_compare.h"
#include "fake_file_layer.h"

namespace kelora {
namespace {

using testing::FakeFileLayer;
using testing::ReadBytes;
using testing::SameBytes;

std::string Text(const DecimalText& t) { return std::string(t.data(), 10); }

// Text as Notepad saves it as "Unicode": UTF-16 behind its byte order mark,
// little-endian or big-endian.
std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::u16string Repeat16(std::u16string_view piece, std::size_t times) {
  std::u16string out;
  for (std::size_t k = 0; k < times; ++k) out += piece;
  return out;
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t n = 0; n < times; ++n) text += piece;
  return text;
}

struct DecimalCase {
  std::uint32_t value;
  const char* zeros;
  const char* blanks;
};

TEST(FormatDecimal, BothFills) {
  const DecimalCase cases[] = {
      {0, "0000000000", "         0"},
      {7, "0000000007", "         7"},
      {1532, "0000001532", "      1532"},
      {100000, "0000100000", "    100000"},
      {1000000007, "1000000007", "1000000007"},
      {4294967295u, "4294967295", "4294967295"},
  };
  for (const DecimalCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Text(FormatDecimal(c.value)), c.zeros);
    EXPECT_EQ(Text(FormatDecimal(c.value, Fill::Blanks)), c.blanks);
  }
}

class SubjectFileTest : public ::testing::Test {
 protected:
  FakeFileLayer files;
  SubjectFile subject{files};

  void SetUp() override { ASSERT_TRUE(subject.Open("Kelora_P")); }
  const std::string& Bytes() { return files.files["Kelora_P"]; }
};

struct TrialLineCase {
  std::uint32_t trial;
  std::uint32_t stimulus;
  char target;
  Side chosen;
  bool correct;
  bool test_item;
  std::uint32_t rt;
  const char* line;
};

TEST_F(SubjectFileTest, TrialLines) {
  const TrialLineCase cases[] = {
      {1, 1, 'r', Side::Right, true, false, 1532,
       "Trial   1 1,r r 1    1532\r\n"},
      {12, 8, 'r', Side::Left, false, true, 987,
       "Trial  12 8,r l 0 *   987\r\n"},
      {999, 2, 'l', Side::Left, true, false, 0,
       "Trial 999 2,l l 1       0\r\n"},
      {1000, 3, 'r', Side::Right, true, false, 99999,
       "Trial1000 3,r r 1   99999\r\n"},
      {10000, 6, 'l', Side::Left, true, true, 100000,
       "Trial0000 6,l l 1 * 00000\r\n"},
      {12345, 7, 'l', Side::Right, false, false, 123456,
       "Trial2345 7,l r 0   23456\r\n"},
  };
  std::string expected;
  for (const TrialLineCase& c : cases) {
    subject.WriteTrialOpening(c.trial, c.stimulus, c.target);
    subject.WriteResponseRecord(c.chosen, c.correct, c.test_item, c.rt);
    expected += c.line;
  }
  EXPECT_EQ(Bytes(), expected);
  // Each trial line is two writes: the 14-byte opening, the 13-byte record.
  for (std::size_t k = 0; k < files.writes.size(); ++k) {
    EXPECT_EQ(files.writes[k].bytes.size(), k % 2 == 0 ? 14u : 13u);
  }
  EXPECT_FALSE(subject.write_failed());
}

TEST_F(SubjectFileTest, ExaminationHeaderPieces) {
  subject.WriteExaminationHeader("P017", "Lab2");
  EXPECT_EQ(Bytes(),
            "\r\nKelora - Acq. Equiv.\r\nSubject ID: P017\r\n"
            "Experimenter: Lab2\r\n");
  ASSERT_FALSE(files.writes.empty());
  EXPECT_EQ(files.writes[0].bytes.size(), 36u);  // up to "Subject ID: "
}

TEST_F(SubjectFileTest, HeaderNamesCutAt49Characters) {
  const std::string long_name(60, 'n');
  const std::string long_experimenter(55, 'e');
  subject.WriteExaminationHeader(long_name, long_experimenter);
  EXPECT_EQ(Bytes(),
            "\r\nKelora - Acq. Equiv.\r\nSubject ID: " + std::string(49, 'n') +
                "\r\nExperimenter: " + std::string(49, 'e') + "\r\n");
}

TEST_F(SubjectFileTest, EmptyNames) {
  subject.WriteExaminationHeader("", "");
  EXPECT_EQ(Bytes(),
            "\r\nKelora - Acq. Equiv.\r\nSubject ID: \r\nExperimenter: \r\n");
}

struct DateCase {
  LocalTime time;
  const char* block;
};

TEST_F(SubjectFileTest, DateBlockAndPairLines) {
  const DateCase cases[] = {
      {{2024, 3, 7, 9, 5, 2}, "2024.03.07\r\nTime: 09:05:02\r\n"},
      {{2025, 1, 1, 0, 0, 0}, "2025.01.01\r\nTime: 00:00:00\r\n"},
      {{1999, 12, 31, 23, 59, 59}, "1999.12.31\r\nTime: 23:59:59\r\n"},
  };
  SoundAssignment assignment;      // made 3,4 | 8,7 | 1,2 | 6,5 below
  assignment.ExchangePairs(0, 1);  // 3,4 | 1,2 | 5,6 | 7,8
  assignment.ExchangePairs(1, 2);  // 3,4 | 5,6 | 1,2 | 7,8
  assignment.ExchangePairs(1, 3);  // 3,4 | 7,8 | 1,2 | 5,6
  assignment.ExchangeMembers(1);
  assignment.ExchangeMembers(3);
  for (const DateCase& c : cases) {
    files.writes.clear();
    files.files["Kelora_P"].clear();
    files.now = c.time;
    subject.WriteDateBlock(assignment);
    EXPECT_EQ(Bytes(), std::string(c.block) + "3,4\r\n8,7\r\n1,2\r\n6,5\r\n");
    EXPECT_EQ(files.WriteSizes(), (std::vector<std::size_t>{28, 5, 5, 5, 5}));
  }
}

TEST_F(SubjectFileTest, PhaseHeaderIsOneWrite) {
  subject.WritePhaseHeader(PhaseAt(6));
  EXPECT_EQ(Bytes(), "----- PHASE 7 = TEST -----\r\n");
  EXPECT_EQ(files.WriteSizes(), std::vector<std::size_t>{28});
}

// A write that fails is remembered, and what it could not put on disk is
// written first by the next write: the second trial's opening never lands
// ahead of the first trial's record.
TEST_F(SubjectFileTest, FailedWriteIsWrittenFirstNextTime) {
  files.fail_write_number = 1;
  subject.WriteTrialOpening(1, 1, 'r');
  EXPECT_FALSE(subject.write_failed());
  subject.WriteResponseRecord(Side::Right, true, false, 500);
  EXPECT_TRUE(subject.write_failed());
  EXPECT_TRUE(subject.incomplete());
  EXPECT_EQ(subject.unwritten(), "r 1     500\r\n");
  EXPECT_EQ(Bytes(), "Trial   1 1,r ");
  subject.WriteTrialOpening(2, 1, 'r');
  EXPECT_EQ(Bytes(), "Trial   1 1,r r 1     500\r\nTrial   2 1,r ");
  EXPECT_TRUE(subject.write_failed());  // stays set
  EXPECT_FALSE(subject.incomplete());
  EXPECT_EQ(subject.unwritten(), "");
}

struct ShortWriteCase {
  const char* label;
  // How many bytes the file takes of write number n.
  std::size_t (*accept)(std::size_t n, std::string_view bytes);
  const char* unwritten_after_record;  // owed once the record has been put
};

// A disk that fills and frees again: the file takes part of a piece, or
// nothing for a while. At every moment the file is a prefix of the two trial
// lines, and once the disk takes writes again they are whole.
TEST_F(SubjectFileTest, ShortWritesKeepThePrefix) {
  const std::string whole =
      "Trial   1 1,r r 1     500\r\nTrial   2 4,l l 1    1200\r\n";
  const ShortWriteCase cases[] = {
      {"the record takes 5 of its 13 bytes",
       [](std::size_t n, std::string_view b) { return n == 1 ? 5 : b.size(); },
       "   500\r\n"},
      {"the record and the next opening take nothing",
       [](std::size_t n, std::string_view b) {
         return n == 1 || n == 2 ? 0 : b.size();
       },
       "r 1     500\r\n"},
      {"the record takes 5, the retry 3, then all",
       [](std::size_t n, std::string_view b) -> std::size_t {
         return n == 1 ? 5 : n == 2 ? 3 : b.size();
       },
       "   500\r\n"},
  };
  for (const ShortWriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    FakeFileLayer layer;
    layer.accept = c.accept;
    layer.after_write = [&whole](const std::string& file) {
      EXPECT_EQ(file, whole.substr(0, file.size()));
    };
    SubjectFile file(layer);
    ASSERT_TRUE(file.Open("Kelora_T"));
    file.WriteTrialOpening(1, 1, 'r');
    file.WriteResponseRecord(Side::Right, true, false, 500);
    EXPECT_EQ(file.unwritten(), c.unwritten_after_record);
    file.WriteTrialOpening(2, 4, 'l');
    file.WriteResponseRecord(Side::Left, true, false, 1200);
    file.Flush();
    EXPECT_EQ(layer.files["Kelora_T"], whole);
    EXPECT_TRUE(file.write_failed());
    EXPECT_FALSE(file.incomplete());
  }
}

// The flush after an answer first writes what is still owed.
TEST_F(SubjectFileTest, FlushWritesWhatIsOwed) {
  files.accept = [](std::size_t n, std::string_view b) {
    return n == 1 ? std::size_t{0} : b.size();
  };
  subject.WriteTrialOpening(1, 1, 'r');
  subject.WriteResponseRecord(Side::Right, true, false, 500);
  EXPECT_EQ(files.flushes, std::vector<std::size_t>{});
  subject.Flush();
  EXPECT_EQ(Bytes(), "Trial   1 1,r r 1     500\r\n");
  EXPECT_EQ(files.flushes, std::vector<std::size_t>{3});  // after the retry
  EXPECT_FALSE(subject.incomplete());
}

// A disk that never frees again: everything from the failed piece on stays
// owed, in order, for the warning at the end to name.
TEST_F(SubjectFileTest, DiskThatStaysFullOwesEverythingInOrder) {
  files.accept = [](std::size_t n, std::string_view b) {
    return n == 0 ? b.size() : n == 1 ? std::size_t{5} : std::size_t{0};
  };
  subject.WriteTrialOpening(1, 1, 'r');
  subject.WriteResponseRecord(Side::Right, false, false, 500);
  subject.WriteTrialOpening(2, 4, 'l');
  subject.Flush();
  EXPECT_EQ(Bytes(), "Trial   1 1,r r 0  ");
  EXPECT_EQ(subject.unwritten(), "   500\r\nTrial   2 4,l ");
  EXPECT_TRUE(subject.incomplete());
}

TEST(SubjectFile, ExistingFileGrowsAtItsEnd) {
  FakeFileLayer files;
  files.files["Kelora_P"] = "earlier bytes\r\nTrial   3 1,r ";
  SubjectFile subject(files);
  ASSERT_TRUE(subject.Open("Kelora_P"));
  subject.WriteExaminationHeader("P", "E");
  EXPECT_EQ(files.files["Kelora_P"],
            "earlier bytes\r\nTrial   3 1,r \r\nKelora - Acq. Equiv.\r\n"
            "Subject ID: P\r\nExperimenter: E\r\n");
  EXPECT_TRUE(subject.Close());
  EXPECT_FALSE(subject.Close());  // only an open file counts as closed
}

TEST(SubjectFile, UnopenableFileReportsWhy) {
  FakeFileLayer files;
  files.unopenable = {"Kelora_X"};
  SubjectFile subject(files);
  EXPECT_FALSE(subject.Open("Kelora_X"));
  EXPECT_EQ(subject.error(), "Access is denied");
  subject.WriteExaminationHeader("X", "");
  EXPECT_TRUE(subject.write_failed());
  EXPECT_FALSE(subject.Close());
}

TEST(SubjectFileName, PrefixAndCut) {
  EXPECT_EQ(SubjectFileName(""), "Kelora_");
  EXPECT_EQ(SubjectFileName("P017"), "Kelora_P017");
  const std::string name45 = std::string(39, 'a') + "bcdef";
  EXPECT_EQ(SubjectFileName(name45), "Kelora_" + std::string(39, 'a'));
}

struct StatusCase {
  std::uint32_t phase_index, n, count, trial, stimulus;
  char letter;
  const char* parts[5];
};

TEST(BuildStatusFields, FiveTexts) {
  const StatusCase cases[] = {
      {2,
       6,
       0,
       1,
       2,
       'l',
       {"3.f\xE1zis", " 6-szorz\xF3sz\xE1m", "Trial   1 ", "2,l ",
        " 0-\xF6sszj\xF3v\xE1lasz"}},
      {6,
       16,
       48,
       48,
       8,
       'r',
       {"7.f\xE1zis", "16-szorz\xF3sz\xE1m", "Trial  48 ", "8,r ",
        "48-\xF6sszj\xF3v\xE1lasz"}},
      {0,
       4,
       3,
       12345,
       1,
       'r',
       {"1.f\xE1zis", " 4-szorz\xF3sz\xE1m", "Trial2345 ", "1,r ",
        " 3-\xF6sszj\xF3v\xE1lasz"}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.parts[2]);
    const StatusFields fields = BuildStatusFields(
        c.phase_index, c.n, c.count, c.trial, c.stimulus, c.letter);
    for (int p = 0; p < 5; ++p) {
      EXPECT_EQ(fields.part[p].view(), c.parts[p]) << "part " << p;
      EXPECT_EQ(fields.part[p].c_str()[fields.part[p].length], '\0');
    }
  }
}

struct ConfigCase {
  const char* name;
  std::string file;  // absent when empty and missing is set
  bool missing;
  std::string expected;
  bool utf8 = false;  // expected is UTF-8 that code page 1250 cannot write
};

TEST(ExperimenterName, ReadFromConfig) {
  const ConfigCase cases[] = {
      {"missing file", "", true, ""},
      {"empty file", "", false, ""},
      {"plain name", "Lab2", false, "Lab2"},
      {"line end is dropped", "Lab2\r\n", false, "Lab2"},
      {"echo's blank and line end", "Lab2 \r\n", false, "Lab2"},
      {"blank lines and tabs around",
       "\r\n\t Kov\xE1"
       "cs \xC9va\r\n\r\n",
       false,
       "Kov\xE1"
       "cs \xC9va"},
      {"inner line end is kept", "Lab\r\n2", false, "Lab\r\n2"},
      {"only a line end", "\r\n", false, ""},
      {"zero byte ends it", std::string("Lab\0junk", 8), false, "Lab"},
      {"first 50 bytes", std::string(70, 'x'), false, std::string(50, 'x')},
      // Saved by an editor in UTF-8, with or without a byte order mark.
      {"byte order mark", "\xEF\xBB\xBFLab2", false, "Lab2"},
      {"UTF-8", "Sz\xC5\xB1ts \xC3\x89va\r\n", false, "Sz\xFBts \xC9va"},
      {"byte order mark and code page 1250", "\xEF\xBB\xBFSz\xFBts", false,
       "Sz\xFBts"},
      {"code page 1250 that is no UTF-8", "Sz\xFBts \xC9va", false,
       "Sz\xFBts \xC9va"},
      {"first 50 UTF-8 characters", Repeat("\xC3\xA9", 70), false,
       std::string(50, '\xE9')},
      {"UTF-8 cut inside a character by the read",
       "xx" + Repeat("\xC3\xA9", 110), false, "xx" + std::string(48, '\xE9')},
      {"UTF-8 beyond code page 1250",
       "\xD0\x96"
       "enya",
       false,
       "\xD0\x96"
       "enya",
       true},
      // Saved by Notepad as "Unicode": UTF-16 with its byte order mark.
      {"UTF-16 little-endian", Utf16(u"Sz\u0171ts \u00C9va\r\n", false), false,
       "Sz\xFBts \xC9va"},
      {"UTF-16 big-endian", Utf16(u"Sz\u0171ts \u00C9va\r\n", true), false,
       "Sz\xFBts \xC9va"},
      {"UTF-16 blanks and line ends around", Utf16(u"\r\n Lab2 \r\n", false),
       false, "Lab2"},
      {"UTF-16 inner line end is kept", Utf16(u"Lab\r\n2", true), false,
       "Lab\r\n2"},
      {"UTF-16 byte order mark alone", Utf16(u"", false), false, ""},
      {"UTF-16 zero character ends it",
       Utf16(std::u16string(u"Lab\0junk", 8), false), false, "Lab"},
      {"first 50 UTF-16 characters",
       Utf16(std::u16string(70, u'\u0151'), false), false,
       std::string(50, '\xF5')},
      {"50 UTF-16 characters read whole",
       Utf16(std::u16string(49, u'\u00E9') + u"\u0171", true), false,
       std::string(49, '\xE9') + "\xFB"},
      {"UTF-16 odd last byte", Utf16(u"Lab2", false) + "\n", false, "Lab2"},
      {"UTF-16 beyond code page 1250", Utf16(u"\u0416enya", false), false,
       "\xD0\x96"
       "enya",
       true},
      {"UTF-16 surrogate pair", Utf16(u"Lab\U0001F600", true), false,
       "Lab\xF0\x9F\x98\x80", true},
      {"50 UTF-16 surrogate pairs read whole",
       Utf16(Repeat16(u"\U0001F600", 60), false), false,
       Repeat("\xF0\x9F\x98\x80", 50), true},
      {"UTF-16 surrogate without its partner", Utf16(u"Lab\xD800x", false),
       false, "Lab\xEF\xBF\xBDx", true},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileLayer files;
    if (!c.missing) files.files["aa.cfg"] = c.file;
    const ConfigName name = ReadExperimenterName(files);
    EXPECT_EQ(name.text, c.expected);
    EXPECT_EQ(name.utf8, c.utf8);
  }
}

// aa.cfg in code page 1250 as the program writes it, and as Notepad saves
// it in UTF-8 with and without a byte order mark and in UTF-16 of either
// byte order: the header and the rewritten aa.cfg are the same bytes, in
// code page 1250.
TEST(ExperimenterName, ConfigInEveryEncodingGivesTheSameHeader) {
  const std::string dir = std::string(KELORA_GOLDEN_DIR) + "/aa_cfg/";
  const std::string header = ReadBytes(dir + "header.txt");
  const std::string rewritten = ReadBytes(dir + "rewritten.cfg");
  for (const char* input : {"cp1250.cfg", "utf8.cfg", "utf8_bom.cfg",
                            "utf16le.cfg", "utf16be.cfg"}) {
    SCOPED_TRACE(input);
    FakeFileLayer files;
    files.files["aa.cfg"] = ReadBytes(dir + input);
    SubjectFile subject(files);
    ASSERT_TRUE(subject.Open("Kelora_P017"));
    const ConfigName name = ReadExperimenterName(files);
    ASSERT_FALSE(name.utf8);
    subject.WriteExaminationHeader("P017", name.text);
    EXPECT_TRUE(WriteExperimenterName(files, name.text));
    EXPECT_TRUE(SameBytes(files.files["Kelora_P017"], header));
    EXPECT_TRUE(SameBytes(files.files["aa.cfg"], rewritten));
  }
}

// A flush that fails means the record may not be on the disk: it counts as
// a failed write, which the experimenter is told of at the end.
TEST(SubjectFileFlush, FailureCountsAsWriteFailure) {
  FakeFileLayer files;
  SubjectFile subject(files);
  ASSERT_TRUE(subject.Open("Kelora_T"));
  subject.Flush();
  EXPECT_FALSE(subject.write_failed());
  files.fail_flush = true;
  subject.Flush();
  EXPECT_TRUE(subject.write_failed());

  SubjectFile never_opened(files);
  never_opened.Flush();
  EXPECT_TRUE(never_opened.write_failed());
}

// An aa.cfg written by `echo Lab2>aa.cfg` gives the header of a clean one,
// byte for byte the golden examination's, and is rewritten clean.
TEST(ExperimenterName, LineEndInConfigKeepsTheHeader) {
  FakeFileLayer files;
  files.files["aa.cfg"] = "Lab2\r\n";
  SubjectFile subject(files);
  ASSERT_TRUE(subject.Open("Kelora_P017"));
  const std::string name = ReadExperimenterName(files).text;
  subject.WriteExaminationHeader("P017", name);
  EXPECT_TRUE(WriteExperimenterName(files, name));
  const std::string golden =
      ReadBytes(std::string(KELORA_GOLDEN_DIR) + "/complete_seed1234.txt");
  const std::string header = files.files["Kelora_P017"];
  EXPECT_TRUE(SameBytes(header, golden.substr(0, header.size())));
  EXPECT_EQ(golden.substr(header.size(), 4), "2024");  // the date line next
  EXPECT_EQ(files.files["aa.cfg"], "Lab2");
}

TEST(ExperimenterName, RewrittenWhole) {
  FakeFileLayer files;
  files.files["aa.cfg"] = "a much longer earlier name";
  EXPECT_TRUE(WriteExperimenterName(files, "Lab2"));
  EXPECT_EQ(files.files["aa.cfg"], "Lab2");
  EXPECT_TRUE(WriteExperimenterName(files, ""));
  EXPECT_EQ(files.files["aa.cfg"], "");
}

}  // namespace
}  // namespace kelora
