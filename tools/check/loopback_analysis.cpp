// loopback_analysis.cpp - plays located in the recording and timed.
#include "loopback_analysis.h"

#include <algorithm>
#include <cmath>

#include "onset_search.h"

namespace kelora::check {
namespace {

constexpr double kBeforeOnsetS = 0.030;
constexpr double kAfterReturnS = 0.250;
constexpr double kReferenceS = 0.400;
constexpr double kStartS = 0.060;
constexpr double kStartRegionS = 0.020;
constexpr double kSureStartScore = 0.8;

// Where the reference's first kStartS first fit in the window.
SoundMatch FindStart(std::span<const float> window,
                     const Reference& reference) {
  const auto length =
      std::min(reference.samples.size(),
               static_cast<std::size_t>(kStartS * reference.rate));
  return FindFirstSound(window,
                        std::span<const float>(reference.samples).first(length),
                        kStartRegionS * reference.rate);
}

}  // namespace

Reference MakeReference(std::span<const float> mono, double file_rate,
                        double rate) {
  Reference reference;
  reference.rate = rate;
  reference.duration_ms = static_cast<double>(mono.size()) * 1000.0 / file_rate;
  const auto kept =
      std::min(mono.size(), static_cast<std::size_t>(kReferenceS * file_rate));
  reference.samples = Resample(mono.first(kept), file_rate, rate);
  return reference;
}

std::vector<PlayResult> AnalysePlays(std::span<const float> recording,
                                     const CaptureClock& clock,
                                     const TickMap& ticks,
                                     std::span<const PlayLog> plays,
                                     std::span<const Reference> references) {
  std::vector<PlayResult> results;
  for (const PlayLog& play : plays) {
    PlayResult result;
    result.play = play;
    const Reference& reference = references[play.file - 1];
    const double onset = ticks.Relative(play.onset_tick);
    result.block_ms =
        ticks.TickAt(play.returned_s) - onset - reference.duration_ms;

    const double from = clock.RoughIndex(ticks.TimeAt(onset) - kBeforeOnsetS);
    const double to = clock.RoughIndex(play.returned_s + kAfterReturnS) +
                      static_cast<double>(reference.samples.size());
    const auto size = static_cast<double>(recording.size());
    const auto first = static_cast<std::size_t>(std::clamp(from, 0.0, size));
    const auto last = static_cast<std::size_t>(std::clamp(to, 0.0, size));
    if (last > first) {
      result.searched = true;
      const std::span<const float> window =
          recording.subspan(first, last - first);
      // The file is there when its first 400 ms match, or when its opening
      // matches closely (the rest broken by an output underrun, say).
      const SoundMatch coarse = FindSound(window, reference.samples);
      const SoundMatch match = FindStart(window, reference);
      const bool found =
          match.score >= kMinMatchScore &&
          (coarse.score >= kMinMatchScore || match.score >= kSureStartScore);
      result.score = match.score;
      // The input's level: under the sound where it was found, else over
      // the whole stretch searched.
      if (found) {
        const auto at = static_cast<std::size_t>(match.position);
        result.peak = PeakOf(window.subspan(
            at, std::min(reference.samples.size(), window.size() - at)));
        const SampleTime start =
            clock.Place(static_cast<double>(first) + match.position);
        result.found = true;
        result.lag_ms = ticks.TickAt(start.time_s) - onset;
        result.scatter_ms = start.scatter_ms;
        result.reliable = ReliableTiming(result.lag_ms, result.scatter_ms);
      } else {
        result.peak = PeakOf(window);
      }
      result.clipped = result.peak >= kInputClipLevel;
    }
    results.push_back(result);
  }
  return results;
}

bool ReliableTiming(double lag_ms, double scatter_ms) {
  return scatter_ms <= kMaxStampScatterMs && lag_ms >= 0;
}

std::vector<double> Lags(std::span<const PlayResult> results, int file) {
  std::vector<double> lags;
  for (const PlayResult& r : results) {
    if (r.reliable && (file == 0 || r.play.file == file)) {
      lags.push_back(r.lag_ms);
    }
  }
  return lags;
}

PlayCounts CountPlays(std::span<const PlayResult> results) {
  PlayCounts counts;
  for (const PlayResult& r : results) {
    counts.found += r.found;
    counts.unreliable += r.found && !r.reliable;
  }
  return counts;
}

std::vector<double> Blocks(std::span<const PlayResult> results) {
  std::vector<double> blocks;
  for (const PlayResult& r : results) blocks.push_back(r.block_ms);
  return blocks;
}

}  // namespace kelora::check
