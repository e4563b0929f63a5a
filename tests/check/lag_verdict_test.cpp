// lag_verdict_test.cpp - the verdict that ends kelora-check's report and its
// methods sentence: the sentence says what the lag table's `all` row says,
// the verdict follows the lag's SD across its thresholds, and a run too
// busy or not measured gives no sentence.
#include "lag_verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "check_report.h"

namespace kelora::check {
namespace {

// Found plays with these lags, the stamps around them within the bound;
// then `unreliable` more whose stamps scattered.
std::vector<PlayResult> Plays(const std::vector<double>& lags,
                              std::size_t unreliable = 0) {
  std::vector<PlayResult> plays;
  for (double lag : lags) {
    PlayResult r;
    r.play.file = static_cast<int>(plays.size() % 8) + 1;
    r.found = true;
    r.lag_ms = lag;
    r.scatter_ms = 1.8;
    r.reliable = ReliableTiming(r.lag_ms, r.scatter_ms);
    plays.push_back(r);
  }
  for (std::size_t i = 0; i < unreliable; ++i) {
    PlayResult r;
    r.play.file = 1;
    r.found = true;
    r.lag_ms = i % 2 ? -7.7 : 3.0;
    r.scatter_ms = 9.5;
    r.reliable = ReliableTiming(r.lag_ms, r.scatter_ms);
    plays.push_back(r);
  }
  return plays;
}

// n lags about `mean` with an SD of `sd`, in a shuffled order.
std::vector<double> LagsWithSd(double mean, double sd, std::size_t n,
                               std::uint32_t seed = 7) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal;
  std::vector<double> z(n);
  for (double& v : z) v = normal(random);
  const Summary s = Summarise(z);
  for (double& v : z) v = mean + (v - s.mean) / s.sd * sd;
  return z;
}

TEST(LagVerdict, SmallSdGivesTheFilledInSentence) {
  // Mean 7, SD sqrt(2.5) = 1.58, 5th percentile at 0.2 of the way from 5
  // to 6, 95th at 0.8 of the way from 8 to 9.
  const std::vector<PlayResult> plays = Plays({9, 5, 7, 6, 8});
  EXPECT_EQ(
      LagVerdict(plays, true, "1.2.0", "2026-12-19"),
      "Verdict: the lag's SD of 1.6 ms is small beside the reaction times the "
      "experiment measures (over a second, varying by 100 ms and more within "
      "a participant): this PC plays the sounds with timing fit for the "
      "experiment.\n"
      "Methods: The sound onset lag of the test PC was 7.0 ms (SD 1.6 ms, "
      "5th\u201395th percentile 5.2\u20138.8 ms, 5 plays), measured by "
      "loopback with kelora-check 1.2.0 on 2026-12-19.\n");
}

// The `all` row's n, mean, SD, p5 and p95; and the sentence's.
struct Quoted {
  std::size_t n = 0;
  double mean = 0, sd = 0, p5 = 0, p95 = 0;
  bool read = false;
};

Quoted AllRow(const std::string& table) {
  Quoted q;
  const std::size_t at = table.find("\nall ");
  q.read =
      at != std::string::npos &&
      std::sscanf(table.c_str() + at + 5, "%zu %lf %lf %*f %*f %*f %lf %lf",
                  &q.n, &q.mean, &q.sd, &q.p5, &q.p95) == 5;
  return q;
}

Quoted Sentence(const std::string& verdict) {
  Quoted q;
  const std::size_t at = verdict.find("\nMethods: ");
  char ending[64] = {};
  q.read = at != std::string::npos &&
           std::sscanf(verdict.c_str() + at,
                       "\nMethods: The sound onset lag of the test PC was %lf "
                       "ms (SD %lf ms, 5th\u201395th percentile %lf\u2013%lf "
                       "ms, %zu plays), measured by loopback with "
                       "kelora-check 1.2.0 on %63[^\n]",
                       &q.mean, &q.sd, &q.p5, &q.p95, &q.n, ending) == 6 &&
           std::string(ending) == "2026-12-19.";
  return q;
}

TEST(LagVerdict, SentenceMatchesTheAllRow) {
  struct Case {
    const char* name;
    std::vector<PlayResult> plays;
  };
  const Case cases[] = {
      {"160 plays about 7 ms", Plays(LagsWithSd(7.1, 4.2, 160, 1))},
      {"147 kept, 13 left out", Plays(LagsWithSd(11.3, 1.9, 147, 2), 13)},
      {"a slow output", Plays(LagsWithSd(187.25, 8.8, 40, 3))},
      {"a rounding edge", Plays({7.149, 7.151, 7.05, 7.25, 7.149})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string table = LagTable(c.plays);
    const std::string verdict =
        LagVerdict(c.plays, true, "1.2.0", "2026-12-19");
    const Quoted row = AllRow(table), said = Sentence(verdict);
    ASSERT_TRUE(row.read) << table;
    ASSERT_TRUE(said.read) << verdict;
    // The row's two decimals to the sentence's one.
    constexpr double kRounding = 0.05 + 0.005 + 1e-9;
    EXPECT_NEAR(said.mean, row.mean, kRounding);
    EXPECT_NEAR(said.sd, row.sd, kRounding);
    EXPECT_NEAR(said.p5, row.p5, kRounding);
    EXPECT_NEAR(said.p95, row.p95, kRounding);
    EXPECT_EQ(said.n, row.n);
  }
}

TEST(LagVerdict, FollowsTheSdAcrossItsThresholds) {
  struct Case {
    double sd;
    const char* opening;
  };
  const Case cases[] = {
      {0.4, "Verdict: the lag's SD of 0.4 ms is small beside"},
      {4.9, "Verdict: the lag's SD of 4.9 ms is small beside"},
      {5.1, "Verdict: the lag's SD of 5.1 ms is still small beside"},
      {9.9, "Verdict: the lag's SD of 9.9 ms is still small beside"},
      {10.1, "Verdict: the lag's SD of 10.1 ms is not small beside"},
      {31.0, "Verdict: the lag's SD of 31.0 ms is not small beside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sd);
    const std::string verdict =
        LagVerdict(Plays(LagsWithSd(120, c.sd, 80)), true, "1.2.0", "d");
    EXPECT_TRUE(verdict.starts_with(c.opening)) << verdict;
    // What to do, wherever the SD is more than small.
    const bool remedies =
        verdict.find(
            "use a wired output (no Bluetooth or wireless headset), "
            "close other programs and turn the sound driver's "
            "enhancements off, then run kelora-check again") !=
        std::string::npos;
    EXPECT_EQ(remedies, c.sd > kSmallLagSdMs) << verdict;
    EXPECT_NE(verdict.find("\nMethods: The sound onset lag"),
              std::string::npos);
  }
}

TEST(LagVerdict, NoSentenceFromABusyOrUnmeasuredRun) {
  struct Case {
    const char* name;
    std::vector<PlayResult> plays;
    bool measured;
    const char* verdict;
  };
  const Case cases[] = {
      {"a tenth unreliable is still measured", Plays(LagsWithSd(7, 1, 144), 16),
       true, nullptr},
      {"more than a tenth", Plays(LagsWithSd(7, 1, 143), 17), true,
       "Verdict: the PC was too busy to measure: the capture timing of 17 of "
       "the 160 plays found was unreliable. Repeat the run with other "
       "programs closed; this run gives no methods sentence.\n"},
      {"not measured", Plays(LagsWithSd(7, 1, 160)), false,
       "Verdict: the sound onset lag was not measured (see above), so this "
       "run gives no methods sentence.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string verdict =
        LagVerdict(c.plays, c.measured, "1.2.0", "2026-12-19");
    if (c.verdict) {
      EXPECT_EQ(verdict, c.verdict);
    } else {
      EXPECT_NE(verdict.find("\nMethods: "), std::string::npos) << verdict;
    }
  }
  EXPECT_EQ(TooBusyProblem({160, 17}),
            "sound onset lag: the PC was too busy to measure: the capture "
            "timing of 17 of the 160 plays found was unreliable; close other "
            "programs and run kelora-check again");
}

}  // namespace
}  // namespace kelora::check
