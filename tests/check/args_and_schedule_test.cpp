// args_and_schedule_test.cpp - kelora-check's command line, and the plan
// of the loopback run's plays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "check_args.h"
#include "play_schedule.h"

namespace kelora::check {
namespace {

struct ArgsCase {
  std::vector<std::string> args;
  bool ok;
  bool sound, clock, timer, stimuli;
  int repeats;
  std::string out_or_error;
  bool help = false;
};

TEST(ParseCheckArgs, Table) {
  const ArgsCase cases[] = {
      {{}, true, true, true, true, true, 20, ""},
      {{"--stimuli"}, true, false, false, false, true, 20, ""},
      {{"--sound", "--repeats", "5", "--out", "run 1"},
       true,
       true,
       false,
       false,
       false,
       5,
       "run 1"},
      {{"--repeats", "3"}, true, true, true, true, true, 3, ""},
      {{"--clock", "--timer"}, true, false, true, true, false, 20, ""},
      {{"--help"}, true, true, true, true, true, 20, "", true},
      {{"--repeats", "0"},
       false,
       0,
       0,
       0,
       0,
       0,
       "--repeats takes a whole number from 1 to 1000, not \"0\""},
      {{"--repeats", "2x"},
       false,
       0,
       0,
       0,
       0,
       0,
       "--repeats takes a whole number from 1 to 1000, not \"2x\""},
      {{"--repeats"}, false, 0, 0, 0, 0, 0, "--repeats needs a value"},
      {{"--out"}, false, 0, 0, 0, 0, 0, "--out needs a value"},
      {{"--out", ""}, false, 0, 0, 0, 0, 0, "--out needs a folder name"},
      {{"--sonud"}, false, 0, 0, 0, 0, 0, "unknown argument \"--sonud\""},
  };
  for (const ArgsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedArgs parsed = ParseCheckArgs(c.args);
    ASSERT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
    if (!c.ok) {
      EXPECT_EQ(parsed.error, c.out_or_error);
      continue;
    }
    const CheckOptions& o = *parsed.options;
    EXPECT_EQ(o.sound, c.sound);
    EXPECT_EQ(o.clock, c.clock);
    EXPECT_EQ(o.timer, c.timer);
    EXPECT_EQ(o.stimuli, c.stimuli);
    EXPECT_EQ(o.repeats, c.repeats);
    EXPECT_EQ(o.out, c.out_or_error);
    EXPECT_EQ(o.help, c.help);
  }
}

TEST(MakePlaySchedule, EveryFileNTimesInARandomOrderWithGaps) {
  const std::vector<PlannedPlay> plan = MakePlaySchedule(20, 42);
  ASSERT_EQ(plan.size(), 160u);
  std::map<int, int> plays;
  std::map<int, int> first_gaps;
  for (const PlannedPlay& p : plan) {
    EXPECT_EQ(p.repeat, ++plays[p.file]);
    EXPECT_GE(p.gap_ms, kMinGapMs);
    EXPECT_LE(p.gap_ms, kMaxGapMs);
  }
  for (int file = 1; file <= 8; ++file) EXPECT_EQ(plays[file], 20);
  // Not in file order, and the same seed gives the same plan.
  int changes = 0;
  for (std::size_t i = 1; i < plan.size(); ++i)
    changes += plan[i].file != plan[i - 1].file;
  EXPECT_GT(changes, 100);
  const std::vector<PlannedPlay> again = MakePlaySchedule(20, 42);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(again[i].file, plan[i].file);
    EXPECT_EQ(again[i].gap_ms, plan[i].gap_ms);
  }
}

}  // namespace
}  // namespace kelora::check
