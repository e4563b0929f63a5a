// overview_page.h - the overview page of a whole study: one HTML file with
// its style, script and pictures inside, which needs no network.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "csv.h"
#include "group_plot.h"
#include "group_summary.h"
#include "reference_plot.h"
#include "report.h"
#include "results_paragraph.h"

namespace kelora::report {

struct PageContent {
  std::vector<FileRead> files;             // in the order read
  std::vector<std::string> notes;          // every message and warning, UTF-8
  std::string summary;                     // the summary table's CSV text
  CsvFormat format;                        // the format it is written in
  std::vector<Plot> curves;                // one per summary row, in its order
  std::vector<GroupPlotData> group_plots;  // empty without groups
  RunCounts counts;                        // said at the top
  std::vector<std::string> remarks;        // notes of what was done, UTF-8
  std::vector<NotCounted> not_counted;     // whom the group plots leave out
  std::string tests;  // the group comparison's CSV text, in format; or empty
  std::optional<ResultsText> results;  // the paragraphs, with a group column
  std::optional<ReferenceSection> reference = {};  // with --reference
};

std::string OverviewPage(const PageContent& content);

}  // namespace kelora::report
