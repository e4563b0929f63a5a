// reference_test.cpp - the reference sample (--reference): percentile ranks
// and z-scores worked out by hand, the values as the summary writes them,
// the study's tables with a reference against golden files, a --share
// dataset as the reference, the refusals, the page's section and the drop
// taking a dataset's folder.
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "csv.h"
#include "dropped_run.h"
#include "file_system.h"
#include "groups.h"
#include "reference_plot.h"
#include "report_runs.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Golden;
using testing::RunOutcome;
using testing::RunWith;
using testing::SameBytes;
using testing::Scratch;

std::string StudyFolder() {
  return std::string(KELORA_REPORT_FIXTURES) + "/study";
}
std::string StudyGroups() { return StudyFolder() + "/groups.csv"; }

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(
      std::filesystem::path(path).parent_path());
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, text, error)) << error;
}

std::string Read(const std::string& path) { return testing::ReadBytes(path); }

// The study's result files as a folder gives them, under their own names
// (the tables' file column), read with the study's groups table against
// the reference of the same files.
ReportTexts StudyAgainstItself(double window, const CsvFormat& format = {}) {
  std::vector<SourceFile> files;
  for (const char* name :
       {"Kelora_C01", "Kelora_C02", "Kelora_C03", "Kelora_C04", "Kelora_C05",
        "Kelora_C06", "Kelora_C07", "Kelora_P01", "Kelora_P02", "Kelora_P03",
        "Kelora_P04", "Kelora_P05", "Kelora_P06", "Kelora_P07", "Kelora_X01"}) {
    files.push_back({name, testing::Fixture(std::string("study/") + name)});
  }
  static std::optional<Reference> reference;
  reference = ReadReference(StudyFolder(), std::nullopt).reference;
  EXPECT_TRUE(reference);
  static std::optional<ReferenceMatch> match;
  match.emplace(*reference, true, window);
  static std::optional<GroupTable> groups;
  groups = ReadGroupTable(testing::Fixture("study/groups.csv"), ',').table;
  StudyData study{"groups.csv", &*groups, "", nullptr, &*match, "study"};
  return BuildReport(files, format, false, study);
}

// The rows of a table, and a cell by its column's name.
struct Rows {
  std::vector<std::vector<std::string>> rows;
  explicit Rows(const std::string& text) : rows(ReadCsvRows(text, ',')) {}
  std::string Cell(const std::string& participant,
                   const std::string& column) const {
    const auto& header = rows.front();
    const auto c = std::find(header.begin(), header.end(), column);
    const auto p = std::find(header.begin(), header.end(), "participant");
    for (const auto& row : rows) {
      if (row[static_cast<std::size_t>(p - header.begin())] == participant) {
        return row[static_cast<std::size_t>(c - header.begin())];
      }
    }
    return "(no row)";
  }
};

// Worked out by hand: 100 (below + equal / 2) / n, half up to one decimal.
TEST(PercentileRank, MidRankRoundedHalfUp) {
  struct Case {
    std::vector<std::int64_t> values;
    std::int64_t x;
    const char* pct;
  };
  const Case cases[] = {
      {{1, 2, 2, 3}, 2, "50.0"},              // ties: 1 below, 2 equal
      {{1, 2, 2, 3}, 1, "12.5"},              // equal to the minimum
      {{1, 2, 2, 3}, 0, "0.0"},               // below it
      {{1, 2, 2, 3}, 3, "87.5"},              // equal to the maximum
      {{1, 2, 2, 3}, 4, "100.0"},             // above it
      {{1, 2, 3, 4, 5, 6, 7, 8}, 1, "6.3"},   // 6.25, half up
      {{1, 2, 3, 4, 5, 6, 7, 8}, 3, "31.3"},  // 31.25
      {{1, 2, 3, 4, 5, 6, 7, 8}, 8, "93.8"},  // 93.75
      {{5, 5, 5}, 5, "50.0"},                 // every one tied
      {{1, 2, 3}, 1, "16.7"},                 // 16.666...
      {{1, 2, 3}, 3, "83.3"},                 // 83.333...
      {{}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(PercentileRankText(c.values, c.x), c.pct);
  }
}

// (x - mean) / sample SD to two decimals: {1, ..., 5} has mean 3 and SD
// sqrt(2.5) = 1.5811...
TEST(ZScore, SampleSdTwoDecimals) {
  struct Case {
    std::vector<std::int64_t> values;
    std::int64_t x;
    const char* z;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, 5, "1.26"},   // 1.2649
      {{1, 2, 3, 4, 5}, 0, "-1.90"},  // -1.8974
      {{1, 2, 3, 4, 5}, 3, "0.00"},
      {{1, 2, 3, 4, 5}, 9, "3.79"},  // above the maximum: 3.7947
      {{0, 0, 0, 4}, 0, "-0.50"},    // ties: mean 1, SD 2
      {{0, 0, 0, 4}, 4, "1.50"},
      {{10000, 10000}, 10000, ""},  // an SD of 0
      {{862}, 862, ""},             // one value has no SD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(ZScoreText(c.values, c.x), c.z);
  }
}

