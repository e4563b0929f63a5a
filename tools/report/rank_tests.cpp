// rank_tests.cpp - ranks, the exact and the normal rank-sum test, the
// Kruskal-Wallis test with the chi-squared tail, and Holm's correction.
#include "rank_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kelora::report {
namespace {

// The sum of t^3 - t over the sizes t of the groups of tied values.
double TieSum(std::span<const double> values) {
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (std::size_t k = 0; k < sorted.size();) {
    std::size_t end = k + 1;
    while (end < sorted.size() && sorted[end] == sorted[k]) ++end;
    const double t = static_cast<double>(end - k);
    sum += t * t * t - t;
    k = end;
  }
  return sum;
}

// The probabilities of W = 0 ... m n for samples of m and n values without
// ties. The largest of the m + n values is one of y with chance n / (m + n),
// and W is then that of m and n - 1 values; or one of x, which beats every
// y: W is n more than that of m - 1 and n values. Only sums of positive
// terms, so no figure is lost to cancellation.
std::vector<double> WilcoxonDistribution(std::size_t m, std::size_t n) {
  // previous[j]: the distribution of m' - 1 and j values; current[j]: of m'.
  std::vector<std::vector<double>> previous(n + 1, std::vector<double>{1.0});
  for (std::size_t mm = 1; mm <= m; ++mm) {
    std::vector<std::vector<double>> current(n + 1);
    current[0] = {1.0};
    for (std::size_t nn = 1; nn <= n; ++nn) {
      std::vector<double>& p = current[nn];
      p.assign(mm * nn + 1, 0.0);
      const double from_y = static_cast<double>(nn) / (mm + nn);
      const double from_x = static_cast<double>(mm) / (mm + nn);
      const std::vector<double>& y_last = current[nn - 1];
      const std::vector<double>& x_last = previous[nn];
      for (std::size_t w = 0; w < y_last.size(); ++w)
        p[w] += from_y * y_last[w];
      for (std::size_t w = 0; w < x_last.size(); ++w) {
        p[w + nn] += from_x * x_last[w];
      }
    }
    previous = std::move(current);
  }
  return previous[n];
}

// The logarithm of x^a e^-x / Gamma(a).
double LogGammaFactor(double a, double x) {
  return a * std::log(x) - x - std::lgamma(a);
}

// Q(a, x) = Gamma(a, x) / Gamma(a), regularized upper incomplete gamma:
// below x = a + 1 by the series of P = 1 - Q, above by the continued
// fraction of Q itself, which keeps its relative precision however small Q
// gets (modified Lentz).
double UpperIncompleteGamma(double a, double x) {
  if (x <= 0) return 1.0;
  constexpr double kEpsilon = 1e-16;
  constexpr int kMaxTerms = 100000;
  if (x < a + 1) {
    double term = 1.0 / a;
    double sum = term;
    for (int k = 1; k < kMaxTerms; ++k) {
      term *= x / (a + k);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
    }
    return 1.0 - sum * std::exp(LogGammaFactor(a, x));
  }
  constexpr double kTiny = std::numeric_limits<double>::min() / kEpsilon;
  double b = x + 1 - a;
  double c = 1 / kTiny;
  double d = 1 / b;
  double h = d;
  for (int k = 1; k < kMaxTerms; ++k) {
    const double an = -k * (k - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) break;
  }
  return std::exp(LogGammaFactor(a, x)) * h;
}

}  // namespace

