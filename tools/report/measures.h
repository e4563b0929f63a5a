// measures.h - the acquired-equivalence measures of one examination: trials
// to criterion, the three error ratios and the reaction times.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "result_reader.h"

namespace kelora::report {

// An exact fraction of whole numbers. Ratios and means are kept so and only
// rounded when written, so every platform writes the same digits.
struct Fraction {
  std::int64_t numerator = 0;    // negative for a time before the sound's end
  std::int64_t denominator = 1;  // positive

  double value() const {
    return static_cast<double>(numerator) / static_cast<double>(denominator);
  }
  friend bool operator==(const Fraction& a, const Fraction& b) {
    return a.numerator * b.denominator == b.numerator * a.denominator;
  }
};

// The fraction rounded half away from zero to the given number of
// decimals, with the given decimal mark: {7, 97} with 4 decimals is
// "0.0722", {-1, 8} with 2 "-0.13".
std::string FormatFixed(const Fraction& value, int decimals, char decimal_mark);

// Mean and median reaction time of a group of answers; empty when the
// group holds no answer with a known time.
struct ReactionTimes {
  std::uint32_t count = 0;  // answers with a known time
  std::optional<Fraction> mean;
  std::optional<Fraction>
      median;  // of an even count, the mean of the middle two
};

struct TrialGroup {
  std::uint32_t trials = 0;
  std::uint32_t errors = 0;
  std::optional<Fraction> error_ratio;  // errors / trials; empty for none
  ReactionTimes rt_all;
  ReactionTimes rt_correct;
  // Counted from the end of the trial's sound (rt - its duration); only
  // when the sounds' durations are known.
  ReactionTimes rt_after_sound;
  ReactionTimes rt_correct_after_sound;
};

// The durations in whole ms (rounded half up) of the sound files 1.wav to
// 8.wav, entry n-1 for n.wav.
using SoundDurations = std::array<std::uint32_t, 8>;

// The sound number 1 to 8 that a stimulus played in the examination.
std::uint8_t SoundOf(const Examination& exam, std::uint8_t stimulus);

struct Measures {
  // Acquisition: the answered trials of phases 1 to 6. Its trial count is
  // NAT and its error ratio ALER.
  TrialGroup acquisition;
  std::array<std::uint32_t, 6> phase_trials{};  // NAT of each phase 1 to 6
  // Test phase: trained items (no "*") give RER, test items ("*") GER.
  TrialGroup retrieval;
  TrialGroup generalisation;
};

// Measures of the answered trials of an examination. For one ended early
// they cover the answers it got to.
// With sounds, the times from the sound's end as well.
Measures ComputeMeasures(const Examination& exam,
                         const SoundDurations* sounds = nullptr);

// One phase an examination reached: "1" to "6", and the test phase split
// into its trained items "7r" and its test items "7g".
struct PhaseMeasures {
  std::string phase;
  TrialGroup group;
  // Whether its last N answers were all correct, N its block length: the
  // criterion that ends it. Empty for 7r and 7g.
  std::optional<bool> criterion_met;
};

// One entry per phase reached (1 to last_phase; 7 gives 7r and 7g), also
// when it got no answer.
std::vector<PhaseMeasures> ComputePhaseMeasures(const Examination& exam);

}  // namespace kelora::report
