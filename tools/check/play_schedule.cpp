// play_schedule.cpp - a shuffled, gapped plan of the plays.
#include "play_schedule.h"

#include <algorithm>
#include <random>

namespace kelora::check {

// Lists the plays file by file, shuffles them, then numbers and spaces them in their new order,
// with one seeded generator driving both the shuffle and the gaps.
std::vector<PlannedPlay> MakePlaySchedule(int repeats, std::uint32_t seed) {
  std::vector<PlannedPlay> plan;
  for (int file = 1; file <= kStimulusCount; ++file) {
    for (int r = 0; r < repeats; ++r) plan.push_back({file, 0, 0});
  }
  std::mt19937 random(seed);
  std::shuffle(plan.begin(), plan.end(), random);
  std::uniform_int_distribution<int> gap(kMinGapMs, kMaxGapMs);
  int played[kStimulusCount + 1] = {};
  for (PlannedPlay& play : plan) {
    // Counting after the shuffle makes each file's repeats ascend in playing order.
    play.repeat = ++played[play.file];
    play.gap_ms = gap(random);
  }
  return plan;
}

}  // namespace kelora::check
