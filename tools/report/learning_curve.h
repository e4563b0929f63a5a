// learning_curve.h - the learning curve of one examination as an SVG
// picture: every answer right or wrong in trial order, the cumulative counts
// of correct and wrong answers, the phase boundaries and the criterion runs.
#pragma once

#include <string>

#include "tables.h"

namespace kelora::report {

// The ratios in its heading are written with the tables' decimal mark.
std::string LearningCurveSvg(const ExaminationRow& row, char decimal_mark);

}  // namespace kelora::report
