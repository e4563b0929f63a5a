// group_summary.cpp - choosing each participant's examination, the
// statistics and the rows of the group summary.
#include "group_summary.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "exact_number.h"

namespace kelora::report {
namespace {

void AddTimes(std::vector<GroupedMeasure>& list, const std::string& prefix,
              TrialGroup Measures::*group, bool sound_times) {
  using Times = ReactionTimes TrialGroup::*;
  auto add = [&](const std::string& name, Times times, bool median) {
    list.push_back(
        {prefix + name, 1, [group, times, median](const Measures& m) {
           const ReactionTimes& rt = m.*group.*times;
           return median ? rt.median : rt.mean;
         }});
  };
  add("_rt_mean", &TrialGroup::rt_all, false);
  add("_rt_median", &TrialGroup::rt_all, true);
  add("_rt_correct_mean", &TrialGroup::rt_correct, false);
  add("_rt_correct_median", &TrialGroup::rt_correct, true);
  if (!sound_times) return;
  add("_rt_after_sound_mean", &TrialGroup::rt_after_sound, false);
  add("_rt_after_sound_median", &TrialGroup::rt_after_sound, true);
  add("_rt_correct_after_sound_mean", &TrialGroup::rt_correct_after_sound,
      false);
  add("_rt_correct_after_sound_median", &TrialGroup::rt_correct_after_sound,
      true);
}

// The value at fraction quarters / 4 of the sorted values, by linear
// interpolation: position quarters * (n - 1) / 4.
Rational Quartile(const std::vector<Fraction>& sorted, std::size_t quarters) {
  const std::size_t position = quarters * (sorted.size() - 1);
  const std::size_t below = position / 4;
  const std::int64_t part = static_cast<std::int64_t>(position % 4);
  const Rational low = sorted[below];
  if (part == 0) return low;
  return low +
         DividedBy((Rational(sorted[below + 1]) - low) * Rational(part), 4);
}

// The sum of the values, or of their squares, those of one denominator
// added up first: the common denominator then grows with the number of
// different denominators only, not with the number of values.
Rational SumOf(const std::vector<Fraction>& values, bool squares) {
  std::map<std::int64_t, BigInteger> by_denominator;
  for (const Fraction& v : values) {
    const BigInteger numerator = v.numerator;
    by_denominator[v.denominator] =
        by_denominator[v.denominator] +
        (squares ? numerator * numerator : numerator);
  }
  Rational sum;
  for (const auto& [denominator, numerators] : by_denominator) {
    const BigInteger d = denominator;
    sum = sum + Rational(numerators, squares ? d * d : d);
  }
  return sum;
}

}  // namespace

std::vector<GroupedMeasure> GroupedMeasures(bool sound_times) {
  std::vector<GroupedMeasure> list = {
      {"nat", 2,
       [](const Measures& m) -> std::optional<Fraction> {
         return Fraction{m.acquisition.trials, 1};
       }},
      {"aler", 4, [](const Measures& m) { return m.acquisition.error_ratio; }},
      {"rer", 4, [](const Measures& m) { return m.retrieval.error_ratio; }},
      {"ger", 4,
       [](const Measures& m) { return m.generalisation.error_ratio; }},
  };
  AddTimes(list, "acq", &Measures::acquisition, sound_times);
  AddTimes(list, "ret", &Measures::retrieval, sound_times);
  AddTimes(list, "gen", &Measures::generalisation, sound_times);
  return list;
}

Statistics Describe(const std::vector<Fraction>& values, int decimals) {
  Statistics stats;
  stats.n = values.size();
  if (values.empty()) return stats;
  // Sorted by cross-multiplying, as Fraction's == compares: the counts and
  // milliseconds of an examination are far from the 64 bits' end, and
  // sorting them as Rationals would make every comparison a long one.
  std::vector<Fraction> sorted = values;
  std::sort(sorted.begin(), sorted.end(),
            [](const Fraction& a, const Fraction& b) {
              return a.numerator * b.denominator < b.numerator * a.denominator;
            });
  const auto count = static_cast<std::int64_t>(values.size());
  const Rational sum = SumOf(values, false);
  const Rational squares = SumOf(values, true);
  stats.mean = RoundedToDecimals(DividedBy(sum, count), decimals);
  if (count > 1) {
    // The sum of squared deviations is squares - sum^2 / n.
    const Rational deviations = squares - DividedBy(sum * sum, count);
    stats.sd = RoundedSquareRoot(DividedBy(deviations, count - 1), decimals);
  }
  stats.median = RoundedToDecimals(Quartile(sorted, 2), decimals);
  stats.q1 = RoundedToDecimals(Quartile(sorted, 1), decimals);
  stats.q3 = RoundedToDecimals(Quartile(sorted, 3), decimals);
  stats.min = RoundedToDecimals(sorted.front(), decimals);
  stats.max = RoundedToDecimals(sorted.back(), decimals);
  return stats;
}

std::string GroupSummaryText(const std::vector<StudyExamination>& exams,
                             const GroupTable& groups,
                             const std::string& group_by,
                             const CsvFormat& format, bool sound_times) {
  const std::size_t column = *groups.ColumnIndex(group_by);
  const std::map<std::string, const StudyExamination*> chosen =
      FirstCompletedExaminations(exams);
  const std::vector<std::string> group_values = GroupsInOrder(groups, group_by);

  CsvWriter csv(format);
  for (const char* name : {"group_by", "group", "measure", "n", "mean", "sd",
                           "median", "q1", "q3", "min", "max", "left_out"}) {
    csv.Text(name);
  }
  csv.EndRow();
  const std::vector<GroupedMeasure> measures = GroupedMeasures(sound_times);
  for (const std::string& group : group_values) {
    std::vector<const Measures*> members;
    std::size_t left_out = 0;
    for (const GroupRow& row : groups.rows) {
      if (row.fields[column] != group) continue;
      const auto found = chosen.find(row.participant);
      if (found == chosen.end()) {
        ++left_out;
      } else {
        members.push_back(&found->second->measures);
      }
    }
    for (const GroupedMeasure& measure : measures) {
      std::vector<Fraction> values;
      for (const Measures* m : members) {
        if (const std::optional<Fraction> v = measure.value(*m)) {
          values.push_back(*v);
        }
      }
      const Statistics stats = Describe(values, measure.decimals);
      csv.Text(group_by);
      csv.Text(group);
      csv.Text(measure.name);
      csv.Integer(stats.n);
      for (const std::optional<Fraction>& statistic :
           {stats.mean, stats.sd, stats.median, stats.q1, stats.q3, stats.min,
            stats.max}) {
        csv.Fixed(statistic, measure.decimals);
      }
      csv.Integer(left_out);
      csv.EndRow();
    }
  }
  return csv.text();
}

std::vector<NotCounted> NotCountedByGroup(
    const std::vector<StudyExamination>& exams, const GroupTable& groups,
    const std::string& group_by) {
  const std::optional<std::size_t> column =
      group_by.empty() ? std::nullopt : groups.ColumnIndex(group_by);
  const std::map<std::string, const StudyExamination*> chosen =
      FirstCompletedExaminations(exams);
  std::set<std::string_view> examined_ones;
  for (const StudyExamination& exam : exams) {
    examined_ones.insert(exam.participant);
  }
  std::vector<NotCounted> list;
  for (const GroupRow& row : groups.rows) {
    const std::string group = column ? row.fields[*column] : "";
    const bool examined = examined_ones.contains(row.participant);
    if (!examined) {
      list.push_back(
          {row.participant, group, row.line, NotCountedReason::kNoExamination});
    } else if (column && group.empty()) {
      list.push_back(
          {row.participant, group, row.line, NotCountedReason::kNoGroup});
    } else if (column && !chosen.contains(row.participant)) {
      list.push_back(
          {row.participant, group, row.line, NotCountedReason::kNoneCompleted});
    }
  }
  std::set<std::string_view> without_row;
  for (const StudyExamination& exam : exams) {
    if (groups.Find(exam.participant) == nullptr &&
        without_row.insert(exam.participant).second) {
      list.push_back({exam.participant, "", 0, NotCountedReason::kNoRow});
    }
  }
  return list;
}

std::string NotCountedText(const NotCounted& left_out,
                           const std::string& group_by) {
  switch (left_out.reason) {
    case NotCountedReason::kNoExamination:
      return "no examination read";
    case NotCountedReason::kNoGroup:
      return "no value in column \"" + group_by + "\"";
    case NotCountedReason::kNoneCompleted:
      return "no completed examination";
    case NotCountedReason::kNoRow:
      break;
  }
  return "no row in the groups table";
}

std::vector<GroupPlotData> GroupPlots(
    const std::vector<StudyExamination>& exams, const GroupTable& groups,
    const std::string& group_by) {
  const std::size_t column = *groups.ColumnIndex(group_by);
  const std::map<std::string, const StudyExamination*> chosen =
      FirstCompletedExaminations(exams);
  const std::vector<GroupedMeasure> measures = GroupedMeasures(false);
  std::vector<GroupPlotData> plots;
  for (const GroupPlotMeasure& shown : GroupPlotMeasures()) {
    const auto measure = std::find_if(
        measures.begin(), measures.end(),
        [&shown](const GroupedMeasure& m) { return m.name == shown.name; });
    GroupPlotData plot;
    plot.measure = shown.heading;
    plot.group_by = group_by;
    // Group by group in the table's order, as the group summary lists them.
    for (const std::string& group : GroupsInOrder(groups, group_by)) {
      for (const GroupRow& row : groups.rows) {
        const auto found = chosen.find(row.participant);
        if (row.fields[column] != group || found == chosen.end()) continue;
        if (const std::optional<Fraction> value =
                measure->value(found->second->measures)) {
          plot.points.push_back({group, row.participant, value->value()});
        }
      }
    }
    plots.push_back(std::move(plot));
  }
  return plots;
}

}  // namespace kelora::report
