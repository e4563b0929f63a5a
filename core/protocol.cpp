// protocol.cpp - the protocol's constant tables and the sound assignment.
#include "protocol.h"

#include "check.h"

namespace kelora {
namespace {

constexpr TrialCode kPhase1[] = {{1, 'r'}, {1, 'r'}, {1, 'r'}, {1, 'r'}};
constexpr TrialCode kPhase2[] = {{1, 'r'}, {1, 'r'}, {2, 'l'}, {2, 'l'}};
constexpr TrialCode kPhase3[] = {{1, 'r'}, {1, 'r'}, {2, 'l'},
                                 {2, 'l'}, {3, 'r'}, {3, 'r'}};
constexpr TrialCode kPhase4[] = {{1, 'r'}, {1, 'r'}, {2, 'l'}, {2, 'l'},
                                 {3, 'r'}, {3, 'r'}, {4, 'l'}, {4, 'l'}};
constexpr TrialCode kPhase5[] = {{1, 'r'}, {1, 'r'}, {2, 'l'}, {2, 'l'},
                                 {3, 'r'}, {3, 'r'}, {4, 'l'}, {4, 'l'},
                                 {5, 'r'}, {5, 'r'}};
constexpr TrialCode kPhase6[] = {{1, 'r'}, {1, 'r'}, {2, 'l'}, {2, 'l'},
                                 {3, 'r'}, {3, 'r'}, {4, 'l'}, {4, 'l'},
                                 {5, 'r'}, {5, 'r'}, {7, 'l'}, {7, 'l'}};
constexpr TrialCode kPhase7[] = {{1, 'r'}, {1, 'r'}, {2, 'l'}, {2, 'l'},
                                 {3, 'r'}, {3, 'r'}, {4, 'l'}, {4, 'l'},
                                 {5, 'r'}, {5, 'r'}, {7, 'l'}, {7, 'l'},
                                 {8, 'R'}, {8, 'R'}, {6, 'L'}, {6, 'L'}};

constexpr PhaseSpec MakePhase(std::span<const TrialCode> list,
                              std::string_view header) {
  return {list, static_cast<std::uint32_t>(list.size()), header};
}

using namespace std::string_view_literals;

// The ProtocolTable.
constexpr PhaseSpec kProtocolTable[kPhaseCount] = {
    MakePhase(kPhase1, "----- PHASE 1 -----\r\n"sv),
    MakePhase(kPhase2, "----- PHASE 2 -----\r\n"sv),
    MakePhase(kPhase3, "----- PHASE 3 -----\r\n"sv),
    MakePhase(kPhase4, "----- PHASE 4 -----\r\n"sv),
    MakePhase(kPhase5, "----- PHASE 5 -----\r\n"sv),
    MakePhase(kPhase6, "----- PHASE 6 -----\r\n"sv),
    MakePhase(kPhase7, "----- PHASE 7 = TEST -----\r\n"sv),
};

static_assert(std::size(kPhase7) == kMaxBlockLength);

constexpr const char* kSoundFileNames[8] = {"1.wav", "2.wav", "3.wav", "4.wav",
                                            "5.wav", "6.wav", "7.wav", "8.wav"};

}  // namespace

const PhaseSpec& PhaseAt(std::uint32_t phase_index) {
  KELORA_CHECK(phase_index < kPhaseCount);
  return kProtocolTable[phase_index];
}

void SoundAssignment::Reset() {
  for (unsigned s = 0; s < sounds_.size(); ++s) {
    sounds_[s] = static_cast<std::uint8_t>(s + 1);
  }
}

std::pair<std::uint8_t, std::uint8_t> SoundAssignment::Pair(
    unsigned pair_position) const {
  KELORA_CHECK(pair_position < 4);
  return {sounds_[2 * pair_position], sounds_[2 * pair_position + 1]};
}

void SoundAssignment::ExchangePairs(unsigned pair_a, unsigned pair_b) {
  KELORA_CHECK(pair_a < 4 && pair_b < 4);
  std::swap(sounds_[2 * pair_a], sounds_[2 * pair_b]);
  std::swap(sounds_[2 * pair_a + 1], sounds_[2 * pair_b + 1]);
}

void SoundAssignment::ExchangeMembers(unsigned pair_position) {
  KELORA_CHECK(pair_position < 4);
  std::swap(sounds_[2 * pair_position], sounds_[2 * pair_position + 1]);
}

std::uint8_t SoundAssignment::SoundForStimulus(unsigned stimulus) const {
  KELORA_CHECK(stimulus >= 1 && stimulus <= 8);
  return sounds_[stimulus - 1];
}

const char* SoundFileName(unsigned sound) {
  KELORA_CHECK(sound >= 1 && sound <= 8);
  return kSoundFileNames[sound - 1];
}

}  // namespace kelora
