// results_paragraph.cpp - the account of a study and the paragraphs for
// Methods and Results in English and Hungarian.
#include "results_paragraph.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "csv.h"
#include "group_summary.h"

namespace kelora::report {
namespace {

// Builds the Methods and Results text of a study, in English and then in Hungarian, from counts
// and test rows handed in; no test is computed here. AccountOfStudy comes first, since the groups
// in its account fix the order and the sizes that the later sentences use. ResultsParagraphs then
// runs Paragraphs once per language, which joins the sentences, and ResultsFileText lays the parts
// out as a file. Test figures travel as text with a point: RoundedFigure rounds the digits of the
// tests table, and Shown puts in the language's sign and decimal mark last.
constexpr const char* kMinus = "\u2212";
constexpr const char* kEnDash = "\u2013";

// The two languages, each with its own words below.
enum class Language { English, Hungarian };

// A figure of the paragraph from its text with a point: the decimal mark
// of the language, a minus sign, and in English no zero before the point
// where apa asks so (a value that cannot exceed 1).
std::string Shown(std::string figure, Language language, bool apa = false) {
  // The sign is taken off first so that the test for a leading "0." also works on negative
  // figures. With apa set, "-0.45" becomes "−.45" in English and "−0,45" in Hungarian, while
  // "1.00" keeps its digit.
  std::string sign;
  if (!figure.empty() && figure[0] == '-') {
    figure.erase(0, 1);
    sign = kMinus;
  }
  if (language == Language::English && apa && figure.starts_with("0.")) {
    figure.erase(0, 1);
  }
  if (language == Language::Hungarian) {
    std::replace(figure.begin(), figure.end(), '.', ',');
  }
  return sign + figure;
}

// As the tests table writes a figure, with a point.
std::string TableFigure(double value, int digits) {
  char text[48];
  // The g format drops trailing zeros and turns to an exponent for small values: 0.000012 with 6
  // digits gives "1.2e-05". RoundedFigure reads that form too. The digits asked for here are 6 or
  // 15, which fit the buffer with room to spare.
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// Rounds the six-digit text and not the double, so the result is what a reader gets by rounding
// the table's own figure. For 4.5649996 the table has 4.565, which gives 4.57, whereas the double
// itself would round to 4.56.
std::string Fixed2(double value) {
  return RoundedFigure(TableFigure(value, 6), 2);
}

// "p = .026", "p < .001"; "p_Holm = .078".
std::string PText(const char* name, double p, Language language) {
  const std::string table = TableFigure(p, 6);
  // Below 0.001 as the table writes it: compared as fixed decimals, which
  // for figures of 0 to 1 sort as their text.
  if (RoundedFigure(table, 10) < "0.0010000000") {
    return std::string(name) + " < " + Shown("0.001", language, true);
  }
  return std::string(name) + " = " +
         Shown(RoundedFigure(table, 3), language, true);
}

// Only 1 takes the singular, so 0 gives the plural form. The Hungarian sentences do without this
// function, as a noun stays singular after a number in Hungarian.
std::string Count(std::size_t n, const char* one, const char* more) {
  return std::to_string(n) + " " + (n == 1 ? one : more);
}

// "a, b, and c" in English, "a, b és c" in Hungarian.
std::string Listed(const std::vector<std::string>& items, Language language) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) {
      if (k + 1 < items.size()) {
        text += ", ";
      } else if (language == Language::English) {
        // Two items are joined by a bare "and"; the comma before it comes only with three or more.
        text += items.size() > 2 ? ", and " : " and ";
      } else {
        // A relative clause before it ends with a comma.
        text += items[k - 1].find(", akinek ") != std::string::npos
                    ? ", \u00e9s "
                    : " \u00e9s ";
      }
    }
    text += items[k];
  }
  return text;
}

// A measure's label in the results and whether its figures are ratios.
struct MeasureWords {
  // The key that joins the entry to the rows of the tests and to the grouped measures, so it has
  // to be spelled exactly as they spell it.
  const char* name;  // as the tables
  const char* english;
  const char* hungarian;
  // Decides whether the medians and quartiles lose the zero before the point in English: an ALER
  // of 0.12 is shown as .12, while a reaction time or NAT is left whole.
  bool ratio;
};

// Each measure in kTestedMeasures needs an entry here, because WordsOf answers an unknown name
// with the first entry, and the results would then carry the label NAT.
constexpr MeasureWords kMeasureWords[] = {
    {"nat", "NAT", "NAT", false},
    {"aler", "ALER", "ALER", true},
    {"rer", "RER", "RER", true},
    {"ger", "GER", "GER", true},
    {"acq_rt_mean", "Acquisition RT", "Tanul\u00e1si RT", false},
    {"ret_rt_mean", "Retrieval RT", "Felid\u00e9z\u00e9si RT", false},
    {"gen_rt_mean", "Generalisation RT",
     "\u00c1ltal\u00e1nos\u00edt\u00e1si RT", false},
};

