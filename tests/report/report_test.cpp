// report_test.cpp - kelora-report as a whole: the tables and learning curves
// of the fixture files against golden files, and the command line with its
// messages and exit statuses.
#include "report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "code_page_1250_utf8.h"
#include "csv.h"
#include "file_system.h"
#include "folders.h"
#include "inputs.h"
#include "report_runs.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;
using testing::FixtureFiles;
using testing::Golden;
using testing::InFolder;
using testing::Native;
using testing::ReadBytes;
using testing::RunOutcome;
using testing::RunWith;
using testing::SameBytes;
using testing::Scratch;

const std::vector<std::string> kMessages = {
    "Kelora_P103:27: examination 1 skipped: the trial line's stimulus and "
    "target are not like 3,r",
    "Kelora_notes.txt:1: not a result file: it does not begin with an empty "
    "line and \"Kelora - Acq. Equiv.\"",
};

// The examinations are kept; what was left out of them is named.
const std::vector<std::string> kWarnings = {
    "Kelora_P104:131: warning: examination 1: followed by the start of "
    "another examination header, cut off; left out",
    "Kelora_P105:115: warning: examination 2: cut off: its last line has no "
    "line end; that line is left out",
    "Kelora_P106:80: warning: examination 1: cut off: its last line has no "
    "line end; that line is left out",
};

struct TableCase {
  const char* golden;
  CsvFormat format;
  bool trials;  // the trials table, else the summary
};

std::ostream& operator<<(std::ostream& out, const TableCase& c) {
  return out << c.golden;
}

class ReportTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(ReportTables, MatchGolden) {
  const TableCase& c = GetParam();
  const ReportTexts texts = BuildReport(FixtureFiles(), c.format, false);
  EXPECT_TRUE(
      SameBytes(c.trials ? texts.trials : texts.summary, Golden(c.golden)));
  EXPECT_EQ(texts.messages, kMessages);
  EXPECT_EQ(texts.warnings, kWarnings);
  EXPECT_TRUE(texts.plots.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Golden, ReportTables,
    ::testing::Values(TableCase{"summary.csv", {',', '.', false}, false},
                      TableCase{"summary_excel.csv", {';', ',', true}, false},
                      TableCase{"trials.csv", {',', '.', false}, true}));

// Examinations in other languages than Hungarian, one of them in the same
// file after a Hungarian one: each row names its examination's language,
// and the names of every script are in the tables as typed, the Hungarian
// examination's converted from code page 1250.
TEST(ReportLanguages, EachExaminationNamesItsLanguage) {
  std::vector<SourceFile> files;
  for (const char* name : {"Kelora_Ahmad", "Kelora_Anna", "Kelora_Soren"}) {
    files.push_back({name, Fixture(std::string("languages/") + name)});
  }
  const ReportTexts texts = BuildReport(files, {}, false);
  EXPECT_TRUE(texts.messages.empty());
  EXPECT_TRUE(texts.warnings.empty());
  EXPECT_TRUE(SameBytes(texts.summary, Golden("languages_summary.csv")));
  EXPECT_TRUE(SameBytes(texts.phases, Golden("languages_phases.csv")));
  // Every trial row has its examination's language.
  const auto rows = ReadCsvRows(texts.trials, ',');
  ASSERT_GT(rows.size(), 1u);
  ASSERT_EQ(rows[0][3], "language");
  std::map<std::string, std::size_t> trials_by_language;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::string exam = rows[r][0] + " " + rows[r][1];
    const std::string expected = exam == "Kelora_Ahmad 1"   ? "ar"
                                 : exam == "Kelora_Anna 1"  ? "hu"
                                 : exam == "Kelora_Anna 2"  ? "en"
                                 : exam == "Kelora_Soren 1" ? "en"
                                                            : "?";
    EXPECT_EQ(rows[r][3], expected) << exam;
    ++trials_by_language[rows[r][3]];
  }
  EXPECT_EQ(trials_by_language, (std::map<std::string, std::size_t>{
                                    {"ar", 40}, {"en", 98 + 96}, {"hu", 10}}));
}

