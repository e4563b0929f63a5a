// group_tests_test.cpp - the participants table and the group comparison:
// the fixtures' tables against golden files (their figures checked with
// R's wilcox.test and kruskal.test), and the rows where a group lacks a
// measure or every value is tied.
#include "group_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groups.h"
#include "participants.h"
#include "report.h"
#include "report_runs.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::FixtureFiles;
using testing::Golden;
using testing::SameBytes;

GroupTable Groups(std::string_view text) {
  GroupTableRead read = ReadGroupTable(text, ',');
  EXPECT_TRUE(read.table.has_value()) << read.error;
  return read.table.value_or(GroupTable{});
}

// P103 and Kovacs Odon have no completed examination, T-03 has no row and
// P999 is in no file; P102 and P106 count with their second examination
// (the first ended early or cut), P105 with its first (the second is cut
// in its header, of no name).
constexpr char kTwoGroups[] =
    "participant,group,age\r\n"
    "P101,control,23\r\nP102,control,31\r\nP103,control,27\r\n"
    "P104,patient,22\r\nP105,patient,25\r\nP106,patient,40\r\n"
    "Kov\xC3\xA1"
    "cs \xC3\x96"
    "d\xC3\xB6n,patient,35\r\n"
    "P999,control,30\r\n";

// Three groups, one of a single participant (P106).
constexpr char kThreeGroups[] =
    "participant,group\r\n"
    "P104,B\r\nP101,A\r\nP102,A\r\nP105,B\r\nP106,C\r\nT-03,\r\n";

TEST(ParticipantsTable, FirstCompletedExaminationOfEachMatchingGolden) {
  const GroupTable groups = Groups(kTwoGroups);
  const ReportTexts texts =
      BuildReport(FixtureFiles(), {}, false, {"groups.csv", &groups, "group"});
  EXPECT_TRUE(SameBytes(texts.participants_table, Golden("participants.csv")));
  // In the order their examinations were read; T-03's only one is open,
  // Kovacs Odon's ended early, P103's were read as ended early.
  std::vector<std::string> chosen;
  for (const ParticipantRow& row : texts.participants) {
    chosen.push_back(row.participant + " " + row.first.start + " " +
                     std::to_string(row.examinations) + " " + row.group);
  }
  EXPECT_EQ(chosen,
            (std::vector<std::string>{"P101 2024-05-13 10:30:00 1 control",
                                      "P102 2024-05-14 09:20:00 2 control",
                                      "P104 2024-05-20 11:00:00 1 patient",
                                      "P105 2024-05-20 12:00:00 1 patient",
                                      "P106 2024-05-21 09:30:00 2 patient"}));
}

// The figures were checked against R 4.2:
//   wilcox.test(c(58, 51), c(65, 47, 53)): W = 3, p = 1 (exact), and so on
//   for each measure; for three groups kruskal.test(list(A, B, C)).
TEST(GroupTestsTable, TwoAndThreeGroupsMatchingGolden) {
  const GroupTable two = Groups(kTwoGroups);
  const ReportTexts texts =
      BuildReport(FixtureFiles(), {}, false, {"groups.csv", &two, "group"});
  EXPECT_TRUE(SameBytes(texts.tests_table, Golden("tests_two_groups.csv")));
  const GroupTable three = Groups(kThreeGroups);
  const ReportTexts hungarian = BuildReport(
      FixtureFiles(), {';', ',', true}, false, {"groups.csv", &three, "group"});
  EXPECT_TRUE(
      SameBytes(hungarian.tests_table, Golden("tests_three_groups.csv")));
  // Groups in the groups table's order, B first.
  ASSERT_FALSE(hungarian.tests.empty());
  EXPECT_EQ(hungarian.tests[1].comparison, "B vs A");
  EXPECT_EQ(OverallTest(hungarian.tests, "rer"), &hungarian.tests[8]);
  EXPECT_EQ(OverallTest(texts.tests, "rer"), &texts.tests[2]);
}

Measures WithTimes(std::optional<std::int64_t> acq,
                   std::optional<std::int64_t> ret,
                   std::optional<std::int64_t> gen) {
  Measures m;
  auto mean = [](std::optional<std::int64_t> ms) -> std::optional<Fraction> {
    if (!ms) return std::nullopt;
    return Fraction{*ms, 1};
  };
  m.acquisition.rt_all.mean = mean(acq);
  m.retrieval.rt_all.mean = mean(ret);
  m.generalisation.rt_all.mean = mean(gen);
  return m;
}

ParticipantRow Member(const std::string& group, const Measures& measures) {
  ParticipantRow row;
  row.group = group;
  row.first.measures = measures;
  return row;
}

