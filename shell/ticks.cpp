// ticks.cpp - reads the tick count for the whole shell: timeGetTime at a
// timer period of 1 ms. GetTickCount follows the system timer interrupt
// (10 to 16 ms steps on Windows, whatever timeBeginPeriod asks for), which
// would put up to 16 ms of quantisation into every reaction time.
//
// KELORA_LEGACY_TICK selects GetTickCount instead. Only the benchmark's
// comparison build (kelora-legacy-clock) defines it; kelora.exe never does.
#include "ticks.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

namespace kelora::shell {

namespace {
constexpr UINT kPeriodMs = 1;
}  // namespace

#ifdef KELORA_LEGACY_TICK
std::uint32_t ReadTick() { return GetTickCount(); }
#else
std::uint32_t ReadTick() { return timeGetTime(); }
#endif

MillisecondClock::MillisecondClock()
    : active_(timeBeginPeriod(kPeriodMs) == TIMERR_NOERROR) {}

bool MillisecondClock::End() {
  if (!active_) return false;
  active_ = false;
  return timeEndPeriod(kPeriodMs) == TIMERR_NOERROR;
}

void PauseOneSecond() {
  const std::uint32_t start = ReadTick();
  while (!PauseIsOver(start, ReadTick())) {
  }
}

}  // namespace kelora::shell