TEST(WrittenValue, TheSummarysFiguresInTenThousandths) {
  EXPECT_EQ(WrittenValueOf("58"), 580000);
  EXPECT_EQ(WrittenValueOf("0.0862"), 862);
  EXPECT_EQ(WrittenValueOf("0,0862", ','), 862);
  EXPECT_EQ(WrittenValueOf("1.0000"), 10000);
  EXPECT_EQ(WrittenValueOf("0.5"), 5000);
  EXPECT_EQ(WrittenValueOf(""), std::nullopt);
  EXPECT_EQ(WrittenValueOf("0.12345"), std::nullopt);
  EXPECT_EQ(WrittenValueOf("1."), std::nullopt);
  EXPECT_EQ(WrittenValueOf("x"), std::nullopt);
  // Two ratios that the summary writes alike are equal: 7/97 and 0.0722.
  Measures measures;
  measures.acquisition.trials = 97;
  measures.acquisition.error_ratio = Fraction{7, 97};
  measures.retrieval.error_ratio = Fraction{1, 36};
  const WrittenMeasures values = WrittenMeasuresOf(measures);
  EXPECT_EQ(values[0], 970000);
  EXPECT_EQ(values[1], 722);
  EXPECT_EQ(values[2], 278);
  EXPECT_EQ(values[3], std::nullopt);
}

TEST(AgeColumn, AgeEletkorOrKor) {
  EXPECT_EQ(AgeColumnOf({"group", "age"}), 1u);
  EXPECT_EQ(AgeColumnOf({"csoport", "\xC3\xA9letkor"}), 1u);
  EXPECT_EQ(AgeColumnOf({"kor", "nem"}), 0u);
  EXPECT_EQ(AgeColumnOf({"group", "Age", "years"}), std::nullopt);
  EXPECT_EQ(AgeOf("34"), 34.0);
  EXPECT_EQ(AgeOf("34,5"), 34.5);
  EXPECT_EQ(AgeOf(""), std::nullopt);
  EXPECT_EQ(AgeOf("34 years"), std::nullopt);
}

// The made-up study against itself: with a window of 100 years everyone
// with an age is compared with everyone; with the default 5 most have
// fewer than 10, so only their ref_n is written, each warned of once.
TEST(ReferenceTables, TheStudyAgainstItselfMatchingGolden) {
  const ReportTexts wide = StudyAgainstItself(100);
  EXPECT_TRUE(
      SameBytes(wide.participants_table, Golden("reference_participants.csv")));
  EXPECT_TRUE(SameBytes(wide.summary, Golden("reference_summary.csv")));
  // X01 has no row in the groups table, so no age.
  const auto warned = [](const ReportTexts& texts, const std::string& line) {
    return std::count(texts.warnings.begin(), texts.warnings.end(), line);
  };
  EXPECT_EQ(warned(wide,
                   "study: warning: participant \"X01\" has no age in "
                   "the groups table; not compared with the reference"),
            1);
  EXPECT_EQ(wide.warnings.size(), 4u);  // and the groups table's three

  // With the decimal comma of a Hungarian Excel, as the measures.
  const ReportTexts hungarian = StudyAgainstItself(100, {';', ',', true});
  EXPECT_NE(
      hungarian.participants_table.find(
          ";13;3,8;-0,97;11,5;-1,24;7,7;-1,23;7,7;-1,44;1;control;24\r\n"),
      std::string::npos)
      << hungarian.participants_table;

  const ReportTexts narrow = StudyAgainstItself(5);
  EXPECT_TRUE(SameBytes(narrow.participants_table,
                        Golden("reference_participants_window5.csv")));
  // C01 (24): C03 (27), C06 (29) and itself are within 5 years; once,
  // though C01 has two examinations.
  EXPECT_EQ(warned(narrow,
                   "study: warning: participant \"C01\" (age 24) has "
                   "3 reference participants within 5 years, fewer "
                   "than 10; no percentiles or z-scores"),
            1);
  // One per participant of the summary: 14 with an age, X01 without.
  EXPECT_EQ(narrow.warnings.size(), 15u + 3u);
}

