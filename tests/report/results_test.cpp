// results_test.cpp - the paragraphs for Methods and Results (--results):
// a made-up study's byte for byte, every figure of them read back and
// found in the tables they come from (--tests, --participants, the summary
// and the groups table), the rounding of the figures, and the drop run
// that takes a kelora-check folder among the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "csv.h"
#include "dropped_run.h"
#include "file_system.h"
#include "report_runs.h"
#include "results_paragraph.h"
#include "self_test.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Golden;
using testing::ReadBytes;
using testing::RunOutcome;
using testing::RunWith;
using testing::SameBytes;
using testing::Scratch;

using Rows = std::vector<std::vector<std::string>>;

const std::string kStudy = JoinPath(KELORA_REPORT_FIXTURES, "study");
const std::string kCheckFolder =
    JoinPath(KELORA_REPORT_FIXTURES, "kelora-check-20270101-062411");

std::string WithVersion(std::string text) {
  const std::string mark = "@VERSION@";
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at)) {
    text.replace(at, mark.size(), KELORA_VERSION);
  }
  return text;
}

TEST(RoundedFigure, HalfAwayFromZeroFromTheText) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"0.0345", 3, "0.035"},      {"0.0344999", 3, "0.034"},
      {"0.00252525", 3, "0.003"},  {"0.999", 2, "1.00"},
      {"-0.125", 2, "-0.13"},      {"-0.004", 2, "0.00"},
      {"1.23457e-05", 3, "0.000"}, {"4.5e-01", 0, "0"},
      {"12.5", 0, "13"},           {"995", 1, "995.0"},
      {"1", 3, "1.000"},           {"0.1", 4, "0.1000"},
      {"9.9995", 3, "10.000"},     {"2.5e+03", 1, "2500.0"},
  };
  for (const auto& [figure, decimals, rounded] : cases) {
    EXPECT_EQ(RoundedFigure(figure, decimals), rounded)
        << figure << " to " << decimals;
  }
}

// The made-up study (fixtures/study, written by kelora-sim) with the
// kelora-check folder beside it: every part of the paragraphs, in both
// languages, as a reader checked them once.
TEST(ResultsParagraphs, MadeUpStudyMatchesGolden) {
  const std::string work = Scratch("study");
  const std::string results = JoinPath(work, "results.txt");
  const RunOutcome run =
      RunWith({"--groups", JoinPath(kStudy, "groups.csv"), "--group-by",
               "group", "--results", results, "--summary",
               JoinPath(work, "summary.csv"), kStudy, kCheckFolder});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      SameBytes(ReadBytes(results), WithVersion(Golden("results_study.txt"))));
  // The console says where the report's sentence went.
  EXPECT_NE(run.err.find(JoinPath(kCheckFolder, "report.txt") +
                         ": note: kelora-check's self-test of 2027-01-01 "
                         "06:24:11 (VM, Windows 6.1.7601 (Wine 8.0)); its "
                         "methods sentence joins the paragraph in " +
                         results + "\n"),
            std::string::npos)
      << run.err;
}

// Without a kelora-check report, one group, nobody left out: no sentence
// of the PC, no test, and each measure's figures still there.
TEST(ResultsParagraphs, OneGroupNobodyLeftOut) {
  const std::string work = Scratch("one-group");
  std::string error;
  const std::string groups = JoinPath(work, "groups.csv");
  ASSERT_TRUE(
      WriteWholeFile(groups, "participant,group\r\nC01,control\r\n", error));
  const std::string results = JoinPath(work, "results.txt");
  const RunOutcome run = RunWith(
      {"--groups", groups, "--group-by", "group", "--results", results,
       "--summary", JoinPath(work, "s.csv"), JoinPath(kStudy, "Kelora_C01")});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = ReadBytes(results);
  for (const char* part :
       {"Methods\r\nIn total, 1 result file holding 1 examination was read",
        " No examination or participant was left out. The analysis included "
        "1 participant (control: n = 1).",
        " With fewer than two groups, the groups were not compared.",
        "Results\r\nNAT: control Mdn = 53.00 (IQR 53.00\u201353.00). ALER:",
        " Egyetlen vizsg\u00e1lat vagy r\u00e9sztvev\u0151 sem maradt ki. "}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  EXPECT_EQ(text.find("sound onset"), std::string::npos);
  EXPECT_EQ(text.find("W = "), std::string::npos);
}

// --- Every figure of the paragraphs against the tables ---------------------

// The tables of a run, each as its header's columns by name.
struct Table {
  std::vector<std::string> head;
  Rows rows;

  explicit Table(const std::string& text) {
    Rows all = ReadCsvRows(text, ',');
    head = all.at(0);
    rows.assign(all.begin() + 1, all.end());
  }
  const std::string& at(const std::vector<std::string>& row,
                        const std::string& column) const {
    const auto found = std::find(head.begin(), head.end(), column);
    EXPECT_NE(found, head.end()) << column;
    return row.at(found - head.begin());
  }
};

// A figure of the paragraph as a number: the minus sign, the decimal comma
// and a ratio's missing zero put back.
double Number(std::string text) {
  const std::string minus = "\u2212";
  bool negative = false;
  if (text.starts_with(minus)) {
    negative = true;
    text.erase(0, minus.size());
  }
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.starts_with(".")) text.insert(0, "0");
  const double value = std::stod(text);
  return negative ? -value : value;
}

