// self_test_test.cpp - kelora-check's report.txt among kelora-report's
// inputs: told from a result file by its first line, its methods sentence
// and verdict read as kelora-check writes them (its own code makes the
// report here), the sentence in Hungarian, a kelora-check folder taken as
// an input, and the note on the console.
#include "self_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"
#include "file_system.h"
#include "inputs.h"
#include "lag_verdict.h"
#include "report_runs.h"
#include "svg.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;
using testing::RunOutcome;
using testing::RunWith;
using testing::Scratch;

// The folder a real kelora-check run wrote under Wine (see the fixtures'
// README), copied as it is.
constexpr const char* kCheckFolder = "kelora-check-20270101-062411";

std::string CheckFolderPath() {
  return JoinPath(KELORA_REPORT_FIXTURES, kCheckFolder);
}

// A report as kelora-check's own code builds it: the title, a line broken
// to fit the console, then the verdict and the methods sentence whole.
std::string MadeReport(const std::vector<double>& lags) {
  std::vector<check::PlayResult> plays;
  for (double lag : lags) {
    check::PlayResult r;
    r.play.file = static_cast<int>(plays.size() % 8) + 1;
    r.searched = r.found = true;
    r.lag_ms = lag;
    r.scatter_ms = 1.5;
    r.reliable = check::ReliableTiming(r.lag_ms, r.scatter_ms);
    plays.push_back(r);
  }
  check::RunText text;
  text.Say(check::ReportTitle("9.8.7"));
  text.Say("date:    2026-03-04 05:06:07\n");
  text.Say(
      "PC:      LAB-PC-3, Windows 10 Pro 22H2 (build 19045), a name long "
      "enough to be broken onto the next line by the console's width\n");
  text.SayWhole("\n" + check::LagVerdict(plays, true, "9.8.7", "2026-03-04"));
  return text.ReportFile();
}

TEST(SelfTestReport, ReadsWhatKeloraCheckWrites) {
  const std::string bytes = MadeReport({5, 6, 7, 8, 9, 7, 6, 8});
  ASSERT_TRUE(IsSelfTestReport(bytes));
  const std::optional<SelfTest> test = ReadSelfTest(bytes);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->version, "9.8.7");
  EXPECT_EQ(test->date, "2026-03-04 05:06:07");
  EXPECT_EQ(test->pc,
            "LAB-PC-3, Windows 10 Pro 22H2 (build 19045), a name long enough "
            "to be broken onto the next line by the console's width");
  EXPECT_EQ(test->methods,
            "The sound onset lag of the test PC was 7.0 ms (SD 1.3 ms, "
            "5th\u201395th percentile 5.3\u20138.6 ms, 8 plays), measured by "
            "loopback with kelora-check 9.8.7 on 2026-03-04.");
  EXPECT_TRUE(test->verdict.starts_with("the lag's SD of 1.3 ms is small"))
      << test->verdict;
  // In the words of the Hungarian guide, the date as spoken.
  EXPECT_EQ(HungarianMethodsSentence(test->methods),
            "A vizsg\u00e1lati sz\u00e1m\u00edt\u00f3g\u00e9p "
            "hangindul\u00e1si k\u00e9s\u00e9se 7,0 ms (SD 1,3 ms, "
            "5\u201395. percentilis 5,3\u20138,6 ms, 8 lej\u00e1tsz\u00e1s) "
            "volt, a kelora-check 9.8.7 programmal, visszacsatol\u00e1ssal "
            "(loopback) m\u00e9rve, 2026. m\u00e1rcius 4-\u00e9n.");
}

