// console_width_test.cpp - kelora-check's text fits an 80-column console:
// prose broken at spaces with its indent kept, the tables narrow enough as
// they stand, the longest stimulus format included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"
#include "lag_verdict.h"

namespace kelora::check {
namespace {

// The widest line, in characters (UTF-8).
std::size_t Widest(const std::string& text) {
  std::size_t widest = 0, width = 0;
  for (char c : text) {
    if (c == '\n') {
      width = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}

TEST(FitToWidth, BreaksProseAndKeepsItsIndent) {
  struct Case {
    const char* name;
    std::string text, expected;
  };
  const Case cases[] = {
      {"short lines stay", "a b\n  c\n\n", "a b\n  c\n\n"},
      {"no indent: continuations take two spaces",
       "kelora-check: sound onset lag: no sound found on the input: connect "
       "the output to the input\n",
       "kelora-check: sound onset lag: no sound found on the input:\n"
       "  connect the output to the input\n"},
      {"an indented paragraph keeps its indent",
       "    the stamps come later than that by a median 0.25 ms (largest 0.37 "
       "ms); the placement avoids that scatter\n",
       "    the stamps come later than that by a median 0.25 ms\n"
       "    (largest 0.37 ms); the placement avoids that scatter\n"},
      // 57 characters fit; their 67 bytes would not.
      {"characters, not bytes, are counted",
       "written: m\u00e9r\u00e9s\\report.txt, onsets.csv, onsets.svg, "
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 \u00e9\u00e9\u00e9\u00e9",
       "written: m\u00e9r\u00e9s\\report.txt, onsets.csv, onsets.svg, "
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\n  \u00e9\u00e9\u00e9\u00e9"},
      {"a word longer than the width stays whole",
       "folder " + std::string(70, 'x') + " end",
       "folder\n  " + std::string(70, 'x') + "\n  end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitToWidth(c.text, 60), c.expected);
  }
}

TEST(FitToWidth, TablesAndVerdictsFitAsTheyStand) {
  std::vector<StimulusFigures> files(3);
  files[0].name = "1.wav";
  files[0].present = files[0].readable = true;
  files[0].format = {SampleKind::Float, 2, 192000, 32};
  files[0].duration_ms = 99999.9;
  files[0].peak_dbfs = -0.1;
  files[0].rms_dbfs = -100.5;
  files[0].leading_silence_ms = 9999.9;
  files[0].clipped = 9999999;
  files[1].name = "2.wav";
  files[2].name = "3.wav";
  files[2].present = true;
  files[2].problem = "its encoding (format tag 2) is neither PCM nor float";
  const std::string stimuli = StimulusTable(files);
  EXPECT_LE(Widest(stimuli), kConsoleColumns) << stimuli;

  std::vector<PlayResult> plays(20);
  for (std::size_t i = 0; i < plays.size(); ++i) {
    plays[i].found = plays[i].reliable = true;
    plays[i].play.file = static_cast<int>(i % 8) + 1;
    plays[i].lag_ms = 9999.99 - static_cast<double>(i) * 500;
    plays[i].block_ms = 9999.99;
  }
  const std::string table = LagTable(plays);
  const std::string header = SummaryHeader("");
  EXPECT_LE(Widest(header + SummaryRow("all", FiguresOf(Lags(plays)))),
            kConsoleColumns);
  EXPECT_LE(Widest(FitToWidth(table)), kConsoleColumns);
  EXPECT_NE(FitToWidth(table).find(header), std::string::npos);
  EXPECT_LE(Widest(FitToWidth(LagVerdict(plays, true, "1.2.0", "2026-12-19"))),
            kConsoleColumns);
}

}  // namespace
}  // namespace kelora::check
