// group_summary.h - the measures of a study by group: for each value of
// one column of the groups table and each measure, the count, mean, SD,
// quartiles and range over the participants of that group.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "csv.h"
#include "group_plot.h"
#include "groups.h"
#include "measures.h"

namespace kelora::report {

// One examination as the group summary needs it.
struct StudyExamination {
  std::string participant;  // UTF-8
  bool completed = false;
  std::string start;  // "YYYY-MM-DD HH:MM:SS", empty when not in the file
  Measures measures;
};

// Statistics of a list of values, each rounded half away from zero to the
// decimals from its exact value, as the fraction FormatFixed writes as it
// is; all empty for no value, sd also for one.
struct Statistics {
  std::size_t n = 0;
  std::optional<Fraction> mean, sd, median, q1, q3, min, max;
};

// sd with n - 1; the quartiles by linear interpolation between the sorted
// values (R's quantile() default, type 7, and pandas' quantile()).
Statistics Describe(const std::vector<Fraction>& values, int decimals);

// The table: one row per group value (in the order the groups table first
// names it; an empty value is no group) and measure. Each participant of a
// group counts once, with the completed examination that began first (in
// reading order when two began at once); left_out counts the group's
// participants without a completed examination. With sound_times, the
// times from the sound's end are measures as well.
std::string GroupSummaryText(const std::vector<StudyExamination>& exams,
                             const GroupTable& groups,
                             const std::string& group_by,
                             const CsvFormat& format, bool sound_times = false);

// The points of the overview page's plots by group: for NAT, ALER, RER and
// GER, every participant of a group with the examination the group summary
// counts for them, group by group in the order of the group summary (the
// groups table's), each group's participants in the table's order; a
// participant without one, or without a value for a measure, has no point
// there.
std::vector<GroupPlotData> GroupPlots(
    const std::vector<StudyExamination>& exams, const GroupTable& groups,
    const std::string& group_by);

}  // namespace kelora::report
