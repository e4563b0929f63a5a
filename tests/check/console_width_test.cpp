// console_width_test.cpp - kelora-check's text fits an 80-column console:
// prose broken at spaces with its indent kept, the tables narrow enough as
// they stand, the longest stimulus format included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"
#include "console_fit.h"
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

// Every text kelora-check fits to the console: no line the window would
// break again, no number parted from its unit, every word whole.
TEST(FitToWidth, EveryTextOfTheRunFits) {
  auto plays = [](double sd, std::size_t unreliable) {
    std::vector<PlayResult> results;
    for (std::size_t i = 0; i < 160; ++i) {
      PlayResult r;
      r.play.file = static_cast<int>(i % 8) + 1;
      r.searched = r.found = true;
      r.lag_ms = 100 + (i % 2 ? sd : -sd);
      r.scatter_ms = i < unreliable ? 9.5 : 1.8;
      r.reliable = ReliableTiming(r.lag_ms, r.scatter_ms);
      r.block_ms = 384.5;
      results.push_back(r);
    }
    return results;
  };
  std::vector<std::string> texts;
  for (const double sd : {0.04, 4.2, 7.3, 12.0, 123.4}) {
    texts.push_back(LagVerdict(plays(sd, 3), true, "1.2.0", "2026-12-19"));
  }
  texts.push_back(LagVerdict(plays(1, 40), true, "1.2.0", "2026-12-19"));
  texts.push_back(LagVerdict(plays(1, 0), false, "1.2.0", "2026-12-19"));
  texts.push_back(LagTable(plays(4.2, 3)));
  // The step sizes of a tick that steps unevenly, as a busy PC shows them.
  texts.push_back(StepLine("program tick", {{1, 1997}, {2, 1}, {3, 1}}));
  texts.push_back(StepLine("GetTickCount", {{0, 3},
                                            {1, 12},
                                            {2, 7},
                                            {15, 1234},
                                            {16, 2345},
                                            {17, 4},
                                            {31, 1},
                                            {32, 2}}));
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string fitted = FitToWidth(text);
    EXPECT_EQ(testing::ConsoleFaults(fitted), std::vector<std::string>{});
    EXPECT_TRUE(testing::BrokenAtSpacesOnly(fitted, text));
  }
}

}  // namespace
}  // namespace kelora::check