std::vector<double> Ranks(std::span<const double> values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(
      order.begin(), order.end(),
      [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t k = 0; k < order.size();) {
    std::size_t end = k + 1;
    while (end < order.size() && values[order[end]] == values[order[k]]) ++end;
    // Ranks k + 1 ... end share their mean.
    const double mean =
        (static_cast<double>(k + 1) + static_cast<double>(end)) / 2;
    for (std::size_t j = k; j < end; ++j) ranks[order[j]] = mean;
    k = end;
  }
  return ranks;
}

double WilcoxonLowerTail(double w, std::size_t m, std::size_t n) {
  const double q = std::floor(w + 1e-7);
  if (q < 0) return 0.0;
  if (q >= static_cast<double>(m * n)) return 1.0;
  const std::vector<double> p = WilcoxonDistribution(m, n);
  double sum = 0;
  for (std::size_t k = 0; k <= static_cast<std::size_t>(q); ++k) sum += p[k];
  return std::min(sum, 1.0);
}

double NormalUpperTail(double z) {
  if (std::isnan(z)) return z;
  const double half = UpperIncompleteGamma(0.5, z * z / 2) / 2;
  return z >= 0 ? half : 1.0 - half;
}

double ChiSquaredUpperTail(double x, int df) {
  if (std::isnan(x)) return x;
  return UpperIncompleteGamma(df / 2.0, x / 2);
}

RankSumResult RankSumTest(std::span<const double> x,
                          std::span<const double> y) {
  const std::size_t m = x.size();
  const std::size_t n = y.size();
  std::vector<double> both(x.begin(), x.end());
  both.insert(both.end(), y.begin(), y.end());
  const std::vector<double> ranks = Ranks(both);
  double x_ranks = 0;
  for (std::size_t k = 0; k < m; ++k) x_ranks += ranks[k];
  RankSumResult result;
  const double mm = static_cast<double>(m);
  const double nn = static_cast<double>(n);
  result.w = x_ranks - mm * (mm + 1) / 2;
  const double ties = TieSum(both);
  if (m < 50 && n < 50 && ties == 0) {
    result.exact = true;
    const std::vector<double> p = WilcoxonDistribution(m, n);
    // R: the tail on W's side of the middle, doubled.
    const auto w = static_cast<std::size_t>(std::llround(result.w));
    double tail = 0;
    if (result.w > mm * nn / 2) {
      for (std::size_t k = w; k < p.size(); ++k) tail += p[k];
    } else {
      for (std::size_t k = 0; k <= w; ++k) tail += p[k];
    }
    result.p = std::min(1.0, 2 * tail);
    return result;
  }
  const double total = mm + nn;
  const double z = result.w - mm * nn / 2;
  const double sigma =
      std::sqrt(mm * nn / 12 * ((total + 1) - ties / (total * (total - 1))));
  const double correction = z > 0 ? 0.5 : z < 0 ? -0.5 : 0.0;
  const double standard = (z - correction) / sigma;
  if (sigma > 0)
    result.p = std::min(1.0, 2 * NormalUpperTail(std::fabs(standard)));
  return result;
}

KruskalWallisResult KruskalWallisTest(
    const std::vector<std::vector<double>>& groups) {
  std::vector<double> all;
  for (const std::vector<double>& group : groups) {
    all.insert(all.end(), group.begin(), group.end());
  }
  const std::vector<double> ranks = Ranks(all);
  const double n = static_cast<double>(all.size());
  double sum = 0;
  std::size_t at = 0;
  for (const std::vector<double>& group : groups) {
    double rank_sum = 0;
    for (std::size_t k = 0; k < group.size(); ++k) rank_sum += ranks[at + k];
    at += group.size();
    sum += rank_sum * rank_sum / static_cast<double>(group.size());
  }
  KruskalWallisResult result;
  result.df = static_cast<int>(groups.size()) - 1;
  const double untied = 1 - TieSum(all) / (n * n * n - n);
  if (untied <= 0) return result;
  result.h = (12 * sum / (n * (n + 1)) - 3 * (n + 1)) / untied;
  result.p = ChiSquaredUpperTail(*result.h, result.df);
  return result;
}

std::vector<std::optional<double>> HolmAdjusted(
    const std::vector<std::optional<double>>& p) {
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k]) order.push_back(k);
  }
  std::stable_sort(
      order.begin(), order.end(),
      [&p](std::size_t a, std::size_t b) { return *p[a] < *p[b]; });
  std::vector<std::optional<double>> adjusted(p.size());
  const double count = static_cast<double>(order.size());
  double running = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    running =
        std::max(running, (count - static_cast<double>(i)) * *p[order[i]]);
    adjusted[order[i]] = std::min(1.0, running);
  }
  return adjusted;
}

}  // namespace kelora::report
