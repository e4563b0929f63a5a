// pc_checks.h - what kelora-check measures on the PC besides the sound: the
// tick's steps, the feedback timer's real interval, the tick against the
// counter, and what the report says about the machine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "capture_clock.h"
#include "wave_file.h"

namespace kelora::check {

// The sizes of the steps the program's tick (ReadTick) and GetTickCount
// take while read in a tight loop for spin_ms each.
struct ClockSteps {
  std::map<std::uint32_t, long> tick;
  std::map<std::uint32_t, long> get_tick_count;
};
ClockSteps MeasureClockSteps(int spin_ms);

// `count` steps of the tick, each pinned between two counter readings.
std::vector<TickStep> ObserveTickSteps(int count);

// The experiment window's feedback timer as it runs there: SetTimer(300,
// 1000 ms) on a window of this process, the time to its WM_TIMER, then
// KillTimer; `count` times. Milliseconds by the counter.
std::vector<double> MeasureFeedbackTimer(int count);

// Why the platform cannot play this format (waveOutOpen asked with
// WAVE_FORMAT_QUERY), "" when it can or there is no output device to ask.
std::string PlaybackProblem(const SampleFormat& format);

// The PC's name, UTF-8.
std::string ComputerName();
// "Windows 10.0.19045", with " (Wine 8.0)" when run under Wine.
std::string WindowsVersion();
bool RunningUnderWine();

}  // namespace kelora::check
