// reference_plot.h - one measure's distribution in a reference sample, as
// a histogram, with each participant of the study marked on it by a line
// at their value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "groups.h"
#include "participants.h"
#include "reference.h"

namespace kelora::report {

struct MarkedParticipant {
  std::string participant;  // UTF-8, the mark's tooltip
  double value = 0;
  std::string pct;  // their percentile rank, for the tooltip; may be empty
};

struct ReferencePlotData {
  std::string measure;            // the heading, e.g. "ALER"
  std::string reference_name;     // UTF-8
  std::vector<double> reference;  // one value per reference participant
  std::vector<MarkedParticipant> marked;
};

// The histogram of the reference's values in 20 bins over the value axis
// (0 to 1 for the ratios, round bounds about every value for NAT), the
// count of reference participants up the left side, and a line at each
// participant's value with a dot above the plot. Its numbers are written
// with the tables' decimal mark.
std::string ReferencePlotSvg(const ReferencePlotData& data, char decimal_mark);

// The page's Reference section: what the reference is and a plot per
// measure with the participants table's rows marked.
struct ReferenceSection {
  std::string name;    // the dataset's
  std::string folder;  // as given, UTF-8
  std::optional<std::string> group;
  std::size_t n = 0;
  std::string ages;                      // "20 to 80"
  std::string matching;                  // MatchingText
  std::vector<ReferencePlotData> plots;  // NAT, ALER, RER, GER
};

// groups: the study's groups table (its ages), or null.
ReferenceSection ReferenceSectionOf(
    const ReferenceMatch& match, bool study_has_age,
    const std::vector<ParticipantRow>& participants, const GroupTable* groups);

}  // namespace kelora::report
