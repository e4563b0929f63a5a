// statistics.h - the summary figures of a set of measurements, for
// kelora-check's timing tables and kelora-report's group summary and plots.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kelora {

struct Summary {
  std::size_t n = 0;
  double mean = 0, sd = 0, median = 0, min = 0, max = 0, p95 = 0;
};

// SD is the sample standard deviation (n - 1; 0 for one value); the median
// and the 95th percentile interpolate linearly between the sorted values
// (percentile p lies at position p * (n - 1)). All zero for no values.
Summary Summarise(std::span<const double> values);

// The value at fraction p (0..1) of the sorted values, as above (R's
// quantile() default, type 7, and pandas' quantile()).
double Percentile(std::span<const double> sorted, double p);

// The median of the values: the middle one, or the mean of the middle two
// for an even count; the values need not be sorted. Zero for none.
double Median(std::vector<double> values);

}  // namespace kelora