const MeasureWords& WordsOf(const std::string& measure) {
  for (const MeasureWords& words : kMeasureWords) {
    if (measure == words.name) return words;
  }
  return kMeasureWords[0];
}

// A group's figures of one measure, as the group summary computes them.
struct GroupFigures {
  std::string group;
  // Its n counts the participants who have a value of the measure, which can be fewer than the
  // group holds. GroupText compares the two.
  Statistics statistics;
  int decimals = 0;
};

// Each group's figures of the measure, over the participants table's rows
// in the groups (as the tests take them).
std::vector<GroupFigures> FiguresOf(const std::string& measure,
                                    const std::vector<ParticipantRow>& rows,
                                    const StudyAccount& account) {
  // The measures are looked up by name in the group summary's own list, so the value and the
  // number of decimals come from the same definition as that table's.
  const std::vector<GroupedMeasure> measures = GroupedMeasures(false);
  const auto found =
      std::find_if(measures.begin(), measures.end(),
                   [&](const GroupedMeasure& m) { return m.name == measure; });
  std::vector<GroupFigures> figures;
  // An unknown name gives no figures at all, which is different from a group without values: that
  // one still gets an entry, with n = 0.
  if (found == measures.end()) return figures;
  // Goes by the account's groups and not by the rows, so the order is the same in every sentence
  // and a group without participants still appears.
  for (const auto& [group, counted] : account.groups) {
    std::vector<Fraction> values;
    for (const ParticipantRow& row : rows) {
      // Rows of participants who are in none of the account's groups match no pass of the outer
      // loop and so stay out of the figures, as they stay out of the counts.
      if (row.group != group) continue;
      if (const std::optional<Fraction> value =
              found->value(row.first.measures)) {
        // A participant may lack the measure, and is then skipped rather than counted as zero.
        // With values from 4 of 5 participants, the statistics describe 4.
        values.push_back(*value);
      }
    }
    figures.push_back(
        {group, Describe(values, found->decimals), found->decimals});
  }
  return figures;
}

// The size of the group as the account has it, whatever the measure; 0 for a name that is not
// there.
std::size_t CountedIn(const StudyAccount& account, const std::string& group) {
  for (const auto& [name, n] : account.groups) {
    if (name == group) return n;
  }
  return 0;
}

// "control Mdn = 52.00 (IQR 46.25–61.00)", with "(n = 5)" after the group
// when some of its participants lack the measure.
std::string GroupText(const GroupFigures& g, const StudyAccount& account,
                      bool ratio, Language language) {
  const bool english = language == Language::English;
  std::string text = g.group;
  // The n is shown only when it differs from the size already given in Methods. With no values at
  // all it is left out too, because the text then goes on with "no value".
  if (g.statistics.n != CountedIn(account, g.group) && g.statistics.n > 0) {
    text += " (n = " + std::to_string(g.statistics.n) + ")";
  }
  if (!g.statistics.median) {
    return text + (english ? " no value" : " nincs \u00e9rt\u00e9k");
  }
  // Formats with a point whatever the language, since Shown expects one and makes the exchange
  // itself. The optional is read without a test: the median has been checked above, and the
  // quartiles are taken to be present whenever it is.
  auto fixed = [&](const std::optional<Fraction>& value) {
    return Shown(FormatFixed(*value, g.decimals, '.'), language, ratio);
  };
  return text + " Mdn = " + fixed(g.statistics.median) + " (IQR " +
         fixed(g.statistics.q1) + kEnDash + fixed(g.statistics.q3) + ")";
}

// "W = 5, p = .026, p_Holm = .078, r = .72" or "H(2) = 4.56, ...". A
// comparison one of whose groups has no value (lacking) has no figure; one
// whose values are all tied has no p ("W = 0.5, r = .00, no p (every value
// tied)"), and over more groups no H either.
std::string ComparisonText(const GroupTestRow& row, bool lacking,
                           Language language) {
  const bool english = language == Language::English;
  const bool rank_sum = row.test == kRankSumTest;
  const std::string tied = english ? "no p (every value tied)"
                                   : "p nem sz\u00e1m\u00edthat\u00f3 "
                                     "(minden \u00e9rt\u00e9k egyenl\u0151)";
  // Without a statistic there are two cases that the row alone cannot tell apart, hence the
  // lacking argument: a group had no value, or all values were tied so that H could not be formed.
  if (!row.statistic) {
    if (!lacking) return tied;
    return english ? "no test (a group has no value)"
                   : "nincs pr\u00f3ba (egy csoportnak nincs \u00e9rt\u00e9ke)";
  }
  std::string text =
      rank_sum ? "W = " + Shown(TableFigure(*row.statistic, 15), language)
               : "H(" + std::to_string(row.df.value_or(0)) +
                     ") = " + Shown(Fixed2(*row.statistic), language);
  if (row.p) {
    text += ", " + PText("p", *row.p, language);
    // The corrected p is shown only beside a plain one, and only for rows that have it.
    if (row.p_holm) text += ", " + PText("p_Holm", *row.p_holm, language);
  }
  if (row.effect) {
    // Both effect sizes have 1 as their upper limit, so the English text drops the zero before the
    // point.
    text += std::string(", ") + (rank_sum ? "r" : "\u03b5\u00b2") + " = " +
            Shown(Fixed2(*row.effect), language, true);
  }
  // A rank sum over tied values still has its W and r, so they stand first and the reason for the
  // missing p comes last.
  if (!row.p) text += ", " + tied;
  return text;
}

