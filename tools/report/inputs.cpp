// inputs.cpp - wildcard matching and the expansion of folders and patterns
// into result files.
#include "inputs.h"

#include <algorithm>
#include <set>

#include "file_system.h"

namespace kelora::report {

namespace {

char Fold(char c, bool ignore_case) {
  return ignore_case && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                             : c;
}

constexpr std::string_view kResultFilePattern = "Kelora_*";

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name,
                     bool ignore_case) {
  // Greedy matching with a single back-up point: the last "*" seen.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         (pattern[p] != '*' &&
          Fold(pattern[p], ignore_case) == Fold(name[n], ignore_case)))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

InputFiles FindInputFiles(const std::vector<std::string>& inputs) {
  InputFiles result;
  std::set<std::string> taken;
  auto take = [&](const std::string& path) {
    if (taken.insert(path).second) result.paths.push_back(path);
  };
  // The files of folder whose names match pattern, sorted.
  auto take_matching = [&](const std::string& input, const std::string& folder,
                           std::string_view pattern, const char* none) {
    std::string error;
    std::optional<std::vector<std::string>> names = ListFiles(folder, error);
    if (!names) {
      result.errors.push_back(input + ": cannot list the folder: " + error);
      return;
    }
    std::sort(names->begin(), names->end());
    std::size_t found = 0;
    for (const std::string& name : *names) {
      if (MatchesWildcard(pattern, name, kFileNamesIgnoreCase)) {
        take(JoinPath(folder, name));
        ++found;
      }
    }
    if (found == 0) result.errors.push_back(input + ": " + none);
  };

  for (const std::string& input : inputs) {
    const PathKind kind = KindOf(input);
    if (kind == PathKind::File) {
      take(input);
      continue;
    }
    if (kind == PathKind::Folder) {
      take_matching(input, input, kResultFilePattern,
                    "no result files (Kelora_*) in this folder");
      continue;
    }
    if (input.find_first_of("*?") != std::string::npos) {
      const std::size_t name_at = NameStart(input);
      const std::string folder = input.substr(0, name_at);
      if (folder.find_first_of("*?") != std::string::npos) {
        result.errors.push_back(input +
                                ": wildcards only in the last part of a path");
      } else {
        take_matching(input, folder, std::string_view(input).substr(name_at),
                      "no file matches");
      }
      continue;
    }
    result.errors.push_back(input + (kind == PathKind::Missing
                                         ? ": no such file or folder"
                                         : ": not a regular file"));
  }
  return result;
}

}  // namespace kelora::report
