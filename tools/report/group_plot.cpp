// group_plot.cpp - lays out the points of each group in a column of its own
// on whole pixels, spread sideways so that equal and near-equal values stay
// apart, and beside them a box from the first to the third quartile with
// the median as a bar across it.
#include "group_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "axis_ticks.h"
#include "plot_axes.h"
#include "statistics.h"
#include "svg.h"

namespace kelora::report {
namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 360;
// The plot's area: the values up its left side, the groups along its
// bottom; the title and the subtitle's two lines above it.
constexpr PlotFrame kFrame{.left = 60, .top = 70, .right = 420, .bottom = 270};
constexpr int kRadius = 4;
// The least distance between two points' centres: a point's width and a
// pixel between them.
constexpr int kSpacing = 2 * kRadius + 1;
// The box of the quartiles: its width, and its distance from the points.
constexpr int kBoxWidth = 12;
constexpr int kBoxGap = 5;
constexpr const char* kBox = R"(fill="#d9d9d9" stroke="#000" stroke-width="1")";
constexpr const char* kMedianBar = R"(stroke="#000" stroke-width="3")";

constexpr const char* kSubtitle = R"(font-size="11" fill="#333")";

constexpr AxesStyle kAxes;

// The groups' points: a shape and a fill each, told apart in grey as in
// colour. The fills are dark and light in turn (the Okabe-Ito colours,
// which colour-blind readers tell apart too), each point outlined in
// black; from the fifth group on the shapes come again, open.
enum class Shape { kCircle, kSquare, kTriangle, kDiamond };
constexpr const char* kFills[] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7"};

std::string PointStyle(std::size_t group) {
  const char* fill = group % 8 < 4 ? kFills[group % 4] : "#ffffff";
  return std::string("fill=\"") + fill +
         R"(" fill-opacity="0.85" stroke="#000" stroke-width="1")";
}

void DrawPoint(SvgWriter& svg, std::size_t group, int x, int y,
               const std::string& tooltip) {
  const std::string style = PointStyle(group);
  // Each shape's corners average to its centre, the point's value.
  switch (static_cast<Shape>(group % 4)) {
    case Shape::kCircle:
      svg.Circle(x, y, kRadius, style, tooltip);
      break;
    case Shape::kSquare:
      svg.Polygon({{x - kRadius, y - kRadius},
                   {x + kRadius, y - kRadius},
                   {x + kRadius, y + kRadius},
                   {x - kRadius, y + kRadius}},
                  style, tooltip);
      break;
    case Shape::kTriangle:
      svg.Polygon({{x, y - 6}, {x + 5, y + 3}, {x - 5, y + 3}}, style, tooltip);
      break;
    case Shape::kDiamond:
      svg.Polygon({{x, y - 5}, {x + 5, y}, {x, y + 5}, {x - 5, y}}, style,
                  tooltip);
      break;
  }
}

// Numbers with the decimal mark given.
std::string WithMark(std::string number, char decimal_mark) {
  std::replace(number.begin(), number.end(), '.', decimal_mark);
  return number;
}

// Up to four significant digits, without trailing zeros ("0.25", "120"),
// whole milliseconds from 1000 up ("1234").
std::string Number(double value, char decimal_mark) {
  char text[32];
  std::snprintf(text, sizeof text, std::fabs(value) >= 1000 ? "%.0f" : "%.4g",
                value);
  return WithMark(text, decimal_mark);
}

// The measures by their headings; nullptr for another.
const GroupPlotMeasure* FindMeasure(const std::string& heading) {
  for (const GroupPlotMeasure& measure : GroupPlotMeasures()) {
    if (heading == measure.heading) return &measure;
  }
  return nullptr;
}

// The value axis' ticks and their values: a ratio's on 0 to 1 in fifths,
// another's fitted to its values with round ends.
std::vector<Tick> ValueTicks(bool ratio, double low, double high) {
  if (ratio) {
    std::vector<Tick> ticks;
    for (int k = 0; k <= 5; ++k) {
      char label[16];
      std::snprintf(label, sizeof label, "%.4g", k / 5.0);
      ticks.push_back({k / 5.0, label});
    }
    return ticks;
  }
  return RoundTicksAround(low, high, 6, 1).ticks;
}

// Each group's n: "control n = 3, patient n = 4"; when the groups' names
// leave no room on the line, their n alone, left to right: "n = 3, 4".
std::string GroupsLine(
    const std::vector<std::pair<std::string, std::size_t>>& counts) {
  std::string named, bare = "n = ";
  // Appended part by part: a string made of "" + ... draws MinGW's GCC 12
  // false -Wrestrict warning.
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (k > 0) {
      named += ", ";
      bare += ", ";
    }
    named += counts[k].first;
    named += " n = ";
    named += std::to_string(counts[k].second);
    bare += std::to_string(counts[k].second);
  }
  // Some 6 pixels a character of the 11-pixel font (DejaVu Sans' are 3.5
  // to 7, digits 7), UTF-8 continuation bytes not counted.
  const auto characters = std::count_if(named.begin(), named.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return characters * 6 <= kWidth - kFrame.left - 6 ? named : bare;
}