// The counts here are of what was read, before anyone is left out for other reasons. Files or
// examinations that could not be read are told apart from those in LeftOutSentence, and their
// sentence appears only when there are some.
std::string ReadSentence(const ResultsContent& c, Language language) {
  const StudyAccount& a = c.account;
  if (language == Language::English) {
    std::string text =
        "In total, " + Count(a.files, "result file", "result files") +
        " holding " + Count(a.examinations, "examination", "examinations") +
        (a.files == 1 ? " was" : " were") + " read with kelora-report " +
        c.version + ".";
    if (a.unreadable > 0) {
      text +=
          " " +
          Count(a.unreadable, "file or examination", "files or examinations") +
          " could not be read and " + (a.unreadable == 1 ? "was" : "were") +
          " left out.";
    }
    return text +
           " Each participant was counted once, with their first completed "
           "examination (the one that began first).";
  }
  std::string text = "\u00d6sszesen " + std::to_string(a.files) +
                     " eredm\u00e9nyf\u00e1jlt olvastunk be, " +
                     std::to_string(a.examinations) +
                     " vizsg\u00e1lattal (kelora-report " + c.version + ").";
  if (a.unreadable > 0) {
    text += " " + std::to_string(a.unreadable) +
            " f\u00e1jl vagy vizsg\u00e1lat nem volt beolvashat\u00f3, \u00e9s "
            "kimaradt.";
  }
  return text +
         " Minden r\u00e9sztvev\u0151t egyszer vett\u00fcnk "
         "sz\u00e1m\u00edt\u00e1sba, az els\u0151 befejezett (legkor\u00e1bban "
         "kezdett) vizsg\u00e1lat\u00e1val.";
}

// Collects one item for each count above zero, then joins them with Listed. The items are of two
// kinds, examinations and participants, so they do not add up to one total: someone whose only
// examination ended early appears under the first item and also under the participants without a
// completed one.
std::string LeftOutSentence(const ResultsContent& c, Language language) {
  const StudyAccount& a = c.account;
  std::vector<std::string> items;
  std::string text;
  if (language == Language::English) {
    if (a.ended_early) {
      items.push_back(Count(a.ended_early, "examination that ended early",
                            "examinations that ended early"));
    }
    if (a.cut) {
      items.push_back(
          Count(a.cut, "examination", "examinations") +
          " cut off in the middle of a write (the program had stopped)");
    }
    // These belong to participants who are already counted, so they cost the analysis no one.
    if (a.later) {
      items.push_back(Count(a.later,
                            "later examination of a participant counted "
                            "already",
                            "later examinations of participants counted "
                            "already"));
    }
    if (a.none_completed) {
      items.push_back(Count(a.none_completed,
                            "participant without a completed examination",
                            "participants without a completed examination"));
    }
    if (a.no_row) {
      items.push_back(Count(a.no_row,
                            "participant without a row in the groups table",
                            "participants without a row in the groups table"));
    }
    if (a.no_group) {
      items.push_back(Count(a.no_group, "participant", "participants") +
                      " without a value in the groups table's column \u201c" +
                      c.group_by + "\u201d");
    }
    text = items.empty() ? "No examination or participant was left out."
                         : "Left out were " + Listed(items, language) + ".";
    // Kept out of the list because nothing of theirs was read that could have been left out. The
    // sentence can therefore also follow the one saying that no one was left out.
    if (a.not_examined) {
      text += " Of the participants of the groups table, " +
              std::to_string(a.not_examined) +
              " had no examination among the files read.";
    }
    return text;
  }
  if (a.ended_early) {
    items.push_back(std::to_string(a.ended_early) +
                    " id\u0151 el\u0151tt befejez\u0151d\u00f6tt "
                    "vizsg\u00e1lat");
  }
  if (a.cut) {
    items.push_back(std::to_string(a.cut) +
                    " \u00edr\u00e1s k\u00f6zben megszakadt vizsg\u00e1lat (a "
                    "program le\u00e1llt)");
  }
  if (a.later) {
    items.push_back(
        std::to_string(a.later) +
        " k\u00e9s\u0151bbi vizsg\u00e1lat m\u00e1r "
        "sz\u00e1m\u00edt\u00e1sba vett r\u00e9sztvev\u0151kt\u0151l");
  }
  if (a.none_completed) {
    items.push_back(std::to_string(a.none_completed) +
                    " r\u00e9sztvev\u0151 befejezett vizsg\u00e1lat "
                    "n\u00e9lk\u00fcl");
  }
  if (a.no_row) {
    items.push_back(std::to_string(a.no_row) +
                    " r\u00e9sztvev\u0151, akinek nem volt sora a "
                    "csoportt\u00e1bl\u00e1zatban");
  }
  // As in the item before, the clause has to keep its ", akinek ", by which Listed knows to close
  // it with a comma.
  if (a.no_group) {
    items.push_back(std::to_string(a.no_group) +
                    " r\u00e9sztvev\u0151, akinek a csoportt\u00e1bl\u00e1zat "
                    "\u201e" +
                    c.group_by +
                    "\u201d oszlop\u00e1ban nem volt \u00e9rt\u00e9ke");
  }
  text = items.empty() ? "Egyetlen vizsg\u00e1lat vagy r\u00e9sztvev\u0151 sem "
                         "maradt ki."
                       : "Kimaradt " + Listed(items, language) + ".";
  if (a.not_examined) {
    text += " A csoportt\u00e1bl\u00e1zat " + std::to_string(a.not_examined) +
            " r\u00e9sztvev\u0151j\u00e9nek nem volt vizsg\u00e1lata a "
            "beolvasott f\u00e1jlokban.";
  }
  return text;
}

