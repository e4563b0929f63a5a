// console_lines_test.cpp - text broken into the lines of an 80-column
// console window: at spaces only, never inside a word nor between a number
// and its unit, indents kept, a word wider than the line whole on a line of
// its own, characters counted rather than bytes.
#include "console_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "console_fit.h"

namespace kelora {
namespace {

using testing::BrokenAtSpacesOnly;
using testing::ConsoleFaults;

struct FitCase {
  const char* name;
  std::string text, expected;
};

// The lines that a console window of 80 columns broke inside a word or
// between a number and its unit, and lines of each kind the tools write.
TEST(FitToWidth, BreaksAtSpacesOnly) {
  const std::string long_path =
      "Z:\\home\\labor\\Dokumentumok\\kutatas\\2026-tavasz\\hallgatoi-"
      "meresek\\csoportok.csv";
  const FitCase cases[] = {
      {"not \"Win|dows\"",
       "Z:\\tmp\\kelora\\adatok\\tavasz-26\\CSOPORTOK.CSV: warning: not UTF-8; "
       "read as Windows code page 1250",
       "Z:\\tmp\\kelora\\adatok\\tavasz-26\\CSOPORTOK.CSV: warning: not UTF-8; "
       "read as\n  Windows code page 1250"},
      {"not \"cod|e page\"",
       "Z:\\tmp\\kelora\\adatok\\osz1\\CSOPORTOK.CSV: warning: not UTF-8; read "
       "as Windows code page 1250\n",
       "Z:\\tmp\\kelora\\adatok\\osz1\\CSOPORTOK.CSV: warning: not UTF-8; read "
       "as Windows\n  code page 1250\n"},
      {"not \"i|s in no\"",
       "Z:\\tmp\\kelora\\adatok\\kontroll-26\\csoportok.csv:3: warning: "
       "participant \"P1077\" is in no examination read\n",
       "Z:\\tmp\\kelora\\adatok\\kontroll-26\\csoportok.csv:3: warning: "
       "participant \"P1077\"\n  is in no examination read\n"},
      {"not \"2 | ms\", and a line's spaces kept",
       "program tick   median step 1 ms, steps of 1 ms 99.9%, largest 3 ms (1 "
       "ms: 1997, 2 ms: 1, 3 ms: 1)\n",
       "program tick   median step 1 ms, steps of 1 ms 99.9%, largest 3 ms (1 "
       "ms: 1997,\n  2 ms: 1, 3 ms: 1)\n"},
      {"a number with its unit and the punctuation after it",
       "kelora-check: sound onset lag: the recording broke off at the end "
       "after 5.82 ms), see the log",
       "kelora-check: sound onset lag: the recording broke off at the end "
       "after\n  5.82 ms), see the log"},
      {"an indented paragraph keeps its indent",
       "    the stamps come later than that by a median 0.25 ms (largest 0.37 "
       "ms); the placement avoids that scatter, and a drift of 100 ppm moves "
       "it "
       "by at most 0.1 ms\n",
       "    the stamps come later than that by a median 0.25 ms (largest "
       "0.37 ms); the\n    placement avoids that scatter, and a drift of "
       "100 ppm moves it by at most\n    0.1 ms\n"},
      {"a path wider than the line: on a line of its own, whole",
       "kelora-report: the groups table " + long_path +
           ", grouped by its column \"csoport\"\n",
       "kelora-report: the groups table\n  " + long_path +
           ",\n  grouped by its column \"csoport\"\n"},
      {"a path wider than the line, first: runs over, then the rest",
       long_path + ": cannot read: no such file or folder",
       long_path + ":\n  cannot read: no such file or folder"},
      {"lines that fit, and empty ones, stay as they are", "a  b\n\n   \n  c\n",
       "a  b\n\n   \n  c\n"},
      // 78 characters fit; their 88 bytes would not.
      {"UTF-8: characters, not bytes",
       "written: m\u00e9r\u00e9s\\report.txt \u2013 " + std::string(43, 'x') +
           " \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 \u0151\u0171",
       "written: m\u00e9r\u00e9s\\report.txt \u2013 " + std::string(43, 'x') +
           " \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\n  \u0151\u0171"},
      // Code page 1250 letters, one byte and one column each.
      {"a code page's bytes: a column each",
       std::string(70, 'a') + " m\xE9r\xE9sek\\" + " b",
       std::string(70, 'a') + " m\xE9r\xE9sek\\\n  b"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fitted = FitToWidth(c.text);
    EXPECT_EQ(fitted, c.expected);
    EXPECT_TRUE(BrokenAtSpacesOnly(fitted, c.text));
    EXPECT_EQ(ConsoleFaults(fitted), std::vector<std::string>{});
    EXPECT_EQ(FitToWidth(fitted), fitted);  // fitted text stays so
  }
}

TEST(FitToWidth, TheWidthGiven) {
  EXPECT_EQ(FitToWidth("one two three four", 9), "one two\n  three\n  four");
  EXPECT_EQ(FitToWidth("  wait 20 s... then 2 Hz", 12),
            "  wait\n  20 s...\n  then 2 Hz");
}

TEST(KeptTogether, ANumberAndItsUnit) {
  struct Case {
    const char* word;
    const char* next;
    bool kept;
  };
  const Case cases[] = {
      {"2", "ms", true},
      {"5.82", "ms),", true},
      {"(1", "ms:", true},
      {"-40", "dBFS", true},
      {"44100", "Hz,", true},
      {"100", "ppm", true},
      {"1", "s", true},
      {"20", "s...", true},
      {"2.0\u201313.7", "ms,", true},
      {"0.03", "cm.", true},
      {"2", "ch,", true},
      {"99.9", "%", true},
      {"2", "msec", false},
      {"160", "plays),", false},
      {"1997,", "2", false},
      {"P101", "is", false},
      {"5th", "percentile", false},
      {"1.2.0", "on", false},
      {"ms", "ms", false},
      {"of", "ms", false},
      {"-inf", "dBFS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.next);
    EXPECT_EQ(KeptTogether(c.word, c.next), c.kept);
  }
}

TEST(Columns, CharactersOrBytesThatAreNone) {
  EXPECT_EQ(Columns(""), 0u);
  EXPECT_EQ(Columns("abc"), 3u);
  EXPECT_EQ(Columns("m\u00e9r\u00e9s \u2013 \u0151"), 9u);
  EXPECT_EQ(Columns("m\xE9r\xE9s"), 5u);  // code page 1250
  EXPECT_EQ(Columns("\xE2\x80"), 2u);     // a character cut short
}

// The checker the tests of the tools' output use finds the faults.
TEST(ConsoleFaults, FindsWhatAWindowWouldBreak) {
  EXPECT_EQ(ConsoleFaults("short\n  2 ms\n").size(), 0u);
  EXPECT_EQ(ConsoleFaults(std::string(80, 'x') + "\n").size(), 0u);  // a word
  EXPECT_EQ(
      ConsoleFaults(std::string(40, 'x') + " " + std::string(39, 'y')).size(),
      1u);
  EXPECT_EQ(ConsoleFaults("a largest 2\r\n  ms (1 ms: 3)\r\n").size(), 1u);
  EXPECT_FALSE(BrokenAtSpacesOnly("Win\ndows", "Windows"));
}

}  // namespace
}  // namespace kelora
