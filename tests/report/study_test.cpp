// study_test.cpp - what a study adds to the result files: the per-phase
// table, the groups table joined into the tables, and the group summary
// against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "group_summary.h"
#include "groups.h"
#include "report.h"
#include "report_runs.h"
#include "share.h"
#include "svg.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;
using testing::FixtureFiles;
using testing::Golden;
using testing::Native;
using testing::ReadBytes;
using testing::RunOutcome;
using testing::RunWith;
using testing::SameBytes;
using testing::Scratch;

// P103 and Kovács Ödön have no completed examination, T-03 has no row and
// P999 is in no file.
const char kGroups[] =
    "participant,group,age\r\n"
    "P101,A,23\r\n"
    "P102,A,31\r\n"
    "P103,A,27\r\n"
    "P104,B,22\r\n"
    "P105,B,25\r\n"
    "P106,B,40\r\n"
    "Kov\xC3\xA1"
    "cs \xC3\x96"
    "d\xC3\xB6n,B,35\r\n"
    "P999,A,30\r\n";

GroupTable Groups(std::string_view text, char separator = ',') {
  GroupTableRead read = ReadGroupTable(text, separator);
  EXPECT_TRUE(read.table.has_value()) << read.error;
  return read.table.value_or(GroupTable{});
}

TEST(PhasesTable, MatchesGolden) {
  // Checked by hand against the fixtures' README: P101 answers 5, 7, 6,
  // 14, 10, 16 trials in phases 1 to 6; P102's first examination ends in
  // phase 2 short of its criterion; P105's second reached no phase.
  const ReportTexts texts = BuildReport(FixtureFiles(), {}, false);
  EXPECT_TRUE(SameBytes(texts.phases, Golden("phases.csv")));
}

TEST(GroupTable, ReadsSeparatorsQuotesAndByteOrderMark) {
  struct Case {
    const char* what;
    std::string text;
    char output_separator;
  };
  const Case cases[] = {
      {"the output's separator", "participant;group\r\nP1;\"a;b\"\r\n", ';'},
      {"sniffed ;", "\xEF\xBB\xBFparticipant;group\r\nP1;\"a;b\"\r\n", ','},
      {"sniffed tab, LF", "participant\tgroup\nP1\ta;b\n", ','},
      {"quoted line end and quote", "participant,group\r\nP1,\"a;b\"\r\n\r\n",
       ','},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GroupTable table = Groups(c.text, c.output_separator);
    ASSERT_EQ(table.columns, std::vector<std::string>{"group"});
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].participant, "P1");
    EXPECT_EQ(table.rows[0].fields, std::vector<std::string>{"a;b"});
  }
  const GroupTable quoted =
      Groups("participant,note\r\n\"P \"\"2\"\"\",\"two\r\nlines\"\r\nP3\r\n");
  ASSERT_EQ(quoted.rows.size(), 2u);
  EXPECT_EQ(quoted.rows[0].participant, "P \"2\"");
  EXPECT_EQ(quoted.rows[0].fields[0], "two\r\nlines");
  EXPECT_EQ(quoted.rows[1].participant, "P3");
  EXPECT_EQ(quoted.rows[1].line, 4u);
  EXPECT_EQ(quoted.rows[1].fields, std::vector<std::string>{""});
}

// The same table of two participants as spreadsheets and editors save
// it: P001 in group "idős" (UTF-8 "id\xC5\x91s", code page 1250
// "id\xF5s") and P002 in "fiatal", on the lines given.
TEST(GroupTable, AsSpreadsheetsSaveIt) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t p001_line, p002_line;
    bool code_page_1250;
  };
  const Case cases[] = {
      {"Hungarian Excel's plain CSV: code page 1250 and ;",
       "participant;csoport\r\nP001;id\xF5s\r\nP002;fiatal\r\n", 2, 3, true},
      {"code page 1250, its empty rows at the end",
       "participant;csoport\r\nP001;id\xF5s\r\nP002;fiatal\r\n;\r\n;\r\n", 2, 3,
       true},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBFparticipant,csoport\r\nP001,id\xC5\x91s\r\nP002,fiatal"
       "\r\n",
       2, 3, false},
      {"CR only", "participant,csoport\rP001,id\xC5\x91s\rP002,fiatal\r", 2, 3,
       false},
      {"LF only", "participant,csoport\nP001,id\xC5\x91s\nP002,fiatal\n", 2, 3,
       false},
      {"CR LF, no line end at the end",
       "participant,csoport\r\nP001,id\xC5\x91s\r\nP002,fiatal", 2, 3, false},
      {"empty rows at the end",
       "participant,csoport\r\nP001,id\xC5\x91s\r\nP002,fiatal\r\n\r\n,\r\n,"
       "\r\n",
       2, 3, false},
      {"empty rows in the middle and before the header",
       "\r\nparticipant,csoport\r\nP001,id\xC5\x91s\r\n\r\n,\r\nP002,fiatal"
       "\r\n",
       3, 6, false},
      {"a row of separators only, more than the header has",
       "participant;csoport\nP001;id\xC5\x91s\n;;;;\nP002;fiatal\n", 2, 4,
       false},
      {"code page 1250, CR only, a row of separators in the middle",
       "participant;csoport\rP001;id\xF5s\r;\rP002;fiatal\r", 2, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GroupTableRead read = ReadGroupTable(c.text, ',');
    ASSERT_TRUE(read.table.has_value()) << read.error;
    EXPECT_EQ(read.code_page_1250, c.code_page_1250);
    const GroupTable& table = *read.table;
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.columns.at(0), "csoport");
    EXPECT_EQ(table.rows[0].participant, "P001");
    EXPECT_EQ(table.rows[0].fields.at(0), "id\xC5\x91s");
    EXPECT_EQ(table.rows[0].line, c.p001_line);
    EXPECT_EQ(table.rows[1].participant, "P002");
    EXPECT_EQ(table.rows[1].fields.at(0), "fiatal");
    EXPECT_EQ(table.rows[1].line, c.p002_line);
  }
  // The separator is looked for in the header's line also when a lone CR
  // ends it: a , further down does not make , the separator.
  EXPECT_EQ(Groups("participant;note\rP1;a, b\r").rows.at(0).fields,
            std::vector<std::string>{"a, b"});
}

