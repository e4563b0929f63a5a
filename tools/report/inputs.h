// inputs.h - the result files that kelora-report's command-line inputs name:
// files, folders (their Kelora_* files) and wildcard patterns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelora::report {

// "*" matches any run of characters, "?" any one character. With
// ignore_case, ASCII letters match either case (as Windows file names do).
bool MatchesWildcard(std::string_view pattern, std::string_view name,
                     bool ignore_case);

struct InputFiles {
  // In the order of the inputs; the files of one folder or pattern sorted
  // by name; each path once.
  std::vector<std::string> paths;
  // One line each, "INPUT: reason", for an input that names no file.
  std::vector<std::string> errors;
};

// A folder gives its files named Kelora_*, the names the program writes. A
// wildcard may stand in the last part of a path (Windows passes it on
// unexpanded); an existing file of that very name is taken as it is.
InputFiles FindInputFiles(const std::vector<std::string>& inputs);

}  // namespace kelora::report
