// axis_ticks.h - the ticks of a plot's axis: at a round step (1, 2 or 5
// times a power of ten), as close together as their labels allow without
// overlapping, each label with only the decimals its step needs, for
// kelora-check's pictures; or the round step that makes at most so many
// steps, over a span or with round ends around the values, for
// kelora-report's plots.
#pragma once

#include <string>
#include <vector>

namespace kelora {

// Room on the axis for its labels, in pixels. A label takes
// char_px per character plus line_px along the axis: on a horizontal axis
// its width (char_px about 0.65 of the font size covers the wide sans-serif
// fonts), on a vertical one its height (line_px about the font size).
struct AxisSpace {
  double length_px = 0;  // of the whole axis
  double char_px = 0;    // per character of a label, along the axis
  double line_px = 0;    // per label whatever its length, along the axis
  double gap_px = 6;     // the least room between two labels
  double min_step = 0;   // no finer step than this (1 for counts)
};

struct Tick {
  double value = 0;
  std::string label;  // "-2.5", "0", "10"; never "-0"
};

struct AxisTicks {
  double step = 0;
  std::vector<Tick> ticks;  // ascending, every one within [low, high]
};

// The smallest round step (1, 2 or 5 times a power of ten) not below
// `at_least` (> 0).
double RoundStepAtLeast(double at_least);

// The smallest round step, from smallest (a power of ten) up, that cuts
// span into at most max_steps steps: for a plot that wants about so many
// ticks whatever their labels (kelora-report's learning curves).
double RoundStepForSteps(double span, int max_steps, double smallest);

// An axis that fits values from low to high (low <= high) with round ends:
// the smallest round step, not below min_step (> 0), whose multiples from
// the one at or below low to the one at or above high make at most
// max_steps (2 or more) steps, and a tick at each of those multiples, its
// label with the decimals the step needs. Values all equal to a multiple
// get a step on either side. For kelora-report's group plots.
AxisTicks RoundTicksAround(double low, double high, int max_steps,
                           double min_step);

// The extent of a label along the axis.
double LabelExtent(const std::string& label, const AxisSpace& space);

// The ticks from low to high (low < high): the finest round step, not below
// space.min_step, at which neighbouring labels keep space.gap_px apart.
// When no step leaves room for two labels, a single tick.
AxisTicks ChooseTicks(double low, double high, const AxisSpace& space);

}  // namespace kelora
