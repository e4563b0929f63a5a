// tables.cpp - the columns of the summary and trials tables.
#include "tables.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "code_page_1250_utf8.h"

namespace kelora::report {
namespace {

constexpr int kRatioDecimals = 4;
constexpr int kTimeDecimals = 1;

template <typename Row>
struct Column {
  std::string name;
  std::string meaning;
  std::function<void(CsvWriter& csv, const Row& row)> write;
};

std::string TwoDigits(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}

std::string PairsText(const Examination& exam) {
  if (!exam.sound_pairs) return {};
  std::string text;
  for (const auto& [first, second] : *exam.sound_pairs) {
    if (!text.empty()) text += ' ';
    text += static_cast<char>('0' + first);
    text += '-';
    text += static_cast<char>('0' + second);
  }
  return text;
}

std::string EndingText(const Examination& exam) {
  if (exam.completed) return "completed";
  return exam.cut ? "cut" : "early";
}

using SummaryColumn = Column<ExaminationRow>;
using Group = TrialGroup Measures::*;

// The four reaction-time columns of one group of trials: from the start
// of the sound, as the program measures them, or from its end (--sounds).
void AddTimeColumns(std::vector<SummaryColumn>& columns,
                    const std::string& prefix, Group group,
                    const std::string& what, bool from_sound_end = false) {
  const std::string after = from_sound_end ? "_after_sound" : "";
  const std::string from =
      from_sound_end ? "from the end of the sound (ms) " : "(ms) ";
  const std::string only = from_sound_end ? " (--sounds only)" : "";
  auto add = [&](const std::string& name, const std::string& meaning,
                 ReactionTimes TrialGroup::*times, bool median) {
    columns.push_back(
        {prefix + name, meaning + what + only,
         [group, times, median](CsvWriter& csv, const ExaminationRow& r) {
           const ReactionTimes& rt = r.measures.*group.*times;
           csv.Fixed(median ? rt.median : rt.mean, kTimeDecimals);
         }});
  };
  add("_rt" + after + "_mean", "mean RT " + from + "of all answers ",
      from_sound_end ? &TrialGroup::rt_after_sound : &TrialGroup::rt_all,
      false);
  add("_rt" + after + "_median", "median RT " + from + "of all answers ",
      from_sound_end ? &TrialGroup::rt_after_sound : &TrialGroup::rt_all, true);
  add("_rt_correct" + after + "_mean",
      "mean RT " + from + "of the correct answers ",
      from_sound_end ? &TrialGroup::rt_correct_after_sound
                     : &TrialGroup::rt_correct,
      false);
  add("_rt_correct" + after + "_median",
      "median RT " + from + "of the correct answers ",
      from_sound_end ? &TrialGroup::rt_correct_after_sound
                     : &TrialGroup::rt_correct,
      true);
}

struct ErrorColumnNames {
  const char* trials;  // null: the group's count has a column already
  const char* trials_meaning;
  const char* errors;
  const char* errors_meaning;
  const char* ratio;
  const char* ratio_meaning;
};

// Trials, errors and error ratio of one group of trials.
void AddErrorColumns(std::vector<SummaryColumn>& columns,
                     const ErrorColumnNames& names, Group group) {
  if (names.trials != nullptr) {
    columns.push_back({names.trials, names.trials_meaning,
                       [group](CsvWriter& csv, const ExaminationRow& r) {
                         csv.Integer((r.measures.*group).trials);
                       }});
  }
  columns.push_back({names.errors, names.errors_meaning,
                     [group](CsvWriter& csv, const ExaminationRow& r) {
                       csv.Integer((r.measures.*group).errors);
                     }});
  columns.push_back({names.ratio, names.ratio_meaning,
                     [group](CsvWriter& csv, const ExaminationRow& r) {
                       csv.Fixed((r.measures.*group).error_ratio,
                                 kRatioDecimals);
                     }});
}

std::vector<SummaryColumn> MakeSummaryColumns() {
  std::vector<SummaryColumn> columns = {
      {"file", "the result file",
       [](CsvWriter& csv, const ExaminationRow& r) { csv.Text(r.file); }},
      {"exam", "the examination's number within its file, 1 for the first",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Integer(r.exam.index);
       }},
      {"participant", "the participant's name (Subject ID)",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(NameInUtf8(r.exam, r.exam.participant));
       }},
      {"experimenter", "the experimenter's name",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(NameInUtf8(r.exam, r.exam.experimenter));
       }},
      {"language",
       "the language the examination was run in, by its code: hu for "
       "Hungarian (every file written before kelora.exe had languages), en "
       "for English, or the code of the language file",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(r.exam.language);
       }},
      {"date", "date of the examination, YYYY-MM-DD",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(DateText(r.exam));
       }},
      {"time", "time of its start (after the welcome screen), HH:MM:SS",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(TimeText(r.exam));
       }},
      {"sound_pairs",
       "sounds of stimuli 1-2, 3-4, 5-6, 7-8: \"3-4 8-7 1-2 6-5\" means "
       "stimulus 1 played 3.wav, stimulus 2 4.wav, stimulus 3 8.wav, ...",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(PairsText(r.exam));
       }},
      {"completed",
       "1 when the 48th test answer was given, else 0 (see ending)",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Integer(r.exam.completed ? 1 : 0);
       }},
      {"ending",
       "completed: the 48th test answer was given; early: ended by Esc or a "
       "closed window (the last trial may be open); cut: the last line is "
       "incomplete, the program stopped while writing it",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Text(EndingText(r.exam));
       }},
      {"last_phase", "the phase it got to, 1 to 7 (0: ended before phase 1)",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Integer(r.exam.phases_started);
       }},
      {"answers", "answered trials of all phases",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Integer(r.exam.trials.size());
       }},
      {"nat", "NAT: answered trials of the acquisition part, phases 1 to 6",
       [](CsvWriter& csv, const ExaminationRow& r) {
         csv.Integer(r.measures.acquisition.trials);
       }},
  };
  for (std::size_t p = 0; p < 6; ++p) {
    columns.push_back({"nat_p" + std::to_string(p + 1),
                       "answered trials of phase " + std::to_string(p + 1),
                       [p](CsvWriter& csv, const ExaminationRow& r) {
                         csv.Integer(r.measures.phase_trials[p]);
                       }});
  }
  AddErrorColumns(
      columns,
      {nullptr, nullptr, "acq_errors", "wrong answers in phases 1 to 6", "aler",
       "ALER, association-learning error ratio: acq_errors / nat"},
      &Measures::acquisition);
  AddErrorColumns(
      columns,
      {"ret_trials",
       "answered trained items of the test phase (no \"*\"), 36 when "
       "completed",
       "ret_errors", "wrong answers on them", "rer",
       "RER, retrieval error ratio: ret_errors / ret_trials"},
      &Measures::retrieval);
  AddErrorColumns(
      columns,
      {"gen_trials",
       "answered test items of the test phase (\"*\"), 12 when completed",
       "gen_errors", "wrong answers on them", "ger",
       "GER, generalisation error ratio: gen_errors / gen_trials"},
      &Measures::generalisation);
  AddTimeColumns(columns, "acq", &Measures::acquisition, "in phases 1 to 6");
  AddTimeColumns(columns, "ret", &Measures::retrieval,
                 "on trained items of the test phase");
  AddTimeColumns(columns, "gen", &Measures::generalisation, "on test items");
  return columns;
}

