// wave_bytes.h - RIFF WAVE files built byte by byte, for the tests of the
// WAVE reader and of what reads stimuli through it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelora::testing {

inline void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A RIFF WAVE file of 16-bit mono samples (full scale 1.0, clamped).
inline std::vector<std::uint8_t> Wave16(const std::vector<float>& samples,
                                        std::uint32_t rate = 44100) {
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F'};
  Put32(b, 36 + 2 * static_cast<std::uint32_t>(samples.size()));
  for (char c : std::string("WAVEfmt ")) b.push_back(c);
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  for (char c : std::string("data")) b.push_back(c);
  Put32(b, 2 * static_cast<std::uint32_t>(samples.size()));
  for (float x : samples) {
    const long code =
        std::lround(std::fmax(-1.0f, std::fmin(1.0f, x)) * 32768.0);
    Put16(b, static_cast<unsigned>(std::clamp(code, -32768L, 32767L)) & 0xFFFF);
  }
  return b;
}

}  // namespace kelora::testing
