// check_report.h - kelora-check's tables, onsets.csv and onsets.svg.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "loopback_analysis.h"
#include "statistics.h"
#include "stimulus_check.h"

namespace kelora::check {

// printf's text of the values, cut at 511 bytes.
template <typename... Values>
std::string Printf(const char* pattern, Values... values) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// The summary of a set of measurements and its 5th percentile.
struct Figures {
  Summary summary;
  double p5 = 0;
};
Figures FiguresOf(std::span<const double> values);

// A line of a figures table: label, n, mean, SD, median, min, max, p5, p95.
std::string SummaryHeader(const std::string& title);
std::string SummaryRow(const std::string& label, const Figures& f);

// The lag table of the reliable plays: all, then each file; the count of
// plays left out; and the blocking line of all plays.
std::string LagTable(std::span<const PlayResult> results);

// One row per play: order,file,repeat,gap_ms,onset_tick,lag_ms,block_ms,
// match,input_peak,stamp_scatter_ms,reliable; a play whose sound was not
// found has empty lag_ms, stamp_scatter_ms and reliable; reliable is 1 or 0.
// CR LF line ends.
std::string OnsetsCsv(std::span<const PlayResult> results);

// The stimuli table: format, duration, peak, RMS, leading silence, clipped.
std::string StimulusTable(std::span<const StimulusFigures> files);

// Step sizes seen in a tight loop: "name: median M ms, 1 ms steps P%, max X
// ms (1: n, 2: n, ...)".
std::string StepLine(const std::string& name,
                     const std::map<std::uint32_t, long>& steps);

// The console's width less one: a line that fills the last column makes
// the Windows console wrap before the line end, leaving a blank line.
inline constexpr std::size_t kConsoleColumns = 79;

// Text whose lines are broken at spaces to fit `columns` characters (UTF-8
// counted by character); a line's continuations keep its indent, or take
// two spaces when it has none. A word longer than the width stays whole.
std::string FitToWidth(const std::string& text,
                       std::size_t columns = kConsoleColumns);

// Text with "\n" line ends given CR LF ones.
std::string WithCrLf(const std::string& text);

// One of a run's output files, and whether it reached the disk.
struct OutputFile {
  std::string name;
  bool written = false;
};

// What the console says of a run's files once they have been tried: on
// standard output "written: FOLDER\a, b" naming only the files written (empty
// when none was), and on standard error one line naming those that could not
// be (empty when all were).
struct OutputFilesText {
  std::string written;
  std::string failed;
};
OutputFilesText DescribeOutputFiles(const std::string& folder,
                                    std::span<const OutputFile> files);

}  // namespace kelora::check