// The sideways offset of each point of a group from the column's middle,
// the points at heights ys, none more than reach: a swarm. From the lowest
// point up (equal heights in the table's order), each takes the offset
// nearest the middle, right before left, at which it keeps kSpacing from
// every point placed; where the column is too narrow for that, the offset
// farthest from its nearest neighbour, so that no two centres coincide
// while the column has a pixel free at that height.
std::vector<int> SwarmOffsets(const std::vector<int>& ys, int reach) {
  if (ys.empty()) return {};
  std::vector<std::size_t> order(ys.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(
      order.begin(), order.end(),
      [&ys](std::size_t a, std::size_t b) { return ys[a] > ys[b]; });
  // The offsets taken at each height from the highest point's, so that a
  // point looks at the few pixels around it, not at every point placed:
  // the time grows with the points, not with their square.
  const int highest = ys[order.back()];
  const int width = 2 * reach + 1;
  std::vector<std::vector<char>> taken(ys[order.front()] - highest + 1);
  std::vector<int> full(taken.size(), 0);  // how many offsets are taken
  auto is_taken = [&](int row, int offset) {
    return offset >= -reach && offset <= reach && !taken[row].empty() &&
           taken[row][offset + reach] != 0;
  };
  constexpr long kApart = long{kSpacing} * kSpacing;
  std::vector<int> offsets(ys.size(), 0);
  for (const std::size_t k : order) {
    const int row = ys[k] - highest;
    int best = 0;
    long best_distance = -1;
    // At a height whose every offset is taken each is as near, and the
    // middle the first of them.
    for (int step = 0; step <= 2 * reach && full[row] < width; ++step) {
      const int offset = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
      // The squared distance to the nearest point placed close below,
      // kApart at most.
      long nearest = kApart;
      for (int dy = 0;
           dy < kSpacing && row + dy < static_cast<int>(taken.size()) &&
           long{dy} * dy < nearest;
           ++dy) {
        for (int dx = 0; long{dx} * dx + long{dy} * dy < nearest; ++dx) {
          if (is_taken(row + dy, offset + dx) ||
              is_taken(row + dy, offset - dx)) {
            nearest = long{dx} * dx + long{dy} * dy;
            break;
          }
        }
      }
      if (nearest > best_distance) {
        best = offset;
        best_distance = nearest;
      }
      if (nearest >= kApart) break;
    }
    offsets[k] = best;
    if (taken[row].empty()) taken[row].assign(width, 0);
    if (taken[row][best + reach] == 0) ++full[row];
    taken[row][best + reach] = 1;
  }
  return offsets;
}

}  // namespace

std::span<const GroupPlotMeasure> GroupPlotMeasures() {
  static constexpr GroupPlotMeasure kMeasures[] = {
      {"nat", "NAT", "NAT (trials)", false},
      {"aler", "ALER", "ALER (error ratio)", true},
      {"rer", "RER", "RER (error ratio)", true},
      {"ger", "GER", "GER (error ratio)", true},
      {"acq_rt_mean", "Acquisition RT", "mean RT (ms)", false},
      {"ret_rt_mean", "Retrieval RT", "mean RT (ms)", false},
      {"gen_rt_mean", "Generalisation RT", "mean RT (ms)", false},
  };
  return kMeasures;
}

std::string GroupAxisTitle(const std::string& measure) {
  const GroupPlotMeasure* known = FindMeasure(measure);
  return known ? known->axis_title : measure;
}

