// report_runs.h - the fixture files as one run reads them, and a whole
// command run with its exit status and both outputs.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "report.h"
#include "test_files.h"

namespace kelora::report::testing {

// The fixture files in the order in which a folder gives them.
inline const char* const kFixtures[] = {
    "Kelora_Kovacs", "Kelora_P101", "Kelora_P102",
    "Kelora_P103",   "Kelora_P104", "Kelora_P105",
    "Kelora_P106",   "Kelora_T03",  "Kelora_notes.txt"};

inline std::vector<SourceFile> FixtureFiles() {
  std::vector<SourceFile> files;
  for (const char* name : kFixtures) files.push_back({name, Fixture(name)});
  return files;
}

struct RunOutcome {
  int status;
  std::string out;
  std::string err;
};

inline RunOutcome RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunReport(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace kelora::report::testing
