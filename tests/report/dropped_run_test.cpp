// dropped_run_test.cpp - the run of files dropped on the icon: which
// arguments make one, where its folder goes and what it holds.
#include "dropped_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console_fit.h"
#include "file_system.h"
#include "folders.h"
#include "share.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using kelora::testing::ConsoleFaults;
using testing::Fixture;
using testing::ReadBytes;
using testing::Scratch;

// The text's words joined by one space, whatever the lines it was fitted
// to the console window in.
std::string Joined(const std::string& text) {
  std::string joined;
  for (const std::string& word : kelora::testing::Words(text)) {
    joined += (joined.empty() ? "" : " ") + word;
  }
  return joined;
}

// What a drop run said on the console window fits it.
void ExpectFits(const std::ostringstream& out, const std::ostringstream& err) {
  EXPECT_EQ(ConsoleFaults(out.str()), std::vector<std::string>{});
  EXPECT_EQ(ConsoleFaults(err.str()), std::vector<std::string>{});
}

struct DropCase {
  std::vector<std::string> args;
  bool dropped;
  std::vector<std::string> inputs;
  std::string beside;
  std::optional<std::string> groups = {};
};

TEST(DroppedRunFor, InputsOnlyOrNone) {
  const std::string program = JoinPath("C:", "Kelora");
  const std::string data = JoinPath(JoinPath("D:", "study"), "data");
  const std::string p1 = JoinPath(data, "Kelora_P1");
  const std::string p2 = JoinPath("E:", "Kelora_P2");
  const DropCase cases[] = {
      {{}, true, {program}, program},  // a double-click
      {{p1}, true, {p1}, JoinPath(data, "")},
      {{p1, p2}, true, {p1, p2}, JoinPath(data, "")},
      {{data}, true, {data}, JoinPath(JoinPath("D:", "study"), "")},
      {{"Kelora_P3"}, true, {"Kelora_P3"}, ""},
      {{JoinPath(data, "")}, true, {JoinPath(data, "")}, JoinPath(data, "")},
      {{"", "Kelora_P3"}, true, {"", "Kelora_P3"}, ""},
      {{"groups.csv"}, true, {"."}, "", "groups.csv"},
      // A groups table is no result file, wherever it is among them, and
      // brings its folder's files when dropped alone.
      {{JoinPath(data, "Groups.CSV"), p1, p2},
       true,
       {p1, p2},
       JoinPath(data, ""),
       JoinPath(data, "Groups.CSV")},
      {{p2, JoinPath(data, "csoportok.csv")},
       true,
       {p2},
       JoinPath("E:", ""),
       JoinPath(data, "csoportok.csv")},
      {{JoinPath(data, "CSOPORTOK.csv")},
       true,
       {JoinPath(data, "")},
       JoinPath(data, ""),
       JoinPath(data, "CSOPORTOK.csv")},
      {{JoinPath(data, "groups2.csv")},
       true,
       {JoinPath(data, "groups2.csv")},
       JoinPath(data, "")},
      {{p1, "--summary", "s.csv"}, false, {}, ""},
      {{"--help"}, false, {}, ""},
      {{"-"}, false, {}, ""},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
    const std::optional<DroppedRun> run = DroppedRunFor(c.args, program);
    ASSERT_EQ(run.has_value(), c.dropped);
    if (!run) continue;
    EXPECT_EQ(run->inputs, c.inputs);
    EXPECT_EQ(run->beside, c.beside);
    EXPECT_EQ(run->groups, c.groups);
  }
}

// As Windows' regional settings give them, and what the tables take.
TEST(SpreadsheetFormat, TheUsersSeparatorAndDecimalSymbol) {
  struct Case {
    RegionalNumbers numbers;
    char separator, decimal_mark;
  };
  const Case cases[] = {
      {{";", ","}, ';', ','},  // Hungarian, German
      {{",", "."}, ',', '.'},  // English (United States)
      {{"\t", "."}, '\t', '.'},
      {{"|", ","}, '|', ','},
      {{",", ","}, ';', ','},   // a list separator equal to the decimal
      {{";;", ","}, ';', ','},  // more than one character
      {{"", ""}, ',', '.'},     // none given
      {{"\xD8\x9B", "\xD9\xAB"}, ',', '.'},  // Arabic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers.list_separator + " " + c.numbers.decimal_symbol);
    const CsvFormat format = SpreadsheetFormat(c.numbers);
    EXPECT_EQ(format.separator, c.separator);
    EXPECT_EQ(format.decimal_mark, c.decimal_mark);
    EXPECT_TRUE(format.byte_order_mark);
  }
  // Off Windows the stand-in gives the tables' defaults.
#ifndef _WIN32
  const RegionalNumbers own = UserRegionalNumbers();
  EXPECT_EQ(own.list_separator, ",");
  EXPECT_EQ(own.decimal_symbol, ".");
#endif
}