TEST(SelfTestReport, ARunWithoutSentenceAndOtherFiles) {
  // Too busy to measure: a verdict, no sentence.
  std::vector<check::PlayResult> plays(10);
  for (check::PlayResult& r : plays) {
    r.searched = r.found = true;
    r.scatter_ms = 9;
  }
  check::RunText busy;
  busy.Say(check::ReportTitle("1.2.1"));
  busy.SayWhole("\n" + check::LagVerdict(plays, true, "1.2.1", "2026-03-04"));
  const std::optional<SelfTest> test = ReadSelfTest(busy.ReportFile());
  ASSERT_TRUE(test);
  EXPECT_EQ(test->methods, "");
  EXPECT_TRUE(test->verdict.starts_with("the PC was too busy to measure"));
  const std::string note =
      SelfTestNote({"r.txt", "1.2.1", "", "", "busy.", ""}, "the paragraph");
  EXPECT_EQ(note,
            "r.txt: note: kelora-check's self-test, which gives no methods "
            "sentence: \"busy.\"");

  // Not kelora-check's: result files, other text, a title of other words.
  for (const std::string& other :
       {Fixture("Kelora_P101"), Fixture("Kelora_notes.txt"), std::string(),
        std::string("kelora-check 1.2.1: something else\r\n"),
        std::string("\xEF\xBB\xBFkelora-check : timing and stimulus "
                    "self-test\r\n"),
        std::string(
            "xkelora-check 1.2.1: timing and stimulus self-test\r\n")}) {
    SCOPED_TRACE(other.substr(0, 40));
    EXPECT_FALSE(IsSelfTestReport(other));
    EXPECT_FALSE(ReadSelfTest(other));
  }
  // Saved again without the byte-order mark, with LF line ends: still one.
  EXPECT_TRUE(
      IsSelfTestReport("kelora-check 1.2.1: timing and stimulus self-test\n"));
  // A sentence in other words has no Hungarian form.
  for (const char* sentence :
       {"", "The sound onset lag of the test PC was 7.0 ms.",
        "The sound onset lag of the test PC was x ms (SD 1.3 ms, 5th\u201395th "
        "percentile 5.3\u20138.7 ms, 8 plays), measured by loopback with "
        "kelora-check 9.8.7 on 2026-03-04.",
        "The sound onset lag of the test PC was 7.0 ms (SD 1.3 ms, "
        "5th\u201395th "
        "percentile 5.3\u20138.7 ms, 8 plays), measured by loopback with "
        "kelora-check 9.8.7 on 2026-03-04. And more"}) {
    EXPECT_FALSE(HungarianMethodsSentence(sentence)) << sentence;
  }
}

// The day's suffix follows its spoken ordinal (elsej\u00e9n,
// m\u00e1sodik\u00e1n, tizenkettedik\u00e9n, huszadik\u00e1n ...); a date of
// another shape stays.
TEST(SelfTestReport, HungarianDates) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024-01-01", "2024. janu\u00e1r 1-j\u00e9n"},
      {"2024-02-02", "2024. febru\u00e1r 2-\u00e1n"},
      {"2024-03-12", "2024. m\u00e1rcius 12-\u00e9n"},
      {"2024-04-13", "2024. \u00e1prilis 13-\u00e1n"},
      {"2024-05-20", "2024. m\u00e1jus 20-\u00e1n"},
      {"2024-06-10", "2024. j\u00fanius 10-\u00e9n"},
      {"2024-07-21", "2024. j\u00falius 21-\u00e9n"},
      {"2024-08-26", "2024. augusztus 26-\u00e1n"},
      {"2024-09-28", "2024. szeptember 28-\u00e1n"},
      {"2024-10-30", "2024. okt\u00f3ber 30-\u00e1n"},
      {"2024-11-31", "2024. november 31-\u00e9n"},
      {"2024-12-19", "2024. december 19-\u00e9n"},
      {"2024-13-01", "2024-13-01"},
      {"13 May 2024", "13 May 2024"},
  };
  for (const auto& [date, spoken] : cases) {
    const std::optional<std::string> sentence = HungarianMethodsSentence(
        std::string("The sound onset lag of the test PC was 7.0 ms (SD 1.3 "
                    "ms, 5th\u201395th percentile 5.3\u20138.6 ms, 8 plays), "
                    "measured by loopback with kelora-check 9.8.7 on ") +
        date + ".");
    ASSERT_TRUE(sentence) << date;
    EXPECT_TRUE(sentence->ends_with(std::string("m\u00e9rve, ") + spoken + "."))
        << *sentence;
  }
}

// The report of a real run (kelora-check.exe under Wine): read as one, its
// sentence and verdict the last lines' own.
TEST(SelfTestReport, TheRealRunsReport) {
  const std::string bytes =
      Fixture(std::string(kCheckFolder) + "/" + kSelfTestReportName);
  const std::optional<SelfTest> test = ReadSelfTest(bytes);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->version, KELORA_VERSION);
  EXPECT_TRUE(
      test->methods.starts_with("The sound onset lag of the test PC was "));
  EXPECT_TRUE(HungarianMethodsSentence(test->methods)) << test->methods;
  const std::size_t at = bytes.rfind("\r\nMethods: ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.substr(at + 11), test->methods + "\r\n");
}

