// ticks.h - the shell's clock: the one place that reads the millisecond tick
// count, the 1 ms timer resolution it needs, and the one-second busy wait.
#pragma once

#include <cstdint>

namespace kelora::shell {

// The millisecond tick count, unsigned 32-bit, wrapping after 2^32. It
// advances in 1 ms steps while a MillisecondClock is held (timeGetTime at a
// timer period of 1 ms); every reaction time, the sound onsets, the pause
// and the seed read it.
std::uint32_t ReadTick();

// Holds the system timer at a period of 1 ms from construction to End() or
// destruction, whichever comes first. WinMain holds one around everything;
// since ExitProcess skips destructors, it calls End() before exiting.
class MillisecondClock {
 public:
  MillisecondClock();
  ~MillisecondClock() { End(); }
  MillisecondClock(const MillisecondClock&) = delete;
  MillisecondClock& operator=(const MillisecondClock&) = delete;

  // Gives the 1 ms period back; true when this call did so. A second call,
  // or one after a failed start, gives back nothing.
  bool End();
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

// True once more than 1000 ms lie between start and now, counted modulo
// 2^32 so that a wrap of the tick count does not cut the pause short.
constexpr bool PauseIsOver(std::uint32_t start, std::uint32_t now) {
  return static_cast<std::uint32_t>(now - start) > 1000u;
}

// Spins on the tick count until more than one second has passed. It neither
// sleeps nor handles messages: every window stays frozen meanwhile.
void PauseOneSecond();

}  // namespace kelora::shell
