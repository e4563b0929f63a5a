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

// Worked by hand: the ratios sit on 0 to 1 over pixels 270 (0) to 70 (1);
// the two groups take halves of the 360 pixels from 60, their centres at
// 150 and 330. Control's points (0.1, 0.3, 0.2) stand apart in a column
// at 142, a point's 8 pixels wide, then 5 pixels on, its box from 151 to
// 163: quartiles by R's type 7, 0.15 to 0.25 (240 to 220), the median 0.2
// (230). Patient's (0.2, 0.3, 0.4, 0.5) are squares at 322, the box at
// 331 from 0.275 (215) to 0.425 (185), the median 0.35 (200); another type
// of quartile would put the box elsewhere (type 6: from 0.225 to 0.475).
TEST(GroupPlot, PointsBoxesAndSubtitleWhereWorkedOut) {
  const GroupPlotData data{"ALER",
                           "group",
                           {{"control", "C1", 0.1},
                            {"patient", "P1", 0.5},
                            {"patient", "P2", 0.2},
                            {"control", "C2", 0.3},
                            {"patient", "P3", 0.4},
                            {"control", "C3", 0.2},
                            {"patient", "P4", 0.3}},
                           "Wilcoxon rank-sum test",
                           0.0343};
  const std::string svg = GroupPlotSvg(data, '.');
  EXPECT_TRUE(SameBytes(svg, Golden("group_plot.svg")));
  for (const char* part : {
           R"(<circle cx="142" cy="250" r="4")",  // C1, the first of control
           R"(<rect x="151" y="220" width="12" height="20")",
           R"(<line x1="149" y1="230" x2="165" y2="230")",
           R"(<polygon points="318,166 326,166 326,174 318,174")",  // P1
           R"(<rect x="331" y="185" width="12" height="30")",
           R"(<line x1="329" y1="200" x2="345" y2="200")",
           R"(<title>P4: 0.3</title>)",
           ">control</text>",
           ">n = 4</text>",
           R"(<text x="60" y="40" font-size="11" fill="#333">control n = 3, )"
           "patient n = 4</text>",
           R"(<text x="60" y="55" font-size="11" fill="#333">Wilcoxon )"
           "rank-sum test, p = .034</text>",
       }) {
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  }
}

// Left to right as the points first name the groups (the groups table's
// order), not in the names' byte order.
TEST(GroupPlot, GroupsInTheOrderOfThePoints) {
  const std::string svg = GroupPlotSvg({"NAT",
                                        "age",
                                        {{"id\xC5\x91s", "A", 44},
                                         {"fiatal", "B", 58},
                                         {"id\xC5\x91s", "C", 50}},
                                        "",
                                        {}},
                                       '.');
  EXPECT_NE(svg.find(R"(<text x="150" y="288" text-anchor="middle">id)"
                     "\xC5\x91s</text>"),
            std::string::npos)
      << svg;
  EXPECT_NE(
      svg.find(R"(<text x="330" y="288" text-anchor="middle">fiatal</text>)"),
      std::string::npos);
  EXPECT_NE(svg.find(">id\xC5\x91s n = 2, fiatal n = 1</text>"),
            std::string::npos);
}

// The value axis of NAT and of the RT means from a round value at or below
// the least to one at or above the greatest, at most six steps; the
// ratios' always 0 to 1, whatever their values.
TEST(GroupPlot, ValueAxisFitsCountsAndTimesRatiosOnZeroToOne) {
  const struct {
    const char* measure;
    std::vector<double> values;
    std::vector<std::string> labels;  // of the value axis, lowest first
    int highest_y;                    // the greatest value's point
  } cases[] = {
      // 113 at 270 - (113 - 40) * 200 / 80 = 87.5: 182.5 rounded up.
      {"NAT", {44, 58, 113}, {"40", "60", "80", "100", "120"}, 87},
      {"NAT", {48, 48}, {"47", "48", "49"}, 170},
      // 1388.25 at 270 - 788.25 * 200 / 800 = 72.9.
      {"Acquisition RT",
       {612.5, 1388.25, 901},
       {"600", "800", "1000", "1200", "1400"},
       73},
      {"Generalisation RT",
       {2480.5, 2511},
       {"2480", "2490", "2500", "2510", "2520"},
       -1},
      {"RER", {0.25, 0.375}, {"0", "0.2", "0.4", "0.6", "0.8", "1"}, 195},
      {"GER", {0}, {"0", "0.2", "0.4", "0.6", "0.8", "1"}, 270},
  };
  static const std::regex label(
      R"re(<text x="54" y="-?\d+" text-anchor="end" font-size="11">([^<]*)<)re");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measure);
    GroupPlotData data{c.measure, "group", {}, "", {}};
    for (const double v : c.values) data.points.push_back({"a", "P", v});
    const std::string svg = GroupPlotSvg(data, '.');
    std::vector<std::string> labels;
    for (auto at = std::sregex_iterator(svg.begin(), svg.end(), label);
         at != std::sregex_iterator(); ++at) {
      labels.push_back((*at)[1]);
    }
    EXPECT_EQ(labels, c.labels);
    if (c.highest_y >= 0) {
      EXPECT_NE(svg.find("cy=\"" + std::to_string(c.highest_y) + "\" r=\"4\""),
                std::string::npos)
          << svg;
    }
  }
  EXPECT_NE(
      GroupPlotSvg({"GER", "group", {}, "", {}}, '.').find(">no values</text>"),
      std::string::npos);
}

