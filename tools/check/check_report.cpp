// check_report.cpp - formats kelora-check's figures.
#include "check_report.h"

#include <algorithm>
#include <cmath>

namespace kelora::check {
namespace {

std::string Decibels(double db) {
  return std::isfinite(db) ? Printf("%.1f", db) : std::string("-inf");
}

}  // namespace

Figures FiguresOf(std::span<const double> values) {
  Figures figures;
  figures.summary = Summarise(values);
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  figures.p5 = Percentile(sorted, 0.05);
  return figures;
}

std::string SummaryHeader(const std::string& title) {
  return Printf("%-10s %5s %8s %7s %8s %8s %8s %8s %8s\n", title.c_str(), "n",
                "mean", "SD", "median", "min", "max", "p5", "p95");
}

std::string SummaryRow(const std::string& label, const Figures& f) {
  const Summary& s = f.summary;
  if (s.n == 0) return Printf("%-10s %5d %8s\n", label.c_str(), 0, "-");
  return Printf("%-10s %5zu %8.2f %7.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n",
                label.c_str(), s.n, s.mean, s.sd, s.median, s.min, s.max, f.p5,
                s.p95);
}

std::string LagTable(std::span<const PlayResult> results) {
  std::string text =
      "Sound onset lag (ms): from the tick read right before PlaySoundA to "
      "the sound's first sample at the input, of the plays whose capture "
      "timing is reliable\n";
  text += SummaryHeader("");
  text += SummaryRow("all", FiguresOf(Lags(results)));
  for (int file = 1; file <= 8; ++file) {
    text += SummaryRow(std::to_string(file) + ".wav",
                       FiguresOf(Lags(results, file)));
  }
  const PlayCounts counts = CountPlays(results);
  text += Printf(
      "Left out for unreliable capture timing: %zu of the %zu plays found "
      "(the stamps around the sound scattered by more than %.0f ms, or the "
      "lag came out below 0 ms, which cannot be true).\n",
      counts.unreliable, counts.found, kMaxStampScatterMs);
  text +=
      "\nBlocking (ms): how long each call lasted beyond the sound's own "
      "length; keys pressed meanwhile are handled only after it\n";
  text += SummaryHeader("");
  text += SummaryRow("all", FiguresOf(Blocks(results)));
  return text;
}

std::string LeftOutReason(const PlayResult& r) {
  if (!r.searched) return "not found: its time lay outside the recording";
  if (!r.found) return "not found: no sound on the input matched its file";
  if (r.scatter_ms > kMaxStampScatterMs) {
    return Printf("unreliable: the stamps scattered by more than %.0f ms",
                  kMaxStampScatterMs);
  }
  if (!r.reliable) return "unreliable: the lag came out below 0 ms";
  return "";
}

std::string OnsetsCsv(std::span<const PlayResult> results) {
  std::string text =
      "order,file,repeat,gap_ms,onset_tick,lag_ms,block_ms,match,input_peak,"
      "stamp_scatter_ms,reliable,left_out\r\n";
  int order = 0;
  for (const PlayResult& r : results) {
    text += Printf("%d,%d.wav,%d,%d,%u,", ++order, r.play.file, r.play.repeat,
                   r.play.gap_ms, r.play.onset_tick);
    text += r.found ? Printf("%.3f", r.lag_ms) : std::string();
    text += Printf(",%.3f,%.4f,%.4f,", r.block_ms, r.score, r.peak);
    text += r.found ? Printf("%.3f", r.scatter_ms) : std::string();
    text += r.reliable ? ",1," : ",0,";
    text += LeftOutReason(r) + "\r\n";
  }
  return text;
}

std::string StimulusTable(std::span<const StimulusFigures> files) {
  // Two header lines, the units below the names, so that a row fits the
  // console with the longest format ("2 ch, 192000 Hz, 32-bit float").
  std::string text =
      Printf("%-6s %-28s %8s %7s %7s %8s %7s\n", "file", "format", "length",
             "peak", "RMS", "silence", "clipped");
  text += Printf("%-6s %-28s %8s %7s %7s %8s %7s\n", "", "", "ms", "dBFS",
                 "dBFS", "ms", "samples");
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
        Printf("%-6s %-28s %8.1f %7s %7s %8.1f %7zu\n", f.name.c_str(),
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

std::string ReportTitle(std::string_view version) {
  return "kelora-check " + std::string(version) +
         ": timing and stimulus self-test\n";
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

std::string RunText::Say(const std::string& text) {
  std::string fitted = FitToWidth(text);
  report_ += fitted;
  return fitted;
}

std::string RunText::SayWhole(const std::string& text) {
  report_ += text;
  return FitToWidth(text);
}

std::string RunText::ReportFile() const {
  return "\xEF\xBB\xBF" + WithCrLf(report_);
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