// The digits after the point of a figure as the paragraph writes it.
int Decimals(const std::string& text) {
  const std::size_t point = text.find_first_of(".,");
  return point == std::string::npos ? 0
                                    : static_cast<int>(text.size() - point - 1);
}

// Whether the paragraph's figure is the table's, to the figure's own
// precision.
void ExpectShownAs(const std::string& shown, double table,
                   const std::string& what) {
  const double half = 0.5 * std::pow(10.0, -Decimals(shown));
  EXPECT_LE(std::fabs(Number(shown) - table), half * (1 + 1e-9))
      << what << ": " << shown << " against " << table;
}

// Type 7 quantile of sorted values.
double Quantile(const std::vector<double>& sorted, double q) {
  const double h = (static_cast<double>(sorted.size()) - 1) * q;
  const std::size_t below = static_cast<std::size_t>(std::floor(h));
  if (below + 1 >= sorted.size()) return sorted[below];
  return sorted[below] + (h - below) * (sorted[below + 1] - sorted[below]);
}

const char* const kLabels[][3] = {
    {"nat", "NAT", "NAT"},
    {"aler", "ALER", "ALER"},
    {"rer", "RER", "RER"},
    {"ger", "GER", "GER"},
    {"acq_rt_mean", "Acquisition RT", "Tanul\u00e1si RT"},
    {"ret_rt_mean", "Retrieval RT", "Felid\u00e9z\u00e9si RT"},
    {"gen_rt_mean", "Generalisation RT",
     "\u00c1ltal\u00e1nos\u00edt\u00e1si RT"},
};

// The paragraph of each heading in the file.
std::map<std::string, std::string> Parts(const std::string& file) {
  std::map<std::string, std::string> parts;
  std::istringstream lines(
      file.substr(file.starts_with("\xEF\xBB\xBF") ? 3 : 0));
  std::string heading, line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (heading.empty()) {
      heading = line;
    } else {
      parts[heading] = line;
      heading.clear();
    }
  }
  return parts;
}

// The figures of one measure's sentence, in order, as text.
std::vector<std::string> FiguresIn(const std::string& sentence) {
  static const std::regex figure("(\u2212?[0-9]*[.,]?[0-9]+)");
  std::vector<std::string> figures;
  for (auto at = std::sregex_iterator(sentence.begin(), sentence.end(), figure);
       at != std::sregex_iterator(); ++at) {
    figures.push_back((*at)[1]);
  }
  return figures;
}

struct StudyRun {
  const char* what;
  std::vector<std::string> inputs;
  std::string groups_text;  // the groups table
  bool self_test;           // a kelora-check report among the inputs
};