// The overall test's p in APA style, as the paragraph of --results gives
// it: from the tests table's six digits, rounded half away from zero; with
// the zero before a decimal comma.
TEST(GroupPlot, ApaP) {
  const std::pair<double, const char*> cases[] = {
      {0.0343, "p = .034"},      {0.03449, "p = .034"},
      {0.0345, "p = .035"},      {0.0344999999, "p = .035"},
      {0.0346, "p = .035"},      {0.2, "p = .200"},
      {0.001, "p = .001"},       {0.0009999996, "p = .001"},
      {0.00099999, "p < .001"},  {0.00012345678, "p < .001"},
      {1e-12, "p < .001"},       {0.9994, "p = .999"},
      {0.9995, "p = 1.000"},     {1, "p = 1.000"},
      {0.123456789, "p = .123"},
  };
  for (const auto& [p, text] : cases) {
    SCOPED_TRACE(p);
    EXPECT_EQ(ApaP(p, '.'), text);
  }
  EXPECT_EQ(ApaP(0.0343, ','), "p = 0,034");
  EXPECT_EQ(ApaP(0.0001, ','), "p < 0,001");
  EXPECT_EQ(ApaP(1, ','), "p = 1,000");
}

// The subtitle: each group with its n, or their n alone, left to right,
// when the groups' names are too long for the line; then the test and its
// p, when there is one.
TEST(GroupPlot, SubtitleWithEachGroupsNAndTheTest) {
  const std::string long_name(30, 'x');
  const struct {
    std::vector<std::string> groups;
    std::string test;
    std::optional<double> p;
    std::string groups_line, test_line;  // "": none
  } cases[] = {
      {{"control", "patient", "sibling"},
       "Kruskal\xE2\x80\x93Wallis test",
       0.00002,
       "control n = 1, patient n = 2, sibling n = 3",
       "Kruskal\xE2\x80\x93Wallis test, p &lt; .001"},
      {{"A", "B"}, "", {}, "A n = 1, B n = 2", ""},
      {{"A", "B"}, "Wilcoxon rank-sum test", {}, "A n = 1, B n = 2", ""},
      {{long_name, long_name + "y", "z"},
       "Kruskal\xE2\x80\x93Wallis test",
       0.5,
       "n = 1, 2, 3",
       "Kruskal\xE2\x80\x93Wallis test, p = .500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups_line);
    GroupPlotData data{"RER", "group", {}, c.test, c.p};
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      for (std::size_t k = 0; k <= g; ++k) {
        data.points.push_back({c.groups[g], "P", 0.25});
      }
    }
    const std::string svg = GroupPlotSvg(data, '.');
    const std::string subtitle = R"(font-size="11" fill="#333">)";
    EXPECT_NE(svg.find("<text x=\"60\" y=\"40\" " + subtitle + c.groups_line +
                       "</text>"),
              std::string::npos)
        << svg;
    const std::size_t test = svg.find("<text x=\"60\" y=\"55\" ");
    if (c.test_line.empty()) {
      EXPECT_EQ(test, std::string::npos);
    } else {
      EXPECT_EQ(test, svg.find("<text x=\"60\" y=\"55\" " + subtitle +
                               c.test_line + "</text>"));
      EXPECT_NE(test, std::string::npos);
    }
  }
}

// A point of a plot by group: its shape ("circle", or a polygon by its
// corners' offsets from its centre), its centre, its style.
struct Marker {
  std::string shape;
  int x = 0, y = 0;
  int left = 0, right = 0;  // its extent sideways
  std::string style;
};