// Without an age column on either side everyone is compared with everyone,
// and one line says so.
TEST(ReferenceTables, WithoutAgesEveryoneWithEveryone) {
  const std::string work = Scratch("no_age");
  Write(work + "/groups.csv", "participant,group\nC01,control\nP01,patient\n");
  const RunOutcome run =
      RunWith({"--reference", StudyFolder(), "--groups", work + "/groups.csv",
               "--participants", work + "/participants.csv", "--summary",
               work + "/summary.csv", StudyFolder()});
  EXPECT_NE(run.err.find("; compared not by age: the study has no groups "
                         "table with an age column (age, \xC3\xA9letkor or "
                         "kor), every participant with all of them\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("no percentiles"), std::string::npos);
  // All 14 of the reference for each, X01 (no row) too.
  const Rows table(Read(work + "/participants.csv"));
  EXPECT_EQ(table.rows.size(), 15u);
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    EXPECT_EQ(table.Cell(table.rows[r][2], "ref_n"), "14");
  }
  EXPECT_EQ(table.Cell("X01", "nat_pct"), "42.9");
}

// A dataset written by --share of the same study gives the same columns as
// its result files; its name is the dataset's.
TEST(ReferenceTables, SharedDatasetRoundTrip) {
  const std::string work = Scratch("share");
  const RunOutcome share = RunWith(
      {"--share", work + "/dataset", "--key", work + "/key.csv", "--share-name",
       "Kontrollok 2024", "--groups", StudyGroups(), StudyFolder()});
  ASSERT_EQ(share.status, 0) << share.err;
  const RunOutcome from_folder =
      RunWith({"--reference", StudyFolder(), "--reference-age-window", "100",
               "--groups", StudyGroups(), "--participants", work + "/a.csv",
               "--summary", work + "/a_summary.csv", StudyFolder()});
  const RunOutcome from_dataset =
      RunWith({"--reference", work + "/dataset", "--reference-age-window",
               "100", "--groups", StudyGroups(), "--participants",
               work + "/b.csv", "--summary", work + "/b_summary.csv", "--html",
               work + "/page.html", StudyFolder()});
  EXPECT_EQ(from_dataset.status, 0) << from_dataset.err;
  EXPECT_TRUE(SameBytes(Read(work + "/b.csv"), Read(work + "/a.csv")));
  EXPECT_TRUE(
      SameBytes(Read(work + "/b_summary.csv"), Read(work + "/a_summary.csv")));
  EXPECT_NE(from_dataset.err.find("kelora-report: reference \"Kontrollok "
                                  "2024\" (" +
                                  work + "/dataset): 14 participants"),
            std::string::npos)
      << from_dataset.err;
  // Restricted to the controls: 7 of them, the patients' rows compared too.
  const RunOutcome controls =
      RunWith({"--reference", work + "/dataset", "--reference-group", "control",
               "--reference-age-window", "100", "--groups", StudyGroups(),
               "--participants", work + "/c.csv", "--summary",
               work + "/c_summary.csv", StudyFolder()});
  EXPECT_NE(controls.err.find("7 participants of group \"control\", ages 24 "
                              "to 52"),
            std::string::npos)
      << controls.err;
  const Rows restricted(Read(work + "/c.csv"));
  EXPECT_EQ(restricted.Cell("P05", "ref_n"), "7");
  EXPECT_EQ(restricted.Cell("P05", "nat_pct"), "");  // fewer than 10

  // The page names it and shows a plot per measure, each study participant
  // marked.
  const std::string page = Read(work + "/page.html");
  EXPECT_NE(page.find("<h2 id=\"reference\">Reference</h2>\n<p "
                      "class=\"reference\">Kontrollok "
                      "2024 ("),
            std::string::npos);
  EXPECT_NE(page.find(": n = 14 participants (each one's first completed "
                      "examination), ages 24 to 62; compared by age, within "
                      "100 years (bounds included)."),
            std::string::npos);
  std::size_t plots = 0;
  for (std::size_t at = page.find("<figure class=\"reference-plot\">");
       at != std::string::npos;
       at = page.find("<figure class=\"reference-plot\">", at + 1)) {
    ++plots;
  }
  EXPECT_EQ(plots, 4u);
  EXPECT_NE(page.find("<title>C01: 0.0377, percentile 11.5</title>"),
            std::string::npos);
}

// The paragraph for a paper names the reference, its n and the matching,
// in both languages, at the end of the Methods; the page shows it too.
TEST(ReferenceTables, TheMethodsSentence) {
  const std::string work = Scratch("results");
  const RunOutcome run = RunWith(
      {"--reference", StudyFolder(), "--reference-age-window", "7.5",
       "--groups", StudyGroups(), "--group-by", "group", "--tests",
       work + "/tests.csv", "--results", work + "/results.txt", "--summary",
       work + "/summary.csv", "--html", work + "/page.html", StudyFolder()});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string english =
      "Each participant's NAT, ALER, RER and GER were compared with the "
      "reference sample \"study\" (n = 14, aged 24 to 62), each against the "
      "reference participants within 7.5 years of their age (at least 10 "
      "needed), as a percentile rank (mid-rank) and a z-score (sample SD).";
  const std::string hungarian =
      "A r\xC3\xA9sztvev\xC5\x91k NAT, ALER, RER \xC3\xA9s GER "
      "\xC3\xA9rt\xC3\xA9keit a(z) \"study\" referenciaminta (n = 14, "
      "24\xE2\x80\x93"
      "62 \xC3\xA9ves) r\xC3\xA9sztvev\xC5\x91ihez "
      "hasonl\xC3\xADtottuk, mindegyiket a kor\xC3\xA1hoz k\xC3\xA9pest "
      "legfeljebb 7,5 \xC3\xA9vvel";
  const std::string results = Read(work + "/results.txt");
  EXPECT_NE(results.find(english + "\r\n\r\nResults\r\n"), std::string::npos)
      << results;
  EXPECT_NE(results.find(hungarian), std::string::npos) << results;
  EXPECT_NE(Read(work + "/page.html")
                .find("compared with the reference sample &quot;study&quot; "
                      "(n = 14, aged 24 to 62)"),
            std::string::npos);
}

// A dataset's name with JSON's escapes, and its participants' first
// completed examinations as the dates tell them.
TEST(ReadReference, ADatasetsNameAndFirstCompletedExaminations) {
  const std::string work = Scratch("dataset");
  Write(work + "/dataset_description.json",
        "{\n  \"name\": \"Kontroll\\u00e1k \\\"A\\\"\",\n  \"isBasedOn\": "
        "{\"name\": \"kelora-report\"}\n}\n");
  Write(work + "/data/task-acqequiv_description-summary_data.csv",
        "exam,participant,date,time,completed,nat,aler,rer,ger,group,age\r\n"
        "1,K001,2024-05-02,10:00:00,1,60,0.1000,0.0278,0.0833,kontroll,30\r\n"
        "2,K001,2024-05-01,10:00:00,1,70,0.2000,0.0556,0.1667,kontroll,30\r\n"
        "1,K002,2024-05-01,09:00:00,0,20,0.5000,,,beteg,41\r\n"
        "2,K002,2024-05-03,09:00:00,1,80,0.3000,0.0000,0.0000,beteg,41\r\n");
  const ReferenceRead read = ReadReference(work, std::nullopt);
  ASSERT_TRUE(read.reference) << read.error;
  EXPECT_EQ(read.reference->name, "Kontroll\xC3\xA1k \"A\"");
  EXPECT_TRUE(read.reference->has_age);
  EXPECT_EQ(read.reference->group_column, "group");
  ASSERT_EQ(read.reference->participants.size(), 2u);
  EXPECT_EQ(read.reference->participants[0].values[0], 700000);  // began first
  EXPECT_EQ(read.reference->participants[1].values[1], 3000);
  EXPECT_EQ(read.reference->participants[1].age, 41.0);
  const ReferenceRead beteg = ReadReference(work, "beteg");
  ASSERT_TRUE(beteg.reference) << beteg.error;
  ASSERT_EQ(beteg.reference->participants.size(), 1u);
  EXPECT_EQ(beteg.reference->participants[0].participant, "K002");
}

// The histogram and the marks of one measure, byte for byte.
TEST(ReferencePlot, HistogramWithTheStudyMarkedMatchingGolden) {
  ReferencePlotData data{"ALER", "Kontrollok 2024", {}, {}};
  for (int k = 0; k < 40; ++k) data.reference.push_back((k % 13) * 0.025);
  data.reference.push_back(0.3);
  data.marked = {
      {"P01", 0.0, "1.2"}, {"P02", 0.2486, "97.6"}, {"P03", 0.41, "100.0"}};
  EXPECT_TRUE(
      SameBytes(ReferencePlotSvg(data, ','), Golden("reference_aler.svg")));
  ReferencePlotData nat{"NAT", "Kontrollok", {44, 58, 58, 93, 120}, {}};
  nat.marked = {{"P01", 260, "100.0"}};
  EXPECT_TRUE(
      SameBytes(ReferencePlotSvg(nat, '.'), Golden("reference_nat.svg")));
}

// Each refused with one line and exit status 2.
TEST(ReferenceRefusals, OneLineAndExitTwo) {
  const std::string work = Scratch("refusals");
  Write(work + "/empty/readme.txt", "nothing here\n");
  Write(work + "/bare/dataset_description.json", "{\"name\": \"bare\"}\n");
  Write(work + "/bare/data/task-acqequiv_description-summary_data.csv",
        "exam,participant,completed,nat,aler\r\n1,K001,1,58,0.0862\r\n");
  // A dataset of no groups table.
  ASSERT_EQ(RunWith({"--share", work + "/plain", "--key", work + "/key.csv",
                     StudyFolder()})
                .status,
            0);
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"--reference", work + "/missing"},
       "--reference " + work +
           "/missing: no folder: give a dataset written by --share or a "
           "folder of result files"},
      {{"--reference", work + "/empty"},
       "--reference " + work +
           "/empty: neither a dataset written by --share "
           "(dataset_description.json) nor a folder of result files "
           "(Kelora_*)"},
      {{"--reference", StudyGroups()},
       "--reference " + StudyGroups() +
           ": no folder: give a dataset written by --share or a folder of "
           "result files"},
      {{"--reference", work + "/bare"},
       JoinPath(JoinPath(work + "/bare", "data"),
                "task-acqequiv_description-summary_data.csv") +
           ": no column rer, ger: not a summary of the measures"},
      {{"--reference", StudyFolder(), "--reference-group", "kontroll"},
       "--reference-group kontroll: the reference " + StudyFolder() +
           " has no completed examination of \"kontroll\" in its column "
           "\"group\""},
      {{"--reference", work + "/plain", "--reference-group", "kontroll"},
       "--reference-group kontroll: the reference " + work +
           "/plain has no column of groups"},
      {{"--reference-group", "kontroll"},
       "--reference-group and --reference-age-window need --reference "
       "DATASET (see --help)"},
      {{"--reference", StudyFolder(), "--reference-age-window", "-1"},
       "--reference-age-window takes a number of years, not '-1' (see "
       "--help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--summary", work + "/summary.csv", "--", StudyFolder()});
    const RunOutcome run = RunWith(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kelora-report: " + c.line + "\n");
    EXPECT_FALSE(std::filesystem::exists(work + "/summary.csv"));
  }
}

// A dataset's folder dropped with the study's files is the reference; a
// dataset alone, or with the groups table alone, is the input as before.
TEST(DroppedReference, ADatasetFolderAmongTheDroppedInputs) {
  const std::string work = Scratch("drop");
  Write(work + "/controls/dataset_description.json", "{}\n");
  const std::string controls = work + "/controls";
  const std::string p1 = StudyFolder() + "/Kelora_P01";
  std::optional<DroppedRun> run = DroppedRunFor({controls, p1}, "");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->reference, controls);
  EXPECT_EQ(run->inputs, std::vector<std::string>{p1});
  EXPECT_EQ(run->beside, p1.substr(0, NameStart(p1)));
  run = DroppedRunFor({controls}, "");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->reference, std::nullopt);
  EXPECT_EQ(run->inputs, std::vector<std::string>{controls});
  run = DroppedRunFor({controls, StudyGroups()}, "");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->reference, std::nullopt);
  EXPECT_EQ(run->inputs, std::vector<std::string>{controls});
  // A folder without a description is an input.
  run = DroppedRunFor({StudyFolder(), p1}, "");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->reference, std::nullopt);
  EXPECT_EQ(run->inputs.size(), 2u);
}

}  // namespace
}  // namespace kelora::report
