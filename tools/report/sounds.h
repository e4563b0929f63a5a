// sounds.h - the durations of the eight sound files an examination plays,
// which its reaction times include.
#pragma once

#include <optional>
#include <string>

#include "measures.h"

namespace kelora::report {

// Reads 1.wav to 8.wav in the folder. Empty with error set ("PATH: reason")
// when one cannot be read or is no WAVE file.
std::optional<SoundDurations> ReadSoundDurations(const std::string& folder,
                                                 std::string& error);

}  // namespace kelora::report
