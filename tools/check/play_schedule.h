// play_schedule.h - the order of the loopback run's plays and the silences
// between them.
#pragma once

#include <cstdint>
#include <vector>

namespace kelora::check {

inline constexpr int kStimulusCount = 8;
inline constexpr int kMinGapMs = 300;
inline constexpr int kMaxGapMs = 800;

struct PlannedPlay {
  int file = 0;    // 1..8
  int repeat = 0;  // 1..repeats, the how-manieth play of that file
  int gap_ms = 0;  // silence before this play
};

// Every file `repeats` times, in a random order, each play preceded by a
// random gap of kMinGapMs to kMaxGapMs; the same seed gives the same plan.
std::vector<PlannedPlay> MakePlaySchedule(int repeats, std::uint32_t seed);

}  // namespace kelora::check
