// protocol.h - the acquired-equivalence protocol: the seven phases with their
// blocks, the trial codes, and the assignment of sound files to stimuli.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace kelora {

// The two answer sides, written "l" and "r" in the result file.
enum class Side : std::uint8_t { Left, Right };

constexpr char SideLetter(Side side) { return side == Side::Left ? 'l' : 'r'; }

// One block entry: a stimulus number 1 to 8 and the scored side letter.
// "l"/"r" mark a trained item, "L"/"R" a test item (phase 7 only).
struct TrialCode {
  std::uint8_t stimulus = 0;
  char side_letter = 0;

  friend bool operator==(const TrialCode&, const TrialCode&) = default;
};

// One phase: its block list in stored order, its block length N (also its
// criterion), and the header text written to the result file, CR LF included.
struct PhaseSpec {
  std::span<const TrialCode> block_list;
  std::uint32_t block_length = 0;
  std::string_view header_text;
};

constexpr std::uint32_t kPhaseCount = 7;
constexpr std::uint32_t kTestPhaseIndex = 6;  // phase 7
constexpr std::uint32_t kTestLength = 48;     // answers of the test phase
constexpr std::uint32_t kMaxBlockLength = 16;

// The PhaseSpec of phase index 0 to 6 (phases 1 to 7).
const PhaseSpec& PhaseAt(std::uint32_t phase_index);

// Sound numbers for the eight stimuli, kept as four pairs: the pair at pair
// position p (0 to 3) holds stimuli 2p+1 and 2p+2. Only whole pairs and the
// two members of a pair are ever exchanged, so the pairs always stay together.
class SoundAssignment {
 public:
  SoundAssignment() { Reset(); }

  // Back to the initial value 1, 2 | 3, 4 | 5, 6 | 7, 8.
  void Reset();

  // (first member, second member) of the pair at pair_position 0 to 3.
  std::pair<std::uint8_t, std::uint8_t> Pair(unsigned pair_position) const;

  void ExchangePairs(unsigned pair_a, unsigned pair_b);
  void ExchangeMembers(unsigned pair_position);

  // The sound number (1 to 8) that stimulus number 1 to 8 plays.
  std::uint8_t SoundForStimulus(unsigned stimulus) const;

 private:
  std::array<std::uint8_t, 8> sounds_{};  // entry s-1 is stimulus s
};

// "1.wav" to "8.wav" for sound numbers 1 to 8 (a zero-terminated constant).
const char* SoundFileName(unsigned sound);

}  // namespace kelora