TEST(GroupColumnOf, GroupOrCsoportElseTheSecondColumn) {
  using Columns = std::vector<std::string>;
  const std::pair<Columns, std::string> cases[] = {
      {{"age", "group", "csoport"}, "group"},
      {{"kor", "Csoport", "group"}, "Csoport"},
      {{"GROUP"}, "GROUP"},
      {{"kor", "nem"}, "kor"},
      {{"groups", "nem"}, "groups"},  // no exact name: the second column
      {{}, ""},
  };
  for (const auto& [columns, expected] : cases) {
    EXPECT_EQ(GroupColumnOf(columns), expected);
  }
}

TEST(RunDropped, EverythingIntoANewFolderBesideTheInput) {
  const std::string work = Scratch("dropped");
  const std::string input = JoinPath(work, "Kelora_T03");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(input, Fixture("Kelora_T03"), error)) << error;
  const DroppedRun run{{input}, JoinPath(work, ""), {}};

  std::ostringstream out, err;
  std::istringstream enter("\n");
  const CsvFormat english = SpreadsheetFormat({",", "."});
  EXPECT_EQ(RunDropped(run, "20240513-103000", english, out, err, enter), 0);
  EXPECT_EQ(err.str(), "");
  const std::string folder = JoinPath(work, "kelora-report-20240513-103000");
  EXPECT_EQ(out.str(),
            "\nkelora-report: read 1 file, 1 examination; none left out\n"
            "kelora-report: the results are in\n  " +
                folder +
                "\n(summary.csv, trials.csv, phases.csv, overview.html "
                "and the learning curves)\n\nTo share the study as open data, "
                "with codes for the names, type share and\npress Enter (share "
                "month keeps only the month of each date, share none no\ndate "
                "at all).\nPress Enter to close this window.\n");
  EXPECT_EQ(KindOf(JoinPath(work, "kelora-share-20240513-103000")),
            PathKind::Missing);
  EXPECT_EQ(KindOf(JoinPath(work, kDroppedKeyName)), PathKind::Missing);
  EXPECT_TRUE(enter.eof() || enter.peek() == EOF);  // the line was read
  for (const char* name : {"summary.csv", "trials.csv", "phases.csv",
                           "overview.html", "curve_Kelora_T03_exam1.svg"}) {
    EXPECT_EQ(KindOf(JoinPath(folder, name)), PathKind::File) << name;
  }
  EXPECT_EQ(ReadBytes(JoinPath(folder, "summary.csv"))
                .find("\xEF\xBB\xBF"
                      "file,exam,"),
            0u);

  // A second drop in the same second gets a folder of its own; a file
  // that cannot be read is named and the window says so.
  std::ostringstream out2, err2;
  std::istringstream enter2("\n");
  const DroppedRun again{
      {input, JoinPath(work, "Kelora_gone")}, JoinPath(work, ""), {}};
  EXPECT_EQ(RunDropped(again, "20240513-103000", english, out2, err2, enter2),
            1);
  ExpectFits(out, err);
  ExpectFits(out2, err2);
  EXPECT_NE(Joined(err2.str()).find("Kelora_gone: no such file or folder"),
            std::string::npos);
  EXPECT_NE(out2.str().find("\nkelora-report: read 1 file, 1 examination; 1 "
                            "left out (see overview.html)\n"),
            std::string::npos);
  EXPECT_NE(out2.str().find(folder + "-2\n"), std::string::npos);
  EXPECT_NE(out2.str().find("curves)\nSome files were left out: see the "
                            "lines above.\n\nTo share"),
            std::string::npos)
      << out2.str();
  EXPECT_EQ(KindOf(JoinPath(folder + "-2", "summary.csv")), PathKind::File);
}

