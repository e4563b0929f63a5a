// tables.h - the two CSV tables of kelora-report: the summary, one row per
// examination, and the trials, one row per answer. Each column is defined
// once, with its name, its meaning and how its value is written.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "measures.h"
#include "result_reader.h"

namespace kelora::report {

// One examination as the tables show it. file is the result file's name as
// text (UTF-8).
struct ExaminationRow {
  std::string_view file;
  const Examination& exam;
  const Measures& measures;
  // The participant's fields from the groups table, after the columns of
  // the table; empty fields when the participant has no row there.
  std::span<const std::string> joined = {};
  // The sounds' durations (--sounds): the times from the sound's end.
  const SoundDurations* sounds = nullptr;
};

// The examination's date as YYYY-MM-DD and time as HH:MM:SS; empty when
// the file ends before its date block.
std::string DateText(const Examination& exam);
std::string TimeText(const Examination& exam);

// joined: the names of the columns joined from the groups table.
// With sounds, the columns of the times from the sound's end as well.
void WriteSummaryHeader(CsvWriter& csv,
                        std::span<const std::string> joined = {},
                        bool sounds = false);
void WriteSummaryRow(CsvWriter& csv, const ExaminationRow& row);
// The row's cells of the summary's own columns: no joined fields, no line
// end.
void WriteSummaryCells(CsvWriter& csv, const ExaminationRow& row);

void WriteTrialsHeader(CsvWriter& csv, bool sounds = false,
                       std::span<const std::string> joined = {});

void WritePhasesHeader(CsvWriter& csv,
                       std::span<const std::string> joined = {});
// One row per phase the examination reached.
void WritePhaseRows(CsvWriter& csv, const ExaminationRow& row);

// Whether a table written by these functions has a column of this name.
bool IsTableColumn(std::string_view name);
// One row per answered trial of the examination, the joined fields last.
void WriteTrialRows(CsvWriter& csv, const ExaminationRow& row);

// The columns of both tables with their meanings, as plain text.
std::string ColumnDocumentation();

// A column's name and meaning, as ColumnDocumentation gives them.
struct ColumnMeaning {
  std::string name;
  std::string meaning;
};

// The columns of each table, in order, before the groups table's.
std::vector<ColumnMeaning> SummaryColumnMeanings(bool sounds);
std::vector<ColumnMeaning> TrialColumnMeanings(bool sounds);
std::vector<ColumnMeaning> PhaseColumnMeanings();

}  // namespace kelora::report
