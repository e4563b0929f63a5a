// participants.h - the examinations of a study as its statistics take
// them, each participant's first completed examination, and the table of
// one row per participant (--participants).
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "csv.h"
#include "groups.h"
#include "measures.h"

namespace kelora::report {

// One examination read, as the study's statistics and the participants
// table need it.
struct StudyExamination {
  std::string participant;  // UTF-8
  bool completed = false;
  std::string start;  // "YYYY-MM-DD HH:MM:SS", empty when not in the file
  Measures measures;
  // Its cells of the summary table, as written in the tables' format,
  // without the groups table's fields and the line end.
  std::string summary_cells;
};

// Each participant's examination for the study's statistics: the completed
// one that began first, the earlier read when two began at once. A
// participant without a completed examination is not in the map.
std::map<std::string, const StudyExamination*> FirstCompletedExaminations(
    const std::vector<StudyExamination>& exams);

// The values of the column group_by of the groups table, each once, in the
// order the table first names them; an empty value is no group.
std::vector<std::string> GroupsInOrder(const GroupTable& groups,
                                       const std::string& group_by);

// One row of the participants table.
struct ParticipantRow {
  std::string participant;       // UTF-8
  std::size_t examinations = 0;  // of this participant, in the files read
  StudyExamination first;        // the first completed examination
  // The participant's fields of the groups table (one per column); empty
  // ones when the participant has no row there, none without a table.
  std::vector<std::string> joined;
  bool in_groups_table = false;  // the participant has a row there
  std::string group;             // the field of the column grouped by, if any
};

// One row per participant with a completed examination, in the order their
// chosen examinations were read. groups may be null (no groups table);
// group_by may be empty (no column grouped by).
std::vector<ParticipantRow> Participants(
    const std::vector<StudyExamination>& exams, const GroupTable* groups,
    const std::string& group_by);

// The table: the summary's columns (with the sounds' ones when
// sound_times, and the reference's after them when given: their cells are
// among the summary's), examinations, then the groups table's columns.
std::string ParticipantsText(
    const std::vector<ParticipantRow>& rows,
    const std::vector<std::string>& joined_names, const CsvFormat& format,
    bool sound_times, std::span<const std::string> reference_columns = {});

// What --columns says of the table.
std::string ParticipantsDocumentation();

}  // namespace kelora::report
