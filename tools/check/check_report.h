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

// A line of a figures table: label, n, mean, SD, median, min, max, p95.
std::string SummaryHeader(const std::string& title);
std::string SummaryRow(const std::string& label, const Summary& s);

// The lag table: all plays, then each file; and the blocking line.
std::string LagTable(std::span<const PlayResult> results);

// One row per play: order,file,repeat,gap_ms,onset_tick,lag_ms,block_ms,
// match,input_peak,stamp_scatter_ms; a play whose sound was not found has
// empty lag_ms and stamp_scatter_ms. CR LF line ends.
std::string OnsetsCsv(std::span<const PlayResult> results);

// A histogram of the lags and the lag of each play over the run.
std::string OnsetsSvg(std::span<const PlayResult> results);

// The stimuli table: format, duration, peak, RMS, leading silence, clipped.
std::string StimulusTable(std::span<const StimulusFigures> files);

// Step sizes seen in a tight loop: "name: median M ms, 1 ms steps P%, max X
// ms (1: n, 2: n, ...)".
std::string StepLine(const std::string& name,
                     const std::map<std::uint32_t, long>& steps);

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
