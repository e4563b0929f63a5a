// inputs.cpp - wildcard matching and the expansion of folders and patterns
// into result files, each file taken once.
#include "inputs.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "file_system.h"
#include "folders.h"
#include "self_test.h"

namespace kelora::report {

namespace {

constexpr std::string_view kResultFilePattern = "Kelora_*";

// Why a path that is no regular file cannot be read.
std::string Problem(PathKind kind) {
  switch (kind) {
    case PathKind::Missing:
      return "no such file or folder";
    case PathKind::BrokenLink:
      return "a symbolic link that cannot be followed (it leads to nothing, "
             "or round in a loop)";
    default:
      return "not a regular file";
  }
}

// The tables, plots and pages that kelora-report itself writes, perhaps
// beside the result files: a folder or a wildcard passes them over.
bool PlainlyNoResultFile(std::string_view name) {
  for (std::string_view ending : {".svg", ".csv", ".html"}) {
    if (name.size() >= ending.size() &&
        SameNameIgnoringCase(name.substr(name.size() - ending.size()),
                             ending)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern_bytes,
                     std::string_view name_bytes, bool ignore_case) {
  const std::u32string pattern = NameCharacters(pattern_bytes);
  const std::u32string name = NameCharacters(name_bytes);
  auto same = [ignore_case](char32_t p, char32_t n) {
    return p == n || (ignore_case && SameLetterIgnoringCase(p, n));
  };
  // Greedy matching with a single back-up point: the last "*" seen.
  std::size_t p = 0, n = 0;
  std::size_t star = std::u32string::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == U'?' ||
         (pattern[p] != U'*' && same(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      star_n = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

InputFiles FindInputFiles(const std::vector<std::string>& inputs) {
  InputFiles result;
  // The first path of each file taken, by the file's identity, or by its
  // path when the identity cannot be had.
  std::map<std::pair<std::optional<FileIdentity>, std::string>, std::string>
      first_paths;
  auto take = [&](const std::string& path) {
    const std::optional<FileIdentity> identity = IdentityOf(path);
    const auto [at, added] = first_paths.try_emplace(
        {identity, identity ? std::string() : path}, path);
    if (added) {
      result.paths.push_back(path);
    } else {
      result.repeats.push_back(path + ": the same file as " + at->second +
                               "; read once");
    }
  };
  // The files of folder whose names match pattern, sorted.
  auto take_matching = [&](const std::string& input, const std::string& folder,
                           std::string_view pattern, const char* none,
                           bool self_test) {
    std::string error;
    std::optional<std::vector<std::string>> names = ListFiles(folder, error);
    if (!names) {
      result.errors.push_back(input + ": cannot list the folder: " + error);
      return;
    }
    std::vector<std::pair<std::string, std::string>> matches;  // text, name
    for (const std::string& name : *names) {
      if (MatchesWildcard(pattern, name, kFileNamesIgnoreCase) &&
          !PlainlyNoResultFile(name)) {
        matches.emplace_back(PathText(name), name);
      }
    }
    std::sort(matches.begin(), matches.end());
    // A folder that kelora-check wrote, or one it was copied into, gives
    // its report as well, last: read for its methods sentence, not as a
    // result file (see RunReport).
    if (self_test) {
      for (const std::string& name : *names) {
        if (!MatchesWildcard(kSelfTestReportName, name, kFileNamesIgnoreCase)) {
          continue;
        }
        const std::string path = JoinPath(folder, name);
        const std::optional<std::string> bytes = ReadWholeFile(path, error);
        if (bytes && IsSelfTestReport(*bytes)) {
          matches.emplace_back(PathText(name), name);
        }
      }
    }
    for (const auto& [text, name] : matches) {
      const std::string path = JoinPath(folder, name);
      const PathKind kind = KindOf(path);
      if (kind == PathKind::File) {
        take(path);
      } else if (kind != PathKind::Folder) {
        result.errors.push_back(path + ": " + Problem(kind));
      }
    }
    if (matches.empty()) result.errors.push_back(input + ": " + none);
  };

  for (const std::string& input : inputs) {
    const PathKind kind = KindOf(input);
    if (kind == PathKind::File) {
      take(input);
      continue;
    }
    if (kind == PathKind::Folder) {
      take_matching(input, input, kResultFilePattern,
                    "no result files (Kelora_*) in this folder", true);
      continue;
    }
    if (kind == PathKind::Missing &&
        input.find_first_of("*?") != std::string::npos) {
      const std::size_t name_at = NameStart(input);
      const std::string folder = input.substr(0, name_at);
      if (folder.find_first_of("*?") != std::string::npos) {
        result.errors.push_back(input +
                                ": wildcards only in the last part of a path");
      } else {
        take_matching(input, folder, std::string_view(input).substr(name_at),
                      "no file matches", false);
      }
      continue;
    }
    result.errors.push_back(input + ": " + Problem(kind));
  }
  return result;
}

}  // namespace kelora::report