TEST(ReportPlots, OnePerExaminationMatchingGolden) {
  const ReportTexts texts = BuildReport(FixtureFiles(), {}, true);
  std::vector<std::string> names;
  for (const Plot& plot : texts.plots) names.push_back(plot.file_name);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "curve_Kelora_Kovacs_exam1.svg", "curve_Kelora_P101_exam1.svg",
                "curve_Kelora_P102_exam1.svg", "curve_Kelora_P102_exam2.svg",
                "curve_Kelora_P103_exam2.svg", "curve_Kelora_P104_exam1.svg",
                "curve_Kelora_P105_exam1.svg", "curve_Kelora_P105_exam2.svg",
                "curve_Kelora_P106_exam1.svg", "curve_Kelora_P106_exam2.svg",
                "curve_Kelora_T03_exam1.svg"}));
  ASSERT_EQ(texts.plots.size(), 11u);
  EXPECT_TRUE(
      SameBytes(texts.plots[1].svg, Golden("curve_Kelora_P101_exam1.svg")));
  EXPECT_TRUE(
      SameBytes(texts.plots[10].svg, Golden("curve_Kelora_T03_exam1.svg")));
  EXPECT_NE(texts.plots[8].svg.find(">cut off in phase 7 after 62 answers"),
            std::string::npos);
}

TEST(ReportPlots, NamesDifferInMoreThanCase) {
  // One file on Windows: each plot keeps a name of its own everywhere.
  const std::string bytes = Fixture("Kelora_T03");
  const ReportTexts texts =
      BuildReport({{JoinPath("a", "Kelora_X"), bytes},
                   {JoinPath("b", "kelora_x"), bytes},
                   {JoinPath("c", "KELORA_X_exam1-2.svg-x"), bytes},
                   {JoinPath("d", Native("Kelora_K\xF5r\xF6s")), bytes},
                   {JoinPath("e", Native("Kelora_K\xD5R\xD6S")), bytes}},
                  {}, true);
  std::vector<std::string> names;
  for (const Plot& plot : texts.plots)
    names.push_back(PathText(plot.file_name));
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "curve_Kelora_X_exam1.svg", "curve_kelora_x_exam1-2.svg",
                "curve_KELORA_X_exam1-2.svg-x_exam1.svg",
                PathText(Native("curve_Kelora_K\xF5r\xF6s_exam1.svg")),
                PathText(Native("curve_Kelora_K\xD5R\xD6S_exam1-2.svg"))}));
}

TEST(ReportPlots, SameFileNameFromSeveralFolders) {
  // The third is the first two but for case; the fourth then finds -3
  // taken by it.
  const std::string bytes = Fixture("Kelora_T03");
  const ReportTexts texts =
      BuildReport({{JoinPath("lab1", "Kelora_T03"), bytes},
                   {JoinPath("lab2", "Kelora_T03"), bytes},
                   {JoinPath("lab3", "KELORA_T03"), bytes},
                   {JoinPath("lab4", "Kelora_T03"), bytes}},
                  {}, true);
  ASSERT_EQ(texts.plots.size(), 4u);
  EXPECT_EQ(texts.plots[0].file_name, "curve_Kelora_T03_exam1.svg");
  EXPECT_EQ(texts.plots[1].file_name, "curve_Kelora_T03_exam1-2.svg");
  EXPECT_EQ(texts.plots[2].file_name, "curve_KELORA_T03_exam1-3.svg");
  EXPECT_EQ(texts.plots[3].file_name, "curve_Kelora_T03_exam1-4.svg");
}

// The learning curve's name reads as the table's file column, in UTF-8 on
// every system, also when the result file's name is in code page 1250.
TEST(ReportPlots, NamesReadAsTheFileColumn) {
  const std::string path = JoinPath("d", "Kelora_K\xF5r\xF6s");
  const ReportTexts texts =
      BuildReport({{path, Fixture("Kelora_T03")}}, {}, true);
  ASSERT_EQ(texts.plots.size(), 1u);
  const std::string expected = "curve_Kelora_K\xC5\x91r\xC3\xB6s_exam1.svg";
  EXPECT_EQ(PathText(texts.plots[0].file_name), expected);
  EXPECT_EQ(texts.plots[0].file_name, expected);
  EXPECT_NE(texts.summary.find("\r\n" + PathText(path) + ","),
            std::string::npos);
}

