// results_paragraph.h - the paragraphs for a paper's Methods and Results
// (--results), in English, then in Hungarian: what was read and counted,
// who was left out and why, the measures, the tests, and each measure's
// figures, every one of them as the participants and tests tables have it;
// with the methods sentence of kelora-check's report when one was read.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "group_tests.h"
#include "groups.h"
#include "participants.h"
#include "self_test.h"

namespace kelora::report {

// How an examination read ended, for the count of those left out.
struct ExaminationEnding {
  std::string participant;  // UTF-8
  bool completed = false;
  bool cut = false;  // the program stopped in the middle of a write
};

// From the examinations read to the participants counted.
struct StudyAccount {
  std::size_t files = 0;         // with an examination read
  std::size_t examinations = 0;  // read
  std::size_t unreadable = 0;    // files and examinations left out for a fault
  // Examinations left out: not completed (ended early, or cut off), and
  // the completed ones after a participant's first.
  std::size_t ended_early = 0;
  std::size_t cut = 0;
  std::size_t later = 0;
  // Participants left out: examined, none of their examinations completed;
  // with a completed one, no row in the groups table, or a row without a
  // value in the column grouped by.
  std::size_t none_completed = 0;
  std::size_t no_row = 0;
  std::size_t no_group = 0;
  // Rows of the groups table whose participant is in no examination read.
  std::size_t not_examined = 0;
  // The participants counted in each group, in the groups table's order.
  std::vector<std::pair<std::string, std::size_t>> groups;
};

// The account of a study: exams in reading order, the participants table's
// rows, the groups table and its column grouped by; files and unreadable
// as the run counted them.
StudyAccount AccountOfStudy(const std::vector<ExaminationEnding>& exams,
                            const std::vector<ParticipantRow>& participants,
                            const GroupTable& groups,
                            const std::string& group_by, std::size_t files,
                            std::size_t unreadable);

struct ResultsContent {
  StudyAccount account;
  std::string group_by;                      // the column grouped by
  std::vector<ParticipantRow> participants;  // the participants table's rows
  std::vector<GroupTestRow> tests;           // the tests table's rows
  std::vector<SelfTest> self_tests;          // kelora-check's reports read
  std::string version;                       // of kelora-report
};

// A paragraph and the heading it goes under.
struct ResultsPart {
  std::string heading;  // "Methods", "Results", "Módszer", "Eredmények"
  std::string text;     // one paragraph, UTF-8, no line end
};

struct ResultsText {
  std::vector<ResultsPart> english;
  std::vector<ResultsPart> hungarian;
};

// The paragraphs. The figures: the groups' medians and quartiles (type 7)
// of each measure as the group summary and the tests table write them
// (ratios with four decimals, NAT with two, times with one), W as the
// tests table writes it, H, r and epsilon squared with two decimals and p
// with three (p < .001 below that), each rounded half away from zero from
// the tests table's six significant digits. In English in APA style (no
// zero before the point of a ratio, a p, an r or an epsilon squared), in
// Hungarian with a decimal comma; a minus sign (U+2212) for a negative
// figure.
ResultsText ResultsParagraphs(const ResultsContent& content);

// The file of --results: each language's headings and paragraphs, a
// paragraph a line, a blank line between the parts, CR LF line ends, with
// a UTF-8 byte-order mark when asked for.
std::string ResultsFileText(const ResultsText& text, bool byte_order_mark);

// What --columns says of the file.
std::string ResultsDocumentation();

// Rounds a decimal figure as printf writes it ("0.0345", "-12.5",
// "1.23457e-05") half away from zero to the decimals, exactly, as text
// with a point: RoundedFigure("0.0345", 3) is "0.035"; "-0.004", 2 gives
// "-0.00".
std::string RoundedFigure(const std::string& figure, int decimals);

}  // namespace kelora::report
