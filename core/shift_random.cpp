// shift_random.cpp - the feedback shift register and the shuffles.
#include "shift_random.h"

#include <bit>
#include <utility>

#include "check.h"

namespace kelora {
namespace {

// One step: the feedback bit is 1 when bits 1 to 6 hold an even number of
// ones; it enters at bit 0 while the old bit 15 falls out.
std::uint16_t Step(std::uint16_t state) {
  const unsigned ones = std::popcount(static_cast<unsigned>(state & 0x7E));
  const unsigned feedback = (ones % 2 == 0) ? 1u : 0u;
  return static_cast<std::uint16_t>(((state << 1) | feedback) & 0xFFFF);
}

}  // namespace

std::uint32_t ShiftRandom::NextIndex(std::uint32_t bound) {
  KELORA_CHECK(bound > 0);
  state_ = Step(state_);
  const std::uint32_t high = state_ >> 8;
  const std::uint32_t low = state_ & 0xFF;
  const std::uint32_t v = ((high ^ low) << 8) | low;
  const std::uint32_t index = v * bound / 65535;
  // Only v = 65535 reaches the bound; it takes the highest index.
  return index < bound ? index : bound - 1;
}

void ShuffleSoundPairs(ShiftRandom& random, SoundAssignment& assignment) {
  for (int n = 0; n < 12; ++n) {
    const std::uint32_t i = random.NextIndex(4);
    const std::uint32_t j = random.NextIndex(4);
    assignment.ExchangePairs(i, j);
  }
  for (int n = 0; n < 2; ++n) {
    assignment.ExchangeMembers(random.NextIndex(4));
  }
}

void ShuffleBlock(ShiftRandom& random, const PhaseSpec& phase,
                  WorkingBlock& block, std::uint32_t& position) {
  const std::uint32_t n = phase.block_length;
  KELORA_CHECK(n <= block.size() && n == phase.block_list.size());
  position = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    block[k] = phase.block_list[k];
  }
  const std::uint32_t exchanges = n * n * n;
  for (std::uint32_t k = 0; k < exchanges; ++k) {
    const std::uint32_t i = random.NextIndex(n);
    const std::uint32_t j = random.NextIndex(n);
    std::swap(block[i], block[j]);
  }
}

}  // namespace kelora
