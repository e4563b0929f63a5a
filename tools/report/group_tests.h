// group_tests.h - the group comparison of each measure (--tests): the
// rank-sum test of two groups, the Kruskal-Wallis test of more with a
// rank-sum test of each pair, Holm's correction and the effect sizes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "measures.h"
#include "participants.h"

namespace kelora::report {

// The measures compared, in the table's order: the four of acquired
// equivalence, then the three reaction-time means.
inline constexpr const char* kTestedMeasures[] = {
    "nat", "aler", "rer", "ger", "acq_rt_mean", "ret_rt_mean", "gen_rt_mean"};

// One row of the table: one measure, one comparison.
struct GroupTestRow {
  std::string measure;     // as kTestedMeasures
  std::string comparison;  // "all", or "A vs B" with the groups' values
  std::string group1;      // A; empty for "all"
  std::string group2;      // B; empty for "all"
  std::string test;        // kRankSumTest or kKruskalWallisTest (TestText)
  bool exact = false;      // a rank-sum p from W's own distribution
  // The participants with a value: of A and B; for "all" n1 is those of
  // every group and n2 is empty.
  std::size_t n1 = 0;
  std::optional<std::size_t> n2;
  // Empty where a group lacks the measure entirely, or where R gives NaN
  // (every value tied).
  std::optional<double> statistic;  // W of A, or H
  std::optional<int> df;            // k - 1 for Kruskal-Wallis
  std::optional<double> p;
  std::optional<double> p_holm;
  std::optional<double> effect;  // 1 - 2W / (n1 n2), or H / (n - 1)
  std::string effect_name;       // kRankBiserial or kEpsilonSquared
  // Type 7, rounded as the group summary writes them; empty for "all".
  std::optional<Fraction> median1, median2;
  int decimals = 0;  // of the medians, as the group summary's
};

inline constexpr const char* kRankSumTest = "Wilcoxon rank-sum";
inline constexpr const char* kKruskalWallisTest = "Kruskal-Wallis";
inline constexpr const char* kRankBiserial = "rank-biserial r";
inline constexpr const char* kEpsilonSquared = "epsilon squared";

// Every row of a study: for each measure, with two groups the one pair's
// row; with more, the "all" row and then each pair's (1 vs 2, 1 vs 3, ...,
// 2 vs 3, ...). groups are the values of the column in the groups table's
// order; a participant counts in the group their group field names. The
// values are taken as the participants table writes them.
std::vector<GroupTestRow> GroupTests(
    const std::vector<ParticipantRow>& participants,
    const std::vector<std::string>& groups);

// The overall comparison of a measure: its "all" row, or the one pair's
// with two groups; null when there is none (fewer than two groups).
const GroupTestRow* OverallTest(const std::vector<GroupTestRow>& rows,
                                std::string_view measure);

// The test column's text: "Wilcoxon rank-sum exact" or "Wilcoxon rank-sum
// normal" (the normal approximation) where there is a p, else the test's
// name.
std::string TestText(const GroupTestRow& row);

// The table, its figures with 6 significant digits in the format's decimal
// mark.
std::string GroupTestsText(const std::vector<GroupTestRow>& rows,
                           const CsvFormat& format);

// What --columns says of the table.
std::string GroupTestsDocumentation();

}  // namespace kelora::report
