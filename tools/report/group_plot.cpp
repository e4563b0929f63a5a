// group_plot.cpp - lays out the points of each group in a column of its own
// on whole pixels, spread sideways so that equal values stay apart, and the
// median as a bar across the column.
#include "group_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "axis_ticks.h"
#include "plot_axes.h"
#include "statistics.h"
#include "svg.h"

namespace kelora::report {
namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 330;
// The plot's area: the values up its left side, the groups along its
// bottom.
constexpr PlotFrame kFrame{.left = 60, .top = 40, .right = 420, .bottom = 240};
constexpr const char* kPointColour = "#1565c0";
constexpr const char* kMedianColour = "#c62828";

constexpr AxesStyle kAxes;

// The smallest of 1, 2, 5 times a power of ten that cuts span into at most
// six steps.
double ValueStep(double span) { return RoundStepForSteps(span, 6, 1e-6); }

// Up to four significant digits, without trailing zeros ("0.25", "120").
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

std::string GroupAxisTitle(const std::string& measure) {
  if (measure == "NAT") return "NAT (trials)";
  return measure + " (error ratio)";
}

std::string GroupPlotFileName(const std::string& measure) {
  std::string name = "group_";
  for (const char c : measure) {
    name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name + ".svg";
}

std::string GroupPlotSvg(const GroupPlotData& data) {
  // Each group with its points, in the order the points name the groups.
  std::vector<std::pair<std::string, std::vector<const GroupPoint*>>> groups;
  double high = 0, low = 0;
  for (const GroupPoint& point : data.points) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](auto& g) { return g.first == point.group; });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), {point.group, {}});
    }
    group->second.push_back(&point);
    high = std::max(high, point.value);
    low = std::min(low, point.value);
  }
  // Ratios on 0 to 1, other measures from 0 (or below) to a round top.
  const bool ratios = high <= 1 && low >= 0;
  const double step = ratios ? 0.2 : ValueStep(std::max(high - low, 1e-9));
  const double top =
      ratios ? 1.0 : std::max(std::ceil(high / step - 1e-9) * step, step);
  const double bottom = std::floor(low / step + 1e-9) * step;
  auto y = [&](double value) {
    return kFrame.bottom - static_cast<int>(std::lround(
                               (value - bottom) * (kFrame.bottom - kFrame.top) /
                               (top - bottom)));
  };

  SvgWriter svg = StartPicture(
      kWidth, kHeight,
      R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="12")",
      data.measure + " by " + data.group_by, "#ffffff");
  svg.Text(kFrame.left, 22, data.measure + " by " + data.group_by,
           R"(font-size="15" font-weight="bold")");
  std::vector<PlacedTick> ticks;
  for (double v = bottom; v <= top + step / 2; v += step) {
    ticks.push_back({y(v), Number(v)});
  }
  DrawValueTicks(svg, kFrame, kAxes, ticks);
  DrawAxisLines(svg, kFrame, kAxes);
  // The axes' titles: the value axis turned up along its left side, the
  // groups' column below the groups and their n.
  DrawValueAxisTitle(svg, kFrame, 16, GroupAxisTitle(data.measure));
  DrawBottomAxisTitle(svg, kFrame, 56, data.group_by,
                      R"(text-anchor="middle" font-weight="bold")");
  if (groups.empty()) {
    DrawEmptyNote(svg, kFrame, "no values");
    return svg.Finish();
  }

  const int slot =
      (kFrame.right - kFrame.left) / static_cast<int>(groups.size());
  int at = kFrame.left;
  for (const auto& [group, points] : groups) {
    const int centre = at + slot / 2;
    std::vector<double> values;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const GroupPoint& point = *points[k];
      values.push_back(point.value);
      // Seven places side by side, the middle one first.
      const int offset =
          (static_cast<int>(k % 7) + 1) / 2 * (k % 2 == 1 ? -1 : 1) * 5;
      svg.Circle(
          centre + std::min(offset, slot / 2 - 4), y(point.value), 4,
          std::string("fill=\"") + kPointColour + "\" fill-opacity=\"0.7\"",
          point.participant + ": " + Number(point.value));
    }
    const int median_y = y(Median(values));
    const int half = std::min(24, slot / 2 - 2);
    svg.Line(
        centre - half, median_y, centre + half, median_y,
        std::string("stroke-width=\"3\" stroke=\"") + kMedianColour + "\"");
    svg.Text(centre, kFrame.bottom + 18, group, R"(text-anchor="middle")");
    svg.Text(centre, kFrame.bottom + 34, "n = " + std::to_string(points.size()),
             R"(text-anchor="middle" font-size="11")");
    at += slot;
  }
  svg.Line(kFrame.left, kHeight - 18, kFrame.left + 18, kHeight - 18,
           std::string("stroke-width=\"3\" stroke=\"") + kMedianColour + "\"");
  svg.Text(kFrame.left + 24, kHeight - 14, "group median", "");
  return svg.Finish();
}

}  // namespace kelora::report
