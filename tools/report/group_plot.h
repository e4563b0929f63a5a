// group_plot.h - one measure's values of every participant by group: the
// points of each group side by side, with a box of the group's quartiles
// and median beside them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelora::report {

struct GroupPoint {
  std::string group;        // UTF-8
  std::string participant;  // UTF-8, the point's tooltip
  double value = 0;
};

struct GroupPlotData {
  std::string measure;   // the heading, e.g. "ALER"
  std::string group_by;  // the column the groups come from
  std::vector<GroupPoint> points;
  // The overall test of the groups, as the subtitle names it ("Wilcoxon
  // rank-sum test"), and its p; empty and none when no test was made.
  std::string test;
  std::optional<double> p;
};

// A measure that the group plots show.
struct GroupPlotMeasure {
  const char* name;        // as the tables name it, "aler"
  const char* heading;     // "ALER"
  const char* axis_title;  // what it counts, "ALER (error ratio)"
  bool ratio;              // on 0 to 1; otherwise the axis fits the values
};

// NAT, ALER, RER and GER, then the means of the acquisition's, the
// retrieval's and the generalisation's reaction times.
std::span<const GroupPlotMeasure> GroupPlotMeasures();

// The value axis' title of a measure by its heading: what it counts,
// "NAT (trials)", "ALER (error ratio)"; the heading itself for another.
std::string GroupAxisTitle(const std::string& measure);

// "group_aler.svg" for ALER: a plot's name as --group-plots writes it, by
// the measure's heading.
std::string GroupPlotFileName(const std::string& measure);

// p as APA style writes it: the tests table's figure (six significant
// digits) rounded half away from zero to three decimals, without the zero
// before the point ("p = .034", "p < .001", "p = 1.000"); with a decimal
// comma with the zero, as Hungarian writes it ("p = 0,034", "p < 0,001").
std::string ApaP(double p, char decimal_mark);

// The groups left to right in the order in which the points first name
// them, each with its n and its shape of point; the value axis and the
// groups' axis titled, the subtitle with each group's n and the test's p,
// so that the picture stands on its own in a paper, printed in grey too.
// Its numbers are written with the tables' decimal mark.
std::string GroupPlotSvg(const GroupPlotData& data, char decimal_mark);

}  // namespace kelora::report
