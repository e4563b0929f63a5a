// loopback_analysis.h - each play of the loopback run found in the
// recording, and its lag from the onset tick.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "capture_clock.h"
#include "statistics.h"

namespace kelora::check {

// What the run noted about one play.
struct PlayLog {
  int file = 0;    // 1..8
  int repeat = 0;  // the how-manieth play of that file
  int gap_ms = 0;  // silence before it
  std::uint32_t onset_tick = 0;
  double returned_s = 0;  // counter time right after the call returned
};

// A stimulus as the search uses it: its first 400 ms (mono) at the
// recording's rate, and its full length.
struct Reference {
  std::vector<float> samples;
  double rate = 0;
  double duration_ms = 0;
};

// The reference of a file's mono samples for a recording at `rate`.
Reference MakeReference(std::span<const float> mono, double file_rate,
                        double rate);

// A recorded sample at or above this magnitude counts as clipped.
inline constexpr float kInputClipLevel = 0.999f;

// A play's capture timing is unreliable when the stamps around its sound
// scatter by more than this (stamp_scatter_ms): the placement of the
// recording on the counter is then uncertain by about as much, which is the
// lag's SD that the verdict still calls small (lag_verdict.h). On an idle PC
// the scatter stays below 2 ms; where a busy PC made lags come out below
// 0 ms, it was near 10 ms.
inline constexpr double kMaxStampScatterMs = 5.0;

struct PlayResult {
  PlayLog play;
  bool searched = false;  // the stretch to search lay within the recording
  bool found = false;     // the sound matched its file in the recording
  double lag_ms = 0;      // onset tick to the sound's first sample
  double block_ms = 0;    // how long the call lasted beyond the sound
  double score = 0;       // normalised correlation with the file
  double peak = 0;        // the recording's peak around the play
  double scatter_ms = 0;  // of the capture stamps around the sound
  bool clipped = false;
  // Found, and its timing to be trusted: stamps scattered by no more than
  // kMaxStampScatterMs, and a lag not below 0 (which cannot be true).
  bool reliable = false;
};

// Whether a found play's capture timing can be trusted, as above.
bool ReliableTiming(double lag_ms, double scatter_ms);

// Looks for each play's sound between 30 ms before its onset and 250 ms
// after its call returned, by correlation with the reference of its file
// (which tells whether it is there); then places its start where the
// file's first 60 ms first fit (FindFirstSound), so that a break later in
// the sound (an output underrun that holds the rest back) does not move the
// start. references[f - 1] belongs to file f.
std::vector<PlayResult> AnalysePlays(std::span<const float> recording,
                                     const CaptureClock& clock,
                                     const TickMap& ticks,
                                     std::span<const PlayLog> plays,
                                     std::span<const Reference> references);

// The lags of the reliable plays, of all files (file 0) or of one.
std::vector<double> Lags(std::span<const PlayResult> results, int file = 0);

// The plays found, and those of them whose timing is unreliable.
struct PlayCounts {
  std::size_t found = 0;
  std::size_t unreliable = 0;
};
PlayCounts CountPlays(std::span<const PlayResult> results);
std::vector<double> Blocks(std::span<const PlayResult> results);

}  // namespace kelora::check
