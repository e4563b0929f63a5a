// measures.cpp - counts, error ratios and reaction-time means and medians
// over the answered trials of an examination.
#include "measures.h"

#include <algorithm>
#include <vector>

namespace kelora::report {

std::string FormatFixed(const Fraction& value, int decimals,
                        char decimal_mark) {
  std::uint64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const bool negative = value.numerator < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value.numerator)
               : static_cast<std::uint64_t>(value.numerator);
  const std::uint64_t denominator =
      static_cast<std::uint64_t>(value.denominator);
  // Round half up: floor(magnitude * scale + 1/2), in whole numbers.
  const std::uint64_t scaled =
      (2 * magnitude * scale + denominator) / (2 * denominator);
  std::string text = negative && scaled > 0 ? "-" : "";
  text += std::to_string(scaled / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % scale);
    text += decimal_mark;
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

std::uint8_t SoundOf(const Examination& exam, std::uint8_t stimulus) {
  const auto& pair = (*exam.sound_pairs)[(stimulus - 1) / 2];
  return (stimulus - 1) % 2 == 0 ? pair.first : pair.second;
}

namespace {

ReactionTimes TimesOf(std::vector<std::int64_t> times) {
  ReactionTimes result;
  result.count = static_cast<std::uint32_t>(times.size());
  if (times.empty()) return result;
  std::sort(times.begin(), times.end());
  std::int64_t sum = 0;
  for (std::int64_t t : times) sum += t;
  result.mean = Fraction{sum, static_cast<std::int64_t>(times.size())};
  const std::size_t middle = times.size() / 2;
  if (times.size() % 2 == 1) {
    result.median = Fraction{times[middle], 1};
  } else {
    result.median = Fraction{times[middle - 1] + times[middle], 2};
  }
  return result;
}

class GroupBuilder {
 public:
  // sound_ms: the duration of the trial's sound, when known.
  void Add(const TrialRecord& trial,
           std::optional<std::uint32_t> sound_ms = std::nullopt) {
    ++trials_;
    if (!trial.correct) ++errors_;
    if (trial.reaction_time_ms) {
      const std::int64_t rt = *trial.reaction_time_ms;
      all_.push_back(rt);
      if (trial.correct) correct_.push_back(rt);
      if (sound_ms) {
        after_sound_.push_back(rt - *sound_ms);
        if (trial.correct) correct_after_sound_.push_back(rt - *sound_ms);
      }
    }
  }

  TrialGroup Build() const {
    TrialGroup group;
    group.trials = trials_;
    group.errors = errors_;
    if (trials_ > 0) group.error_ratio = Fraction{errors_, trials_};
    group.rt_all = TimesOf(all_);
    group.rt_correct = TimesOf(correct_);
    group.rt_after_sound = TimesOf(after_sound_);
    group.rt_correct_after_sound = TimesOf(correct_after_sound_);
    return group;
  }

 private:
  std::uint32_t trials_ = 0;
  std::uint32_t errors_ = 0;
  std::vector<std::int64_t> all_;
  std::vector<std::int64_t> correct_;
  std::vector<std::int64_t> after_sound_;
  std::vector<std::int64_t> correct_after_sound_;
};

}  // namespace

Measures ComputeMeasures(const Examination& exam,
                         const SoundDurations* sounds) {
  Measures measures;
  GroupBuilder acquisition, retrieval, generalisation;
  for (const TrialRecord& trial : exam.trials) {
    std::optional<std::uint32_t> sound_ms;
    if (sounds && exam.sound_pairs) {
      sound_ms = (*sounds)[SoundOf(exam, trial.stimulus) - 1];
    }
    if (trial.phase <= kTestPhaseIndex) {
      acquisition.Add(trial, sound_ms);
      ++measures.phase_trials[trial.phase - 1];
    } else if (trial.test_item) {
      generalisation.Add(trial, sound_ms);
    } else {
      retrieval.Add(trial, sound_ms);
    }
  }
  measures.acquisition = acquisition.Build();
  measures.retrieval = retrieval.Build();
  measures.generalisation = generalisation.Build();
  return measures;
}

std::vector<PhaseMeasures> ComputePhaseMeasures(const Examination& exam) {
  std::vector<PhaseMeasures> phases;
  const std::uint32_t reached = std::min(exam.phases_started, kPhaseCount);
  for (std::uint32_t phase = 1; phase <= reached; ++phase) {
    if (phase <= kTestPhaseIndex) {
      GroupBuilder builder;
      std::uint32_t correct_run = 0;
      for (const TrialRecord& trial : exam.trials) {
        if (trial.phase != phase) continue;
        builder.Add(trial);
        correct_run = trial.correct ? correct_run + 1 : 0;
      }
      const std::uint32_t criterion = PhaseAt(phase - 1).block_length;
      phases.push_back(
          {std::to_string(phase), builder.Build(), correct_run >= criterion});
      continue;
    }
    GroupBuilder trained, test_items;
    for (const TrialRecord& trial : exam.trials) {
      if (trial.phase != phase) continue;
      (trial.test_item ? test_items : trained).Add(trial);
    }
    phases.push_back({"7r", trained.Build(), std::nullopt});
    phases.push_back({"7g", test_items.Build(), std::nullopt});
  }
  return phases;
}

}  // namespace kelora::report
