// wave_file.h - reads the RIFF WAVE files the stimuli come in, and turns
// PCM or float sample bytes (a file's or a capture buffer's) into floats:
// kelora-check's stimulus checks and capture, and the sound durations in
// kelora-report's tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelora {

enum class SampleKind { Integer, Float };

struct SampleFormat {
  SampleKind kind = SampleKind::Integer;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;  // per sample, as stored
};

// True for the encodings DecodeSamples reads: 8-bit unsigned, 16-, 24- and
// 32-bit signed integers, 32-bit floats; one channel or more.
bool CanDecode(const SampleFormat& format);

// Appends the frames in bytes to out, interleaved, full scale 1.0 (an
// integer sample is divided by 2^(bits-1)). Returns how many samples sit at
// the format's largest magnitude (integer codes at either end, floats at or
// past 1.0): clipped ones. A partial frame at the end is left out.
std::size_t DecodeSamples(std::span<const std::uint8_t> bytes,
                          const SampleFormat& format, std::vector<float>& out);

struct WaveFile {
  SampleFormat format;
  std::size_t frames = 0;
  std::vector<float> samples;  // interleaved, full scale 1.0
  std::size_t clipped = 0;

  double DurationMs() const {
    return format.rate == 0 ? 0.0 : frames * 1000.0 / format.rate;
  }
};

struct WaveRead {
  bool ok = false;
  WaveFile wave;
  std::string error;  // why the file cannot be read, when not ok
  // The data chunk's length as its header gives it, and how much of it the
  // file holds: less when the file was cut short.
  std::size_t data_declared = 0;
  std::size_t data_present = 0;
};

// Parses a whole RIFF WAVE file: the "fmt " chunk (PCM, IEEE float or
// WAVE_FORMAT_EXTENSIBLE with either) and the "data" chunk.
WaveRead ParseWave(std::span<const std::uint8_t> bytes);

// The mean of the channels, frame by frame.
std::vector<float> MonoMix(std::span<const float> interleaved,
                           std::uint16_t channels);

}  // namespace kelora