// A folder kelora-check wrote gives its report.txt, after its result files
// (a folder it was copied into) and without the fault of a folder with no
// result file; a folder's report.txt of other text is passed over.
TEST(SelfTestReport, FolderInputsGiveTheReport) {
  const std::string work = Scratch("folders");
  std::string error;
  const std::string mixed = JoinPath(work, "mixed");
  const std::string other = JoinPath(work, "other");
  ASSERT_TRUE(MakeFolder(mixed, error) && MakeFolder(other, error)) << error;
  ASSERT_TRUE(WriteWholeFile(JoinPath(mixed, "Kelora_P101"),
                             Fixture("Kelora_P101"), error) &&
              WriteWholeFile(JoinPath(mixed, "report.txt"),
                             MadeReport({5, 6, 7}), error) &&
              WriteWholeFile(JoinPath(other, "report.txt"),
                             "notes of the day\r\n", error))
      << error;
  const InputFiles inputs = FindInputFiles({CheckFolderPath(), mixed, other});
  EXPECT_EQ(inputs.paths,
            (std::vector<std::string>{JoinPath(CheckFolderPath(), "report.txt"),
                                      JoinPath(mixed, "Kelora_P101"),
                                      JoinPath(mixed, "report.txt")}));
  EXPECT_EQ(inputs.errors,
            (std::vector<std::string>{
                other + ": no result files (Kelora_*) in this folder"}));
}

// A report among the inputs, named or in a folder, is no result file: not
// left out, not in the tables, and the console says what was done with it.
TEST(SelfTestReport, RunSaysWhatWasTaken) {
  const std::string work = Scratch("run");
  const std::string report = JoinPath(work, "pc3.txt");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(report, MadeReport({5, 6, 7}), error)) << error;
  const std::string summary = JoinPath(work, "summary.csv");
  const RunOutcome run = RunWith(
      {"--summary", summary, JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101"),
       report, CheckFolderPath()});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string folder_report = JoinPath(CheckFolderPath(), "report.txt");
  const std::optional<SelfTest> real =
      ReadSelfTest(testing::ReadBytes(folder_report));
  ASSERT_TRUE(real);
  EXPECT_EQ(run.err,
            report +
                ": note: kelora-check's self-test of 2026-03-04 05:06:07 "
                "(LAB-PC-3, Windows 10 Pro 22H2 (build 19045), a name long "
                "enough to be broken onto the next line by the console's "
                "width); no result file: --results quotes its methods "
                "sentence\n" +
                folder_report + ": note: kelora-check's self-test of " +
                real->date + " (" + real->pc +
                "); no result file: --results quotes its methods sentence\n");
  // The header and P101's one row.
  const std::string table = testing::ReadBytes(summary);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2) << table;
  // The page with a group comparison quotes it; the note is on it too.
  const std::string groups = JoinPath(work, "groups.csv");
  ASSERT_TRUE(WriteWholeFile(groups, "participant,group\r\nP101,A\r\n", error));
  const std::string page = JoinPath(work, "overview.html");
  const RunOutcome with_page =
      RunWith({"--summary", summary, "--html", page, "--groups", groups,
               "--group-by", "group", "--group-plots", work,
               JoinPath(KELORA_REPORT_FIXTURES, "Kelora_P101"), report});
  EXPECT_EQ(with_page.status, 0) << with_page.err;
  const std::string note =
      ": note: kelora-check's self-test of 2026-03-04 05:06:07 (LAB-PC-3, "
      "Windows 10 Pro 22H2 (build 19045), a name long enough to be broken "
      "onto the next line by the console's width); its methods sentence "
      "joins the paragraph on the page ";
  EXPECT_EQ(with_page.err, report + note + page + "\n");
  const std::string html = testing::ReadBytes(page);
  EXPECT_NE(html.find("<p class=\"remark\">" + EscapeXml(report + note)),
            std::string::npos);
  EXPECT_NE(html.find(" The sound onset lag of the test PC was 6.0 ms"),
            std::string::npos);
}

}  // namespace
}  // namespace kelora::report
