// check_args.h - the command line of kelora-check.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelora::check {

struct CheckOptions {
  bool sound = false;
  bool clock = false;
  bool timer = false;
  bool stimuli = false;
  int repeats = 20;
  std::string out;    // empty: a new kelora-check-YYYYMMDD-HHMMSS folder
  bool help = false;  // --help: print the usage, measure nothing
};

inline constexpr int kMaxRepeats = 1000;

struct ParsedArgs {
  std::optional<CheckOptions> options;  // none: bad arguments
  std::string error;
};

// kelora-check [--sound] [--clock] [--timer] [--stimuli] [--repeats N]
// [--out DIR] [--help]; with none of the four parts named, all four run.
ParsedArgs ParseCheckArgs(const std::vector<std::string>& args);

extern const char kCheckUsage[];

}  // namespace kelora::check
