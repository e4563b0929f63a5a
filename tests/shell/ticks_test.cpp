// ticks_test.cpp - the tick count and the one-second pause on the real clock.
#include "ticks.h"

#include <gtest/gtest.h>

namespace kelora::shell {
namespace {

TEST(PauseOneSecond, LastsMoreThan1000Ms) {
  const std::uint32_t before = ReadTick();
  PauseOneSecond();
  const std::uint32_t elapsed = ReadTick() - before;
  EXPECT_GT(elapsed, 1000u);
  EXPECT_LT(elapsed, 3000u);  // a busy wait, not an open-ended one
}

TEST(PauseIsOver, CountsAcrossTheWrap) {
  EXPECT_FALSE(PauseIsOver(0xFFFFFF00u, 0x000002E8u));  // 1000 ms
  EXPECT_TRUE(PauseIsOver(0xFFFFFF00u, 0x000002E9u));   // 1001 ms
  EXPECT_FALSE(PauseIsOver(0x7FFFFFFFu, 0x7FFFFFFFu + 1000u));
  EXPECT_TRUE(PauseIsOver(0x7FFFFFFFu, 0x7FFFFFFFu + 1001u));
}

// The tick must be a 1 ms clock, not the system timer's 10 to 16 ms steps:
// a reaction time is the difference of two readings. Seen over a spin of a
// few hundred milliseconds, a 1 ms clock shows steps of exactly 1 ms (many
// of them, even on a loaded machine); GetTickCount in a tight loop shows
// none.
TEST(ReadTick, AdvancesInOneMillisecondSteps) {
  const MillisecondClock clock;
  ASSERT_TRUE(clock.active());
  const std::uint32_t start = ReadTick();
  std::uint32_t last = start;
  int one_ms_steps = 0;
  while (static_cast<std::uint32_t>(last - start) < 300u) {
    const std::uint32_t now = ReadTick();
    if (now != last) {
      if (static_cast<std::uint32_t>(now - last) == 1u) ++one_ms_steps;
      last = now;
    }
  }
  EXPECT_GE(one_ms_steps, 10);
}

TEST(MillisecondClock, EndsItsPeriodOnce) {
  MillisecondClock clock;
  ASSERT_TRUE(clock.active());
  EXPECT_TRUE(clock.End());
  EXPECT_FALSE(clock.active());
  EXPECT_FALSE(clock.End());  // the destructor gives back nothing either
}

}  // namespace
}  // namespace kelora::shell
