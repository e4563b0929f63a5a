// stimulus_files.h - checks that the eight sound files are in place before
// an examination starts: a missing file would be replaced by the system's
// default sound while the result file records the stimulus.
#pragma once

#include <string>
#include <vector>

#include "file_layer.h"

namespace kelora {

// The names of the sound files "1.wav" to "8.wav" that are missing, empty or
// cannot be read in the working directory, in sound-number order.
std::vector<std::string> MissingStimulusFiles(FileLayer& files);

}  // namespace kelora
