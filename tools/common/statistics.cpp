// statistics.cpp - mean, SD, median, extremes and percentiles.
#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelora {

// Computes summary figures from values in memory, giving zeros for an empty set. Summarise sorts a
// copy and passes it to Percentile, which relies on ascending order without checking it; Median
// sorts its own copy.
double Percentile(std::span<const double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  const double at = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  // At p = 1 there is no upper neighbour to read. Otherwise, 0.95 of five values lies at position
  // 3.8, four fifths of the way from sorted[3] to sorted[4].
  if (below + 1 >= sorted.size()) return sorted.back();
  const double part = at - static_cast<double>(below);
  return sorted[below] + part * (sorted[below + 1] - sorted[below]);
}

Summary Summarise(std::span<const double> values) {
  Summary s;
  s.n = values.size();
  if (values.empty()) return s;
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double v : sorted) sum += v;
  s.mean = sum / static_cast<double>(s.n);
  // One value would make the divisor n - 1 zero, so sd keeps its 0.
  if (s.n > 1) {
    double squares = 0;
    for (double v : sorted) squares += (v - s.mean) * (v - s.mean);
    s.sd = std::sqrt(squares / static_cast<double>(s.n - 1));
  }
  s.min = sorted.front();
  s.max = sorted.back();
  s.median = Percentile(sorted, 0.5);
  s.p95 = Percentile(sorted, 0.95);
  return s;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid]
                                : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace kelora