std::vector<SummaryColumn> MakeSummaryColumnsWithSounds() {
  std::vector<SummaryColumn> columns = MakeSummaryColumns();
  AddTimeColumns(columns, "acq", &Measures::acquisition, "in phases 1 to 6",
                 true);
  AddTimeColumns(columns, "ret", &Measures::retrieval,
                 "on trained items of the test phase", true);
  AddTimeColumns(columns, "gen", &Measures::generalisation, "on test items",
                 true);
  return columns;
}

const std::vector<SummaryColumn>& SummaryColumns(bool sounds = false) {
  static const std::vector<SummaryColumn> columns = MakeSummaryColumns();
  static const std::vector<SummaryColumn> with_sounds =
      MakeSummaryColumnsWithSounds();
  return sounds ? with_sounds : columns;
}

// One answered trial with the examination it belongs to.
struct TrialRow {
  const ExaminationRow& exam;
  const TrialRecord& trial;
};

std::vector<Column<TrialRow>> MakeTrialColumns() {
  return {
      {"file", "the result file",
       [](CsvWriter& csv, const TrialRow& r) { csv.Text(r.exam.file); }},
      {"exam", "the examination's number within its file",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Integer(r.exam.exam.index);
       }},
      {"participant", "the participant's name",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Text(NameInUtf8(r.exam.exam, r.exam.exam.participant));
       }},
      {"language", "the language the examination was run in, by its code",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Text(r.exam.exam.language);
       }},
      {"phase", "1 to 6 acquisition, 7 the test phase",
       [](CsvWriter& csv, const TrialRow& r) { csv.Integer(r.trial.phase); }},
      {"trial", "the trial's number within its phase, from 1",
       [](CsvWriter& csv, const TrialRow& r) { csv.Integer(r.trial.trial); }},
      {"stimulus", "the stimulus number, 1 to 8",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Integer(r.trial.stimulus);
       }},
      {"sound", "the sound it played, 1 to 8 (1.wav to 8.wav)",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Integer(SoundOf(r.exam.exam, r.trial.stimulus));
       }},
      {"target", "the side scored correct: l (LEFT) or r (RIGHT)",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Text(std::string(1, SideLetter(r.trial.target)));
       }},
      {"chosen", "the side answered: l or r",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Text(std::string(1, SideLetter(r.trial.chosen)));
       }},
      {"correct", "1 correct, 0 wrong",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Integer(r.trial.correct ? 1 : 0);
       }},
      {"test_item",
       "1 for a test item (\"*\", stimulus 6 or 8 in phase 7), else 0",
       [](CsvWriter& csv, const TrialRow& r) {
         csv.Integer(r.trial.test_item ? 1 : 0);
       }},
      {"rt_ms",
       "reaction time in ms; empty when it was 100000 ms or more and the file "
       "kept only its last five digits",
       [](CsvWriter& csv, const TrialRow& r) {
         if (r.trial.reaction_time_ms) {
           csv.Integer(*r.trial.reaction_time_ms);
         } else {
           csv.Empty();
         }
       }},
  };
}