std::string GroupPlotFileName(const std::string& measure) {
  const GroupPlotMeasure* known = FindMeasure(measure);
  std::string name = "group_";
  for (const char c : known ? std::string(known->name) : measure) {
    name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name + ".svg";
}

std::string ApaP(double p, char decimal_mark) {
  // As the tests table writes it: six significant digits.
  char table[32];
  std::snprintf(table, sizeof table, "%.6g", p);
  // Its value in billionths, exactly from the digits: from 0.001 to 1 the
  // table writes at most nine decimals and no exponent.
  long long billionths = 0;
  int decimals = -1;  // after the point; -1 before it
  for (const char* c = table; *c != '\0'; ++c) {
    if (*c == '.') {
      decimals = 0;
    } else if (*c < '0' || *c > '9' || decimals == 9) {
      break;  // an exponent: far below 0.001
    } else {
      billionths = billionths * 10 + (*c - '0');
      if (decimals >= 0) ++decimals;
    }
  }
  for (int k = std::max(decimals, 0); k < 9; ++k) billionths *= 10;
  const bool zero = decimal_mark != '.';
  if (std::strchr(table, 'e') != nullptr || billionths < 1000000) {
    return WithMark(zero ? "p < 0.001" : "p < .001", decimal_mark);
  }
  // Rounded half away from zero to three decimals.
  const long long thousandths = (billionths + 500000) / 1000000;
  char text[32];
  std::snprintf(text, sizeof text, "p = %lld.%03lld", thousandths / 1000,
                thousandths % 1000);
  std::string written = text;
  if (!zero && thousandths < 1000) written.erase(4, 1);  // "p = .034"
  return WithMark(written, decimal_mark);
}

std::string GroupPlotSvg(const GroupPlotData& data, char decimal_mark) {
  // Each group with its points, in the order the points name the groups.
  std::vector<std::pair<std::string, std::vector<const GroupPoint*>>> groups;
  double low = data.points.empty() ? 0 : data.points.front().value;
  double high = low;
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
  const GroupPlotMeasure* known = FindMeasure(data.measure);
  // The ratios, and a measure not known whose values are on 0 to 1 (a
  // plot without values too), on 0 to 1; a count, a time, or a value
  // beyond, on an axis fitted to the values.
  const bool ratio =
      (known == nullptr || known->ratio) && low >= 0 && high <= 1;
  const std::vector<Tick> ticks = ValueTicks(ratio, low, high);
  const double bottom = ticks.front().value, top = ticks.back().value;
  auto y = [&](double value) {
    return kFrame.bottom - static_cast<int>(std::lround(
                               (value - bottom) * (kFrame.bottom - kFrame.top) /
                               (top - bottom)));
  };

  const std::string title = data.measure + " by " + data.group_by;
  SvgWriter svg = StartPicture(
      kWidth, kHeight,
      R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="12")", title,
      "#ffffff");
  svg.Text(kFrame.left, 22, title, R"(font-size="15" font-weight="bold")");
  std::vector<PlacedTick> placed;
  for (const Tick& tick : ticks) {
    placed.push_back({y(tick.value), WithMark(tick.label, decimal_mark)});
  }
  DrawValueTicks(svg, kFrame, kAxes, placed);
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
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (const auto& [group, points] : groups) {
    counts.emplace_back(group, points.size());
  }
  // The subtitle: the groups' n, then the overall test with its p.
  svg.Text(kFrame.left, 40, GroupsLine(counts), kSubtitle);
  if (!data.test.empty() && data.p) {
    svg.Text(kFrame.left, 55, data.test + ", " + ApaP(*data.p, decimal_mark),
             kSubtitle);
  }

  const int slot =
      (kFrame.right - kFrame.left) / static_cast<int>(groups.size());
  // The points may spread so far that they and the box keep a pixel from
  // the column's edges.
  const int reach = std::max((slot - 2 - kBoxGap - kBoxWidth) / 2 - kRadius, 0);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& [group, points] = groups[g];
    const int centre = kFrame.left + static_cast<int>(g) * slot + slot / 2;
    std::vector<double> values;
    std::vector<int> ys;
    for (const GroupPoint* point : points) {
      values.push_back(point->value);
      ys.push_back(y(point->value));
    }
    const std::vector<int> offsets = SwarmOffsets(ys, reach);
    const auto [least, most] =
        std::minmax_element(offsets.begin(), offsets.end());
    // The points as wide as they spread, then the box: the two together
    // centred on the column.
    const int spread = *most - *least + 2 * kRadius;
    const int left = centre - (spread + kBoxGap + kBoxWidth) / 2;
    const int middle = left + kRadius - *least;
    for (std::size_t k = 0; k < points.size(); ++k) {
      DrawPoint(svg, g, middle + offsets[k], ys[k],
                points[k]->participant + ": " +
                    Number(points[k]->value, decimal_mark));
    }
    std::sort(values.begin(), values.end());
    const int q1 = y(Percentile(values, 0.25));
    const int q3 = y(Percentile(values, 0.75));
    const int median = y(Percentile(values, 0.5));
    const int box = left + spread + kBoxGap;
    svg.Rect(box, q3, kBoxWidth, q1 - q3, kBox);
    svg.Line(box - 2, median, box + kBoxWidth + 2, median, kMedianBar);
    svg.Text(centre, kFrame.bottom + 18, group, R"(text-anchor="middle")");
    svg.Text(centre, kFrame.bottom + 34, "n = " + std::to_string(points.size()),
             R"(text-anchor="middle" font-size="11")");
  }
  // What the box shows.
  svg.Rect(kFrame.left, kHeight - 24, kBoxWidth, 12, kBox);
  svg.Line(kFrame.left - 2, kHeight - 18, kFrame.left + kBoxWidth + 2,
           kHeight - 18, kMedianBar);
  svg.Text(kFrame.left + kBoxWidth + 8, kHeight - 14,
           "box: quartiles, bar: median", R"(font-size="11")");
  return svg.Finish();
}

}  // namespace kelora::report
