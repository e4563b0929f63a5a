// dropped_run.cpp - the inputs and the new folder of a run from a drop on
// the icon, and that run with its closing message.
#include "dropped_run.h"

#include <algorithm>
#include <sstream>

#include "file_system.h"
#include "fitted_output.h"
#include "folders.h"
#include "groups.h"
#include "reference.h"
#include "report.h"

namespace kelora::report {
namespace {

constexpr const char* kGroupsTableNames[] = {"groups.csv", "csoportok.csv"};

std::string FolderOf(const std::string& path) {
  return path.substr(0, NameStart(path));
}

bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

}  // namespace

bool IsGroupsTableName(std::string_view name) {
  return std::any_of(
      std::begin(kGroupsTableNames), std::end(kGroupsTableNames),
      [name](const char* known) { return SameNameIgnoringCase(name, known); });
}

std::optional<DroppedRun> DroppedRunFor(const std::vector<std::string>& args,
                                        const std::string& program_folder) {
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-') return std::nullopt;
  }
  if (args.empty()) {
    return DroppedRun{{program_folder}, program_folder, {}, true};
  }
  DroppedRun run;
  for (const std::string& arg : args) {
    if (!run.groups && IsGroupsTableName(arg.substr(NameStart(arg)))) {
      run.groups = arg;
    } else if (!run.reference && args.size() > 1 && IsDatasetFolder(arg)) {
      run.reference = arg;
    } else {
      run.inputs.push_back(arg);
    }
  }
  if (run.inputs.empty() && run.reference) {  // a dataset and a groups table
    run.inputs.push_back(*run.reference);
    run.reference.reset();
  }
  if (run.inputs.empty()) {  // the groups table alone: its folder's files
    run.beside = FolderOf(*run.groups);
    run.inputs.push_back(run.beside.empty() ? "." : run.beside);
  } else {
    run.beside = FolderOf(run.inputs.front());
  }
  return run;
}