// A groups table lying beside the result files, or dropped with them: the
// console names it and the column, and the folder gains the group summary
// and the seven group plots, which the page shows too.
TEST(RunDropped, GroupsTableBesideOrDropped) {
  struct Case {
    const char* table_name;
    const char* table;
    bool dropped;
    const char* column;
    RegionalNumbers numbers;  // the PC's
    const char* aler;         // P101's, as the tables and the page show it
  };
  const Case cases[] = {
      {"CSOPORTOK.CSV",
       "participant;kor;csoport\r\nP101;23;A\r\nP104;22;B\r\n",
       false,
       "csoport",
       {";", ","},
       "0,0862"},
      {"groups.csv",
       "participant,kezeles\r\nP101,A\r\nP104,B\r\n",
       true,
       "kezeles",
       {",", "."},
       "0.0862"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table_name);
    const std::string work = Scratch(c.dropped ? "dropped" : "beside");
    std::string error;
    std::vector<std::string> inputs;
    for (const char* name : {"Kelora_P101", "Kelora_P104"}) {
      inputs.push_back(JoinPath(work, name));
      ASSERT_TRUE(WriteWholeFile(inputs.back(), Fixture(name), error));
    }
    const std::string table = JoinPath(work, c.table_name);
    ASSERT_TRUE(WriteWholeFile(table, c.table, error)) << error;
    if (c.dropped) inputs.insert(inputs.begin() + 1, table);
    const std::optional<DroppedRun> run = DroppedRunFor(inputs, "");
    ASSERT_TRUE(run.has_value());

    std::ostringstream out, err;
    std::istringstream enter("\n");
    const CsvFormat format = SpreadsheetFormat(c.numbers);
    const std::string sep(1, format.separator);
    EXPECT_EQ(RunDropped(*run, "20240513-103000", format, out, err, enter), 0)
        << err.str();
    const std::string folder = JoinPath(work, "kelora-report-20240513-103000");
    ExpectFits(out, err);
    EXPECT_EQ(Joined(out.str()).find("kelora-report: the groups table " +
                                     table + ", grouped by its column \"" +
                                     c.column + "\" kelora-report: read"),
              0u)
        << out.str();
    // Within the 80 columns of the console window.
    EXPECT_NE(out.str().find("(summary.csv, trials.csv, phases.csv, "
                             "participants.csv, groups_summary.csv,\n "
                             "tests.csv, results.txt, overview.html, the "
                             "learning curves and the group\n plots)\n"),
              std::string::npos)
        << out.str();
    for (const char* name :
         {"groups_summary.csv", "participants.csv", "tests.csv", "results.txt",
          "group_nat.svg", "group_aler.svg", "group_rer.svg", "group_ger.svg",
          "group_acq_rt_mean.svg", "group_ret_rt_mean.svg",
          "group_gen_rt_mean.svg"}) {
      EXPECT_EQ(KindOf(JoinPath(folder, name)), PathKind::File) << name;
    }
    // Every table in the PC's format, with a byte-order mark.
    EXPECT_EQ(ReadBytes(JoinPath(folder, "groups_summary.csv"))
                  .find("\xEF\xBB\xBFgroup_by" + sep + "group" + sep +
                        "measure" + sep),
              0u);
    const std::string summary = ReadBytes(JoinPath(folder, "summary.csv"));
    EXPECT_EQ(summary.find("\xEF\xBB\xBF"
                           "file" +
                           sep + "exam" + sep),
              0u);
    EXPECT_NE(summary.find(sep + c.column + "\r\n"), std::string::npos);
    EXPECT_NE(summary.find(sep + c.aler + sep), std::string::npos);
    EXPECT_EQ(ReadBytes(JoinPath(folder, "trials.csv"))
                  .find("\xEF\xBB\xBF"
                        "file" +
                        sep),
              0u);
    EXPECT_EQ(ReadBytes(JoinPath(folder, "participants.csv"))
                  .find("\xEF\xBB\xBF"
                        "file" +
                        sep),
              0u);
    // P101 against P104, each a group of one.
    EXPECT_NE(
        ReadBytes(JoinPath(folder, "tests.csv"))
            .find("\xEF\xBB\xBFmeasure" + sep + "comparison" + sep + "test" +
                  sep + "n1" + sep + "n2" + sep + "statistic" + sep + "df" +
                  sep + "p" + sep + "p_holm" + sep + "effect" + sep +
                  "effect_name" + sep + "median1" + sep + "median2\r\nnat" +
                  sep + "A vs B" + sep + "Wilcoxon rank-sum exact" + sep + "1" +
                  sep + "1" + sep + "0" + sep + sep + "1" + sep),
        std::string::npos);
    EXPECT_EQ(ReadBytes(JoinPath(folder, "phases.csv"))
                  .find("\xEF\xBB\xBF"
                        "file" +
                        sep),
              0u);
    // The paragraphs, as Notepad and Word open them.
    EXPECT_EQ(ReadBytes(JoinPath(folder, "results.txt"))
                  .find("\xEF\xBB\xBFMethods\r\nIn total, 2 result files "
                        "holding 2 examinations were read"),
              0u);
    // The page reads the summary back in its format.
    const std::string page = ReadBytes(JoinPath(folder, "overview.html"));
    EXPECT_NE(
        page.find("<td class=\"number\">" + std::string(c.aler) + "</td>"),
        std::string::npos);
    EXPECT_NE(page.find(std::string("<h2>By ") + c.column + "</h2>"),
              std::string::npos);
  }
}

