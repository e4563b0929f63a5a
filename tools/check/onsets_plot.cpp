// onsets_plot.cpp - the histogram of the lags and the lag over the run.
#include "onsets_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "axis_ticks.h"
#include "check_report.h"
#include "plot_axes.h"
#include "svg.h"

namespace kelora::check {
namespace {

constexpr int kWidth = 720, kHeight = 640;
constexpr int kLeft = 72, kRight = 700;
constexpr int kPanelHeight = 200;
constexpr int kTop1 = 50, kTop2 = 350;
constexpr double kFontPx = 12;

const char kBar[] = R"(fill="#1565c0")";
const char kZero[] = R"(stroke="#424242" stroke-width="1")";
const char kMean[] = R"(stroke="#c62828" stroke-width="2")";
const char kMedian[] =
    R"(stroke="#2e7d32" stroke-width="2" stroke-dasharray="6 4")";
constexpr std::string_view kMiddle = R"(text-anchor="middle")";

// Values lo..hi onto pixels from..to.
struct Scale {
  double lo = 0, hi = 1;
  int from = 0, to = 1;
  int At(double v) const {
    return from + static_cast<int>(std::lround((v - lo) / (hi - lo) *
                                               static_cast<double>(to - from)));
  }
};

// A plot's area and its two scales; y runs up from the bottom.
struct Frame {
  int top = 0, bottom = 0;
  Scale x, y;
};

AxisTicks Ticks(const Scale& scale, bool horizontal, double min_step) {
  AxisSpace space;
  space.length_px = std::abs(scale.to - scale.from);
  space.char_px = horizontal ? 0.65 * kFontPx : 0;
  space.line_px = horizontal ? 0 : kFontPx;
  space.min_step = min_step;
  return ChooseTicks(scale.lo, scale.hi, space);
}

constexpr AxesStyle kAxes{.axis = R"(stroke="black")",
                          .value_mark = 5,
                          .value_label_gap = 8,
                          .value_label = R"(text-anchor="end")",
                          .bottom_mark = 5,
                          .bottom_label_drop = 19,
                          .bottom_label = kMiddle};

std::vector<PlacedTick> Placed(const AxisTicks& ticks, const Scale& scale) {
  std::vector<PlacedTick> placed;
  for (const Tick& t : ticks.ticks) {
    placed.push_back({scale.At(t.value), t.label});
  }
  return placed;
}

// The axes along the left and the bottom, their ticks, a light line across
// at each y tick, and the axes' titles.
void DrawAxes(SvgWriter& svg, const Frame& f, const AxisTicks& x,
              const AxisTicks& y, const std::string& x_title,
              const std::string& y_title) {
  const PlotFrame frame{kLeft, f.top, kRight, f.bottom};
  DrawValueTicks(svg, frame, kAxes, Placed(y, f.y));
  DrawBottomTicks(svg, frame, kAxes, Placed(x, f.x));
  DrawAxisLines(svg, frame, kAxes);
  DrawBottomAxisTitle(svg, frame, 40, x_title, kMiddle);
  DrawValueAxisTitle(svg, frame, 22, y_title);
}

// A panel's title on the left, and the key to the mean and median lines on
// the right of the same row.
void DrawHeading(SvgWriter& svg, int top, const std::string& title,
                 const Summary& s) {
  svg.Text(kLeft, top - 22, title, R"(font-weight="bold" font-size="13")");
  const int y = top - 26;
  svg.Line(410, y, 432, y, kMean);
  svg.Text(438, y + 4, Printf("mean %.2f ms", s.mean), "");
  svg.Line(556, y, 578, y, kMedian);
  svg.Text(584, y + 4, Printf("median %.2f ms", s.median), "");
}

}  // namespace

std::string OnsetsSvg(std::span<const PlayResult> results) {
  SvgWriter svg = StartPicture(kWidth, kHeight,
                               R"(font-family="sans-serif" font-size="12")",
                               "kelora-check: sound onset lag", "white");
  const std::vector<double> lags = Lags(results);
  const PlayCounts counts = CountPlays(results);
  // Two lines: as one, the note ran past the picture's right edge.
  svg.Text(kLeft, kHeight - 30,
           Printf("%zu plays, %zu found on the input; %zu of these left out "
                  "for unreliable",
                  results.size(), counts.found, counts.unreliable),
           "");
  svg.Text(kLeft, kHeight - 14, "capture timing (onsets.csv, column reliable)",
           "");
  if (lags.empty()) {
    svg.Text(kLeft, kTop1, "no play with a reliable lag to show", "");
    return svg.Finish();
  }
  const Summary s = Summarise(lags);
  // The lag axis reaches 0 (the zero line) and a little beyond either end.
  const double low = std::min(0.0, s.min);
  const double span = std::max(s.max - low, 1.0);
  const double pad = 0.04 * span;
  const double bin = RoundStepAtLeast(span / 80);

  // The histogram.
  std::vector<int> counts_in_bins;
  const double first_edge = std::floor(s.min / bin) * bin;
  for (double lag : lags) {
    const auto b = static_cast<std::size_t>(
        std::max(0.0, std::floor((lag - first_edge) / bin + 1e-9)));
    if (b >= counts_in_bins.size()) counts_in_bins.resize(b + 1, 0);
    ++counts_in_bins[b];
  }
  const int most =
      *std::max_element(counts_in_bins.begin(), counts_in_bins.end());
  Frame hist{kTop1, kTop1 + kPanelHeight,
             Scale{low - pad, s.max + pad, kLeft, kRight},
             Scale{0, most * 1.08, kTop1 + kPanelHeight, kTop1}};
  DrawHeading(svg, kTop1, Printf("Lags of the plays (bins of %g ms)", bin), s);
  DrawAxes(svg, hist, Ticks(hist.x, true, 0), Ticks(hist.y, false, 1),
           "Sound onset lag (ms)", "Plays");
  for (std::size_t b = 0; b < counts_in_bins.size(); ++b) {
    if (counts_in_bins[b] == 0) continue;
    const double edge = first_edge + static_cast<double>(b) * bin;
    const int x = hist.x.At(edge);
    const int top = hist.y.At(counts_in_bins[b]);
    svg.Rect(x, top, std::max(hist.x.At(edge + bin) - x - 1, 1),
             hist.bottom - top, kBar);
  }
  for (const auto& [value, style] :
       {std::pair{0.0, kZero}, {s.mean, kMean}, {s.median, kMedian}}) {
    const int x = hist.x.At(value);
    svg.Line(x, hist.top, x, hist.bottom, style);
  }

  // The lag over the run, by play number.
  const auto plays =
      static_cast<double>(std::max<std::size_t>(results.size(), 1));
  const double play_pad = 0.5 + 0.01 * plays;
  Frame run{kTop2, kTop2 + kPanelHeight,
            Scale{1 - play_pad, plays + play_pad, kLeft, kRight},
            Scale{low - pad, s.max + pad, kTop2 + kPanelHeight, kTop2}};
  DrawHeading(svg, kTop2, "Lag of each play over the run", s);
  Scale play_axis = run.x;
  play_axis.lo = 1;  // ticks at plays that exist
  play_axis.hi = plays;
  DrawAxes(svg, run, Ticks(play_axis, true, 1), Ticks(run.y, false, 0),
           "Play, in the order played", "Sound onset lag (ms)");
  for (const auto& [value, style] :
       {std::pair{0.0, kZero}, {s.mean, kMean}, {s.median, kMedian}}) {
    const int y = run.y.At(value);
    svg.Line(kLeft, y, kRight, y, style);
  }
  std::vector<std::pair<int, int>> points;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!results[i].reliable) continue;
    points.emplace_back(run.x.At(static_cast<double>(i + 1)),
                        run.y.At(results[i].lag_ms));
  }
  svg.Polyline(points, R"(fill="none" stroke="#90caf9")");
  std::size_t k = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const PlayResult& r = results[i];
    if (!r.reliable) continue;
    const auto [x, y] = points[k++];
    svg.Circle(
        x, y, 2, kBar,
        Printf("play %zu (%d.wav): %.2f ms", i + 1, r.play.file, r.lag_ms));
  }
  return svg.Finish();
}

}  // namespace kelora::check