std::uint32_t SoundMs(const TrialRow& r) {
  return (*r.exam.sounds)[SoundOf(r.exam.exam, r.trial.stimulus) - 1];
}

// With --sounds, the columns above and then those of the sound's duration.
std::vector<Column<TrialRow>> MakeTrialColumnsWithSounds() {
  std::vector<Column<TrialRow>> columns = MakeTrialColumns();
  columns.push_back(
      {"sound_ms",
       "duration of the trial's sound file in ms, rounded (--sounds only)",
       [](CsvWriter& csv, const TrialRow& r) { csv.Integer(SoundMs(r)); }});
  columns.push_back(
      {"rt_after_sound_ms",
       "rt_ms - sound_ms: the time from the end of the sound, which the "
       "program's RT includes as it plays (--sounds only)",
       [](CsvWriter& csv, const TrialRow& r) {
         if (r.trial.reaction_time_ms) {
           csv.Fixed(Fraction{std::int64_t{*r.trial.reaction_time_ms} -
                                  std::int64_t{SoundMs(r)},
                              1},
                     0);
         } else {
           csv.Empty();
         }
       }});
  return columns;
}

const std::vector<Column<TrialRow>>& TrialColumns(bool sounds = false) {
  static const std::vector<Column<TrialRow>> columns = MakeTrialColumns();
  static const std::vector<Column<TrialRow>> with_sounds =
      MakeTrialColumnsWithSounds();
  return sounds ? with_sounds : columns;
}

// One phase of an examination.
struct PhaseRow {
  const ExaminationRow& exam;
  const PhaseMeasures& phase;
};