// A groups table of no column but participant: the participants table with
// its rows joined, and nothing by group.
TEST(RunDropped, GroupsTableWithoutAColumnToGroupBy) {
  const std::string work = Scratch("no-column");
  std::string error;
  const std::string input = JoinPath(work, "Kelora_P101");
  ASSERT_TRUE(WriteWholeFile(input, Fixture("Kelora_P101"), error));
  ASSERT_TRUE(WriteWholeFile(JoinPath(work, "groups.csv"),
                             "participant\r\nP101\r\n", error));
  std::ostringstream out, err;
  std::istringstream enter("\n");
  const DroppedRun run{{input}, JoinPath(work, ""), {}};
  EXPECT_EQ(RunDropped(run, "20240513-103000", SpreadsheetFormat({",", "."}),
                       out, err, enter),
            0)
      << err.str();
  ExpectFits(out, err);
  EXPECT_NE(out.str().find(" (no column to group by)\n"), std::string::npos);
  EXPECT_NE(out.str().find("\n(summary.csv, trials.csv, phases.csv, "
                           "participants.csv, overview.html and\n the "
                           "learning curves)\n"),
            std::string::npos)
      << out.str();
  const std::string folder = JoinPath(work, "kelora-report-20240513-103000");
  const std::string participants =
      ReadBytes(JoinPath(folder, "participants.csv"));
  EXPECT_NE(participants.find(",gen_rt_correct_median,examinations\r\n"),
            std::string::npos);
  EXPECT_NE(participants.find("Kelora_P101,1,P101,"), std::string::npos);
  EXPECT_EQ(participants.substr(participants.size() - 4), ",1\r\n");
  for (const char* name : {"tests.csv", "groups_summary.csv"}) {
    EXPECT_EQ(KindOf(JoinPath(folder, name)), PathKind::Missing) << name;
  }
}

// The folders named kelora-report-* in the folder.
std::vector<std::string> ResultFolders(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("kelora-report-")) found.push_back(name);
  }
  return found;
}

// A groups table that the run refuses: nothing is written, the window says
// so below the fault, and no folder is left behind.
TEST(RunDropped, ARefusedGroupsTableWritesNothing) {
  struct Case {
    const char* what;
    const char* table;
    const char* fault;  // on err
  };
  const Case cases[] = {
      {"a column of the tables", "participant,nat\r\nP101,1\r\n",
       "column \"nat\" is a column of the tables already"},
      {"a participant twice", "participant,group\r\nP101,A\r\nP101,B\r\n",
       "P101"},
      {"no participant column", "name,group\r\nP101,A\r\n", "participant"},
  };
  // Dropped on the program, or the program started by a double-click in
  // the folder of the files: the way to try again is said as it was taken.
  for (const bool double_click : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (double_click ? ", double-click" : ", drop"));
      const std::string work = Scratch("refused");
      std::string error;
      const std::string input = JoinPath(work, "Kelora_P101");
      ASSERT_TRUE(WriteWholeFile(input, Fixture("Kelora_P101"), error));
      const std::string table = JoinPath(work, "groups.csv");
      ASSERT_TRUE(WriteWholeFile(table, c.table, error));
      const std::optional<DroppedRun> run =
          double_click ? DroppedRunFor({}, work) : DroppedRunFor({input}, "");
      ASSERT_TRUE(run.has_value());

      std::ostringstream out, err;
      std::istringstream enter("share\n");  // no share is offered
      EXPECT_EQ(RunDropped(*run, "20240513-103000",
                           SpreadsheetFormat({",", "."}), out, err, enter),
                2);
      EXPECT_NE(err.str().find(c.fault), std::string::npos) << err.str();
      EXPECT_TRUE(out.str().ends_with(
          std::string("\n\nkelora-report: nothing was written, for the fault "
                      "named above; mend it\nand ") +
          (double_click ? "start kelora-report again"
                        : "drop the files again") +
          ".\nPress Enter to close this window.\n"))
          << out.str();
      EXPECT_EQ(out.str().find("the results are in"), std::string::npos);
      EXPECT_EQ(ResultFolders(work), std::vector<std::string>{});
      EXPECT_EQ(KindOf(JoinPath(work, kDroppedKeyName)), PathKind::Missing);
    }
  }
}

