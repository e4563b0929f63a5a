// main.cpp - kelora-report: the researcher's analysis of Kelora result
// files, as summary and per-trial CSV tables, SVG learning curves and an
// overview page. Files dropped on its icon get all of these in a new folder.
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "console.h"
#include "dropped_run.h"
#include "file_system.h"
#include "folders.h"
#include "own_console.h"
#include "report.h"

namespace {

// The local time as YYYYMMDD-HHMMSS.
std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
  }
  return stamp;
}

}  // namespace

int main(int argc, char** argv) {
  kelora::report::SetBinaryStandardOutput();
  const kelora::report::ConsoleText console;
  const std::vector<std::string> args = kelora::ProgramArguments(argc, argv);
  if (kelora::RunsInItsOwnConsole()) {
    if (const auto run = kelora::report::DroppedRunFor(
            args, kelora::report::ProgramFolder())) {
      return kelora::report::RunDropped(
          *run, LocalTimeStamp(),
          kelora::report::SpreadsheetFormat(
              kelora::report::UserRegionalNumbers()),
          std::cout, std::cerr, std::cin);
    }
  }
  return kelora::report::RunReport(args, std::cout, std::cerr);
}
