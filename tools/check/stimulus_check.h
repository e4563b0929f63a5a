// stimulus_check.h - the figures of the eight sound files and the warnings
// for a file that stands out from the others.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "wave_file.h"

namespace kelora::check {

// A sample louder than this (-40 dBFS) ends a file's leading silence.
inline constexpr double kSilenceThreshold = 0.01;

struct StimulusFigures {
  std::string name;       // "1.wav"
  bool present = false;   // the file exists and could be read
  bool readable = false;  // it parsed as a sound the program reads
  std::string problem;    // why it cannot be played, when it cannot
  SampleFormat format;
  double duration_ms = 0;
  double peak_dbfs = 0;  // -infinity for a silent file
  double rms_dbfs = 0;   // full-scale square wave = 0 dBFS
  double leading_silence_ms = 0;
  std::size_t clipped = 0;
};

// The figures of one file from its bytes (nullopt: the file is missing).
// platform_problem, when not empty, is why the platform refuses the
// format although it parses.
StimulusFigures MeasureStimulus(
    const std::string& name,
    const std::optional<std::vector<std::uint8_t>>& bytes,
    const std::string& platform_problem = {});

// The same from a file that is there, as ParseWave read it.
StimulusFigures MeasureStimulus(const std::string& name, const WaveRead& read,
                                const std::string& platform_problem = {});

// The "warning: N.wav: ..." lines, in file order. The median is taken over
// the readable files. A file is singled out for a duration more than 10 ms
// off the median, an RMS level more than 3 dB off it, more than 5 ms of
// leading silence, clipped samples, or when it cannot be played.
std::vector<std::string> StimulusWarnings(
    const std::vector<StimulusFigures>& files);

}  // namespace kelora::check
