// participants.cpp - the choice of each participant's examination and the
// participants table.
#include "participants.h"

#include <algorithm>
#include <unordered_map>

#include "tables.h"

namespace kelora::report {

// The map points into exams and copies nothing, so the vector must outlive the map and must not
// grow or be reordered while the map is in use.
std::map<std::string, const StudyExamination*> FirstCompletedExaminations(
    const std::vector<StudyExamination>& exams) {
  std::map<std::string, const StudyExamination*> chosen;
  for (const StudyExamination& exam : exams) {
    if (!exam.completed) continue;
    // operator[] creates a null pointer for a participant seen for the first time. The reference
    // makes the assignment below write into the map itself.
    const StudyExamination*& best = chosen[exam.participant];
    // The times compare correctly as text because their fields have fixed widths and run from year
    // to second. The strict < keeps the examination read earlier when two starts are equal.
    if (best == nullptr || exam.start < best->start) best = &exam;
  }
  return chosen;
}

// An unknown column gives an empty list, not an error. Each row must have a field for that column,
// as the index is not checked.
std::vector<std::string> GroupsInOrder(const GroupTable& groups,
                                       const std::string& group_by) {
  std::vector<std::string> values;
  const std::optional<std::size_t> column = groups.ColumnIndex(group_by);
  if (!column) return values;
  for (const GroupRow& row : groups.rows) {
    const std::string& value = row.fields[*column];
    if (!value.empty() &&
        std::find(values.begin(), values.end(), value) == values.end()) {
      values.push_back(value);
    }
  }
  return values;
}

// Walks the examinations rather than the map, because the map is sorted by name and the rows
// should follow the order of reading.
std::vector<ParticipantRow> Participants(
    const std::vector<StudyExamination>& exams, const GroupTable* groups,
    const std::string& group_by) {
  const std::map<std::string, const StudyExamination*> chosen =
      FirstCompletedExaminations(exams);
  std::unordered_map<std::string, std::size_t> count;
  for (const StudyExamination& exam : exams) ++count[exam.participant];
  // Without a table or a column name this stays empty, and each row's group then stays empty too.
  const std::optional<std::size_t> column = groups && !group_by.empty()
                                                ? groups->ColumnIndex(group_by)
                                                : std::nullopt;
  std::vector<ParticipantRow> rows;
  for (const StudyExamination& exam : exams) {
    const auto found = chosen.find(exam.participant);
    // Compares addresses, so exactly the chosen element passes even if another has equal contents.
    // This works only because exam is a reference into the same vector the map points into.
    if (found == chosen.end() || found->second != &exam) continue;
    ParticipantRow row;
    row.participant = exam.participant;
    row.examinations = count[exam.participant];
    row.first = exam;
    if (groups) {
      if (const GroupRow* joined = groups->Find(exam.participant)) {
        row.joined = joined->fields;
        row.in_groups_table = true;
        if (column) row.group = joined->fields[*column];
      } else {
        // Empty fields keep the row as wide as the heads when the participant has no row in the
        // groups table.
        row.joined.resize(groups->columns.size());
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The heads and the cells are written separately and have to keep the same order: summary,
// reference, examinations, groups table.
std::string ParticipantsText(const std::vector<ParticipantRow>& rows,
                             const std::vector<std::string>& joined_names,
                             const CsvFormat& format, bool sound_times,
                             std::span<const std::string> reference_columns) {
  CsvWriter csv(format);
  for (const ColumnMeaning& column : SummaryColumnMeanings(sound_times)) {
    csv.Text(column.name);
  }
  for (const std::string& name : reference_columns) csv.Text(name);
  csv.Text("examinations");
  for (const std::string& name : joined_names) csv.Text(name);
  csv.EndRow();
  for (const ParticipantRow& row : rows) {
    // These cells were written beforehand, the reference's among them, so they must have been made
    // with the same format and sound_times as the heads above.
    csv.Cells(row.first.summary_cells);
    csv.Integer(row.examinations);
    for (const std::string& field : row.joined) csv.Text(field);
    csv.EndRow();
  }
  return csv.text();
}

// Fixed text: a change to the columns or to the choice of examination has to be repeated here by
// hand.
std::string ParticipantsDocumentation() {
  return "Participants table (--participants), one row per participant with "
         "a\n"
         "completed examination: the first completed one (the one that began "
         "first;\n"
         "of two that began at once, the one read first), as the group "
         "summary\n"
         "counts it. The summary's columns, then:\n"
         "  examinations            how many examinations of the participant "
         "the\n"
         "                          files read hold (completed or not)\n"
         "and with --groups the groups table's columns. Participants without "
         "a\n"
         "completed examination have no row.\n";
}

}  // namespace kelora::report
