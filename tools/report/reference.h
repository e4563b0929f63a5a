// reference.h - a reference sample for a study (--reference): healthy
// volunteers' first completed examinations, read from a dataset that
// --share wrote or from a folder of result files with its groups table,
// and each participant's percentile rank and z-score among them, matched
// by age where both sides know it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "measures.h"

namespace kelora::report {

// The measures compared, as the summary names their columns.
inline constexpr std::array<const char*, 4> kReferenceMeasures = {"nat", "aler",
                                                                  "rer", "ger"};

// A measure as the summary writes it, in ten-thousandths: NAT 58 is
// 580000, ALER 0.0862 is 862. Equal texts are equal values.
using WrittenMeasures = std::array<std::optional<std::int64_t>, 4>;

// NAT, ALER, RER and GER of an examination as the summary writes them.
WrittenMeasures WrittenMeasuresOf(const Measures& measures);

// A figure of the summary ("58", "0.0862") in ten-thousandths; empty for
// an empty cell or one that is no such number.
std::optional<std::int64_t> WrittenValueOf(std::string_view text,
                                           char decimal_mark = '.');

// The position of the age column among a table's columns: age, életkor or
// kor, the first of them that is there.
std::optional<std::size_t> AgeColumnOf(const std::vector<std::string>& columns);

// An age as a groups table holds it ("34", "34.5"); empty otherwise.
std::optional<double> AgeOf(std::string_view field);

struct ReferenceParticipant {
  std::string participant;  // UTF-8: a code of a dataset, or a name
  std::optional<double> age;
  WrittenMeasures values;
};

struct Reference {
  std::string folder;                // as given
  std::string name;                  // the dataset's name, or the folder's
  bool has_age = false;              // it has an age column
  std::string group_column;          // empty when it has none
  std::optional<std::string> group;  // the value it is restricted to
  std::vector<ReferenceParticipant> participants;
};

struct ReferenceRead {
  std::optional<Reference> reference;
  std::string error;  // one line, when it is refused
};

// Whether the folder holds a dataset_description.json: a dataset.
bool IsDatasetFolder(const std::string& folder);

// Reads the reference: a dataset (its dataset_description.json's name and
// its data/ summary file) or a folder of result files (named by the folder,
// with groups.csv or csoportok.csv beside them). Each participant's first
// completed examination; with group, only those of that value in the group
// column (group or csoport, else the first of the groups' columns).
// Refused: a folder that is neither, a summary file without the measures'
// columns, a group that no participant has, and a reference without one
// completed examination.
ReferenceRead ReadReference(const std::string& folder,
                            const std::optional<std::string>& group);

// The percentile rank of x among values by the mid-rank rule: the percent
// below x plus half the percent equal to it, rounded half up to one
// decimal ("37.5"); empty without values.
std::string PercentileRankText(std::span<const std::int64_t> values,
                               std::int64_t x);

// (x - mean) / SD, the sample SD, rounded half away from zero to two
// decimals ("-0.43"); empty with fewer than two values or an SD of 0.
std::string ZScoreText(std::span<const std::int64_t> values, std::int64_t x);

// Reference participants needed for a percentile and a z-score.
inline constexpr std::size_t kLeastReference = 10;

// One participant against the reference.
struct ReferenceComparison {
  std::optional<std::size_t> n;    // compared with; empty without an age
  std::array<std::string, 4> pct;  // one per measure, empty when not given
  std::array<std::string, 4> z;
};

// The reference of a study: the age window when both sides have ages.
class ReferenceMatch {
 public:
  ReferenceMatch(const Reference& reference, bool match_age, double window);

  bool matches_age() const { return match_age_; }
  double window() const { return window_; }
  const Reference& reference() const { return *reference_; }

  // The reference participants compared with a participant of this age.
  std::vector<const ReferenceParticipant*> Compared(
      std::optional<double> age) const;
  // The comparison: with fewer than kLeastReference compared, n alone.
  ReferenceComparison Compare(const WrittenMeasures& values,
                              std::optional<double> age) const;

 private:
  const Reference* reference_;
  bool match_age_;
  double window_;
};

// The columns the summary gains: ref_n, then nat_pct, nat_z, aler_pct ...
std::vector<std::string> ReferenceColumns();
// The cells of those columns.
std::vector<std::string> ReferenceCells(const ReferenceComparison& compared);

// "34" or "34.5": an age or a window as the lines and the page write it.
std::string AgeText(double age);

// "20 to 80", or "unknown" when no participant's age is known.
std::string AgeRangeText(const Reference& reference);

// How the participants were matched, for the page and the console: "by
// age, within 5 years" or why not ("not by age: the reference has no age
// column").
std::string MatchingText(const ReferenceMatch& match, bool study_has_age);

// The sentence of the paper's Methods, in English and in Hungarian.
std::string ReferenceSentenceEnglish(const ReferenceMatch& match);
std::string ReferenceSentenceHungarian(const ReferenceMatch& match);

// What --columns says of the reference's columns.
std::string ReferenceDocumentation();

}  // namespace kelora::report
