// axis_ticks_test.cpp - the tick chooser: round steps, labels that read back
// as their values, and no two labels overlapping in a real font, over the
// ranges the timing plots meet (0.3 ms to 300 ms, with and without negative
// values), on a wide horizontal axis and a short vertical one.
#include "axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelora {
namespace {

// The pictures' 12 px labels as the plots lay them out.
constexpr double kFont = 12;
const AxisSpace kWide{640, 0.65 * kFont, 0, 6, 0};
const AxisSpace kTall{220, 0, kFont, 6, 0};

// A label's width in DejaVu Sans (the widest of the common sans-serif
// fonts, and the one rsvg and Chromium use on Linux): digits 0.636 em, the
// point 0.318 em, the hyphen-minus 0.361 em.
double DejaVuWidth(const std::string& label) {
  double em = 0;
  for (char c : label) em += c == '.' ? 0.318 : c == '-' ? 0.361 : 0.636;
  return em * kFont;
}

bool IsRoundStep(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double mantissa = step / power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (std::fabs(mantissa - m) < 1e-9) return true;
  }
  return false;
}

TEST(AxisTicks, RoundStepAtLeast) {
  const std::pair<double, double> cases[] = {
      {0.3, 0.5}, {0.07, 0.1}, {1, 1},       {1.01, 2},      {2, 2},
      {2.1, 5},   {5.01, 10},  {1000, 1000}, {0.001, 0.001}, {260, 500},
  };
  for (const auto& [at_least, expected] : cases) {
    SCOPED_TRACE(at_least);
    EXPECT_DOUBLE_EQ(RoundStepAtLeast(at_least), expected);
  }
}

// A count of answers in at most 8 or 15 steps, a group plot's values in at
// most 6: exact multiples land on their own step, one more takes the next.
TEST(AxisTicks, RoundStepForSteps) {
  const struct {
    double span;
    int max_steps;
    double smallest, expected;
  } cases[] = {
      {1, 8, 1, 1},      {8, 8, 1, 1},        {9, 8, 1, 2},
      {16, 8, 1, 2},     {17, 8, 1, 5},       {41, 8, 1, 10},
      {150, 15, 1, 10},  {151, 15, 1, 20},    {1200, 15, 1, 100},
      {1, 6, 1e-6, 0.2}, {0.5, 6, 1e-6, 0.1}, {1e-9, 6, 1e-6, 1e-6},
      {37, 6, 1e-6, 10}, {3e6, 6, 1e-6, 5e5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.span << " in " << c.max_steps);
    EXPECT_DOUBLE_EQ(RoundStepForSteps(c.span, c.max_steps, c.smallest),
                     c.expected);
  }
}