const std::vector<Column<PhaseRow>>& PhaseColumns() {
  using Times = ReactionTimes TrialGroup::*;
  auto time = [](Times times, bool median) {
    return [times, median](CsvWriter& csv, const PhaseRow& r) {
      const ReactionTimes& rt = r.phase.group.*times;
      csv.Fixed(median ? rt.median : rt.mean, kTimeDecimals);
    };
  };
  static const std::vector<Column<PhaseRow>> columns = {
      {"file", "the result file",
       [](CsvWriter& csv, const PhaseRow& r) { csv.Text(r.exam.file); }},
      {"exam", "the examination's number within its file",
       [](CsvWriter& csv, const PhaseRow& r) {
         csv.Integer(r.exam.exam.index);
       }},
      {"participant", "the participant's name",
       [](CsvWriter& csv, const PhaseRow& r) {
         csv.Text(NameInUtf8(r.exam.exam, r.exam.exam.participant));
       }},
      {"language", "the language the examination was run in, by its code",
       [](CsvWriter& csv, const PhaseRow& r) {
         csv.Text(r.exam.exam.language);
       }},
      {"phase",
       "1 to 6 the acquisition phases; 7r the trained items of the test "
       "phase, 7g its test items (\"*\")",
       [](CsvWriter& csv, const PhaseRow& r) { csv.Text(r.phase.phase); }},
      {"trials", "answered trials of the phase",
       [](CsvWriter& csv, const PhaseRow& r) {
         csv.Integer(r.phase.group.trials);
       }},
      {"errors", "wrong answers among them",
       [](CsvWriter& csv, const PhaseRow& r) {
         csv.Integer(r.phase.group.errors);
       }},
      {"error_ratio", "errors / trials",
       [](CsvWriter& csv, const PhaseRow& r) {
         csv.Fixed(r.phase.group.error_ratio, kRatioDecimals);
       }},
      {"criterion_met",
       "1 when its last N answers were correct, the criterion that ends "
       "phases 1 to 6, else 0; empty for 7r and 7g",
       [](CsvWriter& csv, const PhaseRow& r) {
         if (r.phase.criterion_met) {
           csv.Integer(*r.phase.criterion_met ? 1 : 0);
         } else {
           csv.Empty();
         }
       }},
      {"rt_mean", "mean RT (ms) of all its answers",
       time(&TrialGroup::rt_all, false)},
      {"rt_median", "median RT (ms) of all its answers",
       time(&TrialGroup::rt_all, true)},
      {"rt_correct_mean", "mean RT (ms) of its correct answers",
       time(&TrialGroup::rt_correct, false)},
      {"rt_correct_median", "median RT (ms) of its correct answers",
       time(&TrialGroup::rt_correct, true)},
  };
  return columns;
}

template <typename Row>
void WriteHeader(CsvWriter& csv, std::span<const Column<Row>> columns,
                 std::span<const std::string> joined = {}) {
  for (const Column<Row>& column : columns) csv.Text(column.name);
  for (const std::string& name : joined) csv.Text(name);
  csv.EndRow();
}

template <typename Row>
void WriteRow(CsvWriter& csv, std::span<const Column<Row>> columns,
              const Row& row, std::span<const std::string> joined = {}) {
  for (const Column<Row>& column : columns) column.write(csv, row);
  for (const std::string& field : joined) csv.Text(field);
  csv.EndRow();
}

template <typename Row>
bool HasColumn(std::span<const Column<Row>> columns, std::string_view name) {
  return std::any_of(columns.begin(), columns.end(),
                     [name](const Column<Row>& c) { return c.name == name; });
}

template <typename Row>
void Document(std::string& text, std::span<const Column<Row>> columns) {
  for (const Column<Row>& column : columns) {
    std::string name = column.name;
    name.resize(std::max<std::size_t>(name.size() + 1, 24), ' ');
    text += "  " + name + column.meaning + "\n";
  }
}

template <typename Row>
std::vector<ColumnMeaning> Meanings(std::span<const Column<Row>> columns) {
  std::vector<ColumnMeaning> meanings;
  for (const Column<Row>& column : columns) {
    meanings.push_back({column.name, column.meaning});
  }
  return meanings;
}

}  // namespace

