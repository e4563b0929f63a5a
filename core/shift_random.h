// shift_random.h - the examination's one random generator, a 16-bit feedback
// shift register, and the two shuffles that draw from it.
#pragma once

#include <array>
#include <cstdint>

#include "protocol.h"

namespace kelora {

class ShiftRandom {
 public:
  void SeedRandom(std::uint16_t seed) { state_ = seed; }

  // Advances the state by one step and scales its output to an index below
  // bound. The scaling floor(v * bound / 65535) maps the single output value
  // v = 65535 to bound itself; that value is given the index bound - 1, the
  // top of the range it lies at the edge of.
  std::uint32_t NextIndex(std::uint32_t bound);

  std::uint16_t state() const { return state_; }

 private:
  std::uint16_t state_ = 0;
};

using WorkingBlock = std::array<TrialCode, kMaxBlockLength>;

// Rearranges the pairs of the assignment: 12 pair exchanges, then 2 member
// exchanges; 26 draws.
void ShuffleSoundPairs(ShiftRandom& random, SoundAssignment& assignment);

// Fills entries 0 to N-1 of block with the phase's list in a new order, always
// starting from the stored order, and sets position to 0; 2*N*N*N draws.
void ShuffleBlock(ShiftRandom& random, const PhaseSpec& phase,
                  WorkingBlock& block, std::uint32_t& position);

}  // namespace kelora
