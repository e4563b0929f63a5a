// group_summary.h - the measures of a study by group: for each value of
// one column of the groups table and each measure, the count, mean, SD,
// quartiles and range over the participants of that group.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "csv.h"
#include "group_plot.h"
#include "groups.h"
#include "measures.h"
#include "participants.h"

namespace kelora::report {

// One measure of the group statistics: its name in the tables (nat, aler,
// acq_rt_mean, ...), the decimals of its figures and its value in an
// examination, if it has one.
struct GroupedMeasure {
  std::string name;
  int decimals;
  std::function<std::optional<Fraction>(const Measures&)> value;
};

// nat, aler, rer, ger, then the four RT columns of acq, ret and gen (with
// sound_times, the four from the sound's end after each).
std::vector<GroupedMeasure> GroupedMeasures(bool sound_times);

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
// reading order when two began at once: FirstCompletedExaminations);
// left_out counts the group's
// participants without a completed examination. With sound_times, the
// times from the sound's end are measures as well.
std::string GroupSummaryText(const std::vector<StudyExamination>& exams,
                             const GroupTable& groups,
                             const std::string& group_by,
                             const CsvFormat& format, bool sound_times = false);

// Why the group summary and the plots by group leave a participant out.
enum class NotCountedReason {
  kNoExamination,  // in the groups table, in no examination read
  kNoGroup,        // in the groups table without a value in the column
  kNoneCompleted,  // in the groups table, no examination of theirs completed
  kNoRow,          // examined, without a row in the groups table
};

struct NotCounted {
  std::string participant;  // UTF-8
  std::string group;        // the row's value in the column, if any
  std::size_t line = 0;     // of the row in the groups table; 0 for none
  NotCountedReason reason = NotCountedReason::kNoExamination;
};

// Each participant whom the group summary and the plots by group leave
// out, once, with the reason: the groups table's in its order, then the
// examined ones without a row in reading order. Without a column to group
// by (group_by empty), only those without an examination or a row.
std::vector<NotCounted> NotCountedByGroup(
    const std::vector<StudyExamination>& exams, const GroupTable& groups,
    const std::string& group_by);

// The reason as the overview page gives it: "no completed examination".
std::string NotCountedText(const NotCounted& left_out,
                           const std::string& group_by);

// The points of the overview page's plots by group: for each measure of
// GroupPlotMeasures (NAT, ALER, RER, GER and the RT means), every participant
// of a group with the examination the group summary counts for them, group by
// group in the order of the group summary (the groups table's), each group's
// participants in the table's order; a participant without one, or without a
// value for a measure, has no point there.
std::vector<GroupPlotData> GroupPlots(
    const std::vector<StudyExamination>& exams, const GroupTable& groups,
    const std::string& group_by);

}  // namespace kelora::report