// A group plot's value axis around its values: NAT in trials, RT means in
// ms; its ends the multiples of the step around the values.
TEST(AxisTicks, RoundTicksAroundTheValues) {
  const struct {
    double low, high;
    double min_step;
    double step;
    std::vector<std::string> labels;
  } cases[] = {
      {47, 65, 1, 5, {"45", "50", "55", "60", "65"}},
      {44, 113, 1, 20, {"40", "60", "80", "100", "120"}},
      {36, 160, 1, 50, {"0", "50", "100", "150", "200"}},
      {48, 48, 1, 1, {"47", "48", "49"}},
      {48.5, 48.5, 1, 1, {"48", "49"}},
      {612.4, 1388.9, 1, 200, {"600", "800", "1000", "1200", "1400"}},
      {980.5, 1012.25, 1, 10, {"980", "990", "1000", "1010", "1020"}},
      {0.31,
       0.52,
       0.01,
       0.05,
       {"0.30", "0.35", "0.40", "0.45", "0.50", "0.55"}},
      {0, 0, 1, 1, {"-1", "0", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
    const AxisTicks axis = RoundTicksAround(c.low, c.high, 6, c.min_step);
    EXPECT_DOUBLE_EQ(axis.step, c.step);
    std::vector<std::string> labels;
    for (const Tick& tick : axis.ticks) labels.push_back(tick.label);
    EXPECT_EQ(labels, c.labels);
    ASSERT_FALSE(axis.ticks.empty());
    EXPECT_LE(axis.ticks.front().value, c.low);
    EXPECT_GE(axis.ticks.back().value, c.high);
  }
}

TEST(AxisTicks, LabelsNeverOverlapFrom0_3To300Ms) {
  struct Axis {
    const char* name;
    AxisSpace space;
    bool horizontal;
  };
  const Axis axes[] = {{"wide horizontal", kWide, true},
                       {"short vertical", kTall, false}};
  std::vector<std::pair<double, double>> ranges;
  for (double span : {0.3, 0.45, 0.8, 1.0, 1.7, 2.5, 4.0, 7.0, 9.9, 13.7, 21.4,
                      33.0, 64.0, 99.0, 150.0, 230.0, 300.0}) {
    ranges.push_back({0, span});                   // from zero
    ranges.push_back({-span / 3, span * 2 / 3});   // across zero
    ranges.push_back({span * 0.37, span * 1.37});  // away from zero
    ranges.push_back({-span - 0.013, -0.013});     // all below zero
  }
  ranges.push_back({-7.7, 13.7});  // the busy PC's run

  for (const Axis& axis : axes) {
    for (const auto& [low, high] : ranges) {
      SCOPED_TRACE(std::string(axis.name) + " " + std::to_string(low) + " to " +
                   std::to_string(high));
      const AxisTicks got = ChooseTicks(low, high, axis.space);
      EXPECT_TRUE(IsRoundStep(got.step)) << got.step;
      // Enough ticks to read values off: the axes are long enough for 4.
      ASSERT_GE(got.ticks.size(), 4u);
      const double px_per_unit = axis.space.length_px / (high - low);
      for (std::size_t i = 0; i < got.ticks.size(); ++i) {
        const Tick& t = got.ticks[i];
        EXPECT_GE(t.value, low - 1e-9);
        EXPECT_LE(t.value, high + 1e-9);
        EXPECT_NEAR(std::stod(t.label), t.value, got.step * 1e-6) << t.label;
        if (t.value == 0) {
          EXPECT_EQ(t.label[0], '0') << t.label;  // no "-0"
        }
        if (i == 0) continue;
        const Tick& before = got.ticks[i - 1];
        EXPECT_NE(t.label, before.label);
        EXPECT_NEAR(t.value - before.value, got.step, got.step * 1e-6);
        const double apart = (t.value - before.value) * px_per_unit;
        const double needed =
            axis.horizontal
                ? (DejaVuWidth(t.label) + DejaVuWidth(before.label)) / 2
                : kFont;
        EXPECT_GT(apart, needed) << before.label << " and " << t.label;
      }
    }
  }
}

TEST(AxisTicks, KnownAxes) {
  struct Case {
    const char* name;
    double low, high;
    AxisSpace space;
    std::vector<std::string> labels;
  };
  AxisSpace counts = kTall;
  counts.min_step = 1;
  AxisSpace tiny = kWide;
  tiny.length_px = 20;
  const Case cases[] = {
      // The run plot's lag axis whose labels once ran into one column.
      {"busy run, vertical",
       -8,
       14,
       kTall,
       {"-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10", "12", "14"}},
      {"a narrow spread, horizontal",
       6.2,
       7.9,
       kWide,
       {"6.2", "6.3", "6.4", "6.5", "6.6", "6.7", "6.8", "6.9", "7.0", "7.1",
        "7.2", "7.3", "7.4", "7.5", "7.6", "7.7", "7.8", "7.9"}},
      {"few plays in a bin: whole counts only",
       0,
       3,
       counts,
       {"0", "1", "2", "3"}},
      {"no room for two labels", 0, 100, tiny, {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> labels;
    for (const Tick& t : ChooseTicks(c.low, c.high, c.space).ticks) {
      labels.push_back(t.label);
    }
    EXPECT_EQ(labels, c.labels);
  }
}

}  // namespace
}  // namespace kelora