// The plot's points in the order drawn: its shapes with a tooltip. A
// polygon's centre is the mean of its corners.
std::vector<Marker> Markers(const std::string& svg) {
  static const std::regex shape(
      R"re(<(circle cx="(-?\d+)" cy="(-?\d+)" r="(\d+)"|polygon points="([-\d, ]+)") ([^>]*)><title>)re");
  std::vector<Marker> markers;
  for (auto at = std::sregex_iterator(svg.begin(), svg.end(), shape);
       at != std::sregex_iterator(); ++at) {
    const std::smatch& m = *at;
    Marker marker;
    marker.style = m[6];
    if (m[2].matched) {
      marker.shape = "circle";
      marker.x = std::stoi(m[2]);
      marker.y = std::stoi(m[3]);
      marker.left = marker.x - std::stoi(m[4]);
      marker.right = marker.x + std::stoi(m[4]);
    } else {
      std::vector<std::pair<int, int>> corners;
      static const std::regex corner(R"((-?\d+),(-?\d+))");
      const std::string points = m[5];
      for (auto c = std::sregex_iterator(points.begin(), points.end(), corner);
           c != std::sregex_iterator(); ++c) {
        corners.emplace_back(std::stoi((*c)[1]), std::stoi((*c)[2]));
      }
      int sx = 0, sy = 0;
      marker.left = marker.right = corners[0].first;
      for (const auto& [x, y] : corners) {
        sx += x;
        sy += y;
        marker.left = std::min(marker.left, x);
        marker.right = std::max(marker.right, x);
      }
      const int n = static_cast<int>(corners.size());
      EXPECT_EQ(sx % n, 0) << points;
      EXPECT_EQ(sy % n, 0) << points;
      marker.x = sx / n;
      marker.y = sy / n;
      for (const auto& [x, y] : corners) {
        marker.shape += std::to_string(x - marker.x) + "," +
                        std::to_string(y - marker.y) + " ";
      }
    }
    markers.push_back(marker);
  }
  return markers;
}

