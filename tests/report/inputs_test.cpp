// inputs_test.cpp - which result files the command-line inputs name:
// wildcard matching, folders and patterns over the fixture folder.
#include "inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "code_page_1250_utf8.h"
#include "file_system.h"
#include "folders.h"
#include "test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kelora::report {
namespace {

using testing::Native;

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

// Letters beyond ASCII, written in code page 1250 and matched as the
// platform's names: "?" and each step of "*" take one whole letter, and
// case is ignored for them too.
TEST(MatchesWildcard, HungarianLetters) {
  const WildcardCase cases[] = {
      {"Kelora_K?r\xF6s", "Kelora_K\xF5r\xF6s", true, true},  // Kőrös
      {"Kelora_K??r\xF6s", "Kelora_K\xF5r\xF6s", false, false},
      {"Kelora_??", "Kelora_\xD5z", true, true},  // Őz
      {"Kelora_?", "Kelora_\xD5z", false, false},
      {"*\xF6s", "Kelora_K\xF5r\xF6s", true, true},
      {"KELORA_K\xD5*", "Kelora_K\xF5r\xF6s", false, true},  // KELORA_KŐ*
      {"kelora_k\xF5*", "KELORA_K\xD5R\xD6S", false, true},
      {"*\xFB", "\xDB", false, true},  // ű and Ű
      {"Kelora_\xE1"
       "cs",
       "Kelora_\xC1"
       "CS",
       false, true},                                       // ács and ÁCS
      {"Kelora_K\xF5*", "Kelora_K\xF6les", false, false},  // ő is not ö
  };
  for (const WildcardCase& c : cases) {
    const std::string pattern = Native(c.pattern);
    const std::string name = Native(c.name);
    SCOPED_TRACE(PathText(pattern) + " / " + PathText(name));
    EXPECT_EQ(MatchesWildcard(pattern, name, false), c.matches);
    EXPECT_EQ(MatchesWildcard(pattern, name, true), c.matches_ignoring_case);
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
                In("Kelora_P103"), In("Kelora_P104"), In("Kelora_P105"),
                In("Kelora_P106"), In("Kelora_T03"), In("Kelora_notes.txt")}));
  EXPECT_TRUE(found.repeats.empty());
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
                                      In("Kelora_P103"), In("Kelora_P104"),
                                      In("Kelora_P105"), In("Kelora_P106"),
                                      In("Kelora_T03"), In("README.md")}));
  EXPECT_EQ(found.errors,
            (std::vector<std::string>{
                In("Kelora_X*") + ": no file matches",
                In("missing") + ": no such file or folder",
                kFolder + "*/x: wildcards only in the last part of a path"}));
  EXPECT_EQ(
      found.repeats,
      (std::vector<std::string>{In("Kelora_P101") + ": the same file as " +
                                In("Kelora_P101") + "; read once"}));
}

TEST(FindInputFiles, FolderWithoutResultFiles) {
  const std::string folder = testing::Scratch("empty");
  const InputFiles found = FindInputFiles({folder});
  EXPECT_TRUE(found.paths.empty());
  ASSERT_EQ(found.errors.size(), 1u);
  EXPECT_EQ(found.errors[0],
            folder + ": no result files (Kelora_*) in this folder");
}

TEST(FindInputFiles, TablesPlotsAndPagesPassedOver) {
  // What an earlier run left beside the result files, also under names
  // that begin like theirs; named outright, such a file is still taken.
  const std::string folder = testing::Scratch("outputs");
  auto at = [&](const char* name) { return JoinPath(folder, name); };
  std::string error;
  for (const char* name :
       {"Kelora_A", "Kelora_A_exam1.svg", "Kelora_summary.CSV",
        "Kelora_page.Html", "Kelora_B.txt", "Kelora_svg"}) {
    ASSERT_TRUE(WriteWholeFile(at(name), "", error)) << error;
  }
  const std::vector<std::string> results = {at("Kelora_A"), at("Kelora_B.txt"),
                                            at("Kelora_svg")};
  EXPECT_EQ(FindInputFiles({folder}).paths, results);
  EXPECT_EQ(FindInputFiles({at("Kelora_*")}).paths, results);
  const InputFiles only_plots = FindInputFiles({at("*.svg")});
  EXPECT_TRUE(only_plots.paths.empty());
  EXPECT_EQ(only_plots.errors,
            std::vector<std::string>{at("*.svg") + ": no file matches"});
  EXPECT_EQ(FindInputFiles({at("Kelora_A_exam1.svg")}).paths,
            std::vector<std::string>{at("Kelora_A_exam1.svg")});
}

