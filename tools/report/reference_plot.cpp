// reference_plot.cpp - lays out the reference's histogram and the study's
// marks on whole pixels.
#include "reference_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "axis_ticks.h"
#include "file_system.h"
#include "group_plot.h"
#include "plot_axes.h"
#include "svg.h"

namespace kelora::report {
namespace {

// The plot is placed by kFrame and the legend up from kHeight, so a change to either has to keep
// them apart: the frame ends at 226 and the legend begins at 279.
constexpr int kWidth = 440;
constexpr int kHeight = 300;
// The values along the bottom, the reference's counts up the left side;
// the marks' dots above the frame.
constexpr PlotFrame kFrame{.left = 60, .top = 66, .right = 420, .bottom = 226};
constexpr int kBins = 20;
constexpr const char* kBarFill = "#b0bec5";
constexpr const char* kBarStroke = "#37474f";
constexpr const char* kMarkColour = "#c62828";
constexpr int kDotRadius = 4;
constexpr AxesStyle kAxes{.grid_at_lowest = false};

// Up to four significant digits, without trailing zeros, with the decimal
// mark given.
std::string Number(double value, char decimal_mark) {
  // %g turns to an exponent from 10000 up: 2500 stays "2500", 10000 becomes "1e+04". The point
  // replaced below is the one snprintf writes in the C locale.
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  std::string number = text;
  std::replace(number.begin(), number.end(), '.', decimal_mark);
  return number;
}

}  // namespace

// SVG paints later elements over earlier ones, so the order of the calls is the order of the
// layers: ticks first, then the bars, the axis lines and the participants' marks. The bounds have
// to be settled before x and y are called, as both lambdas read them.
std::string ReferencePlotSvg(const ReferencePlotData& data, char decimal_mark) {
  const std::string title = data.measure + " in the reference";
  SvgWriter svg = StartPicture(
      kWidth, kHeight,
      R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="12")", title,
      "#ffffff");
  svg.Text(kFrame.left, 20, title, R"(font-size="15" font-weight="bold")");
  svg.Text(
      kFrame.left, 38,
      data.reference_name + ", n = " + std::to_string(data.reference.size()),
      R"(font-size="11")");

  // The value axis: the ratios on 0 to 1, NAT on round bounds about every
  // value, the reference's and the study's.
  double low = 0, high = 0;
  // Lets the first value set both bounds; started from 0, values of 12 and 15 would stretch the
  // axis down to 0.
  bool any = false;
  auto take = [&](double v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  };
  for (const double v : data.reference) take(v);
  for (const MarkedParticipant& m : data.marked) take(m.value);
  const bool ratios = data.measure != "NAT";
  double step = 0.2, left = 0, right = 1;
  // Without a value NAT keeps the axis of 0 to 1. Otherwise the bounds are multiples of the step:
  // if it is 5, values from 12 to 23 give 10 to 25, and 12 to 25 give 10 to 30. The least span of
  // 1.0 and the left + step keep the axis from shrinking to nothing when all values are equal, as
  // x divides by its width.
  if (!ratios && any) {
    step = RoundStepForSteps(std::max(high - low, 1.0), 6, 1);
    left = std::floor(low / step) * step;
    right = std::max(std::ceil(high / step) * step, left + step);
    if (right == high) right += step;  // the highest value inside a bin
  }
  auto x = [&](double value) {
    return kFrame.left +
           static_cast<int>(std::lround(
               (value - left) * (kFrame.right - kFrame.left) / (right - left)));
  };
  std::vector<int> counts(kBins, 0);
  for (const double v : data.reference) {
    // A bin takes in its lower bound but not its upper one: on 0 to 1, 0.37 gives 7.4 and so bin
    // 7. A ratio of exactly 1 gives 20, which the clamp puts into bin 19.
    const int bin =
        static_cast<int>(std::floor((v - left) / (right - left) * kBins));
    ++counts[static_cast<std::size_t>(std::clamp(bin, 0, kBins - 1))];
  }
  const int most = *std::max_element(counts.begin(), counts.end());
  const double count_step = RoundStepForSteps(std::max(most, 1), 5, 1);
  // At least one step high, so that y has no zero to divide by when all bins are empty; with a
  // step of 5, a fullest bin of 23 gives 25.
  const double count_top =
      std::max(std::ceil(most / count_step), 1.0) * count_step;
  auto y = [&](double count) {
    return kFrame.bottom -
           static_cast<int>(
               std::lround(count * (kFrame.bottom - kFrame.top) / count_top));
  };
  std::vector<PlacedTick> value_ticks;
  for (double c = 0; c <= count_top + count_step / 2; c += count_step) {
    value_ticks.push_back({y(c), Number(c, decimal_mark)});
  }
  DrawValueTicks(svg, kFrame, kAxes, value_ticks);
  std::vector<PlacedTick> bottom_ticks;
  for (double v = left; v <= right + step / 2; v += step) {
    // Steps added up from a negative left may miss zero by a rounding error; the tick is then
    // written as 0, not as something like 5.551e-17.
    bottom_ticks.push_back(
        {x(v), Number(std::fabs(v) < 1e-12 ? 0 : v, decimal_mark)});
  }
  DrawBottomTicks(svg, kFrame, kAxes, bottom_ticks);
  DrawValueAxisTitle(svg, kFrame, 18, "reference participants");
  DrawBottomAxisTitle(svg, kFrame, 38, GroupAxisTitle(data.measure));
  for (int b = 0; b < kBins; ++b) {
    if (counts[static_cast<std::size_t>(b)] == 0) continue;
    // Both edges go through x, so a bar's right edge is the very pixel its neighbour's left edge
    // gets, and rounding leaves no gap between them.
    const int x0 = x(left + (right - left) * b / kBins);
    const int x1 = x(left + (right - left) * (b + 1) / kBins);
    const int top = y(counts[static_cast<std::size_t>(b)]);
    svg.Rect(
        x0, top, x1 - x0, kFrame.bottom - top,
        std::string("fill=\"") + kBarFill + "\" stroke=\"" + kBarStroke + "\"");
  }
  DrawAxisLines(svg, kFrame, kAxes);
  if (data.reference.empty()) DrawEmptyNote(svg, kFrame, "no values");
  // Each participant: a line across the histogram at their value, and a
  // dot above it with their name, value and percentile as its tooltip.
  for (const MarkedParticipant& m : data.marked) {
    const int at = x(m.value);
    svg.Line(at, kFrame.top - 4, at, kFrame.bottom,
             std::string("stroke-width=\"2\" stroke=\"") + kMarkColour +
                 "\" stroke-opacity=\"0.8\"");
    std::string tip = m.participant + ": " + Number(m.value, decimal_mark);
    if (!m.pct.empty()) tip += ", percentile " + m.pct;
    svg.Circle(at, kFrame.top - 4 - kDotRadius, kDotRadius,
               std::string("fill=\"") + kMarkColour + "\"", tip);
  }
  svg.Rect(
      kFrame.left, kHeight - 20, 14, 10,
      std::string("fill=\"") + kBarFill + "\" stroke=\"" + kBarStroke + "\"");
  svg.Text(kFrame.left + 20, kHeight - 11, "reference", "");
  svg.Line(kFrame.left + 120, kHeight - 21, kFrame.left + 120, kHeight - 9,
           std::string("stroke-width=\"2\" stroke=\"") + kMarkColour + "\"");
  svg.Text(
      kFrame.left + 128, kHeight - 11,
      "a participant of the study (" + std::to_string(data.marked.size()) + ")",
      "");
  return svg.Finish();
}

