// dropped_run.cpp - the inputs and the new folder of a run from a drop on
// the icon, and that run with its closing message.
#include "dropped_run.h"

#include "file_system.h"
#include "report.h"

namespace kelora::report {

std::optional<DroppedRun> DroppedRunFor(const std::vector<std::string>& args,
                                        const std::string& program_folder) {
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-') return std::nullopt;
  }
  if (args.empty()) return DroppedRun{{program_folder}, program_folder};
  const std::string& first = args.front();
  return DroppedRun{args, first.substr(0, NameStart(first))};
}

std::string ResultFolderName(const std::string& stamp) {
  return "kelora-report-" + stamp;
}

int RunDropped(const DroppedRun& run, const std::string& stamp,
               std::ostream& out, std::ostream& err, std::istream& in) {
  auto wait_for_enter = [&out, &in] {
    out << "Press Enter to close this window.\n";
    out.flush();
    std::string line;
    std::getline(in, line);
  };
  const std::string name = ResultFolderName(stamp);
  std::string folder = JoinPath(run.beside, name);
  for (int n = 2; KindOf(folder) != PathKind::Missing; ++n) {
    folder = JoinPath(run.beside, name + "-" + std::to_string(n));
  }
  std::string error;
  if (!MakeFolder(folder, error)) {
    err << folder << ": cannot make the folder for the results: " << error
        << "\n";
    wait_for_enter();
    return 1;
  }
  std::vector<std::string> args = {
      "--summary", JoinPath(folder, "summary.csv"),
      "--trials",  JoinPath(folder, "trials.csv"),
      "--phases",  JoinPath(folder, "phases.csv"),
      "--plots",   folder,
      "--html",    JoinPath(folder, "overview.html"),
      "--"};
  args.insert(args.end(), run.inputs.begin(), run.inputs.end());
  const int status = RunReport(args, out, err);
  err.flush();
  out << "\nkelora-report: the results are in\n  " << folder
      << "\n(summary.csv, trials.csv, phases.csv, overview.html and the "
         "learning curves)\n";
  if (status != 0) out << "Some files were left out: see the lines above.\n";
  wait_for_enter();
  return status;
}

}  // namespace kelora::report
