// page_test.cpp - the overview page and its parts: the CSV read back into
// the page's table, the plots by group against hand-worked values, and a
// page that needs nothing from outside itself. (Its script is tried in
// Chromium: browser/page_test.py.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "group_plot.h"
#include "overview_page.h"
#include "report.h"
#include "report_runs.h"
#include "statistics.h"
#include "svg.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;
using testing::Golden;
using testing::ReadBytes;
using testing::RunOutcome;
using testing::RunWith;
using testing::SameBytes;
using testing::Scratch;

using Rows = std::vector<std::vector<std::string>>;

TEST(ReadCsvRows, ReadsBackWhatTheWriterWrites) {
  const Rows rows = {{"file", "participant", "note"},
                     {"a;b",
                      "Kov\xC3\xA1"
                      "cs \"Ödi\"",
                      ""},
                     {"x", "two\r\nlines", "0,25"},
                     {"", "", ""}};
  for (const CsvFormat& format :
       {CsvFormat{',', '.', false}, CsvFormat{';', ',', true},
        CsvFormat{'\t', '.', false}}) {
    SCOPED_TRACE(std::string(1, format.separator));
    CsvWriter csv(format);
    for (const auto& row : rows) {
      for (const std::string& field : row) csv.Text(field);
      csv.EndRow();
    }
    EXPECT_EQ(ReadCsvRows(csv.text(), format.separator), rows);
  }
  // LF line ends and no line end at the end.
  EXPECT_EQ(ReadCsvRows("a,b\nc,\"d\n\"", ','),
            (Rows{{"a", "b"}, {"c", "d\n"}}));
}

TEST(Median, OddEvenAndUnsorted) {
  EXPECT_EQ(Median({}), 0);
  EXPECT_EQ(Median({3}), 3);
  EXPECT_EQ(Median({0.3, 0.1, 0.2}), 0.2);
  EXPECT_EQ(Median({0.5, 0.25, 0.4, 0.3}), 0.35);
}

// Worked by hand: the ratios sit on 0 to 1 over pixels 240 (0) to 40 (1),
// so the medians 0.2 and 0.35 are at 200 and 170; the two groups take
// halves of the 360 pixels from 60, their centres at 150 and 330.
TEST(GroupPlot, PointsAndMediansWhereWorkedOut) {
  const GroupPlotData data{"ALER",
                           "group",
                           {{"control", "C1", 0.1},
                            {"patient", "P1", 0.5},
                            {"patient", "P2", 0.25},
                            {"control", "C2", 0.3},
                            {"patient", "P3", 0.4},
                            {"control", "C3", 0.2},
                            {"patient", "P4", 0.3}}};
  const std::string svg = GroupPlotSvg(data, '.');
  EXPECT_TRUE(SameBytes(svg, Golden("group_plot.svg")));
  for (const char* line :
       {R"(<line x1="126" y1="200" x2="174" y2="200")",
        R"(<line x1="306" y1="170" x2="354" y2="170")",
        R"(<circle cx="150" cy="220" r="4")",  // C1, the first of control
        R"(<circle cx="330" cy="140" r="4")",  // P1, the first of patient
        R"(<title>P4: 0.3</title>)", ">control</text>", ">n = 4</text>"}) {
    EXPECT_NE(svg.find(line), std::string::npos) << line;
  }
}

// Left to right as the points first name the groups (the groups table's
// order), not in the names' byte order.
TEST(GroupPlot, GroupsInTheOrderOfThePoints) {
  const std::string svg = GroupPlotSvg({"NAT",
                                        "age",
                                        {{"id\xC5\x91s", "A", 44},
                                         {"fiatal", "B", 58},
                                         {"id\xC5\x91s", "C", 50}}},
                                       '.');
  EXPECT_NE(svg.find(R"(<text x="150" y="258" text-anchor="middle">id)"
                     "\xC5\x91s</text>"),
            std::string::npos)
      << svg;
  EXPECT_NE(
      svg.find(R"(<text x="330" y="258" text-anchor="middle">fiatal</text>)"),
      std::string::npos);
}

