// shift_random_test.cpp - the generator's known draws and the shuffles'
// known results.
#include "shift_random.h"

#include <gtest/gtest.h>

#include <string>

namespace kelora {
namespace {

// Pins a seeded 16-bit generator, and two shuffles that draw from it, to tables of known results.
// The tests seed a generator, call it directly or pass it to a shuffle, and compare the outcome;
// the tables also hold the state left behind, so a change in the number of draws shows up too. The
// block sequences start from 0x51C1 and 0x7E93, the states the pair shuffle leaves for seeds
// 0x1234 and 0x0001.
struct Draw {
  std::uint16_t state;
  std::uint32_t index;
};

struct DrawCase {
  std::uint16_t seed;
  Draw draws[10];
};

// The tabled indexes fit the XOR of the state's two bytes, scaled to the bound: 0x48D0 gives 0x48
// ^ 0xD0 = 0x98 = 152, which lies in the third quarter of 0 to 255, so index 2.
TEST(ShiftRandom, KnownDrawsWithBound4) {
  const DrawCase cases[] = {
      {0x0001,
       {{0x0003, 0},
        {0x0006, 0},
        {0x000D, 0},
        {0x001B, 0},
        {0x0036, 0},
        {0x006D, 1},
        {0x00DB, 3},
        {0x01B7, 2},
        {0x036F, 1},
        {0x06DE, 3}}},
      {0x1234,
       {{0x2468, 1},
        {0x48D0, 2},
        {0x91A1, 0},
        {0x2342, 1},
        {0x4685, 3},
        {0x8D0A, 2},
        {0x1A15, 0},
        {0x342B, 0},
        {0x6856, 0},
        {0xD0AD, 1}}},
  };
  for (const DrawCase& c : cases) {
    ShiftRandom random;
    random.SeedRandom(c.seed);
    for (int k = 0; k < 10; ++k) {
      SCOPED_TRACE("seed " + std::to_string(c.seed) + " draw " +
                   std::to_string(k + 1));
      EXPECT_EQ(random.NextIndex(4), c.draws[k].index);
      // Read after the draw, because the table holds the state that the draw leaves, not the one
      // it starts from.
      EXPECT_EQ(random.state(), c.draws[k].state);
    }
  }
}

// The one output value that the scaling would map to the bound itself comes
// from the state 0x00FF, the first draw after seeds 0x007F and 0x807F.
TEST(ShiftRandom, TopOutputValueStaysBelowBound) {
  // Both seeds shift left to the same state: 0x007F becomes 0x00FE plus an incoming 1, and 0x807F
  // loses its top bit on the way.
  for (std::uint16_t seed : {std::uint16_t{0x007F}, std::uint16_t{0x807F}}) {
    for (std::uint32_t bound : {4u, 6u, 8u, 10u, 12u, 16u}) {
      ShiftRandom random;
      random.SeedRandom(seed);
      EXPECT_EQ(random.NextIndex(bound), bound - 1) << "bound " << bound;
      EXPECT_EQ(random.state(), 0x00FF);  // still exactly one step
    }
  }
}

TEST(ShiftRandom, IndexAlwaysBelowBound) {
  for (std::uint32_t bound : {4u, 6u, 8u, 10u, 12u, 16u}) {
    // The counter is wider than the seed on purpose: a 16-bit one would wrap and never exceed
    // 0xFFFF, so the loop would not end.
    for (unsigned seed = 0; seed <= 0xFFFF; seed += 7) {
      ShiftRandom random;
      random.SeedRandom(static_cast<std::uint16_t>(seed));
      for (int k = 0; k < 140; ++k) {
        ASSERT_LT(random.NextIndex(bound), bound) << "seed " << seed;
      }
    }
  }
}

// All ones shifted left with a 1 coming in is all ones again, and its equal bytes XOR to 0, hence
// index 0 on each draw.
TEST(ShiftRandom, FixedPointForAllOnesSeed) {
  ShiftRandom random;
  random.SeedRandom(0xFFFF);
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(random.NextIndex(16), 0u);
    EXPECT_EQ(random.state(), 0xFFFF);
  }
}

// Keeps the order inside a pair, so "8, 7" and "7, 8" count as different results.
std::string AssignmentText(const SoundAssignment& a) {
  std::string text;
  for (unsigned p = 0; p < 4; ++p) {
    const auto [first, second] = a.Pair(p);
    if (p) text += " | ";
    text += std::to_string(first) + ", " + std::to_string(second);
  }
  return text;
}

struct PairsCase {
  std::uint16_t seed;
  const char* assignment;
  std::uint16_t state_after;
};

TEST(ShuffleSoundPairs, KnownResults) {
  const PairsCase cases[] = {
      {0x0001, "3, 4 | 8, 7 | 1, 2 | 6, 5", 0x7E93},
      {0x1234, "5, 6 | 8, 7 | 2, 1 | 3, 4", 0x51C1},
      {0xFFFF, "1, 2 | 3, 4 | 5, 6 | 7, 8", 0xFFFF},
  };
  for (const PairsCase& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    ShiftRandom random;
    random.SeedRandom(c.seed);
    SoundAssignment assignment;
    ShuffleSoundPairs(random, assignment);
    EXPECT_EQ(AssignmentText(assignment), c.assignment);
    EXPECT_EQ(random.state(), c.state_after);
  }
}

// A stimulus prints as one character, so the text is readable only for 0 to 9; n must not exceed
// the entries in the block.
std::string BlockText(const WorkingBlock& block, std::uint32_t n) {
  std::string text;
  for (std::uint32_t k = 0; k < n; ++k) {
    if (k) text += ' ';
    text += static_cast<char>('0' + block[k].stimulus);
    text += block[k].side_letter;
  }
  return text;
}

struct BlockStep {
  std::uint32_t phase_index;
  const char* block;
  std::uint16_t state_after;  // 0 when not given
};

struct BlockSequence {
  std::uint16_t start_state;
  std::vector<BlockStep> steps;
};

// Shuffles in sequence from a given state: the generator runs on from one
// block to the next, and every shuffle starts from the stored order.
TEST(ShuffleBlock, KnownSequences) {
  const BlockSequence sequences[] = {
      {0x51C1,
       {{0, "1r 1r 1r 1r", 0xA382},
        {1, "2l 1r 1r 2l", 0x4704},
        {2, "3r 3r 1r 2l 2l 1r", 0x7C4B}}},
      {0x7E93,
       {{0, "1r 1r 1r 1r", 0xFD27},
        {1, "2l 1r 2l 1r", 0xFA4E},
        {2, "3r 1r 1r 2l 3r 2l", 0x7729}}},
      {0x51C1,
       {{0, "1r 1r 1r 1r", 0xA382},
        {1, "2l 1r 1r 2l", 0},
        {1, "2l 2l 1r 1r", 0},
        {1, "1r 2l 1r 2l", 0}}},
      {0x51C1,
       {{6, "6L 2l 4l 7l 8R 7l 6L 5r 1r 4l 3r 8R 5r 3r 1r 2l", 0x587B}}},
  };
  for (const BlockSequence& sequence : sequences) {
    // Lives across the steps, so their order matters: phase index 1 run three times gives three
    // different orders.
    ShiftRandom random;
    random.SeedRandom(sequence.start_state);
    for (const BlockStep& step : sequence.steps) {
      SCOPED_TRACE("from " + std::to_string(sequence.start_state) +
                   ", phase index " + std::to_string(step.phase_index));
      WorkingBlock block{};
      // A nonzero start proves that the shuffle itself resets the position.
      std::uint32_t position = 99;
      const PhaseSpec& phase = PhaseAt(step.phase_index);
      ShuffleBlock(random, phase, block, position);
      EXPECT_EQ(position, 0u);
      EXPECT_EQ(BlockText(block, phase.block_length), step.block);
      if (step.state_after != 0) {
        EXPECT_EQ(random.state(), step.state_after);
      }
    }
  }
}

// Seeds that agree in their low seven bits give the same block orders.
TEST(ShuffleBlock, OnlyLowSevenSeedBitsMatterAfterPairShuffle) {
  for (unsigned low = 0; low < 0x80; low += 13) {
    std::string first;
    // The high parts differ only from bit 7 up, so the three seeds share their low seven bits.
    for (unsigned high : {0x0000u, 0x5A00u, 0xFF80u}) {
      ShiftRandom random;
      random.SeedRandom(static_cast<std::uint16_t>(high | low));
      SoundAssignment assignment;
      ShuffleSoundPairs(random, assignment);
      WorkingBlock block{};
      std::uint32_t position = 0;
      ShuffleBlock(random, PhaseAt(6), block, position);
      const std::string text = BlockText(block, 16);
      // The run with high part 0 sets the reference for the other two.
      if (first.empty()) first = text;
      EXPECT_EQ(text, first) << "seed " << (high | low);
    }
  }
}

}  // namespace
}  // namespace kelora