// Compares each participant once, then builds the plots from those results measure by measure.
// compared keeps one entry per row, also for a row without an age, since the second loop finds a
// participant's percentile by the same index k.
ReferenceSection ReferenceSectionOf(
    const ReferenceMatch& match, bool study_has_age,
    const std::vector<ParticipantRow>& participants, const GroupTable* groups) {
  const Reference& reference = match.reference();
  ReferenceSection section{reference.name,
                           PathText(reference.folder),
                           reference.group,
                           reference.participants.size(),
                           AgeRangeText(reference),
                           MatchingText(match, study_has_age),
                           {}};
  const std::optional<std::size_t> age_column =
      groups ? AgeColumnOf(groups->columns) : std::nullopt;
  std::vector<ReferenceComparison> compared;
  for (const ParticipantRow& row : participants) {
    std::optional<double> age;
    if (age_column && row.in_groups_table) {
      age = AgeOf(row.joined[*age_column]);
    }
    compared.push_back(
        match.Compare(WrittenMeasuresOf(row.first.measures), age));
  }
  // In the order of kReferenceMeasures, as m indexes both; ReferencePlotSvg chooses the axis by
  // the text "NAT".
  const char* headings[] = {"NAT", "ALER", "RER", "GER"};
  for (std::size_t m = 0; m < kReferenceMeasures.size(); ++m) {
    ReferencePlotData plot{headings[m], reference.name, {}, {}};
    for (const ReferenceParticipant& p : reference.participants) {
      // The marks below are divided by the same number, so that both lie on one scale: a stored
      // 3700 is drawn at 0.37. A participant without this measure is passed over, which can make
      // the n under the plot's title smaller than section.n.
      if (p.values[m]) plot.reference.push_back(*p.values[m] / 10000.0);
    }
    for (std::size_t k = 0; k < participants.size(); ++k) {
      const WrittenMeasures values =
          WrittenMeasuresOf(participants[k].first.measures);
      if (!values[m]) continue;
      plot.marked.push_back({participants[k].participant, *values[m] / 10000.0,
                             compared[k].pct[m]});
    }
    section.plots.push_back(std::move(plot));
  }
  return section;
}

}  // namespace kelora::report