void CheckEveryFigure(const StudyRun& study) {
  SCOPED_TRACE(study.what);
  const std::string work = Scratch(study.what);
  std::string error;
  const std::string groups = JoinPath(work, "groups.csv");
  ASSERT_TRUE(WriteWholeFile(groups, study.groups_text, error)) << error;
  const std::string files[] = {"results.txt", "tests.csv", "participants.csv",
                               "summary.csv"};
  std::vector<std::string> args = {"--groups",       groups,
                                   "--group-by",     "group",
                                   "--results",      JoinPath(work, files[0]),
                                   "--tests",        JoinPath(work, files[1]),
                                   "--participants", JoinPath(work, files[2]),
                                   "--summary",      JoinPath(work, files[3])};
  args.insert(args.end(), study.inputs.begin(), study.inputs.end());
  const RunOutcome run = RunWith(args);
  const std::map<std::string, std::string> parts =
      Parts(ReadBytes(JoinPath(work, files[0])));
  const Table tests(ReadBytes(JoinPath(work, files[1])));
  const Table participants(ReadBytes(JoinPath(work, files[2])));
  const Table summary(ReadBytes(JoinPath(work, files[3])));
  const Table table(study.groups_text);
  ASSERT_EQ(parts.size(), 4u);
  const std::string& methods = parts.at("Methods");
  const std::string& results = parts.at("Results");
  const std::string& modszer = parts.at("M\u00f3dszer");
  const std::string& eredmenyek = parts.at("Eredm\u00e9nyek");

  // What was read and left out, from the summary, the participants table
  // and the groups table.
  std::set<std::string> read_files, examined, in_table;
  std::size_t early = 0, cut = 0, completed = 0;
  for (const auto& row : summary.rows) {
    read_files.insert(summary.at(row, "file"));
    examined.insert(summary.at(row, "participant"));
    const std::string& ending = summary.at(row, "ending");
    early += ending == "early";
    cut += ending == "cut";
    completed += ending == "completed";
  }
  for (const auto& row : table.rows) in_table.insert(row.at(0));
  std::size_t no_row = 0, no_group = 0, not_examined = 0;
  std::map<std::string, std::size_t> counted;
  std::vector<std::string> group_order;
  for (const auto& row : table.rows) {
    const std::string& group = table.at(row, "group");
    if (!group.empty() && std::find(group_order.begin(), group_order.end(),
                                    group) == group_order.end()) {
      group_order.push_back(group);
    }
    not_examined += !examined.count(row.at(0));
  }
  for (const auto& row : participants.rows) {
    const std::string& name = participants.at(row, "participant");
    const std::string& group = participants.at(row, "group");
    if (!in_table.count(name)) {
      ++no_row;
    } else if (group.empty()) {
      ++no_group;
    } else {
      ++counted[group];
    }
  }
  const std::size_t none_completed = examined.size() - participants.rows.size();
  const std::size_t later = completed - participants.rows.size();
  // The files and examinations that did not read: the run's lines that are
  // neither warnings nor notes.
  std::size_t unreadable = 0;
  std::istringstream said(run.err);
  for (std::string line; std::getline(said, line);) {
    unreadable += line.find(": warning: ") == std::string::npos &&
                  line.find(": note: ") == std::string::npos;
  }

  // The counts as each language says them: pattern, then the count it
  // must give (none: the pattern must be absent for a count of 0).
  struct Said {
    std::string pattern;
    std::size_t count;
  };
  const std::vector<Said> english = {
      {"In total, (\\d+) result files? holding", read_files.size()},
      {"holding (\\d+) examinations? (?:was|were) read", summary.rows.size()},
      {"(\\d+) (?:file or examination|files or examinations) could not be "
       "read",
       unreadable},
      {"(\\d+) examinations? that ended early", early},
      {"(\\d+) examinations? cut off in the middle of a write", cut},
      {"(\\d+) later examinations? of", later},
      {"(\\d+) participants? without a completed examination", none_completed},
      {"(\\d+) participants? without a row in the groups table", no_row},
      {"(\\d+) participants? without a value in the groups table's column",
       no_group},
      {"Of the participants of the groups table, (\\d+) had no examination",
       not_examined},
  };
  const std::vector<Said> hungarian = {
      {"\u00d6sszesen (\\d+) eredm\u00e9nyf\u00e1jlt", read_files.size()},
      {"be, (\\d+) vizsg\u00e1lattal", summary.rows.size()},
      {"(\\d+) f\u00e1jl vagy vizsg\u00e1lat nem volt beolvashat\u00f3",
       unreadable},
      {"(\\d+) id\u0151 el\u0151tt befejez\u0151d\u00f6tt", early},
      {"(\\d+) \u00edr\u00e1s k\u00f6zben megszakadt", cut},
      {"(\\d+) k\u00e9s\u0151bbi vizsg\u00e1lat", later},
      {"(\\d+) r\u00e9sztvev\u0151 befejezett vizsg\u00e1lat n\u00e9lk\u00fcl",
       none_completed},
      {"(\\d+) r\u00e9sztvev\u0151, akinek nem volt sora", no_row},
      {"(\\d+) r\u00e9sztvev\u0151, akinek a csoportt\u00e1bl\u00e1zat",
       no_group},
      {"A csoportt\u00e1bl\u00e1zat (\\d+) r\u00e9sztvev\u0151j\u00e9nek",
       not_examined},
  };
  for (const auto& [text, said] :
       {std::pair{&methods, &english}, std::pair{&modszer, &hungarian}}) {
    for (const Said& s : *said) {
      std::smatch found;
      if (std::regex_search(*text, found, std::regex(s.pattern))) {
        EXPECT_EQ(std::stoul(found[1]), s.count) << s.pattern;
      } else {
        EXPECT_EQ(s.count, 0u) << s.pattern << " not in:\n" << *text;
      }
    }
    // The participants counted in each group, in the groups table's order.
    std::string list;
    std::size_t total = 0;
    for (const std::string& group : group_order) {
      list += (list.empty() ? "" : "; ") + group +
              ": n = " + std::to_string(counted[group]);
      total += counted[group];
    }
    EXPECT_NE(text->find(std::to_string(total) +
                         (text == &methods ? " participants ("
                                           : " r\u00e9sztvev\u0151 "
                                             "ker\u00fclt (") +
                         list + ")."),
              std::string::npos)
        << list << "\n"
        << *text;
  }
  // The PC's sentence as its report has it.
  if (study.self_test) {
    const std::optional<SelfTest> test =
        ReadSelfTest(ReadBytes(JoinPath(kCheckFolder, "report.txt")));
    ASSERT_TRUE(test);
    EXPECT_NE(methods.find(test->methods), std::string::npos);
    EXPECT_NE(modszer.find(HungarianMethodsSentence(test->methods).value()),
              std::string::npos);
  }

  // Each measure's sentence: the groups' medians and quartiles, then each
  // comparison's figures.
  static const std::regex group_figures(
      "([^ ,;:]+)(?: \\(n = (\\d+)\\))?(?: Mdn = ([^ ]+) \\(IQR "
      "([^ ]+)\u2013([^ ]+)\\)| no value)");
  // 1 the pair, 2 no test, 3 no p nor H, 4 W, 5 df and 6 H, 7 and 8 p, 9
  // and 10 p_Holm, 11 and 12 the effect, 13 no p.
  static const std::regex comparison(
      "(?:; ([^;:]+ vs [^;:]+): |; )(?:(no test \\(a group has no value\\))|"
      "(no p \\(every value tied\\))|(?:W = ([^ ,]+)|H\\((\\d+)\\) = "
      "([^ ,]+))(?:, p ([=<]) ([^ ,;]+?)(?:, p_Holm ([=<]) ([^ ,;]+?))?)?(?:, "
      "(r|\u03b5\u00b2) = ([^ ,;]+?))?(, no p \\(every value tied\\))?)"
      "(?=;|\\.$)");
  for (std::size_t m = 0; m < std::size(kLabels); ++m) {
    const std::string measure = kLabels[m][0];
    SCOPED_TRACE(measure);
    const std::string start = std::string(kLabels[m][1]) + ": ";
    const std::size_t from = results.find(start);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to =
        m + 1 < std::size(kLabels)
            ? results.find(std::string(". ") + kLabels[m + 1][1] + ": ", from)
            : results.size() - 1;
    const std::string sentence = results.substr(from, to + 1 - from);
    std::vector<const std::vector<std::string>*> rows;
    for (const auto& row : tests.rows) {
      if (tests.at(row, "measure") == measure) rows.push_back(&row);
    }
    // The groups' figures against the participants table.
    std::size_t groups_seen = 0;
    std::vector<std::size_t> values_of;  // each group's values
    const std::string groups_part = sentence.substr(0, sentence.find("; "));
    for (auto at = std::sregex_iterator(groups_part.begin(), groups_part.end(),
                                        group_figures);
         at != std::sregex_iterator(); ++at, ++groups_seen) {
      const std::string group = (*at)[1];
      ASSERT_LT(groups_seen, group_order.size());
      EXPECT_EQ(group, group_order[groups_seen]);
      std::vector<double> values;
      for (const auto& row : participants.rows) {
        const std::string& value = participants.at(row, measure);
        if (participants.at(row, "group") == group && !value.empty()) {
          values.push_back(std::stod(value));
        }
      }
      std::sort(values.begin(), values.end());
      values_of.push_back(values.size());
      if (!(*at)[3].matched) {  // no value
        EXPECT_EQ(values.size(), 0u);
        continue;
      }
      EXPECT_EQ((*at)[2].matched ? std::stoul((*at)[2]) : counted[group],
                values.size());
      // The median as the tests table writes it, to the digit.
      for (const auto* row : rows) {
        for (const char* side : {"1", "2"}) {
          const std::string comparison_text = tests.at(*row, "comparison");
          const bool mine = side[0] == '1'
                                ? comparison_text.starts_with(group + " vs ")
                                : comparison_text.ends_with(" vs " + group);
          if (!mine) continue;
          EXPECT_EQ(Number((*at)[3]),
                    std::stod(tests.at(*row, std::string("median") + side)));
          EXPECT_EQ(Decimals((*at)[3]),
                    Decimals(tests.at(*row, std::string("median") + side)));
        }
      }
      // The quartiles of the participants table's values (written with
      // the measure's decimals, so the last one may differ by one from the
      // exact values' the paragraph gives, as the group summary's).
      const double unit = std::pow(10.0, -Decimals((*at)[4]));
      EXPECT_NEAR(Number((*at)[3]), Quantile(values, 0.5), unit * 1.0001);
      EXPECT_NEAR(Number((*at)[4]), Quantile(values, 0.25), unit * 1.0001);
      EXPECT_NEAR(Number((*at)[5]), Quantile(values, 0.75), unit * 1.0001);
    }
    EXPECT_EQ(groups_seen, group_order.size()) << sentence;
    // The comparisons, in the tests table's order.
    std::size_t k = 0;
    for (auto at =
             std::sregex_iterator(sentence.begin(), sentence.end(), comparison);
         at != std::sregex_iterator(); ++at, ++k) {
      ASSERT_LT(k, rows.size()) << sentence;
      const auto& row = *rows[k];
      const auto& c = *at;
      if (c[1].matched) {
        EXPECT_EQ(c[1], tests.at(row, "comparison"));
      }
      if (c[2].matched || c[3].matched) {  // no figure, or no H
        EXPECT_EQ(tests.at(row, "statistic"), "");
        EXPECT_EQ(tests.at(row, "p"), "");
        // No test only where a group of the comparison has no value.
        const std::string& n2 = tests.at(row, "n2");
        const bool lacking =
            n2.empty()
                ? std::stoul(tests.at(row, "n1")) <
                          std::accumulate(values_of.begin(), values_of.end(),
                                          std::size_t{0}) ||
                      std::count(values_of.begin(), values_of.end(), 0u)
                : tests.at(row, "n1") == "0" || n2 == "0";
        EXPECT_EQ(c[2].matched, lacking);
        continue;
      }
      if (c[4].matched) {
        EXPECT_EQ(c[4], tests.at(row, "statistic"));  // W, every digit
      } else {
        EXPECT_EQ(c[5], tests.at(row, "df"));
        ExpectShownAs(c[6], std::stod(tests.at(row, "statistic")), "H");
      }
      EXPECT_EQ(c[13].matched, tests.at(row, "p").empty());
      for (const auto& [sign, figure, column] :
           {std::tuple{7, 8, "p"}, std::tuple{9, 10, "p_holm"}}) {
        if (!c[sign].matched) {
          EXPECT_EQ(tests.at(row, column), "") << column;
          continue;
        }
        const double p = std::stod(tests.at(row, column));
        if (c[sign] == "<") {
          EXPECT_EQ(c[figure], ".001");
          EXPECT_LT(p, 0.001);
        } else {
          EXPECT_EQ(Decimals(c[figure]), 3) << c[figure];
          ExpectShownAs(c[figure], p, column);
        }
      }
      if (c[12].matched) {
        ExpectShownAs(c[12], std::stod(tests.at(row, "effect")), "effect");
        EXPECT_EQ(c[11] == "r" ? "rank-biserial r" : "epsilon squared",
                  tests.at(row, "effect_name"));
      } else {
        EXPECT_EQ(tests.at(row, "effect"), "");
      }
    }
    EXPECT_EQ(k, rows.size()) << sentence;
    // The Hungarian sentence has the same figures, with a decimal comma
    // and a ratio's zero.
    const std::string hu_start = std::string(kLabels[m][2]) + ": ";
    const std::size_t hu_from = eredmenyek.find(hu_start);
    ASSERT_NE(hu_from, std::string::npos);
    const std::size_t hu_to =
        m + 1 < std::size(kLabels)
            ? eredmenyek.find(std::string(". ") + kLabels[m + 1][2] + ": ",
                              hu_from)
            : eredmenyek.size() - 1;
    std::vector<std::string> english_figures = FiguresIn(sentence);
    std::vector<std::string> hungarian_figures =
        FiguresIn(eredmenyek.substr(hu_from, hu_to + 1 - hu_from));
    ASSERT_EQ(english_figures.size(), hungarian_figures.size());
    for (std::size_t f = 0; f < english_figures.size(); ++f) {
      EXPECT_EQ(Number(english_figures[f]), Number(hungarian_figures[f]));
      EXPECT_EQ(Decimals(english_figures[f]), Decimals(hungarian_figures[f]));
    }
  }
}

