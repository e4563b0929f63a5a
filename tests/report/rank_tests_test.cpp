// rank_tests_test.cpp - the rank tests and their distributions against the
// figures of R 4.2. Each table's R code is beside it; its figures were
// printed with sprintf("%.17g", ...). The samples written as S(a, b, m,
// from, to) are R's (a * (from:to) + b) %% m.
#include "rank_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelora::report {
namespace {

std::vector<double> S(int a, int b, int m, int from, int to) {
  std::vector<double> values;
  for (int i = from; i <= to; ++i) values.push_back((a * i + b) % m);
  return values;
}

std::vector<double> Range(int from, int to) { return S(1, 0, 1000, from, to); }

std::vector<double> Over(std::vector<double> values, double divisor) {
  for (double& v : values) v /= divisor;
  return values;
}

// Equal to 10 significant digits: far more than the tables write, so a
// slip in a tail's formula or a lost correction shows.
void ExpectClose(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-10) << expected;
}

TEST(Ranks, TiesShareTheirMeanRank) {
  EXPECT_EQ(Ranks(std::vector<double>{3, 1, 3, 2, 3}),
            (std::vector<double>{4, 1, 4, 2, 4}));
  EXPECT_EQ(Ranks(std::vector<double>{0.5, 0.5}),
            (std::vector<double>{1.5, 1.5}));
}

struct RankSumCase {
  const char* name;
  std::vector<double> x, y;
  double w;
  bool exact;
  double p;  // NaN: R's p is NaN
};

// for (c in cases) { r <- suppressWarnings(wilcox.test(x, y))
//   cat(sprintf("%.17g", r$statistic), sprintf("%.17g", r$p.value)) }
TEST(RankSumTest, AsRWilcoxTest) {
  const RankSumCase cases[] = {
      {"3 and 4",
       {1.5, 3.2, 4.8},
       {2.1, 5.5, 6.3, 7.7},
       2,
       true,
       0.22857142857142856},
      {"a group of 1", {10}, {1, 2, 3, 4, 5, 6}, 6, true, 0.2857142857142857},
      {"40 and 45 without ties", S(7, 3, 97, 1, 40), S(7, 3, 97, 41, 85), 973,
       true, 0.52518876480032128},
      {"49 and 49 apart: the far tail of the exact p", Range(1, 49),
       Range(50, 98), 0, true, 7.8500291929632906e-29},
      {"50 and 40: the normal approximation", S(7, 3, 97, 1, 50),
       S(7, 3, 97, 51, 90), 1043, false, 0.73001985067594721},
      {"ratios with ties", Over({0, 0, 1, 2, 2, 5}, 36),
       Over({1, 1, 3, 4, 4, 6, 7}, 36), 10, false, 0.12986499204150961},
      {"every value tied", {1, 1}, {1, 1, 1}, 3, false, NAN},
  };
  for (const RankSumCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RankSumResult r = RankSumTest(c.x, c.y);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.exact, c.exact);
    if (std::isnan(c.p)) {
      EXPECT_FALSE(r.p.has_value());
    } else {
      ASSERT_TRUE(r.p.has_value());
      ExpectClose(*r.p, c.p);
    }
  }
}

// pwilcox(300, 30, 25); pwilcox(10, 5, 7)
TEST(RankSumTest, LowerTailAsRPwilcox) {
  ExpectClose(WilcoxonLowerTail(300, 30, 25), 0.10487655035018376);
  ExpectClose(WilcoxonLowerTail(10, 5, 7), 0.13383838383838387);
  EXPECT_EQ(WilcoxonLowerTail(35, 5, 7), 1.0);
  EXPECT_EQ(WilcoxonLowerTail(-1, 5, 7), 0.0);
}

struct KruskalCase {
  const char* name;
  std::vector<std::vector<double>> groups;
  double h, p;  // NaN: R's are NaN
};