// The heading's second line, from its start to its end.
std::string SecondHeadingLine(const std::string& svg) {
  const std::size_t start = svg.find("y=\"44\"");
  const std::size_t from = svg.find('>', start) + 1;
  return svg.substr(from, svg.find("</text>", from) - from);
}

std::size_t CharacterCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// However long the path, the examination, the date and the experimenter
// stay on the line; the path keeps its start and the file's name.
TEST(ReportPlots, LongPathShortenedInTheMiddle) {
  const std::string folder = Native("D:/Kutat\xE1s/") + std::string(150, 'x');
  const ReportTexts texts =
      BuildReport({{folder + "/Kelora_P101", Fixture("Kelora_P101")},
                   {"short/Kelora_P101", Fixture("Kelora_P101")}},
                  {}, true);
  ASSERT_EQ(texts.plots.size(), 2u);
  const std::string line = SecondHeadingLine(texts.plots[0].svg);
  EXPECT_EQ(line.find(Cp1250ToUtf8("D:/Kutat\xE1s/xxx")), 0u) << line;
  EXPECT_NE(line.find("x\xE2\x80\xA6x"), std::string::npos) << line;
  EXPECT_NE(line.find("xxx/Kelora_P101, examination 1 \xC2\xB7 2024-05-13 "),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(" \xC2\xB7 experimenter Lab1"), std::string::npos);
  EXPECT_LE(CharacterCount(line), 110u);
  EXPECT_EQ(SecondHeadingLine(texts.plots[1].svg).find("short/Kelora_P101, "),
            0u);
}

struct BadArgsCase {
  std::vector<std::string> args;
  std::string message;
};

