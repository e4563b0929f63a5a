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
#include "report_args.h"
#include "user_locale.h"

namespace kelora::report {

struct DroppedRun {
  std::vector<std::string> inputs;
  std::string beside;  // where the new folder goes ("" for the working one)
  std::optional<std::string> groups;  // a groups table dropped with them
  bool double_clicked = false;        // started with nothing dropped on it
  // A dataset's folder dropped with them (its dataset_description.json):
  // the reference sample (--reference).
  std::optional<std::string> reference = {};
};

// Whether a file's name makes it the study's groups table: groups.csv or
// csoportok.csv, in any case as Windows names files.
bool IsGroupsTableName(std::string_view name);

// The run for args when they are inputs only (a drop gives no options);
// with none, the result files of the program's own folder. A groups table
// among them is taken apart from the result files; dropped alone, it
// brings the result files of its folder. A folder holding a
// dataset_description.json, dropped with other inputs, is the reference
// sample, the first such one. Empty when an option is given:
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

// "kelora-share-20240513-103000": the folder of a drop's dataset to share,
// beside its results folder.
std::string SharedFolderName(const std::string& stamp);

// The key of a drop's shared datasets, in the folder where its results
// folders go: read by each share, so that a name keeps its code.
inline constexpr const char* kDroppedKeyName = "kelora-key.csv";

// What a line typed at the end of a drop asks for: nothing (Enter alone)
// closes the window; share, share date, share month or share none (in any
// case) shares the study with those dates kept. Anything else is not
// understood.
struct CloseOrShare {
  bool understood = false;
  std::optional<ShareDates> share;  // empty: close
};
CloseOrShare ReadCloseOrShare(std::string_view line);

// Makes the new folder (with -2, -3 ... after the name when that is taken),
// writes every table, the learning curves and the overview page into it
// (with a groups table, also the participants table, and with a column to
// group by the group summary, the group comparison, the paragraphs for
// Methods and Results and the group plots) in
// format, says where on out and waits for a line on in. A run that writes
// nothing (a groups table refused) says so and leaves no folder. The line
// may ask to share the study as well (ReadCloseOrShare): a Psych-DS dataset
// (--share) in a new folder SharedFolderName beside the results folder,
// with the key kDroppedKeyName beside both; then a second Enter closes.
// Every line said on out and err is fitted to the console window's width
// (console_lines.h). The exit status is that of the run, 1 when the share
// fails.
int RunDropped(const DroppedRun& run, const std::string& stamp,
               const CsvFormat& format, std::ostream& out, std::ostream& err,
               std::istream& in);

}  // namespace kelora::report
