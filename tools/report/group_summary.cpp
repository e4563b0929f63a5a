// group_summary.cpp - choosing each participant's examination, the
// statistics and the rows of the group summary.
#include "group_summary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "statistics.h"

namespace kelora::report {
namespace {

struct GroupedMeasure {
  std::string name;  // as the summary table names it
  int decimals;
  std::function<std::optional<Fraction>(const Measures&)> value;
};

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

// The value rounded half away from zero to the decimals, as the fraction
// that FormatFixed writes without rounding it again.
Fraction Rounded(double value, int decimals) {
  std::int64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  return Fraction{std::llround(value * static_cast<double>(scale)), scale};
}

// Each participant's examination for the group statistics: the completed
// one that began first, the earlier read when two began at once.
std::map<std::string, const StudyExamination*> ChosenExaminations(
    const std::vector<StudyExamination>& exams) {
  std::map<std::string, const StudyExamination*> chosen;
  for (const StudyExamination& exam : exams) {
    if (!exam.completed) continue;
    const StudyExamination*& best = chosen[exam.participant];
    if (best == nullptr || exam.start < best->start) best = &exam;
  }
  return chosen;
}

}  // namespace

Statistics Describe(std::vector<double> values) {
  Statistics stats;
  stats.n = values.size();
  if (values.empty()) return stats;
  std::sort(values.begin(), values.end());
  const Summary summary = Summarise(values);
  stats.mean = summary.mean;
  if (values.size() > 1) stats.sd = summary.sd;
  stats.median = summary.median;
  stats.q1 = Percentile(values, 0.25);
  stats.q3 = Percentile(values, 0.75);
  stats.min = summary.min;
  stats.max = summary.max;
  return stats;
}

std::string GroupSummaryText(const std::vector<StudyExamination>& exams,
                             const GroupTable& groups,
                             const std::string& group_by,
                             const CsvFormat& format, bool sound_times) {
  const std::size_t column = *groups.ColumnIndex(group_by);
  const std::map<std::string, const StudyExamination*> chosen =
      ChosenExaminations(exams);
  std::vector<std::string> group_values;
  for (const GroupRow& row : groups.rows) {
    const std::string& value = row.fields[column];
    if (!value.empty() && std::find(group_values.begin(), group_values.end(),
                                    value) == group_values.end()) {
      group_values.push_back(value);
    }
  }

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
      std::vector<double> values;
      for (const Measures* m : members) {
        if (const std::optional<Fraction> v = measure.value(*m)) {
          values.push_back(v->value());
        }
      }
      const Statistics stats = Describe(values);
      csv.Text(group_by);
      csv.Text(group);
      csv.Text(measure.name);
      csv.Integer(stats.n);
      for (const std::optional<double>& statistic :
           {stats.mean, stats.sd, stats.median, stats.q1, stats.q3, stats.min,
            stats.max}) {
        if (statistic) {
          csv.Text(FormatFixed(Rounded(*statistic, measure.decimals),
                               measure.decimals, format.decimal_mark));
        } else {
          csv.Empty();
        }
      }
      csv.Integer(left_out);
      csv.EndRow();
    }
  }
  return csv.text();
}

std::vector<GroupPlotData> GroupPlots(
    const std::vector<StudyExamination>& exams, const GroupTable& groups,
    const std::string& group_by) {
  const std::size_t column = *groups.ColumnIndex(group_by);
  const std::map<std::string, const StudyExamination*> chosen =
      ChosenExaminations(exams);
  const std::vector<GroupedMeasure> measures = GroupedMeasures(false);
  std::vector<GroupPlotData> plots;
  // The first four measures are NAT, ALER, RER and GER.
  for (std::size_t k = 0; k < 4; ++k) {
    GroupPlotData plot;
    for (const char c : measures[k].name) {
      plot.measure += static_cast<char>(c - 'a' + 'A');
    }
    plot.group_by = group_by;
    for (const GroupRow& row : groups.rows) {
      const std::string& group = row.fields[column];
      const auto found = chosen.find(row.participant);
      if (group.empty() || found == chosen.end()) continue;
      if (const std::optional<Fraction> value =
              measures[k].value(found->second->measures)) {
        plot.points.push_back({group, row.participant, value->value()});
      }
    }
    plots.push_back(std::move(plot));
  }
  return plots;
}

}  // namespace kelora::report