// A folder and files whose names hold letters of several code pages, as
// kelora.exe names its files whatever the PC's: made by the standard
// library's UTF-8 paths, each is found by its UTF-8 name as a file, in the
// folder and through a wildcard, and a folder made in it is there.
TEST(FindInputFiles, NamesBeyondAnyCodePage) {
  namespace fs = std::filesystem;
  using testing::Utf8Path;
  const std::string folder =
      JoinPath(testing::Scratch("letters"),
               "Vizsg\xC3\xA1lat \xC5\x91 \xD0\x96 \xE5\xB1\xB1");  // ő Ж 山
  fs::create_directory(Utf8Path(folder));
  auto at = [&](const char* name) { return JoinPath(folder, name); };
  // Sorted by their bytes: B, Ж, 山.
  const std::vector<std::string> names = {
      "Kelora_B\xC5\x91r\xC5\xB1 \xC3\x96"
      "d\xC3\xB6n",                        // Bőrű Ödön
      "Kelora_\xD0\x96\xD0\xB0\xD0\xBD",   // Жан
      "Kelora_\xE5\xB1\xB1\xE7\x94\xB0"};  // 山田
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    paths.push_back(at(name.c_str()));
    std::ofstream(Utf8Path(paths.back()), std::ios::binary) << name;
  }
  std::string error;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(KindOf(path), PathKind::File);
    EXPECT_EQ(ReadWholeFile(path, error), path.substr(NameStart(path)));
    EXPECT_TRUE(IdentityOf(path));
    EXPECT_TRUE(LiesInside(path, folder));
    EXPECT_EQ(FullPath(path).substr(NameStart(FullPath(path))),
              path.substr(NameStart(path)));
  }
  EXPECT_EQ(KindOf(folder), PathKind::Folder);
  std::optional<std::vector<std::string>> listed = ListFiles(folder, error);
  ASSERT_TRUE(listed) << error;
  std::sort(listed->begin(), listed->end());
  EXPECT_EQ(*listed, names);
  const struct {
    std::string input;
    std::vector<std::string> paths;
  } cases[] = {
      {paths[1], {paths[1]}},
      {folder, paths},
      {at("Kelora_???"), {paths[1]}},  // a whole letter each
      {at("Kelora_??"), {paths[2]}},
      {at("Kelora_?an"), {}},  // no Latin letters in Жан
      {at("Kelora_\xD0\x96?\xD0\xBD"), {paths[1]}},  // Ж?н
      {at("*\xC3\xB6n"), {paths[0]}},                // *ön
      // KELORA_BŐ* on Windows, whose names ignore case.
      {at(kFileNamesIgnoreCase ? "KELORA_B\xC5\x90*" : "Kelora_B\xC5\x91*"),
       {paths[0]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const InputFiles found = FindInputFiles({c.input});
    EXPECT_EQ(found.paths, c.paths);
    EXPECT_EQ(found.errors.size(), c.paths.empty() ? 1u : 0u);
  }
  const std::string made = at("kimenet \xC5\xB1");  // kimenet ű
  ASSERT_TRUE(MakeFolder(made, error)) << error;
  EXPECT_TRUE(fs::is_directory(Utf8Path(made)));
  EXPECT_EQ(IsEmptyFolder(made, error), true);
  EXPECT_EQ(IsEmptyFolder(folder, error), false);
  EXPECT_EQ(ListFiles(folder, error)->size(), names.size());
}

TEST(FindInputFiles, FolderEntriesThatCannotBeRead) {
#ifdef _WIN32
  GTEST_SKIP() << "the links and the FIFO are made on POSIX systems";
#else
  namespace fs = std::filesystem;
  const std::string folder = testing::Scratch("entries");
  auto at = [&](const char* name) { return JoinPath(folder, name); };
  std::string error;
  ASSERT_TRUE(WriteWholeFile(at("Kelora_ok"), "", error)) << error;
  fs::create_symlink("Kelora_loop", at("Kelora_loop"));
  fs::create_symlink("missing", at("Kelora_dangling"));
  ASSERT_EQ(mkfifo(at("Kelora_fifo").c_str(), 0600), 0);
  fs::create_directory(at("Kelora_sub"));
  fs::create_symlink("Kelora_sub", at("Kelora_sublink"));
  const std::string cannot_follow =
      ": a symbolic link that cannot be followed (it leads to nothing, or "
      "round in a loop)";
  const std::vector<std::string> errors = {
      at("Kelora_dangling") + cannot_follow,
      at("Kelora_fifo") + ": not a regular file",
      at("Kelora_loop") + cannot_follow};
  // Through the folder, each such entry is named, and the subfolders (also
  // through a link) are passed over; given directly, the same lines.
  const InputFiles found = FindInputFiles({folder});
  EXPECT_EQ(found.paths, std::vector<std::string>{at("Kelora_ok")});
  EXPECT_EQ(found.errors, errors);
  const InputFiles direct = FindInputFiles(
      {at("Kelora_dangling"), at("Kelora_fifo"), at("Kelora_loop")});
  EXPECT_EQ(direct.errors, errors);
  EXPECT_EQ(FindInputFiles({JoinPath(folder, "Kelora_*")}).errors, errors);
#endif
}

}  // namespace
}  // namespace kelora::report