// The total is the sum of the groups' sizes, so participants without a row or a value in the
// groups table are not in it. Groups of 5 and 7 give "12 participants (control: n = 5; patient: n
// = 7)".
std::string IncludedSentence(const ResultsContent& c, Language language) {
  std::size_t total = 0;
  std::vector<std::string> groups;
  for (const auto& [group, n] : c.account.groups) {
    total += n;
    groups.push_back(group + ": n = " + std::to_string(n));
  }
  std::string list;
  for (const std::string& group : groups) {
    if (!list.empty()) list += "; ";
    list += group;
  }
  if (language == Language::English) {
    return "The analysis included " +
           Count(total, "participant", "participants") + " (" + list + ").";
  }
  return "Az elemz\u00e9sbe " + std::to_string(total) +
         " r\u00e9sztvev\u0151 ker\u00fclt (" + list + ").";
}

// A fixed text that takes nothing from the study, so the phases, the 36 trained and 12 new items
// and the start of the reaction time are stated here by hand, once in each language. A change in
// how a measure is computed has to be repeated in both.
std::string MeasuresSentence(Language language) {
  if (language == Language::English) {
    return "The measures were NAT, the number of trials of the acquisition "
           "part (phases 1 to 6); ALER, the association learning error "
           "ratio, the wrong answers of the acquisition part over NAT; RER, "
           "the retrieval error ratio, the wrong answers on the trained items "
           "of the test phase over their number (36 in a completed "
           "examination); GER, the generalisation error ratio, the wrong "
           "answers on the new, untrained items of the test phase over their "
           "number (12); and the acquisition, retrieval and generalisation "
           "RT, the mean reaction time of all answers (in ms, from the start "
           "of the sound to the key press) in the acquisition part and on the "
           "trained and the new items of the test phase.";
  }
  return "A mutat\u00f3k: NAT, a tanul\u00e1si szakasz (1\u20136. f\u00e1zis) "
         "pr\u00f3b\u00e1inak sz\u00e1ma; ALER, az asszoci\u00e1ci\u00f3s "
         "tanul\u00e1si hibaar\u00e1ny, a tanul\u00e1si szakasz hib\u00e1s "
         "v\u00e1laszainak ar\u00e1nya a NAT-hoz; RER, a felid\u00e9z\u00e9si "
         "hibaar\u00e1ny, a tesztf\u00e1zis tanult elemein adott hib\u00e1s "
         "v\u00e1laszok ar\u00e1nya ezek sz\u00e1m\u00e1hoz (befejezett "
         "vizsg\u00e1latban 36); GER, az \u00e1ltal\u00e1nos\u00edt\u00e1si "
         "hibaar\u00e1ny, a tesztf\u00e1zis \u00faj, nem tan\u00edtott "
         "elemein adott hib\u00e1s v\u00e1laszok ar\u00e1nya ezek "
         "sz\u00e1m\u00e1hoz (12); valamint a tanul\u00e1si, "
         "felid\u00e9z\u00e9si \u00e9s \u00e1ltal\u00e1nos\u00edt\u00e1si RT, "
         "az \u00f6sszes v\u00e1lasz \u00e1tlagos reakci\u00f3ideje (ms-ban, "
         "a hang kezdet\u00e9t\u0151l a billenty\u0171 lenyom\u00e1s\u00e1ig) "
         "a tanul\u00e1si szakaszban, illetve a tesztf\u00e1zis tanult \u00e9s "
         "\u00faj elemein.";
}

