// report_args.h - the command line of kelora-report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "csv.h"

namespace kelora::report {

// "-" stands for standard output.
inline constexpr const char* kStandardOutput = "-";

struct ReportOptions {
  std::vector<std::string> inputs;
  std::string summary = kStandardOutput;
  std::optional<std::string> trials;
  std::optional<std::string> plots;   // folder for the SVG learning curves
  std::optional<std::string> phases;  // per-phase table
  std::optional<std::string> groups;  // groups table to join
  std::optional<std::string> group_summary;  // with group_by
  std::optional<std::string> group_by;       // a column of groups
  std::optional<std::string> sounds;         // folder of 1.wav to 8.wav
  std::optional<std::string> html;           // the overview page
  CsvFormat format;
};

struct ReportArgs {
  std::optional<ReportOptions> options;  // set when the run can go ahead
  bool help = false;                     // --help: print the usage
  bool columns = false;                  // --columns: print the columns
  std::string error;                     // one line, for exit status 2
};

ReportArgs ParseReportArgs(const std::vector<std::string>& args);

extern const char* const kReportUsage;

}  // namespace kelora::report
