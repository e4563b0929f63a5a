// group_plot.cpp - lays out the points of each group in a column of its own
// on whole pixels, spread sideways so that equal and near-equal values stay
// apart, and the median as a bar across the column.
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
constexpr int kRadius = 4;
// The least distance between two points' centres: a circle's width and a
// pixel between them.
constexpr int kSpacing = 2 * kRadius + 1;
constexpr const char* kMedianColour = "#c62828";

constexpr AxesStyle kAxes;

// The smallest of 1, 2, 5 times a power of ten that cuts span into at most
// six steps.
double ValueStep(double span) { return RoundStepForSteps(span, 6, 1e-6); }

// Up to four significant digits, without trailing zeros ("0.25", "120"),
// with the decimal mark given.
std::string Number(double value, char decimal_mark) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  std::string number = text;
  std::replace(number.begin(), number.end(), '.', decimal_mark);
  return number;
}

// The sideways offset of each point of a group from the column's middle,
// the points at heights ys, none more than reach: a swarm. From the lowest
// point up (equal heights in the table's order), each takes the offset
// nearest the middle, right before left, at which it keeps kSpacing from
// every point placed; where the column is too narrow for that, the offset
// farthest from its nearest neighbour, so that no two centres coincide
// while the column has a pixel free at that height.
std::vector<int> SwarmOffsets(const std::vector<int>& ys, int reach) {
  std::vector<std::size_t> order(ys.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(
      order.begin(), order.end(),
      [&ys](std::size_t a, std::size_t b) { return ys[a] > ys[b]; });
  std::vector<int> offsets(ys.size(), 0);
  std::vector<std::pair<int, int>> placed;  // height and offset, lowest first
  for (const std::size_t k : order) {
    int best = 0;
    long best_distance = -1;
    for (int step = 0; step <= 2 * reach; ++step) {
      const int offset = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
      // The squared distance to the nearest point placed close below.
      long nearest = long{kSpacing} * kSpacing;
      for (auto at = placed.rbegin();
           at != placed.rend() && at->first - ys[k] < kSpacing; ++at) {
        const long dx = offset - at->second, dy = at->first - ys[k];
        nearest = std::min(nearest, dx * dx + dy * dy);
      }
      if (nearest > best_distance) {
        best = offset;
        best_distance = nearest;
      }
      if (nearest >= long{kSpacing} * kSpacing) break;
    }
    offsets[k] = best;
    placed.emplace_back(ys[k], best);
  }
  return offsets;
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

std::string GroupPlotSvg(const GroupPlotData& data, char decimal_mark) {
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
    ticks.push_back({y(v), Number(v, decimal_mark)});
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
    std::vector<int> ys;
    for (const GroupPoint* point : points) {
      values.push_back(point->value);
      ys.push_back(y(point->value));
    }
    // Within the column, a pixel short of its edges.
    const std::vector<int> offsets =
        SwarmOffsets(ys, std::max(slot / 2 - kRadius - 1, 0));
    for (std::size_t k = 0; k < points.size(); ++k) {
      svg.Circle(
          centre + offsets[k], ys[k], kRadius,
          std::string("fill=\"") + kPointColour + "\" fill-opacity=\"0.7\"",
          points[k]->participant + ": " +
              Number(points[k]->value, decimal_mark));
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
