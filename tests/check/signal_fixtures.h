// signal_fixtures.h - synthetic sounds and WAVE files for kelora-check's
// tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "wave_bytes.h"

namespace kelora::check::testing {

// A tone sequence like the stimuli: tones of the given frequencies, each
// tone_ms long with a 10 ms raised-cosine attack, gap_ms of silence between.
inline std::vector<float> ToneSequence(double rate, std::vector<double> hz,
                                       double tone_ms = 150, double gap_ms = 40,
                                       double amplitude = 0.5) {
  std::vector<float> out;
  const auto tone = static_cast<std::size_t>(rate * tone_ms / 1000);
  const auto gap = static_cast<std::size_t>(rate * gap_ms / 1000);
  const auto attack = static_cast<std::size_t>(rate * 0.010);
  for (double f : hz) {
    for (std::size_t i = 0; i < tone; ++i) {
      double env = 1.0;
      if (i < attack) env = 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack);
      if (i + attack > tone) {
        env = 0.5 - 0.5 * std::cos(std::numbers::pi * (tone - i) / attack);
      }
      out.push_back(static_cast<float>(
          amplitude * env * std::sin(2 * std::numbers::pi * f * i / rate)));
    }
    out.insert(out.end(), gap, 0.0f);
  }
  return out;
}

inline void AddNoise(std::vector<float>& signal, double level,
                     std::uint32_t seed = 1) {
  if (level <= 0) return;  // a normal distribution needs a positive SD
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, level);
  for (float& x : signal) x = static_cast<float>(x + noise(random));
}

// The WAVE files of tests/common, here too.
using kelora::testing::Put16;
using kelora::testing::Put32;
using kelora::testing::Wave16;

}  // namespace kelora::check::testing
