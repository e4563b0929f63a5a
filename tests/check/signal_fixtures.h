// signal_fixtures.h - synthetic sounds and WAVE files for kelora-check's
// tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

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

}  // namespace kelora::check::testing