// Every NAT is 0 (all tied: R's p is NaN), no ratio has a value (no
// trials), B has no generalisation time: those figures are empty, and
// Holm's correction over the RT means counts the two p's there are.
TEST(GroupTests, EmptyFiguresWhereAGroupLacksAMeasureOrAllAreTied) {
  const std::vector<ParticipantRow> participants = {
      Member("A", WithTimes(500, 500, 500)),
      Member("A", WithTimes(600, 600, 600)),
      Member("none", WithTimes(1, 1, 1)),  // in no group of the table
      Member("A", WithTimes(700, 700, 700)),
      Member("B", WithTimes(800, 550, std::nullopt)),
      Member("", WithTimes(2, 2, 2)),
      Member("B", WithTimes(900, 650, std::nullopt)),
  };
  const std::vector<GroupTestRow> rows = GroupTests(participants, {"A", "B"});
  ASSERT_EQ(rows.size(), 7u);
  const GroupTestRow& nat = rows[0];
  EXPECT_EQ(nat.comparison, "A vs B");
  EXPECT_EQ(nat.n1, 3u);
  EXPECT_EQ(nat.n2, 2u);
  EXPECT_EQ(nat.statistic, 3.0);  // n1 n2 / 2
  EXPECT_FALSE(nat.p || nat.p_holm);
  EXPECT_EQ(nat.effect, 0.0);
  for (std::size_t k = 1; k < 4; ++k) {
    SCOPED_TRACE(rows[k].measure);
    EXPECT_EQ(rows[k].n1, 0u);
    EXPECT_FALSE(rows[k].statistic || rows[k].p || rows[k].effect ||
                 rows[k].median1);
  }
  // wilcox.test(c(500, 600, 700), c(800, 900)): W = 0, p = 0.2 (exact);
  // c(550, 650): W = 3, p = 1; p.adjust(c(0.2, 1, NA), "holm").
  EXPECT_EQ(rows[4].statistic, 0.0);
  EXPECT_TRUE(rows[4].exact);
  EXPECT_DOUBLE_EQ(rows[4].p.value_or(-1), 0.2);
  EXPECT_DOUBLE_EQ(rows[4].p_holm.value_or(-1), 0.4);
  EXPECT_DOUBLE_EQ(rows[4].effect.value_or(-1), 1.0);
  EXPECT_EQ(rows[5].statistic, 3.0);
  EXPECT_DOUBLE_EQ(rows[5].p_holm.value_or(-1), 1.0);
  EXPECT_EQ(rows[6].n2, 0u);
  EXPECT_FALSE(rows[6].statistic || rows[6].p || rows[6].p_holm ||
               rows[6].median2);
  EXPECT_EQ(FormatFixed(*rows[6].median1, 1, '.'), "600.0");
  const std::string table = GroupTestsText(rows, {});
  EXPECT_NE(table.find("\r\nnat,A vs B,Wilcoxon rank-sum,3,2,3,,,,0,"
                       "rank-biserial r,0.00,0.00\r\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("\r\ngen_rt_mean,A vs B,Wilcoxon rank-sum,3,0,,,,,,"
                       "rank-biserial r,600.0,\r\n"),
            std::string::npos);
  // A lone group, or none, is no comparison.
  EXPECT_TRUE(GroupTests(participants, {"A"}).empty());
  EXPECT_EQ(GroupTestsText({}, {}),
            "measure,comparison,test,n1,n2,statistic,df,p,p_holm,effect,"
            "effect_name,median1,median2\r\n");
}

// Of three groups, one empty: the overall row is empty, the pairs without
// it are tested.
TEST(GroupTests, ThreeGroupsOneWithoutValues) {
  const std::vector<ParticipantRow> participants = {
      Member("A", WithTimes(500, 500, 500)),
      Member("A", WithTimes(600, 600, 600)),
      Member("B", WithTimes(800, 800, 800)),
      Member("B", WithTimes(900, 900, 900)),
  };
  const std::vector<GroupTestRow> rows =
      GroupTests(participants, {"A", "B", "C"});
  ASSERT_EQ(rows.size(), 28u);  // 7 measures, all and three pairs
  const GroupTestRow& all = rows[16];
  EXPECT_EQ(all.measure, "acq_rt_mean");
  EXPECT_EQ(all.comparison, "all");
  EXPECT_EQ(all.n1, 4u);
  EXPECT_FALSE(all.n2.has_value());
  EXPECT_EQ(all.df, 2);
  EXPECT_FALSE(all.statistic || all.p || all.p_holm);
  // wilcox.test(c(500, 600), c(800, 900)): W = 0, p = 1/3.
  EXPECT_EQ(rows[17].comparison, "A vs B");
  EXPECT_DOUBLE_EQ(rows[17].p.value_or(-1), 1.0 / 3);
  EXPECT_DOUBLE_EQ(rows[17].p_holm.value_or(-1), 1.0 / 3);  // the one p
  EXPECT_FALSE(rows[18].p || rows[19].p);
}

// Six significant digits, W whole, an exponent of two digits on every
// platform, the tables' decimal mark.
TEST(GroupTestsTable, FiguresAsWritten) {
  GroupTestRow row;
  row.measure = "ger";
  row.comparison = "A vs B";
  row.test = kRankSumTest;
  row.n1 = 1800;
  row.n2 = 1500;
  row.statistic = 1234567.5;
  row.p = 1.2345678e-7;
  row.p_holm = 4.9382712e-7;
  row.effect = 2.0 / 3;
  row.effect_name = kRankBiserial;
  row.median1 = Fraction{1, 12};
  row.decimals = 4;
  EXPECT_EQ(GroupTestsText({row}, {';', ',', false}).substr(88),
            "ger;A vs B;Wilcoxon rank-sum normal;1800;1500;1234567,5;;"
            "1,23457e-07;4,93827e-07;0,666667;rank-biserial r;0,0833;\r\n");
}

}  // namespace
}  // namespace kelora::report
