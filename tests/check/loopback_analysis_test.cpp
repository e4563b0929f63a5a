// loopback_analysis_test.cpp - a whole loopback run made up: sounds put
// into a 48 kHz recording at known lags after their onset ticks, packets
// stamped late as Wine stamps them, one play never heard, one clipped, one
// held back by an underrun, one broken off.
#include "loopback_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "check_report.h"
#include "onset_search.h"
#include "signal_fixtures.h"

namespace kelora::check {
namespace {

using testing::AddNoise;
using testing::ToneSequence;

constexpr double kRate = 48000;
constexpr double kStart = 5.0;  // counter time of recording sample 0

struct MadeRun {
  std::vector<float> recording;
  std::vector<std::vector<float>> sounds;  // whole, at kRate
  std::vector<Reference> references;
  std::vector<PlayLog> plays;
  std::vector<double> true_lags;
};

// Play `held_play` meets an output underrun: 80 ms into the sound its
// rest comes 100 ms late, which leaves too little of the
// first 400 ms in place to match.
// Play `cut_play` breaks off after 70 ms: its opening alone is there.
MadeRun MakeRun(int plays, int silent_play, int clipped_play, int held_play,
                int cut_play) {
  MadeRun run;
  std::vector<std::vector<float>> sounds;
  for (int f = 1; f <= 8; ++f) {
    sounds.push_back(
        ToneSequence(44100, {220.0 * f, 165.0 * f + 50, 300.0 + 40 * f}));
    run.sounds.push_back(Resample(sounds.back(), 44100, kRate));
    run.references.push_back(MakeReference(sounds.back(), 44100, kRate));
  }
  run.recording.assign(static_cast<std::size_t>(kRate * (2 + plays * 1.4)),
                       0.0f);
  for (int i = 0; i < plays; ++i) {
    const int file = i % 8 + 1;
    const std::uint32_t onset = 5300 + static_cast<std::uint32_t>(i) * 1400;
    const double lag = 20 + 3 * std::sin(i);
    const Reference& r = run.references[file - 1];
    run.plays.push_back({file, i / 8 + 1, 400, onset,
                         (onset + 0.4 + lag + r.duration_ms + 380) / 1000.0});
    run.true_lags.push_back(lag);
    if (i == silent_play) continue;
    // Whole-sample placement: the sound starts at tick time onset + lag.
    const auto at = static_cast<std::size_t>(
        std::lround(((onset + lag) / 1000.0 - kStart) * kRate));
    const float gain = i == clipped_play ? 2.5f : 0.3f;
    std::vector<float> sound = run.sounds[file - 1];
    if (i == held_play) {
      sound.insert(sound.begin() + static_cast<std::ptrdiff_t>(0.080 * kRate),
                   static_cast<std::size_t>(0.100 * kRate), 0.0f);
    }
    if (i == cut_play) sound.resize(static_cast<std::size_t>(0.070 * kRate));
    for (std::size_t k = 0; k < sound.size(); ++k) {
      run.recording[at + k] = std::clamp(gain * sound[k], -1.0f, 1.0f);
    }
    run.true_lags.back() = (at / kRate + kStart) * 1000.0 - onset;
  }
  AddNoise(run.recording, 0.002);
  return run;
}

TEST(AnalysePlays, FindsEveryHeardPlayAtItsLag) {
  const MadeRun run = MakeRun(16, 5, 9, 12, 14);
  CaptureClock clock(kRate, StampMeaning::AfterLastFrame);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> late(0.0, 0.006);
  for (std::uint64_t p = 0, i = 0; p + 480 <= run.recording.size();
       p += 480, ++i) {
    clock.Add(
        {p, 480, kStart + (p + 480) / kRate + (i % 4 ? late(random) : 0.0)});
  }
  // The tick takes value T at counter time T / 1000 s.
  std::vector<TickStep> steps;
  for (std::uint32_t t : {5000u, 5001u, 5002u, 27000u, 27001u}) {
    steps.push_back({t / 1000.0, t, 0.001});
  }
  const TickMap ticks(steps);

  const std::vector<PlayResult> results =
      AnalysePlays(run.recording, clock, ticks, run.plays, run.references);
  ASSERT_EQ(results.size(), 16u);
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    const PlayResult& r = results[i];
    if (i == 5) {
      EXPECT_FALSE(r.found);
      EXPECT_LT(r.score, kMinMatchScore);
      continue;
    }
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.lag_ms, run.true_lags[i], 0.05);
    EXPECT_NEAR(r.block_ms, 380.4 + 20 + 3 * std::sin(i), 0.01);
    EXPECT_EQ(r.clipped, i == 9);
    EXPECT_GT(r.score, 0.99);  // the start matches, also for play 12
  }
  EXPECT_EQ(Lags(results).size(), 15u);
  EXPECT_EQ(Lags(results, 2).size(), 2u);

  // The CSV has a row per play, the unheard one without a lag.
  const std::string csv = OnsetsCsv(results);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 17);
  EXPECT_NE(csv.find("\r\n6,6.wav,1,400,12300,,"), std::string::npos) << csv;
  EXPECT_NE(OnsetsSvg(results).find("<polyline"), std::string::npos);
}

}  // namespace
}  // namespace kelora::check
