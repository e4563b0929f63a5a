// silent_wave.h - a short silent sound as the bytes of a WAV file, built in
// memory: what the program plays once, before the first trial, so that the
// platform's sound output is up and running when the first stimulus starts.
#pragma once

#include <cstdint>
#include <vector>

namespace kelora::shell {

// The sound output's warm-up plays silence in the stimuli's own format:
// mono, 16-bit PCM at 44.1 kHz.
inline constexpr std::uint32_t kSilenceSampleRate = 44100;
inline constexpr std::uint32_t kSilenceMilliseconds = 20;

// A canonical 44-byte RIFF/WAVE header ("fmt " chunk of 16 bytes, PCM,
// mono, 16 bits) followed by `milliseconds` of zero samples at
// `sample_rate`.
std::vector<char> MakeSilentWave(std::uint32_t sample_rate,
                                 std::uint32_t milliseconds);

}  // namespace kelora::shell
