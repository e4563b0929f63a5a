// ticks.cpp - reads the tick count for the whole shell (GetTickCount).
#include "ticks.h"

#include <windows.h>

namespace kelora::shell {

std::uint32_t ReadTick() { return GetTickCount(); }

void PauseOneSecond() {
  const std::uint32_t start = ReadTick();
  while (!PauseIsOver(start, ReadTick())) {
  }
}

}  // namespace kelora::shell
