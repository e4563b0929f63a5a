// capture_clock_test.cpp - sample times from late and scattered capture
// stamps, with both stamp meanings and a drifting sound card; the tick map
// from observed steps.
#include "capture_clock.h"

#include <gtest/gtest.h>

#include <random>

namespace kelora::check {
namespace {

struct ClockCase {
  const char* name;
  StampMeaning meaning;
  double rate;         // the card's nominal rate
  double drift_ppm;    // how much faster the card runs than the counter
  double late_max_ms;  // each stamp comes up to this much late
};

std::ostream& operator<<(std::ostream& out, const ClockCase& c) {
  return out << c.name;
}

class CaptureClockTest : public ::testing::TestWithParam<ClockCase> {};

// 10 ms packets over 60 s; the true time of frame n is
// start + n / (rate * (1 + drift)). Each stamp is the true time of the
// frame it marks plus a random delay; one packet in five comes on time.
TEST_P(CaptureClockTest, PlacesSamplesWithinTheStampsBestCase) {
  const ClockCase& c = GetParam();
  const double start = 1234.5;
  const double true_rate = c.rate * (1 + c.drift_ppm * 1e-6);
  auto true_time = [&](double frame) { return start + frame / true_rate; };
  CaptureClock clock(c.rate, c.meaning);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> late(0.0, c.late_max_ms / 1000);
  const auto frames = static_cast<std::uint32_t>(c.rate / 100);
  for (std::uint64_t p = 0, i = 0; p < c.rate * 60; p += frames, ++i) {
    const double marked = c.meaning == StampMeaning::FirstFrame
                              ? static_cast<double>(p)
                              : static_cast<double>(p + frames);
    const double delay = i % 5 == 0 ? 0.0 : late(random);
    clock.Add({p, frames, true_time(marked) + delay});
  }
  for (double at_s : {0.5, 17.25, 30.0, 59.0}) {
    const double sample = at_s * c.rate + 0.37;
    const SampleTime t = clock.Place(sample);
    // Within the window (1 s each way) a drift moves the offset a little.
    EXPECT_NEAR(t.time_s, true_time(sample),
                5e-5 + std::abs(c.drift_ppm) * 1e-6)
        << at_s;
    EXPECT_LE(t.scatter_ms, c.late_max_ms);
    EXPECT_GT(t.packets, 100u);
  }
  // The rough index is good to the drift over the run.
  EXPECT_NEAR(clock.RoughIndex(true_time(30 * c.rate)), 30 * c.rate,
              c.rate * (std::abs(c.drift_ppm) * 1e-6 * 60 + 1e-4));
}

const ClockCase kClockCases[] = {
    {"first frame, exact", StampMeaning::FirstFrame, 48000, 0, 0},
    {"first frame, late stamps", StampMeaning::FirstFrame, 48000, 0, 3},
    {"after last frame (Wine), late", StampMeaning::AfterLastFrame, 44100, 0,
     8},
    {"card 80 ppm fast", StampMeaning::FirstFrame, 48000, 80, 1},
    {"card 120 ppm slow", StampMeaning::AfterLastFrame, 44100, -120, 2},
};

INSTANTIATE_TEST_SUITE_P(Stamps, CaptureClockTest,
                         ::testing::ValuesIn(kClockCases));

// Reading a stamp that marks the packet's end as if it marked its start
// puts every sample one packet late: the meaning matters.
TEST(CaptureClock, TheStampsMeaningShiftsByOnePacket) {
  CaptureClock first(48000, StampMeaning::FirstFrame);
  CaptureClock after(48000, StampMeaning::AfterLastFrame);
  for (std::uint64_t p = 0; p < 48000 * 5; p += 480) {
    const double stamp = 10.0 + (p + 480) / 48000.0;  // at the packet's end
    first.Add({p, 480, stamp});
    after.Add({p, 480, stamp});
  }
  EXPECT_NEAR(after.Place(96000).time_s, 12.0, 1e-9);
  EXPECT_NEAR(first.Place(96000).time_s - after.Place(96000).time_s, 0.010,
              1e-9);
}

// A stray packet whose stamp lies 3 ms before the others' (its position
// jumped) must not pull the samples around it early.
TEST(CaptureClock, OneStrayStampMovesNothing) {
  CaptureClock clock(44100, StampMeaning::AfterLastFrame);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> late(0.0, 0.001);
  for (std::uint64_t p = 0, i = 0; p < 44100 * 10; p += 441, ++i) {
    const double stray = i == 500 ? -0.003 : 0.0;
    clock.Add({p, 441, 2.0 + (p + 441) / 44100.0 + late(random) + stray});
  }
  const SampleTime t = clock.Place(500 * 441.0);
  EXPECT_NEAR(t.time_s, 2.0 + 500 * 441 / 44100.0, 0.0001);
}

TEST(TickMap, TickTimeFromObservedSteps) {
  // A tick that starts value T at counter time 0.2 + (T - 4000000000) /
  // 1000.02 s, wrapping past 2^32 during the run.
  std::vector<TickStep> steps;
  for (std::uint32_t k = 0; k < 30; ++k) {
    for (std::uint32_t tick : {4294967290u + k, 4294967290u + 200000 + k}) {
      const double relative = static_cast<std::int32_t>(tick - 4294967290u);
      steps.push_back(
          {0.2 + relative / 1000.02 + (k % 2 ? 2e-6 : -2e-6), tick, 0.004});
    }
  }
  const TickMap map(steps);
  ASSERT_TRUE(map.valid());
  EXPECT_NEAR(map.rate(), 1000.02, 1e-4);
  EXPECT_LT(map.worst_residual_ms(), 0.01);
  EXPECT_EQ(map.Relative(5u), 11.0);  // past the wrap
  // Half a millisecond into tick 4294967300 (relative 10).
  EXPECT_NEAR(map.TickAt(0.2 + 10.5 / 1000.02), 10.5, 0.005);
  EXPECT_NEAR(map.TimeAt(10.5), 0.2 + 10.5 / 1000.02, 1e-8);
}

TEST(TickMap, NoStepsIsNoMap) { EXPECT_FALSE(TickMap({}).valid()); }

}  // namespace
}  // namespace kelora::check
