// dropped_run.h - kelora-report without a command line: result files
// dropped on its icon, or a double-click. Everything is written into a new
// folder beside the first input, and the window stays open until Enter.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "user_locale.h"

namespace kelora::report {

struct DroppedRun {
  std::vector<std::string> inputs;
  std::string beside;  // where the new folder goes ("" for the working one)
  std::optional<std::string> groups;  // a groups table dropped with them
};

// Whether a file's name makes it the study's groups table: groups.csv or
// csoportok.csv, in any case as Windows names files.
bool IsGroupsTableName(std::string_view name);

// The run for args when they are inputs only (a drop gives no options);
// with none, the result files of the program's own folder. A groups table
// among them is taken apart from the result files; dropped alone, it
// brings the result files of its folder. Empty when an option is given:
// that is a command line, run as such.
std::optional<DroppedRun> DroppedRunFor(const std::vector<std::string>& args,
                                        const std::string& program_folder);

// "kelora-report-20240513-103000" for the local time given as
// YYYYMMDD-HHMMSS.
std::string ResultFolderName(const std::string& stamp);

// The groups table of a drop: the one dropped, else one lying in the folder
// of an input (or in a dropped folder), groups.csv before csoportok.csv.
std::optional<std::string> GroupsTableFor(const DroppedRun& run);

// The column to group by of a groups table's columns (those after
// participant): the first named group or csoport (in any case), else the
// first; empty when the table has none.
std::string GroupColumnOf(const std::vector<std::string>& columns);

// The tables' format for the user's own Excel: the list separator and the
// decimal symbol of the regional settings, with a byte-order mark, so that
// a double-click opens them with numbers as numbers. A list separator the
// tables cannot take (more than one character, or the decimal mark) gives
// ";" beside a decimal comma and "," beside a point; a decimal symbol other
// than "," gives ".".
CsvFormat SpreadsheetFormat(const RegionalNumbers& numbers);

// Makes the new folder (with -2, -3 ... after the name when that is taken),
// writes every table, the learning curves and the overview page into it
// (with a groups table, also the group summary and the group plots) in
// format,
// says where on out and waits for a line on in. The exit status is that of
// the run.
int RunDropped(const DroppedRun& run, const std::string& stamp,
               const CsvFormat& format, std::ostream& out, std::ostream& err,
               std::istream& in);

}  // namespace kelora::report
