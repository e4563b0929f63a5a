// rank_tests.h - the rank tests of group comparisons as R computes them:
// the Wilcoxon rank-sum test (wilcox.test), the Kruskal-Wallis test
// (kruskal.test) and Holm's correction (p.adjust), with the distributions
// they need.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kelora::report {

// The ranks of the values from 1, ties given the mean of their ranks.
std::vector<double> Ranks(std::span<const double> values);

// P(W <= w) of the rank-sum statistic W of samples of m and n values
// without ties (R's pwilcox).
double WilcoxonLowerTail(double w, std::size_t m, std::size_t n);

// P(Z >= z) of the standard normal distribution, accurate far into the
// tail.
double NormalUpperTail(double z);

// P(X >= x) of the chi-squared distribution with df degrees of freedom, as
// the regularized upper incomplete gamma function Q(df / 2, x / 2),
// accurate far into the tail.
double ChiSquaredUpperTail(double x, int df);

struct RankSumResult {
  double w = 0;             // R's W: the rank sum of x less n_x (n_x + 1) / 2
  bool exact = false;       // p from W's distribution, not the normal one
  std::optional<double> p;  // empty where R gives NaN (every value tied)
};

// wilcox.test(x, y) with R's defaults: two-sided; exact when both samples
// have fewer than 50 values and no value is tied, else the normal
// approximation with continuity and tie correction. Both samples hold a
// value at least.
RankSumResult RankSumTest(std::span<const double> x, std::span<const double> y);

struct KruskalWallisResult {
  std::optional<double> h;  // empty where R gives NaN (every value tied)
  int df = 0;               // groups - 1
  std::optional<double> p;
};

// kruskal.test over the groups, each holding a value at least; two groups
// at least.
KruskalWallisResult KruskalWallisTest(
    const std::vector<std::vector<double>>& groups);

// p.adjust(p, "holm"): an empty p stays empty and is not counted.
std::vector<std::optional<double>> HolmAdjusted(
    const std::vector<std::optional<double>>& p);

}  // namespace kelora::report
