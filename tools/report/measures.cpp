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
  // Round half up: floor(value * scale + 1/2), in whole numbers.
  const std::uint64_t scaled =
      (2 * value.numerator * scale + value.denominator) /
      (2 * value.denominator);
  std::string text = std::to_string(scaled / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % scale);
    text += decimal_mark;
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

namespace {

ReactionTimes TimesOf(std::vector<std::uint32_t> times) {
  ReactionTimes result;
  result.count = static_cast<std::uint32_t>(times.size());
  if (times.empty()) return result;
  std::sort(times.begin(), times.end());
  std::uint64_t sum = 0;
  for (std::uint32_t t : times) sum += t;
  result.mean = Fraction{sum, times.size()};
  const std::size_t middle = times.size() / 2;
  if (times.size() % 2 == 1) {
    result.median = Fraction{times[middle], 1};
  } else {
    result.median =
        Fraction{std::uint64_t{times[middle - 1]} + times[middle], 2};
  }
  return result;
}

class GroupBuilder {
 public:
  void Add(const TrialRecord& trial) {
    ++trials_;
    if (!trial.correct) ++errors_;
    if (trial.reaction_time_ms) {
      all_.push_back(*trial.reaction_time_ms);
      if (trial.correct) correct_.push_back(*trial.reaction_time_ms);
    }
  }

  TrialGroup Build() const {
    TrialGroup group;
    group.trials = trials_;
    group.errors = errors_;
    if (trials_ > 0) group.error_ratio = Fraction{errors_, trials_};
    group.rt_all = TimesOf(all_);
    group.rt_correct = TimesOf(correct_);
    return group;
  }

 private:
  std::uint32_t trials_ = 0;
  std::uint32_t errors_ = 0;
  std::vector<std::uint32_t> all_;
  std::vector<std::uint32_t> correct_;
};

}  // namespace

Measures ComputeMeasures(const Examination& exam) {
  Measures measures;
  GroupBuilder acquisition, retrieval, generalisation;
  for (const TrialRecord& trial : exam.trials) {
    if (trial.phase <= kTestPhaseIndex) {
      acquisition.Add(trial);
      ++measures.phase_trials[trial.phase - 1];
    } else if (trial.test_item) {
      generalisation.Add(trial);
    } else {
      retrieval.Add(trial);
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