// Describes the procedure for the number of groups in the account, and a group with no
// participants counts as one of them. Nothing here looks at the tests that were run, so the
// wording has to be kept in step with the code that computes them.
std::string TestsSentence(const ResultsContent& c, Language language) {
  const std::size_t k = c.account.groups.size();
  const bool english = language == Language::English;
  std::string text;
  if (k < 2) {
    text = english ? "With fewer than two groups, the groups were not "
                     "compared."
                   : "Kett\u0151n\u00e9l kevesebb csoport l\u00e9v\u00e9n "
                     "a csoportokat nem hasonl\u00edtottuk \u00f6ssze.";
  } else if (k == 2) {
    // W is the statistic of the first group and r is positive when the second is higher, so the
    // names have to come in the order in which the tests took the groups. With 6 values in each
    // and W = 5, r = 1 − 10/36 = .72, which favours the second group.
    const std::string& first = c.account.groups[0].first;
    const std::string& second = c.account.groups[1].first;
    text =
        english
            ? "The two groups were compared with the two-sided Wilcoxon "
              "rank-sum test (W, the Mann\u2013Whitney U of the first group, " +
                  first +
                  "), its p exact when both groups had fewer than 50 values "
                  "and no ties, otherwise from the normal approximation with "
                  "continuity and tie correction; the effect size is the "
                  "rank-biserial correlation r = 1 \u2212 2W/(n1\u00b7n2), "
                  "positive when the values of the second group, " +
                  second + ", are the higher."
            : "A k\u00e9t csoportot k\u00e9toldal\u00fa Wilcoxon-f\u00e9le "
              "rang\u00f6sszegpr\u00f3b\u00e1val hasonl\u00edtottuk "
              "\u00f6ssze (W az els\u0151 csoport, " +
                  first +
                  ", Mann\u2013Whitney-f\u00e9le U \u00e9rt\u00e9ke); a p "
                  "pontos, ha mindk\u00e9t csoportban 50-n\u00e9l kevesebb "
                  "\u00e9rt\u00e9k volt, \u00e9s nem volt k\u00f6t\u00e9s, "
                  "egy\u00e9bk\u00e9nt folytonoss\u00e1gi \u00e9s "
                  "k\u00f6t\u00e9skorrekci\u00f3val sz\u00e1molt "
                  "norm\u00e1lis k\u00f6zel\u00edt\u00e9sb\u0151l "
                  "sz\u00e1rmazik. A hat\u00e1sm\u00e9ret a "
                  "rangbiszeri\u00e1lis korrel\u00e1ci\u00f3, r = 1 "
                  "\u2212 2W/(n1\u00b7n2), amely pozit\u00edv, ha a "
                  "m\u00e1sodik csoport, " +
                  second + ", \u00e9rt\u00e9kei a nagyobbak.";
    // With two groups there is one test per measure, so the correction runs across measures, in
    // two families: four tests for NAT and the ratios, three for the reaction times.
    text += english
                ? " The p values were corrected with Holm's method over NAT, "
                  "ALER, RER and GER, and separately over the three RTs "
                  "(p_Holm)."
                : " A p-\u00e9rt\u00e9keket Holm-m\u00f3dszerrel "
                  "korrig\u00e1ltuk a NAT, az ALER, a RER \u00e9s a GER, "
                  "illetve k\u00fcl\u00f6n a h\u00e1rom RT k\u00f6z\u00f6tt "
                  "(p_Holm).";
  } else {
    // With three or more groups there are two levels of correction: the pairs of one measure among
    // themselves, and the overall tests across measures in the same two families as above. A
    // p_Holm in the results therefore means something different beside H than beside a pair's W.
    // As an example of the effect size, H = 4.56 over 20 values gives 4.56/19 = .24.
    text =
        english
            ? "The " + std::to_string(k) +
                  " groups were compared with the Kruskal\u2013Wallis test (H "
                  "with tie correction, df = k \u2212 1, p from the "
                  "\u03c7\u00b2 distribution; effect size "
                  "\u03b5\u00b2 = H/(n \u2212 1)), and each pair of groups "
                  "with the two-sided Wilcoxon rank-sum test (W, the "
                  "Mann\u2013Whitney U of the pair's first group; p exact "
                  "when both groups had fewer than 50 values and no ties, "
                  "otherwise from the normal approximation with continuity "
                  "and tie correction; effect size the rank-biserial "
                  "correlation r = 1 \u2212 2W/(n1\u00b7n2), positive when "
                  "the second group's values are the higher), the pairs' p "
                  "values corrected with Holm's method within each measure. "
                  "The p values of the Kruskal\u2013Wallis tests were "
                  "corrected with Holm's method over NAT, ALER, RER and GER, "
                  "and separately over the three RTs (p_Holm)."
            : "A csoportokat (" + std::to_string(k) +
                  " csoport) Kruskal\u2013Wallis-pr\u00f3b\u00e1val "
                  "hasonl\u00edtottuk \u00f6ssze (H k\u00f6t\u00e9skorrekci"
                  "\u00f3val, df = k \u2212 1, p a \u03c7\u00b2-eloszl\u00e1sb"
                  "\u00f3l; hat\u00e1sm\u00e9ret: \u03b5\u00b2 = H/(n "
                  "\u2212 1)), a csoportp\u00e1rokat pedig k\u00e9toldal\u00fa "
                  "Wilcoxon-f\u00e9le rang\u00f6sszegpr\u00f3b\u00e1val (W a "
                  "p\u00e1r els\u0151 csoportj\u00e1nak Mann\u2013Whitney-"
                  "f\u00e9le U \u00e9rt\u00e9ke; pontos p, ha mindk\u00e9t "
                  "csoportban 50-n\u00e9l kevesebb \u00e9rt\u00e9k volt, "
                  "\u00e9s nem volt k\u00f6t\u00e9s, egy\u00e9bk\u00e9nt "
                  "folytonoss\u00e1gi \u00e9s k\u00f6t\u00e9skorrekci\u00f3val "
                  "sz\u00e1molt norm\u00e1lis k\u00f6zel\u00edt\u00e9s; "
                  "hat\u00e1sm\u00e9ret: rangbiszeri\u00e1lis "
                  "korrel\u00e1ci\u00f3, r = 1 \u2212 2W/(n1\u00b7n2), amely "
                  "pozit\u00edv, ha a m\u00e1sodik csoport \u00e9rt\u00e9kei a "
                  "nagyobbak); a p\u00e1rok p-\u00e9rt\u00e9keit "
                  "mutat\u00f3nk\u00e9nt Holm-m\u00f3dszerrel "
                  "korrig\u00e1ltuk. A Kruskal\u2013Wallis-pr\u00f3b\u00e1k "
                  "p-\u00e9rt\u00e9keit Holm-m\u00f3dszerrel korrig\u00e1ltuk "
                  "a NAT, az ALER, a RER \u00e9s a GER, illetve "
                  "k\u00fcl\u00f6n "
                  "a h\u00e1rom RT k\u00f6z\u00f6tt (p_Holm).";
  }
  // Added in each of the three cases, since medians are reported even when there is nothing to
  // compare.
  text += english
              ? " Each group's values are given as the median with the "
                "interquartile range (Mdn, IQR: first to third quartile, type "
                "7)."
              : " Az \u00e9rt\u00e9keket csoportonk\u00e9nt medi\u00e1nnal "
                "\u00e9s interkvartilis terjedelemmel adjuk meg (Mdn, IQR: "
                "els\u0151\u2013harmadik kvartilis, 7-es t\u00edpus).";
  return text;
}

