// check_report.h - kelora-check's tables, onsets.csv and onsets.svg.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console_lines.h"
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

// Why a play is left out of the figures, as onsets.csv's left_out says it;
// empty for a play kept.
std::string LeftOutReason(const PlayResult& result);

// One row per play: order,file,repeat,gap_ms,onset_tick,lag_ms,block_ms,
// match,input_peak,stamp_scatter_ms,reliable,left_out. reliable is 1 for a
// play kept in the figures, 0 for one left out, and left_out says why; a
// play whose sound was not found has no lag_ms nor stamp_scatter_ms. CR LF
// line ends.
std::string OnsetsCsv(std::span<const PlayResult> results);

// The stimuli table: format, duration, peak, RMS, leading silence, clipped.
std::string StimulusTable(std::span<const StimulusFigures> files);

// Step sizes seen in a tight loop: "name: median M ms, 1 ms steps P%, max X
// ms (1: n, 2: n, ...)".
std::string StepLine(const std::string& name,
                     const std::map<std::uint32_t, long>& steps);

// The first line of the console and of report.txt: "kelora-check VERSION:
// timing and stimulus self-test", by which kelora-report knows the report
// among its inputs.
std::string ReportTitle(std::string_view version);

// Text with "\n" line ends given CR LF ones.
std::string WithCrLf(const std::string& text);

// What a run says, kept for report.txt as it goes to the console.
class RunText {
 public:
  // The text fitted to the console's width (console_lines.h), as the
  // console shows it and report.txt keeps it.
  std::string Say(const std::string& text);
  // Paragraphs to be copied out whole, one per line, such as the verdict
  // and the methods sentence: fitted for the console, kept in report.txt
  // one paragraph per line, so that a paper takes the sentence as it is.
  std::string SayWhole(const std::string& text);
  // report.txt's bytes: a UTF-8 byte-order mark, then the text with CR LF
  // line ends.
  std::string ReportFile() const;

 private:
  std::string report_;
};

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
