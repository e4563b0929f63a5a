// protocol_test.cpp - the phase tables and the sound assignment.
#include "protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "shift_random.h"

namespace kelora {
namespace {

std::string BlockText(std::span<const TrialCode> block) {
  std::string text;
  for (const TrialCode& code : block) {
    if (!text.empty()) text += ' ';
    text += static_cast<char>('0' + code.stimulus);
    text += code.side_letter;
  }
  return text;
}

struct PhaseCase {
  std::uint32_t block_length;
  const char* block;
  const char* header;
};

TEST(ProtocolTable, PhasesAsStored) {
  const PhaseCase cases[kPhaseCount] = {
      {4, "1r 1r 1r 1r", "----- PHASE 1 -----\r\n"},
      {4, "1r 1r 2l 2l", "----- PHASE 2 -----\r\n"},
      {6, "1r 1r 2l 2l 3r 3r", "----- PHASE 3 -----\r\n"},
      {8, "1r 1r 2l 2l 3r 3r 4l 4l", "----- PHASE 4 -----\r\n"},
      {10, "1r 1r 2l 2l 3r 3r 4l 4l 5r 5r", "----- PHASE 5 -----\r\n"},
      {12, "1r 1r 2l 2l 3r 3r 4l 4l 5r 5r 7l 7l", "----- PHASE 6 -----\r\n"},
      {16, "1r 1r 2l 2l 3r 3r 4l 4l 5r 5r 7l 7l 8R 8R 6L 6L",
       "----- PHASE 7 = TEST -----\r\n"},
  };
  for (std::uint32_t i = 0; i < kPhaseCount; ++i) {
    SCOPED_TRACE("phase index " + std::to_string(i));
    const PhaseSpec& phase = PhaseAt(i);
    EXPECT_EQ(phase.block_length, cases[i].block_length);
    EXPECT_EQ(phase.block_list.size(), phase.block_length);
    EXPECT_EQ(BlockText(phase.block_list), cases[i].block);
    EXPECT_EQ(phase.header_text, cases[i].header);
    EXPECT_EQ(phase.header_text.size(), i == 6 ? 28u : 21u);
  }
}

TEST(SoundAssignment, InitialValuePlaysOwnDigit) {
  SoundAssignment assignment;
  for (unsigned s = 1; s <= 8; ++s) {
    EXPECT_EQ(assignment.SoundForStimulus(s), s);
    EXPECT_EQ(std::string(SoundFileName(s)), std::to_string(s) + ".wav");
  }
}

std::pair<std::uint8_t, std::uint8_t> Sounds(int first, int second) {
  return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

TEST(SoundAssignment, ExchangesKeepPairsTogether) {
  SoundAssignment assignment;
  assignment.ExchangePairs(0, 3);
  assignment.ExchangeMembers(0);
  assignment.ExchangePairs(1, 1);
  EXPECT_EQ(assignment.Pair(0), Sounds(8, 7));
  EXPECT_EQ(assignment.Pair(1), Sounds(3, 4));
  EXPECT_EQ(assignment.Pair(3), Sounds(1, 2));
  EXPECT_EQ(assignment.SoundForStimulus(1), 8);
  EXPECT_EQ(assignment.SoundForStimulus(8), 2);
}

// For every seed, the shuffled assignment is a permutation whose pairs are
// the sound pairs {1,2} {3,4} {5,6} {7,8}, with none or two pairs reversed.
TEST(SoundAssignment, EveryShuffleKeepsThePairs) {
  std::set<std::array<std::uint8_t, 8>> distinct;
  for (unsigned seed = 0; seed <= 0xFFFF; ++seed) {
    ShiftRandom random;
    random.SeedRandom(static_cast<std::uint16_t>(seed));
    SoundAssignment assignment;
    ShuffleSoundPairs(random, assignment);
    std::array<std::uint8_t, 8> sounds{};
    int reversed = 0;
    for (unsigned p = 0; p < 4; ++p) {
      const auto [first, second] = assignment.Pair(p);
      sounds[2 * p] = first;
      sounds[2 * p + 1] = second;
      ASSERT_EQ((std::min(first, second) + 1) / 2,
                (std::max(first, second)) / 2)
          << "seed " << seed;
      ASSERT_EQ(std::max(first, second) % 2, 0) << "seed " << seed;
      if (second < first) ++reversed;
    }
    ASSERT_TRUE(reversed == 0 || reversed == 2) << "seed " << seed;
    if (seed != 0x007F && seed != 0x807F) distinct.insert(sounds);
  }
  EXPECT_EQ(distinct.size(), 144u);
}

}  // namespace
}  // namespace kelora