std::optional<std::string> GroupsTableFor(const DroppedRun& run) {
  if (run.groups) return run.groups;
  std::vector<std::string> folders;
  for (const std::string& input : run.inputs) {
    const std::string folder =
        KindOf(input) == PathKind::Folder ? input : FolderOf(input);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  for (const std::string& folder : folders) {
    std::string error;
    const std::optional<std::vector<std::string>> names =
        ListFiles(folder.empty() ? "." : folder, error);
    if (!names) continue;
    for (const char* known : kGroupsTableNames) {
      for (const std::string& name : *names) {
        if (SameNameIgnoringCase(name, known)) return JoinPath(folder, name);
      }
    }
  }
  return std::nullopt;
}

std::string GroupColumnOf(const std::vector<std::string>& columns) {
  for (const std::string& column : columns) {
    if (SameAsciiIgnoringCase(column, "group") ||
        SameAsciiIgnoringCase(column, "csoport")) {
      return column;
    }
  }
  return columns.empty() ? std::string() : columns.front();
}

std::string ResultFolderName(const std::string& stamp) {
  return "kelora-report-" + stamp;
}

CsvFormat SpreadsheetFormat(const RegionalNumbers& numbers) {
  CsvFormat format;
  format.byte_order_mark = true;
  format.decimal_mark = numbers.decimal_symbol == "," ? ',' : '.';
  const std::string& list = numbers.list_separator;
  const char separator = list == "\t" ? '\t' : list.size() == 1 ? list[0] : 0;
  const bool usable = (separator == ',' || separator == ';' ||
                       separator == '|' || separator == '\t') &&
                      separator != format.decimal_mark;
  format.separator = usable                       ? separator
                     : format.decimal_mark == ',' ? ';'
                                                  : ',';
  return format;
}

namespace {

// A new folder beside the others: name, else name-2, name-3 ...
std::string NewFolderPath(const std::string& beside, const std::string& name) {
  std::string folder = JoinPath(beside, name);
  for (int n = 2; KindOf(folder) != PathKind::Missing; ++n) {
    folder = JoinPath(beside, name + "-" + std::to_string(n));
  }
  return folder;
}

const char* DatesWord(ShareDates dates) {
  switch (dates) {
    case ShareDates::Month:
      return "month";
    case ShareDates::None:
      return "none";
    case ShareDates::Date:
      break;
  }
  return "date";
}

}  // namespace

CloseOrShare ReadCloseOrShare(std::string_view line) {
  std::vector<std::string> words(1);
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() +=
          c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  if (words.back().empty()) words.pop_back();
  if (words.empty()) return {true, std::nullopt};
  if (words[0] != "share" || words.size() > 2) return {};
  if (words.size() == 1 || words[1] == "date") return {true, ShareDates::Date};
  if (words[1] == "month") return {true, ShareDates::Month};
  if (words[1] == "none") return {true, ShareDates::None};
  return {};
}

std::string SharedFolderName(const std::string& stamp) {
  return "kelora-share-" + stamp;
}

int RunDropped(const DroppedRun& run, const std::string& stamp,
               const CsvFormat& format, std::ostream& window_out,
               std::ostream& window_err, std::istream& in) {
  // Every line fitted to the console window, paths and messages alike.
  FittedOutput out(window_out), err(window_err);
  auto wait_for_enter = [&out, &in] {
    out << "Press Enter to close this window.\n";
    out.flush();
    std::string line;
    std::getline(in, line);
  };
  const std::string folder = NewFolderPath(run.beside, ResultFolderName(stamp));
  std::string error;
  if (!MakeFolder(folder, error)) {
    err << folder << ": cannot make the folder for the results: " << error
        << "\n";
    wait_for_enter();
    return 1;
  }
  const std::string separator =
      format.separator == '\t' ? "tab" : std::string(1, format.separator);
  const std::vector<std::string> format_args = {
      "--sep", separator, "--decimal", std::string(1, format.decimal_mark)};
  std::vector<std::string> args = {
      "--summary", JoinPath(folder, "summary.csv"),
      "--trials",  JoinPath(folder, "trials.csv"),
      "--phases",  JoinPath(folder, "phases.csv"),
      "--plots",   folder,
      "--html",    JoinPath(folder, "overview.html")};
  args.insert(args.end(), format_args.begin(), format_args.end());
  if (format.byte_order_mark) args.push_back("--bom");
  std::vector<std::string> study_args;  // the groups table, for a share too
  std::string group_column;
  if (const std::optional<std::string> groups = GroupsTableFor(run)) {
    study_args = {"--groups", *groups};
    args.insert(args.end(),
                {"--participants", JoinPath(folder, "participants.csv")});
    // A table that does not read is named by the run itself.
    if (const std::optional<std::string> bytes =
            ReadWholeFile(*groups, error)) {
      if (const GroupTableRead read = ReadGroupTable(*bytes, format.separator);
          read.table) {
        group_column = GroupColumnOf(read.table->columns);
      }
    }
    out << "kelora-report: the groups table " << *groups;
    if (group_column.empty()) {
      out << " (no column to group by)\n";
    } else {
      out << ", grouped by its column \"" << group_column << "\"\n";
      args.insert(args.end(), {"--group-by", group_column, "--group-summary",
                               JoinPath(folder, "groups_summary.csv"),
                               "--group-plots", folder});
      args.insert(args.end(), {"--tests", JoinPath(folder, "tests.csv")});
      args.insert(args.end(), {"--results", JoinPath(folder, "results.txt")});
    }
    out.flush();
  }
  args.insert(args.end(), study_args.begin(), study_args.end());
  if (run.reference) {
    out << "kelora-report: the reference sample is the dataset "
        << *run.reference << "\n";
    out.flush();
    args.insert(args.end(), {"--reference", *run.reference});
  }
  std::vector<std::string> inputs = {"--"};
  inputs.insert(inputs.end(), run.inputs.begin(), run.inputs.end());
  args.insert(args.end(), inputs.begin(), inputs.end());
  RunCounts counts;
  const int status = RunReport(args, out, err, &counts);
  err.flush();
  // A run refused before it wrote (a groups table that does not read) or
  // whose every write failed leaves no folder to look into.
  if (IsEmptyFolder(folder, error).value_or(false)) {
    RemoveEmptyFolder(folder, error);
    out << "\nkelora-report: nothing was written, for the fault named above; "
           "mend it\nand "
        << (run.double_clicked ? "start kelora-report again"
                               : "drop the files again")
        << ".\n";
    wait_for_enter();
    return status == 0 ? 1 : status;
  }
  out << "\nkelora-report: " << CountsText(counts)
      << (counts.left_out > 0 ? " (see overview.html)" : "")
      << "\nkelora-report: the results are in\n  " << folder
      << (study_args.empty()
              ? "\n(summary.csv, trials.csv, phases.csv, overview.html and "
                "the learning curves)\n"
          : group_column.empty()
              ? "\n(summary.csv, trials.csv, phases.csv, participants.csv, "
                "overview.html and\n the learning curves)\n"
              : "\n(summary.csv, trials.csv, phases.csv, participants.csv, "
                "groups_summary.csv,\n tests.csv, results.txt, overview.html, "
                "the learning curves and the group\n plots)\n");
  if (status != 0) out << "Some files were left out: see the lines above.\n";
  if (counts.examinations == 0) {
    wait_for_enter();
    return status;
  }
  out << "\nTo share the study as open data, with codes for the names, type "
         "share and\npress Enter (share month keeps only the month of each "
         "date, share none no\ndate at all).\n";
  std::optional<ShareDates> dates;
  for (std::string line;;) {
    out << "Press Enter to close this window.\n";
    out.flush();
    if (!std::getline(in, line)) return status;
    const CloseOrShare answer = ReadCloseOrShare(line);
    if (answer.understood) {
      if (!answer.share) return status;
      dates = answer.share;
      break;
    }
    out << "Type share, share month or share none and press Enter.\n";
  }
  std::vector<std::string> share_args = {
      "--share",       NewFolderPath(run.beside, SharedFolderName(stamp)),
      "--key",         JoinPath(run.beside, kDroppedKeyName),
      "--share-dates", DatesWord(*dates)};
  share_args.insert(share_args.end(), format_args.begin(), format_args.end());
  share_args.insert(share_args.end(), study_args.begin(), study_args.end());
  share_args.insert(share_args.end(), inputs.begin(), inputs.end());
  out << "\n";
  out.flush();
  // The lines about the inputs were shown above; the share's own follow.
  std::ostringstream said_before;
  const int shared = RunReport(share_args, out, err, nullptr, &said_before);
  err.flush();
  // Refused (a key that does not read): nothing of it was written.
  if (shared == 2) {
    out << "kelora-report: nothing was shared, for the fault named above\n";
  }
  out << "\n";
  wait_for_enter();
  return std::max(status, std::min(shared, 1));
}

}  // namespace kelora::report
