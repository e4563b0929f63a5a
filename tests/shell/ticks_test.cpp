// ticks_test.cpp - the one-second pause on the real tick count.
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

}  // namespace
}  // namespace kelora::shell
