// inputs_test.cpp - which result files the command-line inputs name:
// wildcard matching, folders and patterns over the fixture folder.
#include "inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_system.h"

namespace kelora::report {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
  bool matches_ignoring_case;
};

TEST(MatchesWildcard, StarsQuestionMarksAndCase) {
  const WildcardCase cases[] = {
      {"Kelora_*", "Kelora_P017", true, true},
      {"Kelora_*", "Kelora_", true, true},
      {"Kelora_*", "kelora_P017", false, true},
      {"Kelora_*", "Kelora", false, false},
      {"Kelora_*", "aa.cfg", false, false},
      {"Kelora_P0??", "Kelora_P017", true, true},
      {"Kelora_P0??", "Kelora_P0177", false, false},
      {"Kelora_P0??", "Kelora_P01", false, false},
      {"*", "", true, true},
      {"", "", true, true},
      {"", "a", false, false},
      {"*_*7", "Kelora_P017", true, true},
      {"*a*a*a", "aaa", true, true},
      {"*a*a*a", "aa", false, false},
      {"K*r*_*", "Kelora_x", true, true},
      {"*.SVG", "plot.svg", false, true},
      {"?", "\xE1", true, true},  // one byte of code page 1250
  };
  for (const WildcardCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name, false), c.matches);
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name, true),
              c.matches_ignoring_case);
  }
}

const std::string kFolder = KELORA_REPORT_FIXTURES;

std::string In(const std::string& name) { return JoinPath(kFolder, name); }

TEST(FindInputFiles, FolderGivesItsResultFilesSorted) {
  const InputFiles found = FindInputFiles({kFolder});
  EXPECT_TRUE(found.errors.empty());
  // Not README.md: only the names the program gives its result files.
  EXPECT_EQ(found.paths,
            (std::vector<std::string>{
                In("Kelora_Kovacs"), In("Kelora_P101"), In("Kelora_P102"),
                In("Kelora_P103"), In("Kelora_T03"), In("Kelora_notes.txt")}));
}

TEST(FindInputFiles, FilesPatternsAndFailures) {
  const InputFiles found = FindInputFiles({
      In("Kelora_P10?"), In("Kelora_T03"),
      In("Kelora_P101"),  // already taken through the pattern
      In("README.md"),    // a file named outright is taken whatever its name
      In("Kelora_X*"),    // matches nothing
      In("missing"),      // no such file
      kFolder + "*/x",    // wildcard in a folder
  });
  EXPECT_EQ(found.paths,
            (std::vector<std::string>{In("Kelora_P101"), In("Kelora_P102"),
                                      In("Kelora_P103"), In("Kelora_T03"),
                                      In("README.md")}));
  EXPECT_EQ(found.errors,
            (std::vector<std::string>{
                In("Kelora_X*") + ": no file matches",
                In("missing") + ": no such file or folder",
                kFolder + "*/x: wildcards only in the last part of a path"}));
}

TEST(FindInputFiles, FolderWithoutResultFiles) {
  const std::string folder = std::string(KELORA_REPORT_WORK) + "-empty";
  std::string error;
  ASSERT_TRUE(MakeFolder(folder, error)) << error;
  const InputFiles found = FindInputFiles({folder});
  EXPECT_TRUE(found.paths.empty());
  ASSERT_EQ(found.errors.size(), 1u);
  EXPECT_EQ(found.errors[0],
            folder + ": no result files (Kelora_*) in this folder");
}

}  // namespace
}  // namespace kelora::report
