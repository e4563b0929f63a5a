// statistics.h - the summary figures of a set of measurements.
#pragma once

#include <cstddef>
#include <span>

namespace kelora::check {

struct Summary {
  std::size_t n = 0;
  double mean = 0, sd = 0, median = 0, min = 0, max = 0, p95 = 0;
};

// SD is the sample standard deviation (n - 1; 0 for one value); the median
// and the 95th percentile interpolate linearly between the sorted values
// (percentile p lies at position p * (n - 1)). All zero for no values.
Summary Summarise(std::span<const double> values);

// The value at fraction p (0..1) of the sorted values, as above.
double Percentile(std::span<const double> sorted, double p);

}  // namespace kelora::check
