// onsets_plot.h - onsets.svg: the lags of a loopback run's plays as a
// histogram and over the run.
#pragma once

#include <span>
#include <string>

#include "loopback_analysis.h"

namespace kelora::check {

// Both plots with round-step ticks, a zero line, the mean and the median
// marked and their axes titled; plays whose capture timing is unreliable
// are left out and counted below.
std::string OnsetsSvg(std::span<const PlayResult> results);

}  // namespace kelora::check