TEST(ResultsParagraphs, EveryFigureAsTheTablesHaveIt) {
  const std::string two = ReadBytes(JoinPath(kStudy, "groups.csv"));
  const std::string three = ReadBytes(JoinPath(kStudy, "groups3.csv"));
  // The fixtures of the other tests: files and examinations that do not
  // read, participants without a completed examination, groups of one.
  const std::string fixtures =
      "participant,group,age\r\nP101,A,23\r\nP102,A,31\r\nP103,A,27\r\n"
      "P104,B,22\r\nP105,B,25\r\nP106,C,40\r\nP999,A,30\r\n";
  const StudyRun runs[] = {
      {"two groups", {kStudy, kCheckFolder}, two, true},
      {"three groups", {kStudy}, three, false},
      {"fixtures", {KELORA_REPORT_FIXTURES}, fixtures, false},
      // GER 0 in all three groups, and a fourth whose only participant
      // never completed: no test, no p.
      {"tied and lacking",
       {JoinPath(kStudy, "Kelora_C01"), JoinPath(kStudy, "Kelora_C06"),
        JoinPath(kStudy, "Kelora_P05"), JoinPath(kStudy, "Kelora_P07")},
       "participant,group\r\nC01,a\r\nC06,b\r\nP05,c\r\nP07,d\r\n",
       false},
      {"two tied",
       {JoinPath(kStudy, "Kelora_C01"), JoinPath(kStudy, "Kelora_C06")},
       "participant,group\r\nC01,a\r\nC06,b\r\n",
       false},
  };
  for (const StudyRun& run : runs) CheckEveryFigure(run);
}