TEST(ReadCloseOrShare, TheAnswersUnderstood) {
  struct Case {
    const char* line;
    bool understood;
    std::optional<ShareDates> share;
  };
  const Case cases[] = {
      {"", true, std::nullopt},
      {" \r", true, std::nullopt},
      {"share", true, ShareDates::Date},
      {"  Share\r", true, ShareDates::Date},
      {"SHARE date", true, ShareDates::Date},
      {"share  Month", true, ShareDates::Month},
      {"share none\r", true, ShareDates::None},
      {"yes", false, std::nullopt},
      {"share year", false, std::nullopt},
      {"share none now", false, std::nullopt},
      {"shares", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CloseOrShare answer = ReadCloseOrShare(c.line);
    EXPECT_EQ(answer.understood, c.understood);
    EXPECT_EQ(answer.share, c.share);
  }
}

// A groups table that Excel saved in code page 1250: the note on how it was
// read is said once, by the run of the tables, not again by the share's.
TEST(RunDropped, SharesWithTheGroupsNoteSaidOnce) {
  const std::string work = Scratch("share-note");
  std::string error;
  const std::string input = JoinPath(work, "Kelora_P101");
  ASSERT_TRUE(WriteWholeFile(input, Fixture("Kelora_P101"), error));
  const std::string table = JoinPath(work, "groups.csv");
  ASSERT_TRUE(
      WriteWholeFile(table, "participant;csoport\r\nP101;id\xF5s\r\n", error));
  const std::optional<DroppedRun> run = DroppedRunFor({input, table}, "");
  ASSERT_TRUE(run);
  std::ostringstream out, err;
  std::istringstream typed("share\n\n");
  EXPECT_EQ(RunDropped(*run, "20240513-103000", SpreadsheetFormat({";", ","}),
                       out, err, typed),
            0)
      << err.str();
  const std::string said = Joined(err.str());
  const std::string note = "note: read as Windows code page 1250";
  const std::size_t first = said.find(note);
  ASSERT_NE(first, std::string::npos) << err.str();
  EXPECT_EQ(said.find(note, first + 1), std::string::npos) << err.str();
  EXPECT_NE(said.find("the dataset to share is written"), std::string::npos)
      << err.str();
}

// The line typed at the end of a drop: share writes the dataset into a new
// folder beside the results, and the key beside both, out of it; the lines
// about the inputs are not said again. A second share keeps the codes.
// Anything else asks again; Enter alone or the end of the input closes.
TEST(RunDropped, SharesWhenAsked) {
  const std::string work = Scratch("share");
  std::string error;
  const std::string input = JoinPath(work, "Kelora_P101");
  ASSERT_TRUE(WriteWholeFile(input, Fixture("Kelora_P101"), error));
  const std::string gone = JoinPath(work, "Kelora_gone");
  const DroppedRun run{{input, gone}, JoinPath(work, ""), {}};
  const std::string stamp = "20240513-103000";
  const std::string key = JoinPath(work, kDroppedKeyName);
  const std::string asked_again =
      "Type share, share month or share none and press Enter.\n";
  struct Case {
    const char* typed;
    const char* shared;  // the new folder's name; null: none
    const char* kept;    // of the dates
    const char* codes;   // added to the key
  };
  const Case cases[] = {
      {"", nullptr, nullptr, nullptr},
      {"yes\n\n", nullptr, nullptr, nullptr},
      {"share\n\n", "kelora-share-20240513-103000",
       "the date and the time of each examination", "2 codes added"},
      {"yes\nShare None\r\n\n", "kelora-share-20240513-103000-2",
       "no date and no time of the examinations", "no code added"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::ostringstream out, err;
    std::istringstream typed(c.typed);
    const CsvFormat format = SpreadsheetFormat({";", ","});
    EXPECT_EQ(RunDropped(run, stamp, format, out, err, typed), 1);  // gone
    EXPECT_EQ(out.str().find(asked_again) != std::string::npos,
              std::string(c.typed).starts_with("yes"))
        << out.str();
    ExpectFits(out, err);
    // Said once, by the run of the tables.
    const std::string said_text = Joined(err.str());
    const std::size_t said = said_text.find("Kelora_gone: ");
    ASSERT_NE(said, std::string::npos);
    EXPECT_EQ(said_text.find("Kelora_gone: ", said + 1), std::string::npos);
    if (!c.shared) {
      EXPECT_TRUE(out.str().ends_with("Press Enter to close this window.\n"));
      continue;
    }
    const std::string folder = JoinPath(work, c.shared);
    EXPECT_NE(said_text.find("kelora-report: the dataset to share is written, "
                             "in " +
                             folder + " "),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(std::string("kelora-report: kept: ") + c.kept),
              std::string::npos);
    EXPECT_NE(said_text.find("which stays with the lab: " + key + " (" +
                             c.codes + ")"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(out.str().ends_with("\nPress Enter to close this window.\n"));
    EXPECT_EQ(KindOf(JoinPath(folder, "dataset_description.json")),
              PathKind::File);
    // As the dataset is, whatever the PC's separator: , and .
    const std::string summary =
        ReadBytes(JoinPath(JoinPath(folder, "data"), kSharedSummary));
    EXPECT_EQ(summary.find("exam,participant,experimenter,"), 0u) << summary;
    EXPECT_NE(summary.find(",K001,E01,"), std::string::npos);
    EXPECT_FALSE(LiesInside(key, folder));
    EXPECT_EQ(ReadBytes(key),
              "\xEF\xBB\xBFname,code,role\r\nP101,K001,participant\r\n"
              "Lab1,E01,experimenter\r\n");
  }
  EXPECT_EQ(ResultFolders(work).size(), 4u);

  // A key that does not read: nothing is shared, and the window says so.
  ASSERT_TRUE(WriteWholeFile(key, "name,code\r\nP101\r\n", error));
  std::ostringstream out, err;
  std::istringstream typed("share\n\n");
  EXPECT_EQ(
      RunDropped(run, stamp, SpreadsheetFormat({",", "."}), out, err, typed),
      1);
  EXPECT_NE(
      Joined(err.str()).find(key + ":2: a row holds one name and its code"),
      std::string::npos)
      << err.str();
  EXPECT_NE(out.str().find("kelora-report: nothing was shared, for the fault "
                           "named above\n\nPress Enter to close this "
                           "window.\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(KindOf(JoinPath(work, "kelora-share-20240513-103000-3")),
            PathKind::Missing);
}

// A groups table as Excel saves it, naming a participant of no result file
// read, in a folder whose path fills most of the window: the warnings, as
// every line the window shows, break at spaces only, where they fit.
TEST(RunDropped, EveryLineFitsTheWindow) {
  const std::string work = Scratch("a-folder-of-measurements-made-in-spring");
  std::string error;
  std::vector<std::string> inputs;
  for (const char* name : {"Kelora_P101", "Kelora_P104"}) {
    inputs.push_back(JoinPath(work, name));
    ASSERT_TRUE(WriteWholeFile(inputs.back(), Fixture(name), error));
  }
  const std::string table = JoinPath(work, "csoportok.csv");
  ASSERT_TRUE(WriteWholeFile(table,
                             "participant;\xE9letkor;csoport\r\nP101;23;A\r\n"
                             "P104;22;B\r\nP999;25;B\r\n",
                             error));
  const std::optional<DroppedRun> run = DroppedRunFor(inputs, "");
  ASSERT_TRUE(run.has_value());
  std::ostringstream out, err;
  std::istringstream enter("\n");
  EXPECT_EQ(RunDropped(*run, "20240513-103000", SpreadsheetFormat({";", ","}),
                       out, err, enter),
            0)
      << err.str();
  ExpectFits(out, err);
  for (const char* warning :
       {": note: read as Windows code page 1250 (not UTF-8), as Excel saves "
        "CSV in Hungary",
        ":4: warning: participant \"P999\" is in no examination read"}) {
    EXPECT_NE(Joined(err.str()).find(table + warning), std::string::npos)
        << err.str();
  }
  EXPECT_NE(err.str().find("\n  "), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kelora::report
