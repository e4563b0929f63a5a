// fuzz_report_args.cpp - any command line for kelora-report. Parsing gives
// exactly one outcome (usage, columns, options that can go ahead, or an
// error with exit status 2), options that hold together, and the wildcard
// matcher agrees with a plain reference matcher on the arguments.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dropped_run.h"
#include "file_system.h"
#include "folders.h"
#include "fuzz_check.h"
#include "inputs.h"
#include "report.h"
#include "report_args.h"

namespace kelora::fuzz {
namespace {

// "*" any run, "?" any one character: the table of which pattern prefixes
// match which name prefixes, over the characters of the names as the file
// system takes them, with its rule for case.
bool ReferenceMatch(std::string_view pattern_bytes, std::string_view name_bytes,
                    bool ignore_case) {
  using kelora::report::NameCharacters;
  using kelora::report::SameLetterIgnoringCase;
  const std::u32string pattern = NameCharacters(pattern_bytes);
  const std::u32string name = NameCharacters(name_bytes);
  std::vector<bool> row(name.size() + 1, false);  // pattern prefix p
  row[0] = true;
  for (char32_t p : pattern) {
    std::vector<bool> next(name.size() + 1, false);
    next[0] = p == U'*' && row[0];
    for (std::size_t n = 1; n <= name.size(); ++n) {
      if (p == U'*') {
        next[n] = row[n] || next[n - 1];
      } else {
        const char32_t c = name[n - 1];
        next[n] = row[n - 1] && (p == U'?' || p == c ||
                                 (ignore_case && SameLetterIgnoringCase(p, c)));
      }
    }
    row = std::move(next);
  }
  return row[name.size()];
}

}  // namespace
}  // namespace kelora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelora::report;
  using kelora::NameStart;
  using kelora::fuzz::Check;
  const std::vector<std::string> args = kelora::fuzz::Arguments(data, size);

  const ReportArgs parsed = ParseReportArgs(args);
  const int outcomes = (parsed.help ? 1 : 0) + (parsed.columns ? 1 : 0) +
                       (parsed.options ? 1 : 0) +
                       (parsed.error.empty() ? 0 : 1);
  Check(outcomes == 1, "exactly one outcome");
  if (parsed.options) {
    const ReportOptions& options = *parsed.options;
    Check(!options.inputs.empty(), "at least one input");
    Check(std::string_view(",;|\t").find(options.format.separator) !=
              std::string_view::npos,
          "a separator of , ; | or tab");
    Check(options.format.decimal_mark == '.' ||
              options.format.decimal_mark == ',',
          "a decimal mark of . or ,");
    Check(options.format.separator != options.format.decimal_mark,
          "separator and decimal mark differ");
    Check((!options.summary || !options.summary->empty()) &&
              (!options.trials || !options.trials->empty()) &&
              (!options.plots || !options.plots->empty()) &&
              (!options.html || !options.html->empty()),
          "no empty output name");
    Check((options.summary == kStandardOutput) +
                  (options.trials && *options.trials == kStandardOutput) +
                  (options.html && *options.html == kStandardOutput) <=
              1,
          "one output at most on standard output");
    Check(options.summary || options.share,
          "the summary is written unless only the dataset is asked for");
    Check(!options.share ||
              (!options.share->folder.empty() && !options.share->key.empty() &&
               options.share->folder != kStandardOutput &&
               options.share->key != kStandardOutput),
          "a shared dataset has its folder and its key file");
  } else {
    // Without options the command touches no file: run it whole.
    std::ostringstream out, err;
    const int status = RunReport(args, out, err);
    if (parsed.error.empty()) {
      Check(status == 0 && !out.str().empty() && err.str().empty(),
            "usage and columns go to standard output");
    } else {
      Check(status == 2 && out.str().empty() &&
                err.str().starts_with("kelora-report: "),
            "an error goes to standard error with status 2");
    }
  }

  // Files dropped on the icon are inputs only: any option makes it a
  // command line.
  const bool any_option =
      std::any_of(args.begin(), args.end(),
                  [](const std::string& arg) { return arg.starts_with("-"); });
  const std::optional<DroppedRun> dropped = DroppedRunFor(args, "folder");
  Check(dropped.has_value() != any_option, "a drop has no options");
  // All that was dropped but the first groups table, which alone brings
  // its folder.
  std::vector<std::string> results;
  bool groups_table = false;
  for (const std::string& arg : args) {
    if (!groups_table && IsGroupsTableName(arg.substr(NameStart(arg)))) {
      groups_table = true;
    } else {
      results.push_back(arg);
    }
  }
  Check(!dropped || args.empty() || dropped->groups.has_value() == groups_table,
        "a dropped groups table is taken as such");
  Check(!dropped || results.empty() || dropped->inputs == results,
        "a drop reads what was dropped");

  // The first argument as a pattern against the others.
  if (!args.empty()) {
    for (std::size_t k = 1; k < args.size(); ++k) {
      for (bool ignore_case : {false, true}) {
        Check(MatchesWildcard(args[0], args[k], ignore_case) ==
                  kelora::fuzz::ReferenceMatch(args[0], args[k], ignore_case),
              "the wildcard matcher agrees with the reference");
      }
    }
  }
  return 0;
}