// Dropped with the result files and a groups table, a kelora-check folder
// gives its sentence to results.txt, and the window says so.
TEST(ResultsParagraphs, DropTakesTheKeloraCheckFolder) {
  const std::string work = Scratch("drop");
  std::string error;
  std::vector<std::string> dropped;
  for (const char* name : {"Kelora_C01", "Kelora_P01", "groups.csv"}) {
    dropped.push_back(JoinPath(work, name));
    ASSERT_TRUE(WriteWholeFile(dropped.back(),
                               ReadBytes(JoinPath(kStudy, name)), error));
  }
  dropped.push_back(kCheckFolder);
  const std::optional<DroppedRun> run = DroppedRunFor(dropped, "");
  ASSERT_TRUE(run);
  std::ostringstream out, err;
  std::istringstream enter("\n");
  EXPECT_EQ(RunDropped(*run, "20240601-090000", {}, out, err, enter), 0)
      << err.str();
  const std::string folder = JoinPath(work, "kelora-report-20240601-090000");
  const std::string results = JoinPath(folder, "results.txt");
  std::string said = err.str();
  std::replace(said.begin(), said.end(), '\n', ' ');
  for (std::size_t at = said.find("  "); at != std::string::npos;
       at = said.find("  ")) {
    said.erase(at, 1);
  }
  EXPECT_NE(said.find(JoinPath(kCheckFolder, "report.txt") +
                      ": note: kelora-check's self-test of 2027-01-01 "
                      "06:24:11 (VM, Windows 6.1.7601 (Wine 8.0)); its methods "
                      "sentence joins the paragraph in " +
                      results),
            std::string::npos)
      << err.str();
  const std::optional<SelfTest> test =
      ReadSelfTest(ReadBytes(JoinPath(kCheckFolder, "report.txt")));
  ASSERT_TRUE(test);
  EXPECT_NE(ReadBytes(results).find(" " + test->methods + "\r\n"),
            std::string::npos);
  EXPECT_NE(out.str().find("results.txt"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace kelora::report
