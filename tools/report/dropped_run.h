// dropped_run.h - kelora-report without a command line: result files
// dropped on its icon, or a double-click. Everything is written into a new
// folder beside the first input, and the window stays open until Enter.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelora::report {

struct DroppedRun {
  std::vector<std::string> inputs;
  std::string beside;  // where the new folder goes ("" for the working one)
};

// The run for args when they are inputs only (a drop gives no options);
// with none, the result files of the program's own folder. Empty when an
// option is given: that is a command line, run as such.
std::optional<DroppedRun> DroppedRunFor(const std::vector<std::string>& args,
                                        const std::string& program_folder);

// "kelora-report-20240513-103000" for the local time given as
// YYYYMMDD-HHMMSS.
std::string ResultFolderName(const std::string& stamp);

// Makes the new folder (with -2, -3 ... after the name when that is taken),
// writes every table, the learning curves and the overview page into it,
// says where on out and waits for a line on in. The exit status is that of
// the run.
int RunDropped(const DroppedRun& run, const std::string& stamp,
               std::ostream& out, std::ostream& err, std::istream& in);

}  // namespace kelora::report
