// group_plot.h - one measure's values of every participant by group: the
// points of each group side by side, with the group's median.
#pragma once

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
};

// The value axis' title of NAT, ALER, RER and GER: what each counts,
// "NAT (trials)", "ALER (error ratio)".
std::string GroupAxisTitle(const std::string& measure);

// "group_aler.svg" for ALER: a plot's name as --group-plots writes it.
std::string GroupPlotFileName(const std::string& measure);

// The groups left to right in the order in which the points first name
// them, each with its n; the value axis and the groups' axis titled, so
// that the picture stands on its own in a paper. Its numbers are written
// with the tables' decimal mark.
std::string GroupPlotSvg(const GroupPlotData& data, char decimal_mark);

}  // namespace kelora::report