TEST(ReportCommandLine, BadArgumentsExitWithTwo) {
  const BadArgsCase cases[] = {
      {{}, "no input files given"},
      {{"--bogus", "x"}, "unknown option '--bogus'"},
      {{"-x", "x"}, "unknown option '-x'"},
      {{"x", "--sep"}, "--sep needs a value"},
      {{"x", "--sep="}, "--sep needs a value"},
      {{"x", "--sep", ":"}, "--sep takes , ; | or tab, not ':'"},
      {{"x", "--decimal", ";"}, "--decimal takes . or , not ';'"},
      {{"x", "--decimal", ","},
       "the separator and the decimal mark must differ"},
      {{"x", "--sep=;", "--decimal=;"}, "--decimal takes"},
      {{"x", "--trials", "-"}, "only one table can go to standard output"},
      {{"x", "--summary", "s.csv", "--trials", "-", "--html=-"},
       "only one table can go to standard output"},
  };
  for (const BadArgsCase& c : cases) {
    SCOPED_TRACE(c.message);
    const RunOutcome run = RunWith(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err.find("kelora-report: "), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
  }
}

TEST(ReportCommandLine, HelpAndColumns) {
  const RunOutcome help = RunWith({"x", "--help", "--bogus"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("usage: kelora-report "), 0u);
  EXPECT_TRUE(help.err.empty());
  const RunOutcome columns = RunWith({"--columns"});
  EXPECT_EQ(columns.status, 0);
  EXPECT_NE(columns.out.find("  aler "), std::string::npos);
  EXPECT_NE(columns.out.find("  rt_ms "), std::string::npos);
  // The participants table's own column and each of the group
  // comparison's, in its section.
  const std::size_t participants =
      columns.out.find("Participants table (--participants)");
  ASSERT_NE(participants, std::string::npos);
  EXPECT_NE(columns.out.find("  examinations ", participants),
            std::string::npos);
  const std::size_t tests = columns.out.find("Group comparison (--tests");
  ASSERT_NE(tests, std::string::npos);
  for (const char* name :
       {"measure ", "comparison ", "test ", "n1, n2 ", "statistic ", "df ",
        "p ", "p_holm ", "effect ", "effect_name ", "median1, median2 "}) {
    EXPECT_NE(columns.out.find(std::string("\n  ") + name, tests),
              std::string::npos)
        << name;
  }
  // The paragraphs' file after them.
  EXPECT_NE(columns.out.find("Paragraphs for a paper (--results FILE", tests),
            std::string::npos);
  for (const char* option :
       {"  --participants FILE ", "  --tests FILE ", "  --results FILE "}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

// Every occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(ReportCommandLine, FolderToFilesWithMessages) {
  // From within the folder, so that the paths are short enough for the
  // plots to show them whole.
  const InFolder in_fixtures(KELORA_REPORT_FIXTURES);
  const std::string folder = ".";
  const std::string work = Scratch("folder-to-files");
  const std::string summary = JoinPath(work, "summary.csv");
  const std::string trials = JoinPath(work, "trials.csv");
  const std::string plots = JoinPath(work, "plots");
  const RunOutcome run = RunWith(
      {"--summary", summary, "--trials=" + trials, "--plots", plots, folder});
  EXPECT_EQ(run.status, 1);  // an examination and a file were left out
  EXPECT_TRUE(run.out.empty());
  const std::string prefix = JoinPath(folder, "");
  std::string messages;
  for (const std::string& message : kMessages) messages += message + "\n";
  for (const std::string& warning : kWarnings) messages += warning + "\n";
  EXPECT_EQ(Replaced(run.err, prefix, ""), messages);
  EXPECT_TRUE(SameBytes(Replaced(ReadBytes(summary), prefix, ""),
                        Golden("summary.csv")));
  EXPECT_TRUE(
      SameBytes(Replaced(ReadBytes(trials), prefix, ""), Golden("trials.csv")));
  EXPECT_TRUE(SameBytes(
      Replaced(ReadBytes(JoinPath(plots, "curve_Kelora_T03_exam1.svg")), prefix,
               ""),
      Golden("curve_Kelora_T03_exam1.svg")));
  EXPECT_EQ(KindOf(JoinPath(plots, "curve_Kelora_P102_exam2.svg")),
            PathKind::File);
}

TEST(ReportCommandLine, GoodFilesToStandardOutput) {
  const std::string p101 = JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101");
  const RunOutcome run = RunWith({"--sep", "tab", "--", p101});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.empty()) << run.err;
  EXPECT_EQ(run.out.find("file\texam\tparticipant\t"), 0u);
  EXPECT_NE(run.out.find("\r\n" + p101 + "\t1\tP101\tLab1\thu\t2024-05-13\t"),
            std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n");
}

// A file whose header has an empty line after the experimenter's name (the
// program once copied a line end from aa.cfg into it) loses nothing: the
// examination counts, one warning names the line, the exit status is 0.
TEST(ReportCommandLine, LineEndAfterTheExperimenterIsAWarning) {
  const std::string p101 = JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101");
  std::string bytes = ReadBytes(p101);
  const std::string marker = "Experimenter: Lab1\r\n";
  ASSERT_NE(bytes.find(marker), std::string::npos);
  bytes.insert(bytes.find(marker) + marker.size(), "\r\n");
  std::string error;
  const std::string faulty = JoinPath(Scratch("line-end"), "Kelora_P101");
  ASSERT_TRUE(WriteWholeFile(faulty, bytes, error)) << error;

  const RunOutcome clean = RunWith({p101});
  const RunOutcome run = RunWith({faulty});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, faulty +
                         ":5: warning: examination 1: an empty line after the "
                         "experimenter's name, before the date line (the name "
                         "had a line end); read on\n");
  EXPECT_EQ(Replaced(run.out, faulty, p101), clean.out);
}

// A name that a spreadsheet takes for a formula (here in both examinations
// of the file) is written as the file holds it, with one warning per name.
TEST(ReportCommandLine, NamesThatBeginLikeAFormulaAreWarnedOfOnce) {
  std::string bytes =
      ReadBytes(JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P102"));
  bytes =
      Replaced(Replaced(bytes, "Subject ID: P102\r\n", "Subject ID: =1+1\r\n"),
               "Experimenter: Lab1\r\n", "Experimenter: @Lab 1\r\n");
  std::string error;
  const std::string file = JoinPath(Scratch("formula"), "Kelora_X");
  ASSERT_TRUE(WriteWholeFile(file, bytes, error)) << error;
  const RunOutcome run = RunWith({file});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, file +
                         ": warning: participant \"=1+1\" begins with \"=\", "
                         "which a spreadsheet takes for a formula\n" +
                         file +
                         ": warning: experimenter \"@Lab 1\" begins with "
                         "\"@\", which a spreadsheet takes for a formula\n");
  EXPECT_NE(run.out.find("\r\n" + file + ",1,=1+1,@Lab 1,hu,2024-05-14,"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\r\n" + file + ",2,=1+1,@Lab 1,hu,2024-05-14,"),
            std::string::npos);
}

TEST(ReportCommandLine, MissingInputAndUnwritableOutput) {
  const std::string p101 = JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101");
  const std::string nowhere = JoinPath(Scratch("missing"), "no-such-folder");
  const RunOutcome run = RunWith(
      {p101, "no-such-file", "--trials", JoinPath(nowhere, "trials.csv")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("P101"), std::string::npos);  // still reported
  EXPECT_NE(run.err.find("no-such-file: no such file or folder\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(JoinPath(nowhere, "trials.csv") + ": cannot write: "),
            std::string::npos)
      << run.err;
}

TEST(ReportCommandLine, NeverWritesOverAResultFile) {
  // "--summary" with its file name forgotten takes the first input as the
  // summary's name; a plot's name may be a result file's, too.
  const std::string work = Scratch("no-overwrite");
  const std::string plots = JoinPath(work, "plots");
  std::string error;
  ASSERT_TRUE(MakeFolder(plots, error)) << error;
  const std::string p101 = JoinPath(work, "Kelora_P101");
  const std::string p102 = JoinPath(work, "Kelora_P102");
  const std::string t03 = JoinPath(work, "Kelora_T03");
  const std::string t03_plot = JoinPath(plots, "curve_Kelora_T03_exam1.svg");
  for (const auto& [path, fixture] :
       {std::pair{p101, "Kelora_P101"}, std::pair{p102, "Kelora_P102"},
        std::pair{t03, "Kelora_T03"}, std::pair{t03_plot, "Kelora_T03"}}) {
    ASSERT_TRUE(WriteWholeFile(path, Fixture(fixture), error)) << error;
  }
  const RunOutcome run =
      RunWith({"--summary", p101, "--trials", p102, "--plots", plots, t03});
  EXPECT_EQ(run.status, 1);
  for (const std::string& path : {p101, p102, t03_plot}) {
    EXPECT_NE(run.err.find(path + ": is a result file: not written over\n"),
              std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(SameBytes(ReadBytes(p101), Fixture("Kelora_P101")));
  EXPECT_TRUE(SameBytes(ReadBytes(p102), Fixture("Kelora_P102")));
  EXPECT_TRUE(SameBytes(ReadBytes(t03_plot), Fixture("Kelora_T03")));
  // A table of an earlier run is no result file and is written over.
  const std::string summary = JoinPath(work, "summary.csv");
  ASSERT_TRUE(WriteWholeFile(summary, "old table\r\n", error)) << error;
  EXPECT_EQ(RunWith({"--summary", summary, t03}).status, 0);
  EXPECT_EQ(ReadBytes(summary).find("file,exam,"), 0u);
}

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Plots and tables written into the folder of the result files are passed
// over by the next run on that folder.
TEST(ReportCommandLine, OutputsBesideTheInputsAreNotRead) {
  const std::string work = Scratch("beside");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(JoinPath(work, "Kelora_T03"),
                             Fixture("Kelora_T03"), error))
      << error;
  const std::vector<std::string> args = {
      "--summary", JoinPath(work, "Kelora_summary.csv"), "--plots", work, work};
  const RunOutcome first = RunWith(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(KindOf(JoinPath(work, "curve_Kelora_T03_exam1.svg")),
            PathKind::File);
  const RunOutcome again = RunWith(args);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "");
  const RunOutcome pattern = RunWith({JoinPath(work, "Kelora_*")});
  EXPECT_EQ(pattern.status, 0);
  EXPECT_EQ(LineCount(pattern.out), 2u);
}

struct SpellingCase {
  const char* folder;  // the working directory, within the scratch folder
  std::vector<std::string> inputs;
  std::string first_path;  // the path under which the file is read
};

// Every way of naming one file twice gives one row, and a line naming
// each repeat.
TEST(ReportInputs, OneRowPerExaminationUnderEverySpelling) {
  const std::string root = Scratch("spellings");
  std::string error;
  ASSERT_TRUE(MakeFolder(JoinPath(root, "d"), error)) << error;
  ASSERT_TRUE(MakeFolder(JoinPath(root, "links"), error)) << error;
  ASSERT_TRUE(WriteWholeFile(JoinPath(JoinPath(root, "d"), "Kelora_P1"),
                             Fixture("Kelora_P101"), error))
      << error;
#ifdef _WIN32
  const SpellingCase cases[] = {
      {"", {"d\\Kelora_P1", "D\\KELORA_P1", "d/kelora_p1"}, "d\\Kelora_P1"},
      {"", {"d", "d\\Kelora_P1"}, "d\\Kelora_P1"},
      {"d", {".", "Kelora_P1", "..\\d\\kelora_P1"}, ".\\Kelora_P1"},
      {"", {"d\\*", "D\\KELORA_P?"}, "d\\Kelora_P1"},
      {"",
       {"d\\Kelora_P1", "d\\.\\Kelora_P1", "d\\\\Kelora_P1"},
       "d\\Kelora_P1"},
  };
#else
  namespace fs = std::filesystem;
  fs::create_symlink("../d/Kelora_P1", JoinPath(root, "links/symbolic"));
  fs::create_hard_link(JoinPath(root, "d/Kelora_P1"),
                       JoinPath(root, "links/hard"));
  fs::create_symlink("../d", JoinPath(root, "links/folder"));
  const SpellingCase cases[] = {
      {"", {"d", "d/Kelora_P1"}, "d/Kelora_P1"},
      {"d", {".", "Kelora_P1"}, "./Kelora_P1"},
      {"",
       {"d/Kelora_P1", "./d/Kelora_P1", "d//Kelora_P1", "d/../d/Kelora_P1"},
       "d/Kelora_P1"},
      {"", {"links/symbolic", "d/Kelora_P1", "links/hard"}, "links/symbolic"},
      {"", {"d/*", "d/Kelora_P?", "links/folder"}, "d/Kelora_P1"},
  };
#endif
  for (const SpellingCase& c : cases) {
    SCOPED_TRACE(c.inputs[0] + " ... " + c.inputs.back());
    const InFolder in(JoinPath(root, c.folder));
    const InputFiles found = FindInputFiles(c.inputs);
    EXPECT_EQ(found.paths, std::vector<std::string>{c.first_path});
    EXPECT_TRUE(found.errors.empty());
    EXPECT_EQ(found.repeats.size(), c.inputs.size() - 1);
    std::vector<std::string> args = {"--"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    const RunOutcome run = RunWith(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(LineCount(run.out), 2u);  // the header and one examination
    EXPECT_EQ(LineCount(run.err), c.inputs.size() - 1) << run.err;
    EXPECT_NE(
        run.err.find(": the same file as " + found.paths[0] + "; read once\n"),
        std::string::npos)
        << run.err;
  }
}

// Four participants whose names sort differently by byte, by code page
// and by Hungarian rules: both builds give the golden table, byte for
// byte, in the order of the names' code points.
TEST(ReportInputs, HungarianNamesInOneOrderOnEveryBuild) {
  const std::string root = Scratch("hungarian");
  const std::string folder = JoinPath(root, "data");
  std::string error;
  ASSERT_TRUE(MakeFolder(folder, error)) << error;
  const std::string p101 = Fixture("Kelora_P101");
  const std::string label = "Subject ID: ";
  const std::size_t name_at = p101.find(label + "P101") + label.size();
  for (const char* name : {"\xD5z", "K\xF6les",
                           "\xE1"
                           "cs",
                           "K\xF5r\xF6s"}) {
    std::string bytes = p101;
    bytes.replace(name_at, 4, name);
    ASSERT_TRUE(WriteWholeFile(
        JoinPath(folder, Native("Kelora_" + std::string(name))), bytes, error))
        << error;
  }
  const InFolder in(folder);
  const RunOutcome run = RunWith({"--summary", "../summary.csv", "Kelora_*"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(SameBytes(ReadBytes(JoinPath(root, "summary.csv")),
                        Golden("hungarian_summary.csv")));
  // A pattern in other case: Windows ignores it for these letters too.
  const RunOutcome upper = RunWith({Native("KELORA_K\xD5*")});
  if (kFileNamesIgnoreCase) {
    EXPECT_EQ(upper.status, 0) << upper.err;
    EXPECT_NE(upper.out.find("\r\nKelora_K\u0151r\u00F6s,1,K\u0151r\u00F6s,"),
              std::string::npos)
        << upper.out;
    EXPECT_EQ(LineCount(upper.out), 2u);
  } else {
    EXPECT_EQ(upper.status, 1);
  }
}

// Every path of a run holds letters of several code pages: the inputs
// (named outright, a folder and a wildcard), the groups table, the column
// to group by and every output. Each file is read, each participant joined
// to the groups table's row, and each output is there under its name.
TEST(ReportInputs, PathsBeyondAnyCodePage) {
  namespace fs = std::filesystem;
  using testing::Utf8Path;
  const std::string root = JoinPath(
      Scratch("letters"), "Vizsg\xC3\xA1lat \xC5\x91 \xD0\x96");  // ő Ж
  auto at = [&](const std::string& name) { return JoinPath(root, name); };
  const std::string by_folder = at("mappa \xE5\xB1\xB1");  // 山
  const std::string by_pattern = at("minta \xC5\xB1");     // ű
  for (const std::string& folder : {root, by_folder, by_pattern}) {
    fs::create_directories(Utf8Path(folder));
  }
  const std::string bo_ru =
      "B\xC5\x91r\xC5\xB1 \xC3\x96"
      "d\xC3\xB6n";  // Bőrű Ödön
  std::string p101 = Fixture("Kelora_P101");
  p101.replace(p101.find("P101"), 4,
               "B\xF5r\xFB \xD6"
               "d\xF6n");
  const std::pair<std::string, std::string> inputs[] = {
      {at("Kelora_" + bo_ru), p101},
      {JoinPath(by_folder, "Kelora_\xD0\x96\xD0\xB0\xD0\xBD"),  // Жан
       Fixture("Kelora_Kovacs")},
      {JoinPath(by_pattern, "Kelora_\xE5\xB1\xB1\xE7\x94\xB0"),  // 山田
       Fixture("Kelora_T03")}};
  for (const auto& [path, bytes] : inputs) {
    std::ofstream(Utf8Path(path), std::ios::binary) << bytes;
  }
  const std::string column = "csoport \xC5\x91";
  const std::string groups = at("csoportok \xC5\xB1.csv");
  std::ofstream(Utf8Path(groups), std::ios::binary)
      << "participant," << column << "\r\n"
      << bo_ru
      << ",A\r\nKov\xC3\xA1"
         "cs \xC3\x96"
         "d\xC3\xB6n,B\r\nT-03,A\r\n";
  const std::string summary = at("\xC3\xB6sszes\xC3\xADt\xC3\xA9s.csv");
  const std::string group_summary = at("csoportok \xC5\x91.csv");
  const std::string plots = at("g\xC3\xB6rb\xC3\xA9k \xC5\xB1");
  const std::string page = at("\xC3\xA1ttekint\xC3\xA9s \xC5\x91.html");
  const std::string share = at("megoszt\xC3\xA1s \xC5\x91");
  const std::string key = at("kulcs \xC5\xB1.csv");
  const RunOutcome run =
      RunWith({"--summary", summary, "--groups", groups, "--group-by", column,
               "--group-summary", group_summary, "--plots", plots, "--html",
               page, "--share", share, "--key", key, inputs[0].first, by_folder,
               JoinPath(by_pattern, "Kelora_\xE5\xB1\xB1*")});
  EXPECT_EQ(run.status, 0) << run.err;
  // The two examinations that ended early are counted in no group, and
  // the warnings, as what was shared, name the paths and the names as they
  // are.
  const std::string not_counted =
      "\" has no completed examination; not counted in group \"";
  EXPECT_EQ(run.err.find(groups +
                         ":3: warning: participant \"Kov\xC3\xA1"
                         "cs \xC3\x96"
                         "d\xC3\xB6n" +
                         not_counted + "B\"\n"),
            0u)
      << run.err;
  EXPECT_NE(run.err.find("\n" + groups + ":4: warning: participant \"T-03" +
                         not_counted + "A\"\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("\n  " + share + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\n  " + key + " ("), std::string::npos) << run.err;
  std::string error;
  const std::string table = ReadWholeFile(summary, error).value_or(error);
  EXPECT_EQ(LineCount(table), 4u) << table;
  for (const auto& [path, bytes] : inputs) {
    EXPECT_NE(table.find("\r\n" + path + ",1,"), std::string::npos)
        << path << " in\n"
        << table;
  }
  EXPECT_NE(table.find(",1," + bo_ru + ","), std::string::npos) << table;
  EXPECT_EQ(table.find(",,\r\n"), std::string::npos)
      << "a participant without a group:\n"
      << table;
  for (const std::string& written :
       {summary, group_summary, page, key, JoinPath(share, "data"),
        JoinPath(plots, "curve_Kelora_" + bo_ru + "_exam1.svg"),
        JoinPath(plots, "curve_Kelora_\xD0\x96\xD0\xB0\xD0\xBD_exam1.svg")}) {
    EXPECT_TRUE(fs::exists(Utf8Path(written))) << written;
  }
  EXPECT_NE(ReadWholeFile(key, error).value_or("").find(bo_ru + ","),
            std::string::npos);
  EXPECT_NE(ReadWholeFile(group_summary, error).value_or("").find(column),
            std::string::npos);
}

// The tables never overwrite each other or an input.
TEST(ReportCommandLine, OutputsThatClashExitWithTwo) {
  const std::string root = Scratch("clash");
  const std::string input = JoinPath(root, "Kelora_P1");
  const std::string bytes = Fixture("Kelora_P101");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(input, bytes, error)) << error;
  const std::string out = JoinPath(root, "out.csv");
  const std::string out_again = JoinPath(JoinPath(root, "."), "out.csv");
  const BadArgsCase cases[] = {
      {{input, "--summary", out, "--trials", out},
       "--summary and --trials name the same file"},
      {{input, "--summary", out, "--trials", out_again},
       "--summary and --trials name the same file"},
      {{input, "--trials", out, "--html", out_again},
       "--trials and --html name the same file"},
      {{input, "--html", input}, "--html " + input + " is an input ("},
      {{input, "--summary", input}, " is an input ("},
      {{root, "--trials", input, "--summary", out}, " is an input ("},
      {{JoinPath(root, "Kelora_*"), "--summary",
        JoinPath(JoinPath(root, "."), "Kelora_P1")},
       " is an input ("},
#ifdef _WIN32
      {{input, "--summary", JoinPath(root, "OUT.csv"), "--trials", out},
       "--summary and --trials name the same file"},
      {{input, "--summary", JoinPath(root, "KELORA_p1")}, " is an input ("},
#endif
  };
  for (const BadArgsCase& c : cases) {
    SCOPED_TRACE(c.args[2] + " " + c.args.back());
    const RunOutcome run = RunWith(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.find("kelora-report: "), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(LineCount(run.err), 1u);
    EXPECT_EQ(KindOf(out), PathKind::Missing);
    EXPECT_EQ(ReadBytes(input), bytes);
  }
}

}  // namespace
}  // namespace kelora::report
