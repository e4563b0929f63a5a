// report_args.h - the command line of kelora-report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "csv.h"

namespace kelora::report {

// "-" stands for standard output.
inline constexpr const char* kStandardOutput = "-";

// How much of an examination's date a shared dataset keeps.
enum class ShareDates { Date, Month, None };

// --share: the study as an open dataset with codes for the names.
struct ShareOptions {
  std::string folder;                      // the dataset's folder
  std::string key;                         // the lab's key file
  std::optional<std::string> name;         // the dataset's name
  std::optional<std::string> description;  // and description
  ShareDates dates = ShareDates::Date;
};

struct ReportOptions {
  std::vector<std::string> inputs;
  // Standard output unless --share is the only output asked for.
  std::optional<std::string> summary = kStandardOutput;
  std::optional<std::string> trials;
  std::optional<std::string> plots;   // folder for the SVG learning curves
  std::optional<std::string> phases;  // per-phase table
  std::optional<std::string> groups;  // groups table to join
  std::optional<std::string> group_summary;  // with group_by
  std::optional<std::string> participants;   // one row per participant
  std::optional<std::string> tests;          // group comparison, group_by
  std::optional<std::string> group_plots;    // folder, with group_by
  std::optional<std::string> group_by;       // a column of groups
  std::optional<std::string> sounds;         // folder of 1.wav to 8.wav
  std::optional<std::string> html;           // the overview page
  std::optional<std::string> results;        // the paragraph, with group_by
  std::optional<ShareOptions> share;
  // A reference sample for percentiles and z-scores: a dataset --share
  // wrote, or a folder of result files with its groups table.
  std::optional<std::string> reference;
  std::optional<std::string> reference_group;  // one value of its groups
  double reference_age_window = 5;             // years, the bound included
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