TEST(GroupPlot, CountsBeyondOneAndNoValues) {
  const std::string nat = GroupPlotSvg(
      {"NAT", "sex", {{"f", "A", 44}, {"f", "B", 58}, {"m", "C", 113}}}, '.');
  // 0 to 120 in steps of 20: 113 at 240 - 113 * 200 / 120.
  EXPECT_NE(nat.find(">120</text>"), std::string::npos);
  EXPECT_NE(nat.find(R"(cy="52" r="4")"), std::string::npos) << nat;
  EXPECT_NE(GroupPlotSvg({"GER", "group", {}}, '.').find(">no values</text>"),
            std::string::npos);
}

// The centres of the plot's circles, in the order drawn.
std::vector<std::pair<int, int>> Centres(const std::string& svg) {
  static const std::regex circle(R"re(<circle cx="(-?\d+)" cy="(-?\d+)")re");
  std::vector<std::pair<int, int>> centres;
  for (auto at = std::sregex_iterator(svg.begin(), svg.end(), circle);
       at != std::sregex_iterator(); ++at) {
    centres.emplace_back(std::stoi((*at)[1]), std::stoi((*at)[2]));
  }
  return centres;
}

// Tied and near-equal values spread sideways: every participant a point
// of its own, apart from the others by a circle's width where the group's
// column has room, and within the column always. The points of five
// patients with GER 0.5 come seven apart in the table's order.
TEST(GroupPlot, TiedValuesEachAPointOfItsOwn) {
  struct Case {
    const char* what;
    std::size_t groups;
    std::vector<double> values;  // of each group alike
    bool room;                   // for every point a circle's width apart
  };
  std::vector<double> patients;
  for (int k = 0; k < 15; ++k) patients.push_back(k % 7 == 0 ? 0.5 : k / 25.0);
  patients.push_back(0.5);
  patients.push_back(0.5);
  const Case cases[] = {
      {"five tied with GER 0.5 among others", 2, patients, true},
      {"near-equal: within a radius and a diameter",
       2,
       {0.5, 0.501, 0.505, 0.51, 0.52, 0.53, 0.5, 0.515},
       true},
      {"four tied in each of eight narrow columns",
       8,
       {0.25, 0.25, 0.25, 0.25},
       true},
      {"thirty tied in each of eight narrow columns", 8,
       std::vector<double>(30, 0.75), false},
      {"NAT: tied counts", 3, {44, 44, 44, 58, 58, 45, 113, 44}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupPlotData data{"GER", "group", {}};
    for (std::size_t g = 0; g < c.groups; ++g) {
      for (std::size_t k = 0; k < c.values.size(); ++k) {
        // Appended, not "g" + ...: MinGW's GCC 12 warns of that falsely.
        std::string group = "g", participant = "P";
        group += std::to_string(g);
        participant += std::to_string(k);
        data.points.push_back({group, participant, c.values[k]});
      }
    }
    const std::vector<std::pair<int, int>> centres =
        Centres(GroupPlotSvg(data, '.'));
    ASSERT_EQ(centres.size(), data.points.size());
    EXPECT_EQ(std::set(centres.begin(), centres.end()).size(), centres.size());
    // The groups share the 360 pixels from 60 alike; a circle's radius is 4.
    const int slot = 360 / static_cast<int>(c.groups);
    for (std::size_t k = 0; k < centres.size(); ++k) {
      const int left = 60 + static_cast<int>(k / c.values.size()) * slot;
      EXPECT_GE(centres[k].first - 4, left) << k;
      EXPECT_LE(centres[k].first + 4, left + slot) << k;
      for (std::size_t j = 0; j < k && c.room; ++j) {
        const int dx = centres[k].first - centres[j].first;
        const int dy = centres[k].second - centres[j].second;
        EXPECT_GE(dx * dx + dy * dy, 8 * 8) << j << " and " << k;
      }
    }
  }
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(CountsText, OneManyAndNone) {
  const std::pair<RunCounts, const char*> cases[] = {
      {{5, 6, 1}, "read 5 files, 6 examinations; 1 left out"},
      {{1, 1, 0}, "read 1 file, 1 examination; none left out"},
      {{0, 0, 3}, "read 0 files, 0 examinations; 3 left out"},
  };
  for (const auto& [counts, text] : cases) EXPECT_EQ(CountsText(counts), text);
}

TEST(OverviewPage, NeedsNothingFromOutside) {
  const std::string t03 = JoinPath(JoinPath("data", "study"), "Kelora_T03");
  const ReportTexts texts =
      BuildReport({{"Kelora_P101", Fixture("Kelora_P101")},
                   {t03, Fixture("Kelora_T03")},
                   {"x<&>", "not a result"}},
                  {}, true);
  const std::string page =
      OverviewPage({texts.files,
                    {"x<&>:1: not a result file"},
                    texts.summary,
                    {},
                    texts.plots,
                    {{"NAT", "group", {{"a", "P101", 58}, {"b", "T-03", 10}}}},
                    {2, 2, 1},
                    {},
                    {},
                    {},
                    {}});
  // Only the SVG namespace names an address; nothing is fetched.
  EXPECT_EQ(Count(page, "://"),
            Count(page, "xmlns=\"http://www.w3.org/2000/svg\""));
  for (const char* fetch : {"<link", "src=", "url(", "@import", "<img"}) {
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  }
  EXPECT_EQ(Count(page, "<svg "), 3);  // two curves and one group plot
  EXPECT_EQ(page.find("<?xml"), std::string::npos);
  EXPECT_NE(page.find("<li>x&lt;&amp;&gt; (0 examinations)</li>"),
            std::string::npos);
  EXPECT_NE(page.find("<li>x&lt;&amp;&gt;:1: not a result file</li>"),
            std::string::npos);
  // The counts at the top; the summary's first columns, then the rest in
  // the table's order; the file's name with its whole path on hover.
  EXPECT_NE(page.find("<h1>Kelora report</h1>\n<p class=\"counts\">read 2 "
                      "files, 2 examinations; 1 left out (see the messages "
                      "below)</p>\n"),
            std::string::npos);
  // The names sort and align as text: "007" is no number.
  EXPECT_NE(page.find("<thead><tr><th scope=\"col\" data-sort=\"text\">"
                      "participant</th><th "
                      "scope=\"col\">exam</th><th scope=\"col\">ending</th><th "
                      "scope=\"col\">nat</th><th scope=\"col\">aler</th><th "
                      "scope=\"col\">rer</th><th scope=\"col\">ger</th><th "
                      "scope=\"col\">file</th><th scope=\"col\" "
                      "data-sort=\"text\">experimenter</th>"),
            std::string::npos);
  EXPECT_NE(
      page.find("<tr><td>T-03</td><td class=\"number\">1</td><td>early</td>"
                "<td class=\"number\">10</td>"),
      std::string::npos);
  EXPECT_NE(page.find("<td class=\"file\" title=\"" + t03 +
                      "\"><a href=\"#curve-2\">Kelora_T03</a></td>"),
            std::string::npos);
  EXPECT_NE(page.find("<figure class=\"curve\" id=\"curve-2\">"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>By group</h2>"), std::string::npos);
}

// What a reader sees of a page or a picture: its text outside the tags,
// without the page's style and script, nor the paragraphs for a paper.
std::string TextContent(const std::string& markup) {
  static const std::regex hidden(
      R"re(<style>[\s\S]*?</style>|<script>[\s\S]*?</script>|<div class="results"[\s\S]*?</div>|<[^>]*>)re");
  return std::regex_replace(markup, hidden, " ");
}

// With tables for Hungarian Excel, the page and the plots written with
// them show their numbers with the tables' decimal comma: the table's
// cells, the curves' captions, the group plots' axes and tooltips. (The
// paragraphs for Methods and Results write them as their language does:
// results_test.cpp.)
TEST(OverviewPage, TheTablesDecimalMarkThroughout) {
  const std::string work = Scratch("comma");
  std::string error;
  const std::string groups = JoinPath(work, "groups.csv");
  ASSERT_TRUE(WriteWholeFile(groups,
                             "participant;group\r\nP101;A\r\nP102;A\r\n"
                             "P104;B\r\nP105;B\r\nP106;B\r\n",
                             error))
      << error;
  const std::string page = JoinPath(work, "overview.html");
  const std::string curves = JoinPath(work, "curves");
  const std::string figures = JoinPath(work, "figures");
  const RunOutcome run =
      RunWith({"--sep", ";", "--decimal", ",", "--bom", "--groups", groups,
               "--group-by", "group", "--group-plots", figures, "--plots",
               curves, "--html", page, "--summary",
               JoinPath(work, "summary.csv"), KELORA_REPORT_FIXTURES});
  EXPECT_EQ(run.status, 1) << run.err;  // Kelora_notes.txt is no result file
  struct Output {
    std::string path;
    std::vector<std::string> shown;  // some of its numbers
  };
  const Output outputs[] = {
      {page,
       {"<td class=\"number\">0,0862</td>", "ALER 0,0862 \xC2\xB7 RER 0,1944",
        ">0,2</text>", "<title>P101: 0,08621</title>"}},
      {JoinPath(curves, "curve_Kelora_P101_exam1.svg"),
       {"ALER 0,0862 \xC2\xB7 RER 0,1944 \xC2\xB7 GER 0,0833"}},
      {JoinPath(curves, "curve_Kelora_T03_exam1.svg"), {"ALER 0,3000"}},
      {JoinPath(figures, "group_aler.svg"),
       {">0,2</text>", ">0,8</text>", "<title>P105: 0,02128</title>"}},
      {JoinPath(figures, "group_ger.svg"), {"<title>P101: 0,08333</title>"}},
      {JoinPath(figures, "group_nat.svg"), {">40</text>"}},
  };
  static const std::regex point_number(R"(\d\.\d)");
  for (const Output& output : outputs) {
    SCOPED_TRACE(output.path);
    const std::string text = ReadBytes(output.path);
    ASSERT_FALSE(text.empty());
    const std::string content = TextContent(text);
    std::smatch found;
    EXPECT_FALSE(std::regex_search(content, found, point_number))
        << content.substr(std::max<std::ptrdiff_t>(found.position() - 40, 0),
                          50);
    for (const std::string& part : output.shown) {
      EXPECT_NE(text.find(part), std::string::npos) << part;
    }
  }
}

// The group comparison on the page: the tests table cell for cell as
// --tests writes it, then the paragraphs of --results, the English and the
// Hungarian each marked with its language; the section byte for byte.
TEST(OverviewPage, GroupComparisonSection) {
  const std::string study = JoinPath(KELORA_REPORT_FIXTURES, "study");
  const std::string work = Scratch("comparison");
  const std::string page = JoinPath(work, "overview.html");
  const std::string tests = JoinPath(work, "tests.csv");
  const std::string results = JoinPath(work, "results.txt");
  const RunOutcome run = RunWith(
      {"--groups", JoinPath(study, "groups3.csv"), "--group-by", "group",
       "--html", page, "--tests", tests, "--results", results, "--summary",
       JoinPath(work, "summary.csv"), "--sep", ";", "--decimal", ",", study});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string html = ReadBytes(page);
  const std::size_t from = html.find("<h2>Group comparison</h2>");
  const std::size_t to = html.find("<h2>Learning curves</h2>");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string section = html.substr(from, to - from);
  std::string golden = Golden("page_group_comparison.html");
  for (std::size_t at = golden.find("@VERSION@"); at != std::string::npos;
       at = golden.find("@VERSION@")) {
    golden.replace(at, 9, KELORA_VERSION);
  }
  EXPECT_TRUE(SameBytes(section, golden));
  // The table's cells are the tests table's.
  static const std::regex cell("<t[hd][^>]*>([^<]*)</t[hd]>");
  std::vector<std::string> cells;
  for (auto at = std::sregex_iterator(section.begin(), section.end(), cell);
       at != std::sregex_iterator(); ++at) {
    cells.push_back((*at)[1]);
  }
  std::vector<std::string> expected;
  for (const auto& row : ReadCsvRows(ReadBytes(tests), ';')) {
    for (const std::string& field : row) expected.push_back(EscapeXml(field));
  }
  EXPECT_EQ(cells, expected);
  // The paragraphs are the file's.
  const std::string file = ReadBytes(results);
  static const std::regex paragraph("<h4>([^<]*)</h4>\n<p>([^<]*)</p>");
  std::size_t paragraphs = 0;
  for (auto at =
           std::sregex_iterator(section.begin(), section.end(), paragraph);
       at != std::sregex_iterator(); ++at, ++paragraphs) {
    std::string text = (*at)[2];
    for (std::size_t apostrophe = text.find("&apos;");
         apostrophe != std::string::npos; apostrophe = text.find("&apos;")) {
      text.replace(apostrophe, 6, "'");
    }
    EXPECT_NE(file.find(std::string((*at)[1]) + "\r\n" + text + "\r\n"),
              std::string::npos)
        << text;
  }
  EXPECT_EQ(paragraphs, 4u);
  EXPECT_EQ(Count(section, "<div class=\"results\" lang=\"en\">"), 1);
  EXPECT_EQ(Count(section, "<div class=\"results\" lang=\"hu\">"), 1);
}

}  // namespace
}  // namespace kelora::report