std::string DateText(const Examination& exam) {
  if (!exam.date) return {};
  char year[8];
  std::snprintf(year, sizeof year, "%04u", exam.date->year % 10000u);
  return std::string(year) + "-" + TwoDigits(exam.date->month) + "-" +
         TwoDigits(exam.date->day);
}

std::string TimeText(const Examination& exam) {
  if (!exam.date) return {};
  return TwoDigits(exam.date->hour) + ":" + TwoDigits(exam.date->minute) + ":" +
         TwoDigits(exam.date->second);
}

void WriteSummaryHeader(CsvWriter& csv, std::span<const std::string> joined,
                        bool sounds) {
  WriteHeader<ExaminationRow>(csv, SummaryColumns(sounds), joined);
}

void WriteSummaryRow(CsvWriter& csv, const ExaminationRow& row) {
  WriteRow<ExaminationRow>(csv, SummaryColumns(row.sounds != nullptr), row,
                           row.joined);
}

void WriteSummaryCells(CsvWriter& csv, const ExaminationRow& row) {
  for (const SummaryColumn& column : SummaryColumns(row.sounds != nullptr)) {
    column.write(csv, row);
  }
}

void WriteTrialsHeader(CsvWriter& csv, bool sounds,
                       std::span<const std::string> joined) {
  WriteHeader<TrialRow>(csv, TrialColumns(sounds), joined);
}

void WriteTrialRows(CsvWriter& csv, const ExaminationRow& row) {
  for (const TrialRecord& trial : row.exam.trials) {
    WriteRow<TrialRow>(csv, TrialColumns(row.sounds != nullptr),
                       TrialRow{row, trial}, row.joined);
  }
}

void WritePhasesHeader(CsvWriter& csv, std::span<const std::string> joined) {
  WriteHeader<PhaseRow>(csv, PhaseColumns(), joined);
}

void WritePhaseRows(CsvWriter& csv, const ExaminationRow& row) {
  for (const PhaseMeasures& phase : ComputePhaseMeasures(row.exam)) {
    WriteRow<PhaseRow>(csv, PhaseColumns(), PhaseRow{row, phase}, row.joined);
  }
}

bool IsTableColumn(std::string_view name) {
  return HasColumn<ExaminationRow>(SummaryColumns(true), name) ||
         HasColumn<TrialRow>(TrialColumns(true), name) ||
         HasColumn<PhaseRow>(PhaseColumns(), name);
}

std::string ColumnDocumentation() {
  std::string text =
      "Summary table (--summary), one row per examination. Empty fields\n"
      "have no value (a ratio of no trials, a date the file never got to).\n";
  Document<ExaminationRow>(text, SummaryColumns(true));
  text += "\nTrials table (--trials), one row per answered trial:\n";
  Document<TrialRow>(text, TrialColumns(true));
  text +=
      "\nPer-phase table (--phases), one row per examination and phase it\n"
      "reached:\n";
  Document<PhaseRow>(text, PhaseColumns());
  text +=
      "\nWith --groups, the groups table's columns follow those of the "
      "summary,\n"
      "the trials and the per-phase table.\n"
      "\nGroup summary (--group-summary, --group-by COLUMN), one row per "
      "group\n"
      "and measure: group_by, group, measure (nat, aler, rer, ger and the RT\n"
      "columns), n, mean, sd (n - 1), median, q1, q3 (linear interpolation,\n"
      "as R's quantile() and pandas), min, max, left_out (the group's\n"
      "participants without a completed examination). Each participant\n"
      "counts once, with the completed examination that began first.\n";
  return text;
}

std::vector<ColumnMeaning> SummaryColumnMeanings(bool sounds) {
  return Meanings<ExaminationRow>(SummaryColumns(sounds));
}

std::vector<ColumnMeaning> TrialColumnMeanings(bool sounds) {
  return Meanings<TrialRow>(TrialColumns(sounds));
}

std::vector<ColumnMeaning> PhaseColumnMeanings() {
  return Meanings<PhaseRow>(PhaseColumns());
}

}  // namespace kelora::report