// for (c in cases) { r <- suppressWarnings(kruskal.test(groups))
//   cat(sprintf("%.17g", r$statistic), sprintf("%.17g", r$p.value)) }
TEST(KruskalWallisTest, AsRKruskalTest) {
  const KruskalCase cases[] = {
      {"2, 1 and 2 values",
       {{1, 2}, {3}, {4, 5}},
       3.6000000000000014,
       0.16529888822158642},
      {"ratios with ties",
       {Over({0, 0, 1, 2}, 12), Over({1, 1, 3}, 12), Over({2, 4, 4, 5}, 12)},
       6.3810641627543054,
       0.041149969980341365},
      {"60 each, apart: the far tail of chi-squared",
       {Range(1, 60), Range(61, 120), Range(121, 180)},
       159.11602209944749,
       2.8079851707224002e-35},
      {"every value tied", {{1, 1}, {1, 1}, {1}}, NAN, NAN},
  };
  for (const KruskalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KruskalWallisResult r = KruskalWallisTest(c.groups);
    EXPECT_EQ(r.df, static_cast<int>(c.groups.size()) - 1);
    if (std::isnan(c.h)) {
      EXPECT_FALSE(r.h.has_value());
      EXPECT_FALSE(r.p.has_value());
      continue;
    }
    ASSERT_TRUE(r.h && r.p);
    ExpectClose(*r.h, c.h);
    ExpectClose(*r.p, c.p);
  }
}

// pchisq(x, df, lower.tail = FALSE) and pnorm(z, lower.tail = FALSE)
TEST(Distributions, UpperTailsAsR) {
  const struct {
    double x;
    int df;
    double p;
  } chi[] = {
      {0.5, 1, 0.47950012218695348},      {3.84, 1, 0.050043521248705224},
      {10, 2, 0.006737946999085467},      {200, 3, 4.2185411071920418e-43},
      {1000, 5, 6.0100776879208033e-214}, {2, 10, 0.99634015317265634},
      {50, 40, 0.13357483408565046},      {1e-3, 4, 0.99999987504165888},
      {158, 2, 4.9060947306492808e-35},
  };
  for (const auto& c : chi) {
    SCOPED_TRACE("chi-squared " + std::to_string(c.x) + " df " +
                 std::to_string(c.df));
    ExpectClose(ChiSquaredUpperTail(c.x, c.df), c.p);
  }
  const struct {
    double z, p;
  } normal[] = {
      {0, 0.5},
      {0.5, 0.30853753872598694},
      {1.96, 0.024997895148220428},
      {-2.5, 0.99379033467422384},
      {5, 2.8665157187919391e-07},
      {10, 7.6198530241605269e-24},
      {37, 5.7255712225245771e-300},
  };
  for (const auto& c : normal) {
    SCOPED_TRACE("normal " + std::to_string(c.z));
    ExpectClose(NormalUpperTail(c.z), c.p);
  }
}

// p.adjust(c(0.01, NA, 0.04, 0.03, 0.2), "holm");
// p.adjust(c(0.5, 0.01, 0.01, 0.9), "holm")
TEST(HolmAdjusted, AsRPAdjustEmptyOnesLeftOut) {
  const std::vector<std::optional<double>> adjusted =
      HolmAdjusted({0.01, std::nullopt, 0.04, 0.03, 0.2});
  ASSERT_EQ(adjusted.size(), 5u);
  EXPECT_FALSE(adjusted[1].has_value());
  const double expected[] = {0.04, 0, 0.09, 0.09, 0.2};
  for (const std::size_t k : {0u, 2u, 3u, 4u}) {
    ASSERT_TRUE(adjusted[k].has_value());
    ExpectClose(*adjusted[k], expected[k]);
  }
  const std::vector<std::optional<double>> capped =
      HolmAdjusted({0.5, 0.01, 0.01, 0.9});
  const double at_most_one[] = {1, 0.04, 0.04, 1};
  for (std::size_t k = 0; k < 4; ++k) ExpectClose(*capped[k], at_most_one[k]);
}

}  // namespace
}  // namespace kelora::report
