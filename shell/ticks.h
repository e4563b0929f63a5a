// ticks.h - the shell's clock: the one place that reads the system's
// millisecond tick count, and the one-second busy wait built on it.
#pragma once

#include <cstdint>

namespace kelora::shell {

// The system's millisecond tick count, unsigned 32-bit, wrapping after 2^32.
std::uint32_t ReadTick();

// True once more than 1000 ms lie between start and now, counted modulo
// 2^32 so that a wrap of the tick count does not cut the pause short.
constexpr bool PauseIsOver(std::uint32_t start, std::uint32_t now) {
  return static_cast<std::uint32_t>(now - start) > 1000u;
}

// Spins on the tick count until more than one second has passed. It neither
// sleeps nor handles messages: every window stays frozen meanwhile.
void PauseOneSecond();

}  // namespace kelora::shell