// Every sentence brings its own leading space, so the result can be put straight after the tests
// and is empty when no self-test has a methods sentence. Several reports give several sentences,
// in the order they were passed in.
std::string SelfTestSentences(const ResultsContent& c, Language language) {
  std::string text;
  for (const SelfTest& test : c.self_tests) {
    if (test.methods.empty()) continue;
    if (language == Language::English) {
      text += " " + test.methods;
    } else if (const std::optional<std::string> hungarian =
                   HungarianMethodsSentence(test.methods)) {
      text += " " + *hungarian;
    } else {
      // A sentence that has no Hungarian form is quoted as it is, with its source named, so that
      // the information is not lost from the paragraph.
      text += " (kelora-check: \u201e" + test.methods + "\u201d)";
    }
  }
  return text;
}

// Makes one run of text per measure: the label, each group's figures, then the comparisons after
// semicolons, as in "NAT: a Mdn = …, b Mdn = …; W = 5, p = .026.".
std::string MeasureResult(const std::string& measure, const ResultsContent& c,
                          Language language) {
  const MeasureWords& words = WordsOf(measure);
  // Pointers into the content's own tests, which outlive this call. Their order is kept, and the
  // loop below depends on it: the overall comparison has to come before the pairs.
  std::vector<const GroupTestRow*> rows;
  for (const GroupTestRow& row : c.tests) {
    if (row.measure == measure) rows.push_back(&row);
  }
  std::string text =
      std::string(language == Language::English ? words.english
                                                : words.hungarian) +
      ": ";
  std::string groups;
  bool lacking = false;  // a group without a value of the measure
  for (const GroupFigures& g : FiguresOf(measure, c.participants, c.account)) {
    if (!groups.empty()) groups += ", ";
    groups += GroupText(g, c.account, words.ratio, language);
    // One group without a value is enough to set this, since the overall test needs a value from
    // every group.
    lacking = lacking || g.statistics.n == 0;
  }
  text += groups;
  // Without any comparison of the measure, as when there is only one group, the medians still make
  // a complete sentence.
  if (rows.empty()) return text + ".";
  // The overall test first (the one pair's with two groups), then the
  // pairs with their own Holm.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const GroupTestRow& row = *rows[k];
    // A row with a second size compares two groups, and its own sizes tell whether one was empty.
    // The overall test of several groups has no n2 and uses what the loop over the groups found.
    // So with an empty third group, the pair of the first two is still reported normally.
    const bool pair_lacking = row.n2 ? row.n1 == 0 || *row.n2 == 0 : lacking;
    // The first row goes without a name, because the label before it already says what is
    // compared; the pairs after it need theirs.
    text += "; " + (k > 0 ? row.comparison + ": " : std::string()) +
            ComparisonText(row, pair_lacking, language);
  }
  return text + ".";
}

