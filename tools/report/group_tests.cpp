// group_tests.cpp - the rows of the group comparison and their table.
#include "group_tests.h"

#include <algorithm>
#include <cstdio>

#include "exact_number.h"
#include "group_summary.h"
#include "rank_tests.h"

namespace kelora::report {
namespace {

// Builds the rows of the group comparison in one pass over the measures and then writes them as a
// table. Each measure's values are sorted into groups, handed to the pair and overall row
// builders, and left in one vector whose row order the later steps rely on. Holm's correction
// comes last for the overall rows, since it needs the p of several measures at once. The number
// here splits kTestedMeasures by position into two such families, so it must change with the order
// of that array.
constexpr std::size_t kAcquiredEquivalenceMeasures = 4;  // then the RTs

// One group's values of a measure as the participants table writes them,
// for the tests, and their median as the group summary's.
struct GroupValues {
  std::vector<double> written;
  std::optional<Fraction> median;
};

// The order of a and b matters: W belongs to a, so swapping them turns the sign of the effect.
GroupTestRow PairRow(const std::string& measure, int decimals,
                     const std::vector<std::string>& groups,
                     const std::vector<GroupValues>& values, std::size_t a,
                     std::size_t b) {
  GroupTestRow row;
  row.measure = measure;
  row.comparison = groups[a] + " vs " + groups[b];
  row.group1 = groups[a];
  row.group2 = groups[b];
  row.test = kRankSumTest;
  row.effect_name = kRankBiserial;
  row.decimals = decimals;
  const std::vector<double>& x = values[a].written;
  const std::vector<double>& y = values[b].written;
  row.n1 = x.size();
  row.n2 = y.size();
  row.median1 = values[a].median;
  row.median2 = values[b].median;
  // With an empty group the row still carries its names, counts and medians. Its p stays empty,
  // which also keeps it out of Holm's correction.
  if (x.empty() || y.empty()) return row;
  const RankSumResult test = RankSumTest(x, y);
  row.exact = test.exact;
  row.statistic = test.w;
  row.p = test.p;
  // W runs from 0 to n1 * n2, so the effect runs from 1 down to -1. With groups of 4 and 5, W = 0
  // gives 1, W = 10 gives 0 and W = 20 gives -1, so a positive effect means that the first group
  // tends to the lower values.
  row.effect =
      1 - 2 * test.w /
              (static_cast<double>(x.size()) * static_cast<double>(y.size()));
  return row;
}

// Leaves n2, the group names and the medians unset, as they have no meaning across all the groups.
GroupTestRow OverallRow(const std::string& measure, int decimals,
                        const std::vector<GroupValues>& values) {
  GroupTestRow row;
  row.measure = measure;
  row.comparison = "all";
  row.test = kKruskalWallisTest;
  row.effect_name = kEpsilonSquared;
  row.decimals = decimals;
  std::vector<std::vector<double>> samples;
  for (const GroupValues& group : values) {
    row.n1 += group.written.size();
    samples.push_back(group.written);
  }
  // Set before the check for empty groups, so df counts every group given, even one without
  // values.
  row.df = static_cast<int>(values.size()) - 1;
  const bool each_has_one =
      std::none_of(values.begin(), values.end(),
                   [](const GroupValues& g) { return g.written.empty(); });
  if (!each_has_one) return row;
  const KruskalWallisResult test = KruskalWallisTest(samples);
  row.statistic = test.h;
  row.p = test.p;
  // GroupTests calls this for three groups or more, and each has a value here, so n1 - 1 is at
  // least 2. H = 6 over 31 participants gives 0.2.
  if (test.h) row.effect = *test.h / (static_cast<double>(row.n1) - 1);
  return row;
}

// Holm over the rows given, their p_holm set from their p.
void SetHolm(std::vector<GroupTestRow*> rows) {
  std::vector<std::optional<double>> p;
  for (const GroupTestRow* row : rows) p.push_back(row->p);
  const std::vector<std::optional<double>> adjusted = HolmAdjusted(p);
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k]->p_holm = adjusted[k];
}

// The figure with digits significant digits, in the decimal mark.
void WriteFigure(CsvWriter& csv, const std::optional<double>& value, int digits,
                 char decimal_mark) {
  if (!value) {
    csv.Empty();
    return;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.*g", digits, *value);
  std::string figure = text;
  // Two digits of exponent at least, as C99 writes it, on every platform.
  if (const std::size_t e = figure.find('e'); e != std::string::npos) {
    // Skips the e and the sign that %g always writes after it. 1e-005 loses one zero and becomes
    // 1e-05, while 1e-10 and 1e-100 stay as they are.
    const std::size_t digits = e + 2;
    while (figure.size() - digits > 2 && figure[digits] == '0') {
      figure.erase(digits, 1);
    }
  }
  std::replace(figure.begin(), figure.end(), '.', decimal_mark);
  csv.Text(figure);
}

}  // namespace

std::vector<GroupTestRow> GroupTests(
    const std::vector<ParticipantRow>& participants,
    const std::vector<std::string>& groups) {
  std::vector<GroupTestRow> rows;
  if (groups.size() < 2) return rows;
  const std::vector<GroupedMeasure> measures = GroupedMeasures(false);
  // The overall row of each measure, for Holm over the measures.
  std::vector<std::size_t> overall;
  for (const char* name : kTestedMeasures) {
    // The result is used without a check, so every name in kTestedMeasures must also be one that
    // GroupedMeasures(false) returns.
    const auto measure = std::find_if(
        measures.begin(), measures.end(),
        [name](const GroupedMeasure& m) { return m.name == name; });
    std::vector<GroupValues> values(groups.size());
    // The unrounded values are kept beside the written ones because a median of rounded values can
    // differ. To one decimal, 0.16 and 0.26 have the median 0.21, written 0.2; from 0.2 and 0.3 it
    // would be 0.25, written 0.3.
    std::vector<std::vector<Fraction>> exact(groups.size());
    for (const ParticipantRow& participant : participants) {
      const auto group =
          std::find(groups.begin(), groups.end(), participant.group);
      // An empty group field is no group, even if the list of groups were to hold an empty string.
      if (participant.group.empty() || group == groups.end()) continue;
      // A participant without this measure is left out of it alone, so n1 and n2 can differ from
      // measure to measure.
      if (const std::optional<Fraction> value =
              measure->value(participant.first.measures)) {
        const auto g = static_cast<std::size_t>(group - groups.begin());
        exact[g].push_back(*value);
        values[g].written.push_back(
            RoundedToDecimals(*value, measure->decimals).value());
      }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
      values[g].median = Describe(exact[g], measure->decimals).median;
    }
    // An index and not a pointer, because later push_back calls may move the rows. With three
    // groups a measure takes four rows, so the indices are 0, 4, 8 and so on.
    overall.push_back(rows.size());
    if (groups.size() == 2) {
      rows.push_back(PairRow(name, measure->decimals, groups, values, 0, 1));
      // The single pair serves as the overall row, and its p_holm is set after the loop with those
      // of the other measures.
      continue;
    }
    rows.push_back(OverallRow(name, measure->decimals, values));
    std::vector<GroupTestRow*> pairs;
    const std::size_t first_pair = rows.size();
    for (std::size_t a = 0; a < groups.size(); ++a) {
      for (std::size_t b = a + 1; b < groups.size(); ++b) {
        rows.push_back(PairRow(name, measure->decimals, groups, values, a, b));
      }
    }
    // Pointers are taken only once all pairs of the measure are in place, and are used before the
    // next measure adds rows, which could invalidate them.
    for (std::size_t k = first_pair; k < rows.size(); ++k) {
      pairs.push_back(&rows[k]);
    }
    SetHolm(pairs);
  }
  std::vector<GroupTestRow*> learning, times;
  // Each measure added exactly one index, so m is also its position in kTestedMeasures: 0 to 3 go
  // to learning, 4 to 6 to times. No row is added from here on, so the pointers hold.
  for (std::size_t m = 0; m < overall.size(); ++m) {
    (m < kAcquiredEquivalenceMeasures ? learning : times)
        .push_back(&rows[overall[m]]);
  }
  SetHolm(learning);
  SetHolm(times);
  return rows;
}

const GroupTestRow* OverallTest(const std::vector<GroupTestRow>& rows,
                                std::string_view measure) {
  for (const GroupTestRow& row : rows) {
    // The first match is the overall one only because GroupTests puts it before the pairs. The
    // pointer is into the caller's vector and lasts only as long as its rows stay in place.
    if (row.measure == measure) return &row;
  }
  return nullptr;
}

std::string TestText(const GroupTestRow& row) {
  // Without a p no method was applied that could be named, as when a group is empty, so the bare
  // test name stands.
  if (row.test != kRankSumTest || !row.p) return row.test;
  return row.test + (row.exact ? " exact" : " normal");
}

std::string GroupTestsText(const std::vector<GroupTestRow>& rows,
                           const CsvFormat& format) {
  CsvWriter csv(format);
  // The cells below are written in this same order, and a missing value still takes a cell, so
  // that later columns don't shift.
  for (const char* name :
       {"measure", "comparison", "test", "n1", "n2", "statistic", "df", "p",
        "p_holm", "effect", "effect_name", "median1", "median2"}) {
    csv.Text(name);
  }
  csv.EndRow();
  const char mark = format.decimal_mark;
  for (const GroupTestRow& row : rows) {
    csv.Text(row.measure);
    csv.Text(row.comparison);
    csv.Text(TestText(row));
    csv.Integer(row.n1);
    if (row.n2) {
      csv.Integer(*row.n2);
    } else {
      csv.Empty();
    }
    // W is a whole number or a half: every digit of it.
    WriteFigure(csv, row.statistic, row.test == kRankSumTest ? 15 : 6, mark);
    if (row.df) {
      csv.Integer(static_cast<std::uint64_t>(*row.df));
    } else {
      csv.Empty();
    }
    WriteFigure(csv, row.p, 6, mark);
    WriteFigure(csv, row.p_holm, 6, mark);
    WriteFigure(csv, row.effect, 6, mark);
    csv.Text(row.effect_name);
    csv.Fixed(row.median1, row.decimals);
    csv.Fixed(row.median2, row.decimals);
    csv.EndRow();
  }
  return csv.text();
}

// This text is kept by hand, so a change to the columns, the Holm families, the digits or the
// effect formulas has to be made here too.
std::string GroupTestsDocumentation() {
  return "Group comparison (--tests, --group-by COLUMN), one row per measure "
         "and\n"
         "comparison, over the participants table's rows with a value in the "
         "column:\n"
         "  measure                 nat, aler, rer, ger, acq_rt_mean, "
         "ret_rt_mean,\n"
         "                          gen_rt_mean\n"
         "  comparison              all: the overall test of three groups or "
         "more;\n"
         "                          A vs B: the two groups' values, in the "
         "groups\n"
         "                          table's order\n"
         "  test                    Wilcoxon rank-sum exact (p from W's own\n"
         "                          distribution: both groups under 50 and no "
         "value\n"
         "                          tied), Wilcoxon rank-sum normal (normal\n"
         "                          approximation with continuity and tie\n"
         "                          correction), Kruskal-Wallis (H with tie\n"
         "                          correction, p from chi-squared): as R's\n"
         "                          wilcox.test(x, y) and kruskal.test\n"
         "  n1, n2                  participants of A and B with a value; for "
         "all, n1\n"
         "                          is those of every group and n2 is empty\n"
         "  statistic               W of A (R's), or H\n"
         "  df                      k - 1 for Kruskal-Wallis, k groups\n"
         "  p                       two-sided\n"
         "  p_holm                  Holm's correction (R's p.adjust): of a "
         "pair of\n"
         "                          three groups or more, over the pairs of "
         "the\n"
         "                          measure; of all (or of the one pair of "
         "two\n"
         "                          groups), over nat, aler, rer and ger, and\n"
         "                          separately over the three RT means\n"
         "  effect                  rank-biserial r = 1 - 2 W / (n1 n2), or\n"
         "                          epsilon squared = H / (n - 1)\n"
         "  effect_name             rank-biserial r or epsilon squared\n"
         "  median1, median2        the medians of A and B as the group "
         "summary's;\n"
         "                          empty for all\n"
         "Figures have 6 significant digits (W all of its own). The tests "
         "take the\n"
         "values as the participants table writes them. A comparison in "
         "which a\n"
         "group has no value of the measure has empty figures, and so has one "
         "whose\n"
         "values are all tied where R gives NaN (p, and for Kruskal-Wallis H "
         "and\n"
         "epsilon squared); Holm's correction leaves empty ones out.\n";
}

}  // namespace kelora::report
