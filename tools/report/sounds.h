// sounds.h - the durations of the eight sound files an examination plays,
// which its reaction times include.
#pragma once

#include <optional>
#include <string>

#include "measures.h"

namespace kelora::report {

// Reads 1.wav to 8.wav in the folder. Empty with error set ("PATH: reason")
// when one cannot be read, is no WAVE file or holds less sound than its
// header gives (a copy cut short).
std::optional<SoundDurations> ReadSoundDurations(const std::string& folder,
                                                 std::string& error);

}  // namespace kelora::report