std::vector<ResultsPart> Paragraphs(const ResultsContent& c,
                                    Language language) {
  const bool english = language == Language::English;
  // The sentences are joined with single spaces, except for the self-tests, which bring their own.
  // A space added before them would be left hanging when there are none.
  std::string methods =
      ReadSentence(c, language) + " " + LeftOutSentence(c, language) + " " +
      IncludedSentence(c, language) + " " + MeasuresSentence(language) + " " +
      TestsSentence(c, language) + SelfTestSentences(c, language);
  std::string results;
  // The order of kTestedMeasures is the order of the results, whatever the order of the rows in
  // the tests.
  for (const char* measure : kTestedMeasures) {
    if (!results.empty()) results += " ";
    results += MeasureResult(measure, c, language);
  }
  return {{english ? "Methods" : "M\u00f3dszer", methods},
          {english ? "Results" : "Eredm\u00e9nyek", results}};
}

}  // namespace

// Rounds a decimal number given as text, working on its digits so that no binary fraction gets in
// between; a half goes away from zero, so "4.565" with 2 decimals gives "4.57". Expects an
// optional sign, digits with or without a point and an optional exponent, and decimals of zero or
// more.
std::string RoundedFigure(const std::string& figure, int decimals) {
  // The figure's digits and the place of its point, from its own text.
  bool negative = false;
  // The number is held as a row of digits and the place of its point: "45.6" becomes "456" with
  // the point after 2. The exponent then only moves the point.
  std::string digits;
  long point = 0;  // digits before the point
  bool seen_point = false;
  std::size_t k = 0;
  if (k < figure.size() && (figure[k] == '-' || figure[k] == '+')) {
    negative = figure[k++] == '-';
  }
  for (; k < figure.size() && figure[k] != 'e' && figure[k] != 'E'; ++k) {
    if (figure[k] == '.') {
      seen_point = true;
    } else {
      digits += figure[k];
      if (!seen_point) ++point;
    }
  }
  // True only when the loop stopped at an exponent. For "1.2e-05" the digits are "12" and the
  // point goes from 1 to -4; the loop below then puts five zeros in front, which gives "0000012"
  // with the point after 1.
  if (k < figure.size()) point += std::stol(figure.substr(k + 1));
  // Digits before the point made at least one, and those after it as many
  // as asked for, with one more to round by.
  while (point < 1) {
    digits.insert(digits.begin(), '0');
    ++point;
  }
  const std::size_t keep = static_cast<std::size_t>(point + decimals);
  // Fills up short figures, before the point as well as after it: "2.5e+03" with 2 decimals is
  // extended from "25" to "2500000", of which six digits are kept and the seventh decides the
  // rounding.
  if (digits.size() < keep + 1) digits.resize(keep + 1, '0');
  // The first dropped digit settles the matter alone, whatever follows it. It has to be read
  // before the resize below removes it.
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    // Carries the one leftwards through the nines, turning each into a zero, until a smaller digit
    // can take it: "0.199" with 2 decimals keeps "019", which becomes "020" and so 0.20.
    std::size_t at = keep;
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      // Every kept digit was a nine, so the number grows by one place and the point moves with it:
      // "9.996" with 2 decimals keeps "999", which turns into "1000" and reads 10.00.
      digits.insert(digits.begin(), '1');
      ++point;
    } else {
      ++digits[at - 1];
    }
  }
  std::string whole = digits.substr(0, static_cast<std::size_t>(point));
  // Strips leading zeros but leaves the last digit. For a whole part of zeros only, the search
  // finds nothing and returns npos, and the minimum then keeps one 0.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string text = whole;
  if (decimals > 0)
    text += "." + digits.substr(static_cast<std::size_t>(point));
  // Looked at after rounding, so that "-0.001" with 2 decimals gives "0.00" and not "-0.00".
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  return (negative && !zero ? "-" : "") + text;
}