// The boxes of the quartiles, left to right: from x to right.
std::vector<std::pair<int, int>> Boxes(const std::string& svg) {
  static const std::regex box(
      R"re(<rect x="(\d+)" y="\d+" width="(\d+)" height="\d+" fill="#d9d9d9")re");
  std::vector<std::pair<int, int>> boxes;
  for (auto at = std::sregex_iterator(svg.begin(), svg.end(), box);
       at != std::sregex_iterator(); ++at) {
    const int x = std::stoi((*at)[1]);
    boxes.emplace_back(x, x + std::stoi((*at)[2]));
  }
  boxes.pop_back();  // the key's, below the plot
  return boxes;
}

// Tied and near-equal values spread sideways: every participant a point
// of its own, apart from the others by a point's width where the group's
// column has room, and within the column always; the group's box beside
// its points, never over one. The points of five patients with GER 0.5
// come seven apart in the table's order.
TEST(GroupPlot, TiedValuesEachAPointOfItsOwnBesideTheBox) {
  struct Case {
    const char* what;
    std::size_t groups;
    std::vector<double> values;  // of each group alike
    bool room;                   // for every point a point's width apart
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
      // Each column's box leaves its points 26 pixels: three a point's
      // width apart.
      {"three tied in each of eight narrow columns",
       8,
       {0.25, 0.25, 0.25},
       true},
      {"nineteen tied in each of eight narrow columns: a pixel apart", 8,
       std::vector<double>(19, 0.75), false},
      {"NAT: tied counts", 3, {44, 44, 44, 58, 58, 45, 113, 44}, true},
      {"one point each", 4, {0.5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupPlotData data{"GER", "group", {}, "", {}};
    for (std::size_t g = 0; g < c.groups; ++g) {
      for (std::size_t k = 0; k < c.values.size(); ++k) {
        // Appended, not "g" + ...: MinGW's GCC 12 warns of that falsely.
        std::string group = "g", participant = "P";
        group += std::to_string(g);
        participant += std::to_string(k);
        data.points.push_back({group, participant, c.values[k]});
      }
    }
    const std::string svg = GroupPlotSvg(data, '.');
    const std::vector<Marker> markers = Markers(svg);
    const std::vector<std::pair<int, int>> boxes = Boxes(svg);
    ASSERT_EQ(markers.size(), data.points.size());
    ASSERT_EQ(boxes.size(), c.groups);
    std::set<std::pair<int, int>> centres;
    for (const Marker& m : markers) centres.insert({m.x, m.y});
    EXPECT_EQ(centres.size(), markers.size());
    // The groups share the 360 pixels from 60 alike.
    const int slot = 360 / static_cast<int>(c.groups);
    for (std::size_t k = 0; k < markers.size(); ++k) {
      const std::size_t g = k / c.values.size();
      const int left = 60 + static_cast<int>(g) * slot;
      EXPECT_GE(markers[k].left, left) << k;
      EXPECT_LT(markers[k].right, boxes[g].first) << k;
      EXPECT_LE(boxes[g].second, left + slot) << k;
      for (std::size_t j = 0; j < k && c.room; ++j) {
        const int dx = markers[k].x - markers[j].x;
        const int dy = markers[k].y - markers[j].y;
        EXPECT_GE(dx * dx + dy * dy, 8 * 8) << j << " and " << k;
      }
    }
  }
}

// The swarm as plainly as it can be put: each point, from the lowest up,
// looks at every point placed less than 9 pixels below it for the offset
// nearest the middle that keeps 9 pixels from all of them, else the one
// farthest from its nearest.
std::vector<int> PlainSwarm(const std::vector<int>& ys, int reach) {
  std::vector<std::size_t> order(ys.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ys[a] > ys[b]; });
  std::vector<int> offsets(ys.size(), 0);
  std::vector<std::size_t> placed;
  for (const std::size_t k : order) {
    long best_distance = -1;
    for (int step = 0; step <= 2 * reach; ++step) {
      const int offset = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
      long nearest = 81;
      for (const std::size_t j : placed) {
        const long dx = offset - offsets[j], dy = ys[j] - ys[k];
        if (dy < 9) nearest = std::min(nearest, dx * dx + dy * dy);
      }
      if (nearest > best_distance) {
        offsets[k] = offset;
        best_distance = nearest;
      }
      if (nearest >= 81) break;
    }
    placed.push_back(k);
  }
  return offsets;
}

// Hundreds of points a group, tied and near-tied as ratios and counts come,
// columns wide and narrow: each point where the plain swarm puts it.
TEST(GroupPlot, ManyPointsWhereThePlainSwarmPutsThem) {
  for (const std::size_t groups : {1, 3, 8}) {
    // Values a step of 0.5 / distinct apart: 100 puts one on every pixel.
    for (const int distinct : {2, 7, 100}) {
      SCOPED_TRACE(::testing::Message()
                   << groups << " groups, " << distinct << " values");
      GroupPlotData data{"RER", "group", {}, "", {}};
      unsigned seed = 7;
      for (std::size_t k = 0; k < 300 * groups; ++k) {
        seed = seed * 1103515245 + 12345;
        std::string group = "g";
        group += std::to_string(k % groups);
        data.points.push_back(
            {group, "P", 0.5 * (seed / 65536 % distinct) / distinct});
      }
      const std::vector<Marker> markers = Markers(GroupPlotSvg(data, '.'));
      ASSERT_EQ(markers.size(), data.points.size());
      const int slot = 360 / static_cast<int>(groups);
      const int reach = std::max((slot - 2 - 5 - 12) / 2 - 4, 0);
      for (std::size_t g = 0; g < groups; ++g) {
        // Drawn group by group: the group's points are the g-th run.
        std::vector<int> ys;
        const std::size_t first = g * 300;
        for (std::size_t k = 0; k < 300; ++k) {
          ys.push_back(markers[first + k].y);
        }
        const std::vector<int> plain = PlainSwarm(ys, reach);
        for (std::size_t k = 1; k < 300; ++k) {
          ASSERT_EQ(markers[first + k].x - markers[first].x,
                    plain[k] - plain[0])
              << "group " << g << ", point " << k;
        }
      }
    }
  }
}

// Each of eight groups has points of its own shape and fill, so that they
// are told apart without their colour: four shapes, filled, then open.
TEST(GroupPlot, EachGroupItsShapeOfPointInGreyToo) {
  GroupPlotData data{"RER", "group", {}, "", {}};
  for (int g = 0; g < 8; ++g) {
    std::string group = "g";
    group += std::to_string(g);
    data.points.push_back({group, "P", 0.25});
    data.points.push_back({group, "Q", 0.75});
  }
  const std::vector<Marker> markers = Markers(GroupPlotSvg(data, '.'));
  ASSERT_EQ(markers.size(), 16u);
  std::set<std::pair<std::string, bool>> seen;
  for (std::size_t g = 0; g < 8; ++g) {
    SCOPED_TRACE(g);
    // A group's points all alike, outlined in black.
    EXPECT_EQ(markers[2 * g].shape, markers[2 * g + 1].shape);
    EXPECT_EQ(markers[2 * g].style, markers[2 * g + 1].style);
    EXPECT_NE(markers[2 * g].style.find(R"(stroke="#000")"), std::string::npos);
    const bool open =
        markers[2 * g].style.find(R"(fill="#ffffff")") != std::string::npos;
    EXPECT_EQ(open, g >= 4);
    seen.insert({markers[2 * g].shape, open});
  }
  EXPECT_EQ(seen.size(), 8u);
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
  const std::string page = OverviewPage(
      {texts.files,
       {"x<&>:1: not a result file"},
       texts.summary,
       {},
       texts.plots,
       {{"NAT", "group", {{"a", "P101", 58}, {"b", "T-03", 10}}, "", {}}},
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
      {JoinPath(figures, "group_nat.svg"), {">45</text>"}},
      {JoinPath(figures, "group_acq_rt_mean.svg"), {"<title>P101: "}},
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
