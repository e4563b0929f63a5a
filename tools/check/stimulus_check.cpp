// stimulus_check.cpp - levels, silence and clipping of the stimuli.
#include "stimulus_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "check_report.h"
#include "statistics.h"

namespace kelora::check {
namespace {

// Measures a sound's duration, levels, clipping and leading silence, then words warnings for the
// sounds that stand out. MeasureStimulus handles one file at a time, while StimulusWarnings needs
// the whole set, since it takes medians over it before comparing each file with them. The present
// and readable flags set while measuring decide which of those comparisons a file enters.
constexpr double kDurationToleranceMs = 10;
constexpr double kLevelToleranceDb = 3;
constexpr double kLeadingSilenceLimitMs = 5;

// Full scale 1.0 gives 0 dB and 0.1 gives -20 dB; zero gives minus infinity, which
// StimulusWarnings detects with isfinite.
double Decibels(double amplitude) {
  return amplitude > 0 ? 20 * std::log10(amplitude)
                       : -std::numeric_limits<double>::infinity();
}

}  // namespace

StimulusFigures MeasureStimulus(
    const std::string& name,
    const std::optional<std::vector<std::uint8_t>>& bytes,
    const std::string& platform_problem) {
  // A missing file keeps present false, so it is told apart from one that is there but does not
  // parse.
  if (!bytes) {
    StimulusFigures f;
    f.name = name;
    return f;
  }
  return MeasureStimulus(name, ParseWave(*bytes), platform_problem);
}

StimulusFigures MeasureStimulus(const std::string& name, const WaveRead& read,
                                const std::string& platform_problem) {
  StimulusFigures f;
  f.name = name;
  f.present = true;
  if (!read.ok) {
    f.problem = read.error;
    return f;
  }
  f.readable = true;
  f.problem = platform_problem;
  const WaveFile& wave = read.wave;
  f.format = wave.format;
  f.duration_ms = wave.DurationMs();
  f.clipped = wave.clipped;
  double peak = 0, squares = 0;
  // The sample count means "none found yet"; if it stays so, the whole file counts as leading
  // silence.
  std::size_t first_loud = wave.samples.size();
  for (std::size_t i = 0; i < wave.samples.size(); ++i) {
    const double x = std::fabs(wave.samples[i]);
    peak = std::max(peak, x);
    squares += x * x;
    if (x > kSilenceThreshold && first_loud == wave.samples.size()) {
      first_loud = i;
    }
  }
  f.peak_dbfs = Decibels(peak);
  f.rms_dbfs = Decibels(
      wave.samples.empty() ? 0.0 : std::sqrt(squares / wave.samples.size()));
  // Samples of all channels share one index, and the division drops the remainder: in stereo at
  // 44100 Hz, index 883 is frame 441, so 10 ms.
  const std::size_t silent_frames = first_loud / wave.format.channels;
  f.leading_silence_ms = silent_frames * 1000.0 / wave.format.rate;
  return f;
}

std::vector<std::string> StimulusWarnings(
    const std::vector<StimulusFigures>& files) {
  std::vector<double> durations, levels;
  for (const StimulusFigures& f : files) {
    if (!f.readable) continue;
    durations.push_back(f.duration_ms);
    // A silent file's minus infinity stays out of the median level, though its duration still
    // counts.
    if (std::isfinite(f.rms_dbfs)) levels.push_back(f.rms_dbfs);
  }
  const double median_duration = Median(durations);
  const double median_level = Median(levels);

  std::vector<std::string> warnings;
  for (const StimulusFigures& f : files) {
    const std::string lead = "warning: " + f.name + ": ";
    if (!f.present) {
      warnings.push_back(lead + "missing from the working folder");
      continue;
    }
    // No continue here: a file that parses but that the platform refuses still goes through the
    // comparisons below.
    if (!f.problem.empty()) {
      warnings.push_back(lead + "cannot be played: " + f.problem);
    }
    if (!f.readable) continue;
    const double longer = f.duration_ms - median_duration;
    // The limit itself passes: with a median of 500 ms, 510 ms gives no warning and 512 ms is
    // reported as 12 ms longer.
    if (std::fabs(longer) > kDurationToleranceMs) {
      const char* way = longer > 0 ? "longer" : "shorter";
      warnings.push_back(
          lead +
          Printf("lasts %.0f ms, %.0f ms ", f.duration_ms, std::fabs(longer)) +
          way +
          Printf(" than the median of the eight (%.0f ms); playback "
                 "blocks for the whole sound, so the RTs of its "
                 "stimuli come out %.0f ms ",
                 median_duration, std::fabs(longer)) +
          way);
    }
    const double louder = f.rms_dbfs - median_level;
    // Tested before the tolerance, because minus infinity would otherwise be reported as a level
    // below the median.
    if (!std::isfinite(f.rms_dbfs)) {
      warnings.push_back(lead + "is silent throughout");
    } else if (std::fabs(louder) > kLevelToleranceDb) {
      warnings.push_back(
          lead +
          Printf("RMS level %.1f dBFS, %.1f dB ", f.rms_dbfs,
                 std::fabs(louder)) +
          (louder > 0 ? "above" : "below") +
          Printf(" the median of the eight (%.1f dBFS)", median_level));
    }
    // A silent file is all leading silence and has had its own warning, so it is left out here.
    if (std::isfinite(f.rms_dbfs) &&
        f.leading_silence_ms > kLeadingSilenceLimitMs) {
      warnings.push_back(
          lead + Printf("%.1f ms of leading silence before the first sample "
                        "above -40 dBFS; it adds to every RT of its stimulus",
                        f.leading_silence_ms));
    }
    if (f.clipped > 0) {
      warnings.push_back(
          lead + std::to_string(f.clipped) +
          (f.clipped == 1 ? " clipped sample" : " clipped samples") +
          " (at full scale)");
    }
  }
  return warnings;
}

}  // namespace kelora::check
