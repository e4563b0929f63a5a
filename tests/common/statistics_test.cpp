// statistics_test.cpp - the summary figures against values worked by hand.
#include "statistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelora {
namespace {

struct SummaryCase {
  std::vector<double> values;
  Summary expected;
};

TEST(Summarise, KnownSets) {
  const SummaryCase cases[] = {
      {{}, {0, 0, 0, 0, 0, 0, 0}},
      {{4.5}, {1, 4.5, 0, 4.5, 4.5, 4.5, 4.5}},
      // Unsorted; SD with n - 1: squares 4+1+0+1+4 = 10, /4, sqrt 1.5811.
      {{5, 3, 4, 1, 2}, {5, 3, 1.5811388, 3, 1, 5, 4.8}},
      // Even count: the median between the middle two; p95 at 0.95 * 3.
      {{10, 20, 30, 40}, {4, 25, 12.909944, 25, 10, 40, 38.5}},
  };
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    const Summary s = Summarise(c.values);
    EXPECT_EQ(s.n, c.expected.n);
    EXPECT_NEAR(s.mean, c.expected.mean, 1e-6);
    EXPECT_NEAR(s.sd, c.expected.sd, 1e-6);
    EXPECT_NEAR(s.median, c.expected.median, 1e-9);
    EXPECT_EQ(s.min, c.expected.min);
    EXPECT_EQ(s.max, c.expected.max);
    EXPECT_NEAR(s.p95, c.expected.p95, 1e-9);
  }
}

TEST(Summarise, P95OfAHundred) {
  std::vector<double> values;
  for (int i = 100; i >= 1; --i) values.push_back(i);
  EXPECT_NEAR(Summarise(values).p95, 95.05, 1e-9);
}

}  // namespace
}  // namespace kelora
