// learning_curve.h - the learning curve of one examination as an SVG
// picture: every answer right or wrong in trial order, the cumulative counts
// of correct and wrong answers, the phase boundaries and the criterion runs.
#pragma once

#include <string>

#include "tables.h"

namespace kelora::report {

std::string LearningCurveSvg(const ExaminationRow& row);

}  // namespace kelora::report
