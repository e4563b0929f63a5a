// sounds.cpp - the sound files' durations from their WAVE headers.
#include "sounds.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "file_system.h"
#include "protocol.h"
#include "wave_file.h"

namespace kelora::report {

std::optional<SoundDurations> ReadSoundDurations(const std::string& folder,
                                                 std::string& error) {
  SoundDurations durations{};
  for (unsigned sound = 1; sound <= durations.size(); ++sound) {
    const std::string path = JoinPath(folder, SoundFileName(sound));
    std::string why;
    const std::optional<std::string> bytes = ReadWholeFile(path, why);
    if (!bytes) {
      error = path + ": cannot read: " + why;
      return std::nullopt;
    }
    const WaveRead read = ParseWave(std::span(
        reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!read.ok || read.wave.format.rate == 0) {
      error = path + ": not a sound file that can be read: " + read.error;
      return std::nullopt;
    }
    // Its duration would come out short, and every time after it wrong.
    if (read.data_present < read.data_declared) {
      error = path + ": cut short: its data chunk holds " +
              std::to_string(read.data_present) + " of the " +
              std::to_string(read.data_declared) + " bytes its header gives";
      return std::nullopt;
    }
    // In whole milliseconds, rounded half up.
    durations[sound - 1] =
        static_cast<std::uint32_t>(std::lround(read.wave.DurationMs()));
  }
  return durations;
}

}  // namespace kelora::report