// A groups table written as groups.csv into a scratch folder of its own.
struct GroupsFile {
  std::string work;   // the folder
  std::string table;  // the file's path
};

GroupsFile WriteGroupsFile(const std::string& scratch, std::string_view text) {
  GroupsFile file{Scratch(scratch), ""};
  file.table = JoinPath(file.work, "groups.csv");
  std::string error;
  EXPECT_TRUE(WriteWholeFile(file.table, text, error)) << error;
  return file;
}

// A column with neither a name nor a value, as a spreadsheet saves when a
// cell beyond the table was once touched, is passed over wherever it is,
// also where the header ends before it.
TEST(GroupTable, PassesOverColumnsWithoutNameOrValue) {
  const std::pair<const char*, std::string> cases[] = {
      {"Excel's ; after the last column",
       "participant;group;age;\r\nP1;A;23;\r\nP2;B;;\r\n;;;\r\n"},
      {"two of them, in code page 1250",
       "participant;group;age;;\r\nP\xF5;A;23;;\r\nP2;B;;;\r\n"},
      {"one between the columns",
       "participant,,group,age\r\nP1,,A,23\r\nP2,,B,\r\n"},
      {"the header ends before it",
       "participant,group,age\r\nP1,A,23,\r\nP2,B,,,\r\n"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const GroupTable table = Groups(text);
    EXPECT_EQ(table.columns, (std::vector<std::string>{"group", "age"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].fields, (std::vector<std::string>{"A", "23"}));
    EXPECT_EQ(table.rows[1].fields, (std::vector<std::string>{"B", ""}));
  }
  // The whole run, with its tables.
  const std::string work = Scratch("empty-column");
  const std::string table = JoinPath(work, "groups.csv");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(table, "participant;group;\r\nP101;A;\r\n", error))
      << error;
  const RunOutcome run = RunWith(
      {"--groups", table, JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::vector<std::string>> rows = ReadCsvRows(run.out, ',');
  ASSERT_EQ(rows.size(), 2u) << run.out;
  EXPECT_EQ(rows[0].back(), "group");
  EXPECT_EQ(rows[1].back(), "A");
  EXPECT_EQ(rows[1].size(), rows[0].size());
}

// A table that Excel saved in code page 1250 joins the names with accents
// and leaves the tables UTF-8, with one note of how the table was read: no
// warning about the table, and on the page apart from the warnings; one
// warning leaves Kovács Ödön, whose only examination ended early, out of the
// group summary.
TEST(GroupTable, CodePage1250SavedTableJoinsAndTablesStayUtf8) {
  const auto [work, table] = WriteGroupsFile("groups-1250",
                                             "participant;csoport\r\n"
                                             "Kov\xE1"
                                             "cs \xD6"
                                             "d\xF6n;id\xF5s\r\n"
                                             ";\r\n");
  std::string error;
  const std::string group_summary = JoinPath(work, "group_summary.csv");
  const std::string page = JoinPath(work, "overview.html");
  const RunOutcome run =
      RunWith({"--groups", table, "--group-summary", group_summary,
               "--group-by", "csoport", "--html", page,
               JoinPath(KELORA_REPORT_FIXTURES, "Kelora_Kovacs")});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string note = table +
                           ": note: read as Windows code page 1250 (not "
                           "UTF-8), as Excel saves CSV in Hungary";
  // Kovács Ödön's only examination ended early.
  const std::string left_out =
      table + ":2: warning: participant \"" +
      Native(
          "Kov\xE1"
          "cs \xD6"
          "d\xF6n") +
      "\" has no completed examination; not counted in group \"" +
      Native("id\xF5s") + "\"";
  EXPECT_EQ(run.err, note + "\n" + left_out + "\n");
  const std::string page_text = ReadWholeFile(page, error).value_or(error);
  EXPECT_NE(
      page_text.find("</ol>\n<p class=\"remark\">" + PathText(note) + "</p>\n"),
      std::string::npos);
  EXPECT_EQ(page_text.find("class=\"remark\">" + PathText(left_out)),
            std::string::npos);
  EXPECT_TRUE(IsUtf8(run.out));
  EXPECT_NE(run.out.find(",812.0,812.0,id\xC5\x91s\r\n"), std::string::npos)
      << run.out;
  const std::string summary = ReadWholeFile(group_summary, error).value_or("");
  EXPECT_TRUE(IsUtf8(summary));
  EXPECT_NE(summary.find("\r\ncsoport,id\xC5\x91s,nat,0,"), std::string::npos)
      << summary;
}

TEST(GroupTable, RefusesWhatCannotBeJoined) {
  const std::pair<const char*, const char*> cases[] = {
      {"name,group\r\nP1,A\r\n", "1: the header's first column"},
      {"", "1: the header's first column"},
      {"participant,group\r\nP1,A\r\nP2,B\r\nP1,B\r\n",
       "4: participant \"P1\" has a row already, on line 2"},
      {"participant,group\r\nP1,A,x\r\n",
       "2: 3 fields, more than the header's 2"},
      {"participant,group\r\nP1,\"A\r\n", "2: a quoted field is not closed"},
      {"participant,group,\r\nP1,A,\r\nP2,B,x\r\n",
       "1: column 3 (C) has no name but values (the first on line 3); name "
       "it"},
      {"\r\nparticipant;;group\r\nP1;;A\r\nP2;y;B\r\n",
       "2: column 2 (B) has no name but values (the first on line 4); name "
       "it"},
      {"participant,group,age\r\nP1,A,23,,x,\r\n",
       "2: 5 fields, more than the header's 3"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    const GroupTableRead read = ReadGroupTable(text, ',');
    EXPECT_FALSE(read.table.has_value());
    EXPECT_EQ(read.error.find(message), 0u) << read.error;
  }
}

TEST(Groups, JoinedIntoEveryTableWithWarnings) {
  const GroupTable groups = Groups(kGroups);
  const ReportTexts texts =
      BuildReport(FixtureFiles(), {}, false, {"groups.csv", &groups, ""});
  EXPECT_NE(texts.summary.find(",gen_rt_correct_median,group,age\r\n"),
            std::string::npos);
  EXPECT_NE(texts.summary.find("\r\nKelora_P104,1,P104,Lab3,"),
            std::string::npos);
  EXPECT_NE(texts.summary.find(",720.0,720.0,B,22\r\n"), std::string::npos);
  // T-03 has no row: two empty fields.
  EXPECT_EQ(
      texts.summary.substr(texts.summary.rfind("Kelora_T03")).find(",,\r\n"),
      texts.summary.substr(texts.summary.rfind("Kelora_T03")).size() - 4);
  // The trials table too, each answer with its participant's fields.
  EXPECT_NE(texts.trials.find(",test_item,rt_ms,group,age\r\n"),
            std::string::npos);
  EXPECT_NE(texts.trials.find("\r\nKelora_P104,1,P104,hu,7,48,"),
            std::string::npos);
  EXPECT_NE(texts.trials.find(",720,B,22\r\nKelora_P105"), std::string::npos);
  EXPECT_EQ(
      texts.trials.substr(texts.trials.rfind("Kelora_T03")).find(",,\r\n"),
      texts.trials.substr(texts.trials.rfind("Kelora_T03")).size() - 4);
  EXPECT_NE(texts.phases.find("\r\nKelora_P106,2,P106,hu,7g,12,0,0.0000,,790.0,"
                              "790.0,790.0,790.0,B,40\r\n"),
            std::string::npos);
  EXPECT_TRUE(texts.group_summary.empty());
  EXPECT_EQ(texts.warnings.size(), 6u);
  std::vector<std::string> about_groups;
  for (const std::string& w : texts.warnings) {
    if (w.rfind("groups.csv", 0) == 0) about_groups.push_back(w);
  }
  EXPECT_EQ(about_groups,
            (std::vector<std::string>{
                "groups.csv: warning: no row for participant \"\" "
                "(Kelora_P105, exam 2); its fields are left empty",
                "groups.csv: warning: no row for participant \"T-03\" "
                "(Kelora_T03, exam 1); its fields are left empty",
                "groups.csv:9: warning: participant \"P999\" is in no "
                "examination read"}));
}

// A number in the groups table's own decimal mark (, in a table split at ;
// or saved in code page 1250, . in one split at ,) is written in the
// output's: the tables' mark, and . in the shared dataset. Other fields
// stay as they are: integers with their zeros, thousands groups, units, a
// number in the other mark.
TEST(Groups, NumbersInTheOutputsDecimalMark) {
  const std::string semicolons =
      "participant;age;change;code;size;weight\r\n"
      "P101;24,5;-0,25;007;1.234,5;24,5 kg\r\n";
  const std::string commas =
      "participant,age,change,code,size,weight\r\n"
      "P101,24.5,-0.25,007,\"1,234.5\",24.5 kg\r\n";
  const std::string tabs = "participant\tage\r\nP101\t24,5\r\n";
  const std::vector<std::string> hungarian = {"--sep", ";", "--decimal", ","};
  struct Case {
    const char* what;
    std::string table;
    std::vector<std::string> format;
    bool shared;
    std::string row_end;  // of P101's summary row
  };
  const Case cases[] = {
      {"; into , and .",
       semicolons,
       {},
       false,
       ",24.5,-0.25,007,\"1.234,5\",\"24,5 kg\"\r\n"},
      {"; into ; and ,", semicolons, hungarian, false,
       ";24,5;-0,25;007;1.234,5;24,5 kg\r\n"},
      {"; shared", semicolons, hungarian, true,
       ",24.5,-0.25,007,\"1.234,5\",\"24,5 kg\"\r\n"},
      {", into ; and ,", commas, hungarian, false,
       ";24,5;-0,25;007;1,234.5;24.5 kg\r\n"},
      {", into , and .",
       commas,
       {},
       false,
       ",24.5,-0.25,007,\"1,234.5\",24.5 kg\r\n"},
      {", shared", commas, hungarian, true,
       ",24.5,-0.25,007,\"1,234.5\",24.5 kg\r\n"},
      {"a , in a table split at ,", "participant,age\r\nP101,\"24,5\"\r\n",
       hungarian, true, ",\"24,5\"\r\n"},
      {"tab, code page 1250",
       "participant\t\xE9letkor\r\nP101\t24,5\r\n",
       {},
       false,
       ",24.5\r\n"},
      {"tab, UTF-8, the output's ,", tabs, hungarian, false, ";24,5\r\n"},
      {"tab, UTF-8, the output's , shared", tabs, hungarian, true, ",24.5\r\n"},
      {"tab, UTF-8, the output's .", tabs, {}, false, ",\"24,5\"\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string work = Scratch("numbers-" + std::to_string(++n));
    const std::string table = JoinPath(work, "groups.csv");
    const std::string shared = JoinPath(work, "shared");
    std::string error;
    ASSERT_TRUE(WriteWholeFile(table, c.table, error)) << error;
    std::vector<std::string> args = c.format;
    args.insert(args.end(), {"--groups", table});
    if (c.shared) {
      args.insert(args.end(),
                  {"--share", shared, "--key", JoinPath(work, "key.csv")});
    }
    args.push_back(JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101"));
    const RunOutcome run = RunWith(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string summary =
        c.shared ? ReadBytes(JoinPath(JoinPath(shared, "data"), kSharedSummary))
                 : run.out;
    EXPECT_TRUE(summary.ends_with(c.row_end)) << summary;
  }
  // The value of a group too.
  const std::string work = Scratch("numbers-group");
  const std::string table = JoinPath(work, "groups.csv");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(table, semicolons, error)) << error;
  const RunOutcome run =
      RunWith({"--groups", table, "--group-summary", "-", "--group-by",
               "change", "--summary", JoinPath(work, "summary.csv"),
               JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\r\nchange,-0.25,nat,1,58.00,"), std::string::npos)
      << run.out;
}

// The groups table is UTF-8, the messages are in the paths' encoding (the
// ANSI code page on Windows): a name from the table or from a result file
// is written in that encoding too, so that the console and the overview
// page show its letters.
TEST(Groups, HungarianNamesInTheWarnings) {
  const GroupTable groups = Groups(
      "participant,csoport\r\n"
      "B\xC5\x91r\xC5\xB1 \xC3\x96"
      "d\xC3\xB6n,A\r\n");
  const std::vector<SourceFile> files = {
      {"Kelora_Kovacs", Fixture("Kelora_Kovacs")}};
  const ReportTexts texts =
      BuildReport(files, {}, false, {"groups.csv", &groups, ""});
  EXPECT_EQ(texts.warnings,
            (std::vector<std::string>{
                "groups.csv: warning: no row for participant \"" +
                    Native("Kov\xE1"
                           "cs \xD6"
                           "d\xF6n") +
                    "\" (Kelora_Kovacs, exam 1); its fields are left empty",
                "groups.csv:2: warning: participant \"" +
                    Native("B\xF5r\xFB \xD6"
                           "d\xF6n") +
                    "\" is in no examination read"}));

  const std::string work = Scratch("hungarian-groups");
  const std::string table = JoinPath(work, "groups.csv");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(
      table, "participant,\xC3\xA9letkor,\xC3\xA9letkor\r\n", error))
      << error;
  const RunOutcome run = RunWith(
      {"--groups", table, JoinPath(KELORA_REPORT_FIXTURES, "Kelora_Kovacs")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, table + ":1: column \"" + Native("\xE9letkor") +
                         "\" is there twice\n");
}

TEST(GroupSummary, ValuesWorkedOutByHand) {
  // Completed examinations: A = P101 (NAT 58, ALER 5/58, GER 1/12) and
  // P102's second (51, 3/51, 0/12); B = P104 (65, 4/65, 0/12), P105's
  // first (47, 1/47, 1/12) and P106's second (53, 2/53, 0/12). Left out:
  // P103 and P999 in A, Kovács Ödön in B.
  // A nat: mean 54.5, sd 7/sqrt(2) = 4.9497, q1 51 + 7/4, q3 58 - 7/4.
  // A aler: 0.086207 and 0.058824: mean 0.072515, sd 0.019363,
  //   q1 0.065669, q3 0.079361.
  // B nat: 47 53 65, mean 55, sd sqrt((64 + 4 + 100) / 2) = 9.1652,
  //   q1 (47 + 53) / 2, q3 (53 + 65) / 2.
  // B ger: 0 0 1/12, mean 1/36, sd sqrt(6/1296 / 2) = 0.048113,
  //   median 0, q1 0, q3 1/24.
  const GroupTable groups = Groups(kGroups);
  const ReportTexts texts =
      BuildReport(FixtureFiles(), {}, false, {"groups.csv", &groups, "group"});
  const std::string& table = texts.group_summary;
  const char* const rows[] = {
      "group_by,group,measure,n,mean,sd,median,q1,q3,min,max,left_out\r\n"
      "group,A,nat,2,54.50,4.95,54.50,52.75,56.25,51.00,58.00,2\r\n"
      "group,A,aler,2,0.0725,0.0194,0.0725,0.0657,0.0794,0.0588,0.0862,2\r\n",
      "\r\ngroup,B,nat,3,55.00,9.17,53.00,50.00,59.00,47.00,65.00,1\r\n",
      "\r\ngroup,B,ger,3,0.0278,0.0481,0.0000,0.0000,0.0417,0.0000,0.0833,1"
      "\r\n",
      "\r\ngroup,B,acq_rt_mean,3,706.7,90.7,720.0,665.0,755.0,610.0,790.0,1"
      "\r\n",
  };
  EXPECT_EQ(table.find(rows[0]), 0u) << table;
  for (const char* row : rows) {
    EXPECT_NE(table.find(row), std::string::npos) << row;
  }
  // 16 measures for each of the two groups, and the header.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 33);
}

// Every participant the group summary and plots leave out is named with
// the reason, on the console and in the page's section by group: those in
// the groups table without an examination read, without a completed one
// or without a group, and those examined without a row there.
TEST(Groups, EveryParticipantNotCountedNamedWithTheReason) {
  // The fixtures' table with P106 in no group.
  std::string text = kGroups;
  text.replace(text.find("P106,B,"), 7, "P106,,");
  const auto [work, table] = WriteGroupsFile("not-counted", text);
  const std::string page = JoinPath(work, "overview.html");
  const RunOutcome run = RunWith(
      {"--groups", table, "--group-by", "group", "--group-summary",
       JoinPath(work, "group_summary.csv"), "--summary",
       JoinPath(work, "summary.csv"), "--html", page, KELORA_REPORT_FIXTURES});
  EXPECT_EQ(run.status, 1) << run.err;  // Kelora_notes.txt is no result file
  auto file = [](const char* name) {
    return JoinPath(KELORA_REPORT_FIXTURES, name);
  };
  struct Case {
    const char* why;
    std::string listed;   // on the page, UTF-8
    std::string console;  // in the paths' encoding
  };
  // In the groups table's order, then as the files are read.
  const Case cases[] = {
      {"none completed", "P103 (A): no completed examination",
       table + ":4: warning: participant \"P103\" has no completed "
               "examination; not counted in group \"A\""},
      {"no group", "P106: no value in column \"group\"",
       table + ":7: warning: participant \"P106\" has no value in column "
               "\"group\"; counted in no group"},
      {"none completed, a Hungarian name",
       "Kov\xC3\xA1"
       "cs \xC3\x96"
       "d\xC3\xB6n (B): no completed examination",
       table + ":8: warning: participant \"" +
           Native("Kov\xE1"
                  "cs \xD6"
                  "d\xF6n") +
           "\" has no completed examination; not counted in group \"B\""},
      {"no examination", "P999 (A): no examination read",
       table + ":9: warning: participant \"P999\" is in no examination read"},
      {"no row, no name", "(no participant name): no row in the groups table",
       table + ": warning: no row for participant \"\" (" +
           file("Kelora_P105") + ", exam 2); its fields are left empty"},
      {"no row", "T-03: no row in the groups table",
       table + ": warning: no row for participant \"T-03\" (" +
           file("Kelora_T03") + ", exam 1); its fields are left empty"},
  };
  std::string list = "<ul class=\"not-counted\">\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NE(run.err.find(c.console + "\n"), std::string::npos) << run.err;
    list += "<li>" + EscapeXml(c.listed) + "</li>\n";
  }
  list += "</ul>\n";
  const std::string html = ReadBytes(page);
  const std::size_t section = html.find("<h2>By group</h2>");
  ASSERT_NE(section, std::string::npos);
  EXPECT_EQ(html.find(list), html.find("<ul class=\"not-counted\">", section))
      << html.substr(section, 800);
  EXPECT_NE(html.find(list), std::string::npos);
}

// The overview page's plots by group take the same examinations as the
// group summary (see above): one point per participant who has one.
TEST(GroupPlots, PointsOfTheCountedExaminations) {
  const GroupTable groups = Groups(kGroups);
  const ReportTexts texts =
      BuildReport(FixtureFiles(), {}, false, {"groups.csv", &groups, "group"});
  ASSERT_EQ(texts.group_plots.size(), 7u);
  const char* const names[] = {"NAT",
                               "ALER",
                               "RER",
                               "GER",
                               "Acquisition RT",
                               "Retrieval RT",
                               "Generalisation RT"};
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(texts.group_plots[k].measure, names[k]);
    EXPECT_EQ(texts.group_plots[k].group_by, "group");
  }
  const std::vector<GroupPoint>& nat = texts.group_plots[0].points;
  const std::vector<std::tuple<std::string, std::string, double>> expected = {
      {"A", "P101", 58},
      {"A", "P102", 51},
      {"B", "P104", 65},
      {"B", "P105", 47},
      {"B", "P106", 53}};
  ASSERT_EQ(nat.size(), expected.size());
  for (std::size_t k = 0; k < nat.size(); ++k) {
    EXPECT_EQ(std::tie(nat[k].group, nat[k].participant, nat[k].value),
              expected[k]);
  }
  EXPECT_DOUBLE_EQ(texts.group_plots[1].points[0].value, 5.0 / 58);
  EXPECT_DOUBLE_EQ(texts.group_plots[3].points[3].value, 1.0 / 12);
  EXPECT_DOUBLE_EQ(texts.group_plots[4].points[0].value, 640);  // P101's RT
  // Each subtitle's test is the measure's overall test of --tests.
  ASSERT_EQ(texts.tests.size(), 7u);  // two groups: one pair per measure
  for (std::size_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(texts.group_plots[k].p, texts.tests[k].p);
    EXPECT_TRUE(texts.group_plots[k].p.has_value());
  }
  EXPECT_EQ(texts.group_plots[1].test, "Wilcoxon rank-sum test (exact)");
  EXPECT_EQ(texts.group_plots[1].p, 0.4);
  EXPECT_EQ(texts.group_plots[3].test,
            "Wilcoxon rank-sum test (normal approximation)");  // GER's ties
  // Without a column to group by there is nothing to plot.
  EXPECT_TRUE(
      BuildReport(FixtureFiles(), {}, false, {"groups.csv", &groups, ""})
          .group_plots.empty());
}

// --group-plots writes the page's seven plots as files of their own, each
// with its axes titled and n under every group: ALER as worked out for the
// group summary's examinations.
TEST(GroupPlots, SevenFilesForAPaper) {
  const std::string work = Scratch("group_plots");
  std::string error;
  const std::string groups = JoinPath(work, "groups.csv");
  ASSERT_TRUE(WriteWholeFile(groups, kGroups, error)) << error;
  const std::string folder = JoinPath(work, "figures");
  const RunOutcome run = RunWith(
      {"--groups", groups, "--group-plots", folder, "--group-by", "group",
       "--summary", JoinPath(work, "s.csv"), KELORA_REPORT_FIXTURES});
  EXPECT_EQ(run.status, 1) << run.err;  // Kelora_notes.txt is no result file
  EXPECT_TRUE(SameBytes(ReadBytes(JoinPath(folder, "group_aler.svg")),
                        Golden("group_aler.svg")));
  const std::pair<const char*, const char*> files[] = {
      {"group_nat.svg", ">NAT (trials)</text>"},
      {"group_aler.svg", ">ALER (error ratio)</text>"},
      {"group_rer.svg", ">RER (error ratio)</text>"},
      {"group_ger.svg", ">GER (error ratio)</text>"},
      {"group_acq_rt_mean.svg", ">mean RT (ms)</text>"},
      {"group_ret_rt_mean.svg", ">mean RT (ms)</text>"},
      {"group_gen_rt_mean.svg", ">mean RT (ms)</text>"}};
  for (const auto& [name, axis] : files) {
    SCOPED_TRACE(name);
    const std::string svg = ReadBytes(JoinPath(folder, name));
    EXPECT_EQ(svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"), 0u);
    EXPECT_NE(svg.find(axis), std::string::npos);
    EXPECT_NE(svg.find(">n = 2</text>"), std::string::npos);  // A
    EXPECT_NE(svg.find(">n = 3</text>"), std::string::npos);  // B
  }
}

TEST(GroupSummary, FirstCompletedExaminationAndEmptyGroups) {
  // P102's first examination is early, so the second counts; an empty
  // group value is no group;
  // a group whose members have no completed examination has n 0.
  const GroupTable groups =
      Groups("participant;team\r\nP101;x\r\nP102;x\r\nP103;y\r\nT-03;\r\n");
  const ReportTexts texts =
      BuildReport({{"Kelora_P101", Fixture("Kelora_P101")},
                   {"Kelora_P102", Fixture("Kelora_P102")},
                   {"Kelora_P103", Fixture("Kelora_P103")},
                   {"Kelora_T03", Fixture("Kelora_T03")}},
                  {';', ',', false}, false, {"g.csv", &groups, "team"});
  const std::string& table = texts.group_summary;
  EXPECT_NE(table.find("\r\nteam;x;nat;2;54,50;4,95;"), std::string::npos)
      << table;
  EXPECT_NE(table.find("\r\nteam;y;nat;0;;;;;;;;1\r\n"), std::string::npos);
  EXPECT_EQ(table.find(";;nat;"), std::string::npos);
}

// The statistics as the table writes them; "" for none.
std::vector<std::string> Written(const Statistics& stats, int decimals) {
  std::vector<std::string> texts;
  for (const std::optional<Fraction>& statistic :
       {stats.mean, stats.sd, stats.median, stats.q1, stats.q3, stats.min,
        stats.max}) {
    texts.push_back(statistic ? FormatFixed(*statistic, decimals, '.') : "");
  }
  return texts;
}

std::vector<Fraction> Wholes(std::initializer_list<std::int64_t> values) {
  std::vector<Fraction> fractions;
  for (const std::int64_t v : values) fractions.push_back({v, 1});
  return fractions;
}

TEST(GroupSummary, DescribeLikeRAndPandas) {
  // quantile(c(1, 2, 4, 10), c(.25, .5, .75)) in R: 1.75 3.00 5.50; sd
  // sqrt(48.75 / 3) = 4.0311.
  const Statistics four = Describe(Wholes({10, 1, 4, 2}), 2);
  EXPECT_EQ(four.n, 4u);
  EXPECT_EQ(Written(four, 2),
            (std::vector<std::string>{"4.25", "4.03", "3.00", "1.75", "5.50",
                                      "1.00", "10.00"}));
  const Statistics one = Describe(Wholes({7}), 2);
  EXPECT_EQ(Written(one, 2),
            (std::vector<std::string>{"7.00", "", "7.00", "7.00", "7.00",
                                      "7.00", "7.00"}));
  EXPECT_EQ(Describe({}, 2).n, 0u);
  EXPECT_FALSE(Describe({}, 2).mean.has_value());
}

// Figures whose exact value lies half way between two of the written
// ones, each worked out by hand; a double on the way puts most of them a
// hair below the half (75.725 is 75.72499999999999431566 as a double).
TEST(GroupSummary, RoundsHalfUpAtExactTies) {
  struct Case {
    const char* what;
    std::vector<Fraction> values;
    int decimals;
    // mean, sd, median, q1, q3, min, max
    std::vector<std::string> written;
  };
  std::vector<Fraction> forty(39, Fraction{76, 1});
  forty.push_back({65, 1});
  // Pairs of fractions with different denominators, each pair summing to
  // 13/80: the values lie symmetric about 13/160 = 0.08125, their mean
  // and median, over a common denominator of over a hundred digits (the
  // other figures, no ties, from Python's fractions module).
  std::vector<Fraction> pairs;
  for (const std::int64_t p : {41, 43, 47, 53,  59,  61,  67,  71,  73,  79,
                               83, 89, 97, 101, 103, 107, 109, 113, 127, 131}) {
    pairs.push_back({1, p});
    pairs.push_back({13 * p - 80, 80 * p});
  }
  const Case cases[] = {
      // Sum 3029: mean 75.725. sd sqrt((39 * 0.275^2 + 10.725^2) / 39) =
      // sqrt(3.025) = 1.7393.
      {"NAT of 40 participants summing to 3029",
       forty,
       2,
       {"75.73", "1.74", "76.00", "76.00", "76.00", "65.00", "76.00"}},
      // Mean and median (3/40 + 7/80) / 2 = 13/160 = 0.08125; sd (1/80) /
      // sqrt(2) = 0.0088; q1 3/40 + 1/320 = 0.078125, q3 0.084375.
      {"ALER 3/40 and 7/80",
       {{3, 40}, {7, 80}},
       4,
       {"0.0813", "0.0088", "0.0813", "0.0781", "0.0844", "0.0750", "0.0875"}},
      {"ratios of forty different denominators, mean 0.08125",
       pairs,
       4,
       {"0.0813", "0.0687", "0.0813", "0.0125", "0.1500", "0.0076", "0.1549"}},
      // q1 600.3 + 0.2 / 4 = 600.35, q3 600.45; mean 600.4, sd 0.1414.
      {"times 600.3 and 600.5",
       {{6003, 10}, {6005, 10}},
       1,
       {"600.4", "0.1", "600.4", "600.4", "600.5", "600.3", "600.5"}},
      // Mean 0.175; sd sqrt((3 * 0.175^2 + 0.525^2) / 3) = sqrt(0.1225) =
      // 0.35 exactly; q3 at position 2.25: 0.7 / 4 = 0.175.
      {"times 0, 0, 0 and 0.7",
       {{0, 1}, {0, 1}, {0, 1}, {7, 10}},
       1,
       {"0.2", "0.4", "0.0", "0.0", "0.2", "0.0", "0.7"}},
      // Times from the sound's end: -0.05 is rounded away from zero, as
      // the summary rounds; q1 -0.075, q3 -0.025.
      {"times -0.1 and 0 from the sound's end",
       {{-1, 10}, {0, 1}},
       1,
       {"-0.1", "0.1", "-0.1", "-0.1", "0.0", "-0.1", "0.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Statistics stats = Describe(c.values, c.decimals);
    EXPECT_EQ(stats.n, c.values.size());
    EXPECT_EQ(Written(stats, c.decimals), c.written);
  }
}

TEST(StudyCommandLine, GroupOptionsAndTheirFaults) {
  const std::string work = Scratch("study");
  const std::string groups = JoinPath(work, "groups.csv");
  ASSERT_TRUE([&] {
    std::string error;
    return WriteWholeFile(groups, kGroups, error) &&
           WriteWholeFile(JoinPath(work, "clash.csv"),
                          "participant,nat\r\nP101,1\r\n", error) &&
           WriteWholeFile(JoinPath(work, "unnamed.csv"),
                          "participant;group;\r\nP101;A;3\r\n", error);
  }());
  const std::string input = JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101");
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--group-summary", "-", input},
       "--group-summary, --group-plots and --tests need --group-by COLUMN"},
      {{"--group-plots", work, input},
       "--group-summary, --group-plots and --tests need --group-by COLUMN"},
      {{"--tests", "-", input},
       "--group-summary, --group-plots and --tests need --group-by COLUMN"},
      {{"--group-by", "group", input},
       "--group-by needs --group-summary FILE, --group-plots DIR or --tests "
       "FILE"},
      {{"--tests", "-", "--group-by", "g", input, "--summary", "s"},
       "--group-by needs --groups FILE"},
      {{"--participants", "-", input},
       "only one table can go to standard output"},
      {{"--tests", "-", "--participants", "p.csv", "--summary", "s.csv",
        "--group-by", "g", "--groups", groups, "--trials", "-", input},
       "only one table can go to standard output"},
      {{"--participants", JoinPath(work, "s.csv"), "--tests",
        JoinPath(work, "s.csv"), "--groups", groups, "--group-by", "group",
        "--summary", "-", input},
       "--participants and --tests name the same file"},
      {{"--results", "-", input}, "--results needs --group-by COLUMN"},
      {{"--results", "-", "--group-by", "g", input, "--summary", "s"},
       "--group-by needs --groups FILE"},
      {{"--group-summary", "-", "--group-by", "g", input, "--summary", "s"},
       "--group-by needs --groups FILE"},
      {{"--group-plots", work, "--group-by", "g", input},
       "--group-by needs --groups FILE"},
      {{"--phases", "-", input}, "only one table can go to standard output"},
      {{"--groups", groups, "--group-summary", "-", "--group-by", "sex",
        "--summary", JoinPath(work, "s.csv"), input},
       "groups.csv: no column \"sex\" to group by"},
      {{"--groups", JoinPath(work, "clash.csv"), input},
       "clash.csv:1: column \"nat\" is a column of the tables already; rename "
       "it\n"},
      {{"--groups", JoinPath(work, "unnamed.csv"), input},
       "unnamed.csv:1: column 3 (C) has no name but values (the first on line "
       "2); name it\n"},
      {{"--groups", JoinPath(work, "none.csv"), input}, "cannot read"},
      {{"--groups", groups, "--phases", groups, input}, "is an input ("},
      {{"--summary", JoinPath(work, "s.csv"), "--phases",
        JoinPath(work, "s.csv"), input},
       "--summary and --phases name the same file"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const RunOutcome run = RunWith(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  const RunOutcome good =
      RunWith({"--groups", groups, "--group-summary", "-", "--group-by",
               "group", "--summary", JoinPath(work, "s.csv"), "--phases",
               JoinPath(work, "p.csv"), input});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out.find("group_by,group,measure,"), 0u);
  EXPECT_NE(good.err.find("groups.csv:3: warning: participant \"P102\" is "
                          "in no examination read"),
            std::string::npos);
}

// A mono 8-bit WAVE file of silence.
std::string Wave(std::uint32_t rate, std::uint32_t frames) {
  auto u32 = [](std::uint32_t v) {
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    return b;
  };
  auto u16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  return "RIFF" + u32(36 + frames) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(rate) + u32(rate) + u16(1) + u16(8) + "data" + u32(frames) +
         std::string(frames, '\x80');
}

// Sound n lasts n * 100 ms, but 1.wav 500.5 ms, which rounds to 501.
std::string SoundFolder() {
  const std::string folder = Scratch("sounds");
  for (std::uint32_t n = 1; n <= 8; ++n) {
    std::string error;
    const std::uint32_t frames = n == 1 ? 4004 : n * 800;
    EXPECT_TRUE(WriteWholeFile(JoinPath(folder, std::to_string(n) + ".wav"),
                               Wave(8000, frames), error))
        << error;
  }
  return folder;
}

TEST(Sounds, TimesFromTheSoundsEnd) {
  // Kelora_T03 plays the sounds in their own order (pairs 1-2 3-4 5-6 7-8),
  // so stimulus s plays s.wav. Its times: 0, 100250 kept as "00250" (no
  // time), and others; a time shorter than its sound gives a negative one.
  const std::string folder = SoundFolder();
  const std::string work = Scratch("sounds-out");
  const std::string trials = JoinPath(work, "trials.csv");
  const std::string summary = JoinPath(work, "summary.csv");
  // By hand: the nine known times less their sounds (eight of 1.wav, one
  // of 2.wav) are 1329 703 454 232 -501 187 201 811 931: mean 483.0,
  // median 454; the seven correct ones 703 454 232 -501 187 201 811: mean
  // 298.1, median 232.
  testing::InFolder in_fixtures(KELORA_REPORT_FIXTURES);
  const RunOutcome run = RunWith({"--sounds", folder, "--trials", trials,
                                  "--summary", summary, "Kelora_T03"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string error;
  const std::string trials_text = ReadWholeFile(trials, error).value_or("");
  const std::string summary_text = ReadWholeFile(summary, error).value_or("");
  const std::string header_end = ",rt_ms,sound_ms,rt_after_sound_ms\r\n";
  EXPECT_NE(trials_text.find(header_end), std::string::npos);
  EXPECT_TRUE(SameBytes(
      trials_text.substr(trials_text.find(header_end) + header_end.size()),
      Golden("sounds_trials_T03.csv")));
  EXPECT_TRUE(SameBytes(summary_text, Golden("sounds_summary_T03.csv")));
}

TEST(Sounds, WithoutEveryFileTheRunStops) {
  const std::string folder = SoundFolder();
  std::string error;
  ASSERT_TRUE(WriteWholeFile(JoinPath(folder, "5.wav"), "RIFX", error));
  const std::string input = JoinPath(KELORA_REPORT_FIXTURES, "Kelora_T03");
  const RunOutcome broken = RunWith({"--sounds", folder, input});
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find(JoinPath(folder, "5.wav") +
                            ": not a sound file that can be read"),
            std::string::npos)
      << broken.err;
  EXPECT_TRUE(broken.out.empty());
  // 1.wav cut to 60 bytes: its header and 16 of its 4004 bytes of sound.
  ASSERT_TRUE(
      WriteWholeFile(JoinPath(folder, "5.wav"), Wave(8000, 4000), error));
  ASSERT_TRUE(WriteWholeFile(JoinPath(folder, "1.wav"),
                             Wave(8000, 4004).substr(0, 60), error));
  const RunOutcome cut = RunWith({"--sounds", folder, input});
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.err, JoinPath(folder, "1.wav") +
                         ": cut short: its data chunk holds 16 of the 4004 "
                         "bytes its header gives\n");
  EXPECT_TRUE(cut.out.empty());
  const RunOutcome missing =
      RunWith({"--sounds", JoinPath(folder, "none"), input});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find(JoinPath(JoinPath(folder, "none"), "1.wav") +
                             ": cannot read"),
            std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace kelora::report