// Counts who was read, who is left out and why, and who stands in which group. Expects
// participants to hold exactly one row for each participant with a completed examination among
// exams, because two of the counts are differences that rest on it.
StudyAccount AccountOfStudy(const std::vector<ExaminationEnding>& exams,
                            const std::vector<ParticipantRow>& participants,
                            const GroupTable& groups,
                            const std::string& group_by, std::size_t files,
                            std::size_t unreadable) {
  StudyAccount account;
  account.files = files;
  account.examinations = exams.size();
  account.unreadable = unreadable;
  std::set<std::string> examined;
  std::size_t completed = 0;
  for (const ExaminationEnding& exam : exams) {
    examined.insert(exam.participant);
    if (exam.completed) {
      ++completed;
    } else if (exam.cut) {
      // An examination that is not completed is counted once, as cut or as ended early; cut on a
      // completed one is not looked at.
      ++account.cut;
    } else {
      ++account.ended_early;
    }
  }
  // Each row stands for one completed examination, so the rest are later ones: 9 completed and 7
  // rows leave 2. In the same way, 8 names examined and 7 rows leave 1 participant who completed
  // none. The counts are unsigned, so a row without its completed examination would wrap them
  // round to a huge number.
  account.later = completed - participants.size();
  account.none_completed = examined.size() - participants.size();
  const std::vector<std::string> in_order = GroupsInOrder(groups, group_by);
  std::map<std::string, std::size_t> counted;
  for (const ParticipantRow& row : participants) {
    // Asked before the group, so that a participant missing from the groups table is counted under
    // that reason alone and not also as one without a value.
    if (!row.in_groups_table) {
      ++account.no_row;
    } else if (row.group.empty()) {
      ++account.no_group;
    } else {
      ++counted[row.group];
    }
  }
  for (const std::string& group : in_order) {
    // The order comes from GroupsInOrder, not from the map, which would sort by name. Looking up a
    // group that nobody belongs to creates it with 0, so it stays in the account with n = 0.
    account.groups.emplace_back(group, counted[group]);
  }
  for (const GroupRow& row : groups.rows) {
    // Compares with everyone examined, not only those who completed, so a participant whose
    // examination ended early is not reported here as having none.
    if (!examined.count(row.participant)) ++account.not_examined;
  }
  return account;
}

// Both languages are built from the same content, so their figures can differ only in how they are
// written.
ResultsText ResultsParagraphs(const ResultsContent& content) {
  return {Paragraphs(content, Language::English),
          Paragraphs(content, Language::Hungarian)};
}

// Writes the English parts and then the Hungarian ones, each a heading line and a text line. The
// mark at the start is the UTF-8 byte-order mark, which has to come before any other byte.
std::string ResultsFileText(const ResultsText& text, bool byte_order_mark) {
  std::string file = byte_order_mark ? "\xEF\xBB\xBF" : "";
  bool first = true;
  for (const std::vector<ResultsPart>* parts :
       {&text.english, &text.hungarian}) {
    for (const ResultsPart& part : *parts) {
      // Each part already ends its last line, so one more line end makes the blank line between
      // two parts. It is written before every part but the first, and so the file neither begins
      // nor ends with a blank line.
      if (!first) file += "\r\n";
      first = false;
      file += part.heading + "\r\n" + part.text + "\r\n";
    }
  }
  return file;
}

// Help text that restates the layout and rounding from above: three decimals for p, two for the
// effect size, the order of the parts. It has to be changed together with them. The Hungarian
// headings stand without accents here, while the file itself has them.
std::string ResultsDocumentation() {
  return "Paragraphs for a paper (--results FILE, --group-by COLUMN): "
         "Methods and\n"
         "Results in English, then in Hungarian (Modszer, Eredmenyek), each "
         "heading\n"
         "on a line of its own and each paragraph on one line, a blank line "
         "between;\n"
         "UTF-8 with CR LF. Methods: the files and examinations read, who was "
         "left\n"
         "out and why (ended early, cut off, later examinations of a "
         "participant,\n"
         "no completed examination, no row in the groups table or no value "
         "in the\n"
         "column), the participants counted in each group, the measures, the "
         "tests\n"
         "and the methods sentence of a kelora-check report.txt among the "
         "inputs.\n"
         "Results: for each measure of --tests, each group's median and "
         "quartiles\n"
         "(Mdn, IQR) as the group summary writes them, then W (or H with its "
         "df),\n"
         "p and p_Holm with three decimals (p < .001 below), r (or epsilon "
         "squared)\n"
         "with two, from the figures of --tests; in English in APA style (no "
         "zero\n"
         "before the point of a ratio, p or r), in Hungarian with a decimal "
         "comma.\n";
}

}  // namespace kelora::report
