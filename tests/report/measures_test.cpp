// measures_test.cpp - the measures of an examination: the known answers of
// a kelora-sim fixture, and reaction times whose mean and median differ.
#include "measures.h"

#include <gtest/gtest.h>

#include <vector>

#include "result_reader.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;

Measures MeasuresOfFixture(const char* name, std::size_t exam = 0) {
  const ReadResult read = ReadResultFile(Fixture(name));
  EXPECT_GT(read.examinations.size(), exam);
  if (read.examinations.size() <= exam) return {};
  return ComputeMeasures(read.examinations[exam]);
}

// Kelora_P101 was made by kelora-sim with wrong answers at the first trial
// of phase 1, the third of phase 2, the fifth and sixth of phase 4, the
// fourth of phase 6 and test trials 1, 2, 10, 20, 30, 40, 47 and 48, of
// which only trial 10 (stimulus 6) is a test item; every time is 640 ms.
TEST(Measures, KnownAnswersOfTheSimulator) {
  const Measures m = MeasuresOfFixture("Kelora_P101");
  EXPECT_EQ(m.phase_trials,
            (std::array<std::uint32_t, 6>{5, 7, 6, 14, 10, 16}));
  EXPECT_EQ(m.acquisition.trials, 58u);  // NAT
  EXPECT_EQ(m.acquisition.errors, 5u);
  EXPECT_EQ(m.acquisition.error_ratio, (Fraction{5, 58}));  // ALER
  EXPECT_EQ(m.retrieval.trials, 36u);
  EXPECT_EQ(m.retrieval.errors, 7u);
  EXPECT_EQ(m.retrieval.error_ratio, (Fraction{7, 36}));  // RER
  EXPECT_EQ(m.generalisation.trials, 12u);
  EXPECT_EQ(m.generalisation.errors, 1u);
  EXPECT_EQ(m.generalisation.error_ratio, (Fraction{1, 12}));  // GER
  for (const TrialGroup* group :
       {&m.acquisition, &m.retrieval, &m.generalisation}) {
    EXPECT_EQ(group->rt_all.mean, (Fraction{640, 1}));
    EXPECT_EQ(group->rt_correct.median, (Fraction{640, 1}));
  }
  EXPECT_EQ(m.acquisition.rt_correct.count, 53u);
  EXPECT_EQ(m.retrieval.rt_correct.count, 29u);
}

// Kelora_T03 (written by hand): phase 1 answers 1830 wrong, 1204, 955, a
// wrong one of 100 250 ms kept as "00250", 733, 0, 688, 702; phase 2 answers
// 1011 and 1432 wrong; then the open trial.
TEST(Measures, ReactionTimesOfAnEarlyEnd) {
  const Measures m = MeasuresOfFixture("Kelora_T03");
  EXPECT_EQ(m.acquisition.trials, 10u);
  EXPECT_EQ(m.acquisition.errors, 3u);
  const ReactionTimes& all = m.acquisition.rt_all;
  EXPECT_EQ(all.count, 9u);  // the cut time is left out
  EXPECT_EQ(all.mean, (Fraction{8555, 9}));
  EXPECT_EQ(all.median, (Fraction{955, 1}));
  const ReactionTimes& correct = m.acquisition.rt_correct;
  EXPECT_EQ(correct.count, 7u);
  EXPECT_EQ(correct.mean, (Fraction{5293, 7}));
  EXPECT_EQ(correct.median, (Fraction{733, 1}));
  // Nothing of the test phase: no ratio and no time rather than zeros.
  EXPECT_EQ(m.retrieval.trials, 0u);
  EXPECT_FALSE(m.retrieval.error_ratio.has_value());
  EXPECT_FALSE(m.generalisation.rt_all.mean.has_value());
  EXPECT_FALSE(m.generalisation.rt_all.median.has_value());
}

TrialRecord Trial(std::uint32_t phase, bool test_item, bool correct,
                  std::optional<std::uint32_t> rt) {
  TrialRecord t;
  t.phase = phase;
  t.test_item = test_item;
  t.correct = correct;
  t.reaction_time_ms = rt;
  return t;
}

TEST(Measures, GroupsOfTheTestPhaseAndEvenMedians) {
  Examination exam;
  exam.phases_started = 7;
  exam.trials = {
      Trial(6, false, true, 400),   Trial(7, false, true, 300),
      Trial(7, false, false, 1000), Trial(7, false, true, 500),
      Trial(7, false, true, 601),   Trial(7, true, false, 2000),
      Trial(7, true, true, 900),    Trial(7, true, false, std::nullopt),
  };
  const Measures m = ComputeMeasures(exam);
  EXPECT_EQ(m.phase_trials[5], 1u);
  EXPECT_EQ(m.acquisition.error_ratio, (Fraction{0, 1}));
  EXPECT_EQ(m.retrieval.trials, 4u);
  EXPECT_EQ(m.retrieval.error_ratio, (Fraction{1, 4}));
  EXPECT_EQ(m.retrieval.rt_all.median, (Fraction{1101, 2}));  // 500, 601
  EXPECT_EQ(m.retrieval.rt_all.mean, (Fraction{2401, 4}));
  EXPECT_EQ(m.retrieval.rt_correct.median, (Fraction{500, 1}));
  EXPECT_EQ(m.generalisation.trials, 3u);
  EXPECT_EQ(m.generalisation.errors, 2u);
  EXPECT_EQ(m.generalisation.rt_all.count, 2u);
  EXPECT_EQ(m.generalisation.rt_all.median, (Fraction{2900, 2}));
  EXPECT_EQ(m.generalisation.rt_correct.mean, (Fraction{900, 1}));
}

}  // namespace
}  // namespace kelora::report
