// inputs.h - the result files that kelora-report's command-line inputs name:
// files, folders (their Kelora_* files) and wildcard patterns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelora::report {

// "*" matches any run of characters, "?" any one character, a whole UTF-8
// character (see NameCharacters). With ignore_case, letters match either
// case by the rules of file names (see SameLetterIgnoringCase).
bool MatchesWildcard(std::string_view pattern, std::string_view name,
                     bool ignore_case);

struct InputFiles {
  // In the order of the inputs; the files of one folder or pattern sorted
  // by their names' UTF-8 text, byte for byte (which is code point order);
  // each file once, under the first path that names it.
  std::vector<std::string> paths;
  // One line each, "INPUT: reason", for an input that names no file and
  // for an entry of a folder or a pattern that is no file to read.
  std::vector<std::string> errors;
  // One line each, "PATH: the same file as FIRST; read once", for a file
  // named again (by the same path or another).
  std::vector<std::string> repeats;
};

// A folder gives its files named Kelora_*, the names the program writes,
// and after them its report.txt when that is kelora-check's (a folder
// kelora-check wrote); its subfolders and the files that end in .svg, .csv
// or .html (any case) are passed over, as are those of a wildcard. A wildcard may stand in the last
// part of a path (Windows passes it on unexpanded); an existing file of that
// very name is taken as it is.
InputFiles FindInputFiles(const std::vector<std::string>& inputs);

}  // namespace kelora::report
