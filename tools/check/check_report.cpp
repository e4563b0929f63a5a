// check_report.cpp - formats kelora-check's figures.
#include "check_report.h"

#include <algorithm>
#include <cmath>

#include "svg.h"

namespace kelora::check {
namespace {

std::string Decibels(double db) {
  return std::isfinite(db) ? Printf("%.1f", db) : std::string("-inf");
}

}  // namespace

std::string SummaryHeader(const std::string& title) {
  return Printf("%-10s %5s %8s %7s %8s %8s %8s %8s\n", title.c_str(), "n",
                "mean", "SD", "median", "min", "max", "p95");
}

std::string SummaryRow(const std::string& label, const Summary& s) {
  if (s.n == 0) return Printf("%-10s %5d %8s\n", label.c_str(), 0, "-");
  return Printf("%-10s %5zu %8.2f %7.2f %8.2f %8.2f %8.2f %8.2f\n",
                label.c_str(), s.n, s.mean, s.sd, s.median, s.min, s.max,
                s.p95);
}

std::string LagTable(std::span<const PlayResult> results) {
  std::string text =
      "Sound onset lag (ms): from the tick read right before PlaySoundA to "
      "the sound's first sample at the input\n";
  text += SummaryHeader("");
  text += SummaryRow("all", Summarise(Lags(results)));
  for (int file = 1; file <= 8; ++file) {
    text += SummaryRow(std::to_string(file) + ".wav",
                       Summarise(Lags(results, file)));
  }
  text +=
      "\nBlocking (ms): how long each call lasted beyond the sound's own "
      "length; keys pressed meanwhile are handled only after it\n";
  text += SummaryHeader("");
  text += SummaryRow("all", Summarise(Blocks(results)));
  return text;
}

std::string OnsetsCsv(std::span<const PlayResult> results) {
  std::string text =
      "order,file,repeat,gap_ms,onset_tick,lag_ms,block_ms,match,input_peak,"
      "stamp_scatter_ms\r\n";
  int order = 0;
  for (const PlayResult& r : results) {
    text += Printf("%d,%d.wav,%d,%d,%u,", ++order, r.play.file, r.play.repeat,
                   r.play.gap_ms, r.play.onset_tick);
    text += r.found ? Printf("%.3f", r.lag_ms) : std::string();
    text += Printf(",%.3f,%.4f,%.4f,", r.block_ms, r.score, r.peak);
    text += r.found ? Printf("%.3f", r.scatter_ms) : std::string();
    text += "\r\n";
  }
  return text;
}

std::string OnsetsSvg(std::span<const PlayResult> results) {
  constexpr int kWidth = 720, kPanel = 260, kLeft = 60, kTop = 40;
  constexpr int kPlotWidth = kWidth - kLeft - 20;
  report::SvgWriter svg(kWidth, kTop + 2 * kPanel + 80,
                        R"(font-family="sans-serif" font-size="12")");
  svg.Title("kelora-check: sound onset lag");
  svg.Rect(0, 0, kWidth, kTop + 2 * kPanel + 80, R"(fill="white")");
  const std::vector<double> lags = Lags(results);
  if (lags.empty()) {
    svg.Text(kLeft, kTop, "no sound was found on the input", "");
    return svg.Finish();
  }
  const auto [low_it, high_it] = std::minmax_element(lags.begin(), lags.end());
  const double low = std::floor(*low_it) - 0.5;
  const double high = std::max(std::ceil(*high_it) + 0.5, low + 2);
  auto x_of = [&](double lag) {
    return kLeft + static_cast<int>((lag - low) / (high - low) * kPlotWidth);
  };

  // The histogram, in 0.25 ms bins.
  const double bin = 0.25;
  const int bins = static_cast<int>(std::ceil((high - low) / bin));
  std::vector<int> counts(bins, 0);
  for (double lag : lags) {
    ++counts[std::clamp(static_cast<int>((lag - low) / bin), 0, bins - 1)];
  }
  const int most = *std::max_element(counts.begin(), counts.end());
  const int base = kTop + kPanel - 30;
  svg.Text(kLeft, kTop - 10, "Lags of all plays (ms), 0.25 ms bins",
           R"(font-weight="bold")");
  for (int b = 0; b < bins; ++b) {
    const int h = counts[b] * (kPanel - 60) / most;
    const int x = x_of(low + b * bin);
    svg.Rect(x, base - h, std::max(x_of(low + (b + 1) * bin) - x - 1, 1), h,
             R"(fill="#1565c0")");
  }
  svg.Line(kLeft, base, kLeft + kPlotWidth, base, R"(stroke="black")");
  for (double t = std::ceil(low); t <= high; t += 1) {
    svg.Text(x_of(t) - 6, base + 16, Printf("%.0f", t), "");
  }
  svg.Text(kLeft - 50, kTop + 10, Printf("max %d", most), "");

  // The lag over the run.
  const int top2 = kTop + kPanel + 30;
  const int bottom2 = top2 + kPanel - 40;
  svg.Text(kLeft, top2 - 10, "Lag of each play over the run (ms)",
           R"(font-weight="bold")");
  auto y_of = [&](double lag) {
    return bottom2 -
           static_cast<int>((lag - low) / (high - low) * (bottom2 - top2));
  };
  svg.Line(kLeft, bottom2, kLeft + kPlotWidth, bottom2, R"(stroke="black")");
  svg.Line(kLeft, top2, kLeft, bottom2, R"(stroke="black")");
  for (double t = std::ceil(low); t <= high; t += 1) {
    svg.Text(kLeft - 30, y_of(t) + 4, Printf("%.0f", t), "");
  }
  std::vector<std::pair<int, int>> points;
  const auto count =
      static_cast<double>(std::max<std::size_t>(results.size() - 1, 1));
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!results[i].found) continue;
    points.emplace_back(kLeft + static_cast<int>(i / count * kPlotWidth),
                        y_of(results[i].lag_ms));
  }
  svg.Polyline(points, R"(fill="none" stroke="#1565c0")");
  svg.Text(kLeft, bottom2 + 16, "play 1", "");
  svg.Text(kLeft + kPlotWidth - 50, bottom2 + 16,
           Printf("play %zu", results.size()), "");
  return svg.Finish();
}

std::string StimulusTable(std::span<const StimulusFigures> files) {
  std::string text =
      Printf("%-6s %-24s %9s %9s %9s %10s %8s\n", "file", "format", "length ms",
             "peak dBFS", "RMS dBFS", "silence ms", "clipped");
  for (const StimulusFigures& f : files) {
    if (!f.readable) {
      text += Printf(
          "%-6s %s\n", f.name.c_str(),
          f.present ? ("cannot be read: " + f.problem).c_str() : "missing");
      continue;
    }
    const std::string format =
        Printf("%u ch, %u Hz, %u-bit%s", unsigned{f.format.channels},
               f.format.rate, unsigned{f.format.bits},
               f.format.kind == SampleKind::Float ? " float" : "");
    text +=
        Printf("%-6s %-24s %9.1f %9s %9s %10.1f %8zu\n", f.name.c_str(),
               format.c_str(), f.duration_ms, Decibels(f.peak_dbfs).c_str(),
               Decibels(f.rms_dbfs).c_str(), f.leading_silence_ms, f.clipped);
  }
  return text;
}

std::string StepLine(const std::string& name,
                     const std::map<std::uint32_t, long>& steps) {
  std::vector<double> values;
  long total = 0;
  for (const auto& [step, count] : steps) {
    total += count;
    values.insert(values.end(), static_cast<std::size_t>(count), step);
  }
  if (total == 0) return name + ": no step seen\n";
  const Summary s = Summarise(values);
  const auto one = steps.count(1) ? steps.at(1) : 0L;
  std::string text =
      Printf("%-14s median step %g ms, steps of 1 ms %.1f%%, largest %g ms (",
             name.c_str(), s.median, 100.0 * one / total, s.max);
  const char* separator = "";
  for (const auto& [step, count] : steps) {
    text += Printf("%s%u ms: %ld", separator, step, count);
    separator = ", ";
  }
  return text + ")\n";
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

OutputFilesText DescribeOutputFiles(const std::string& folder,
                                    std::span<const OutputFile> files) {
  std::string written;
  std::string failed;
  for (const OutputFile& file : files) {
    std::string& list = file.written ? written : failed;
    list += list.empty() ? "" : ", ";
    list += file.name;
  }
  OutputFilesText text;
  if (!written.empty()) {
    text.written = "\nwritten: " + folder + "\\" + written + "\n";
  }
  if (!failed.empty()) {
    text.failed = "kelora-check: cannot write " + failed + " into the folder " +
                  folder + "\n";
  }
  return text;
}

}  // namespace kelora::check
