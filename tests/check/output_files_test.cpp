// output_files_test.cpp - kelora-check's files and what its console says of
// them: report.txt with the verdict and the methods sentence on a line each,
// which the console fits to its width; onsets.csv with a row per play that
// says why a play is left out of the figures; and only the files written
// named as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"
#include "console_fit.h"
#include "lag_verdict.h"

namespace kelora::check {
namespace {

struct OutputCase {
  const char* label;
  std::vector<OutputFile> files;
  const char* written;
  const char* failed;
};

TEST(OutputFiles, OnlyWrittenFilesAreNamedWritten) {
  const OutputCase cases[] = {
      {"all three written",
       {{"report.txt", true}, {"onsets.csv", true}, {"onsets.svg", true}},
       "\nwritten: run\\report.txt, onsets.csv, onsets.svg\n",
       ""},
      {"the report only, written",
       {{"report.txt", true}},
       "\nwritten: run\\report.txt\n",
       ""},
      {"the report could not be written",
       {{"report.txt", false}},
       "",
       "kelora-check: cannot write report.txt into the folder run\n"},
      {"the report failed, the onsets written",
       {{"report.txt", false}, {"onsets.csv", true}, {"onsets.svg", true}},
       "\nwritten: run\\onsets.csv, onsets.svg\n",
       "kelora-check: cannot write report.txt into the folder run\n"},
      {"nothing written",
       {{"report.txt", false}, {"onsets.csv", false}, {"onsets.svg", false}},
       "",
       "kelora-check: cannot write report.txt, onsets.csv, onsets.svg into "
       "the folder run\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.label);
    const OutputFilesText text = DescribeOutputFiles("run", c.files);
    EXPECT_EQ(text.written, c.written);
    EXPECT_EQ(text.failed, c.failed);
  }
}

// report.txt keeps what the console shows, fitted to its width, but the
// verdict and the methods sentence on one line each, as a paper takes them;
// the console breaks them at spaces.
TEST(RunText, VerdictAndSentenceOnALineEachInTheReport) {
  std::vector<PlayResult> plays;
  for (double lag : {9.0, 5.0, 7.0, 6.0, 8.0}) {
    PlayResult r;
    r.play.file = static_cast<int>(plays.size()) + 1;
    r.searched = r.found = r.reliable = true;
    r.lag_ms = lag;
    plays.push_back(r);
  }
  RunText run;
  std::string console =
      run.Say("kelora-check 1.2.0: timing and stimulus self-test\n");
  console += run.Say(
      "  Each packet carries a performance-counter stamp, documented as the "
      "time its first frame was recorded, and read so.\n");
  const std::string ending = LagVerdict(plays, true, "1.2.0", "2026-12-19");
  console += run.SayWhole("\n" + ending);
  const std::string verdict =
      "Verdict: the lag's SD of 1.6 ms is small beside the reaction times the "
      "experiment measures (over a second, varying by 100 ms and more within "
      "a participant): this PC plays the sounds with timing fit for the "
      "experiment.";
  const std::string sentence =
      "Methods: The sound onset lag of the test PC was 7.0 ms (SD 1.6 ms, "
      "5th\u201395th percentile 5.2\u20138.8 ms, 5 plays), measured by "
      "loopback with kelora-check 1.2.0 on 2026-12-19.";
  EXPECT_EQ(run.ReportFile(),
            "\xEF\xBB\xBFkelora-check 1.2.0: timing and stimulus self-test\r\n"
            "  Each packet carries a performance-counter stamp, documented as "
            "the time its\r\n"
            "  first frame was recorded, and read so.\r\n"
            "\r\n" +
                verdict + "\r\n" + sentence + "\r\n");
  EXPECT_EQ(
      console,
      "kelora-check 1.2.0: timing and stimulus self-test\n"
      "  Each packet carries a performance-counter stamp, documented as "
      "the time its\n"
      "  first frame was recorded, and read so.\n"
      "\n"
      "Verdict: the lag's SD of 1.6 ms is small beside the reaction times "
      "the\n"
      "  experiment measures (over a second, varying by 100 ms and more "
      "within a\n"
      "  participant): this PC plays the sounds with timing fit for the "
      "experiment.\n"
      "Methods: The sound onset lag of the test PC was 7.0 ms (SD 1.6 ms, "
      "5th\u201395th\n"
      "  percentile 5.2\u20138.8 ms, 5 plays), measured by loopback with "
      "kelora-check 1.2.0\n"
      "  on 2026-12-19.\n");
  EXPECT_EQ(testing::ConsoleFaults(console), std::vector<std::string>{});
  EXPECT_TRUE(testing::BrokenAtSpacesOnly(console, run.ReportFile().substr(3)));
}

// A row per play; a play left out of the figures is 0 in reliable, and
// left_out says why: not found on the input (no lag, no scatter), or found
// with unreliable capture timing (its lag kept).
TEST(OnsetsCsv, EveryPlayAndWhyItIsLeftOut) {
  auto play = [](int file, int repeat, int gap_ms, std::uint32_t tick) {
    PlayResult r;
    r.play = {file, repeat, gap_ms, tick, 0};
    r.searched = true;
    return r;
  };
  auto found = [](PlayResult r, double lag_ms, double scatter_ms) {
    r.found = true;
    r.lag_ms = lag_ms;
    r.scatter_ms = scatter_ms;
    r.score = 0.999;
    r.peak = 0.3;
    r.reliable = ReliableTiming(lag_ms, scatter_ms);
    return r;
  };
  std::vector<PlayResult> plays = {
      found(play(3, 1, 400, 5300), 7.125, 1.8),
      play(5, 1, 600, 6700),
      play(8, 1, 500, 9100),
      found(play(1, 2, 400, 10900), 3.0, 9.5),
      found(play(2, 2, 700, 12300), -2.5, 1.0),
  };
  plays[0].block_ms = 384.5;
  plays[0].score = 0.9991;
  plays[0].peak = 0.3125;
  plays[1].block_ms = 385;
  plays[1].score = 0.21;
  plays[1].peak = 0.0123;
  plays[2].searched = false;
  plays[2].block_ms = 384;
  EXPECT_EQ(OnsetsCsv(plays),
            "order,file,repeat,gap_ms,onset_tick,lag_ms,block_ms,match,"
            "input_peak,stamp_scatter_ms,reliable,left_out\r\n"
            "1,3.wav,1,400,5300,7.125,384.500,0.9991,0.3125,1.800,1,\r\n"
            "2,5.wav,1,600,6700,,385.000,0.2100,0.0123,,0,not found: no sound "
            "on the input matched its file\r\n"
            "3,8.wav,1,500,9100,,384.000,0.0000,0.0000,,0,not found: its time "
            "lay outside the recording\r\n"
            "4,1.wav,2,400,10900,3.000,0.000,0.9990,0.3000,9.500,0,unreliable: "
            "the stamps scattered by more than 5 ms\r\n"
            "5,2.wav,2,700,12300,-2.500,0.000,0.9990,0.3000,1.000,0,"
            "unreliable: the lag came out below 0 ms\r\n");
}

}  // namespace
}  // namespace kelora::check
