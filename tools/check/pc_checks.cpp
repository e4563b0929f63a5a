// pc_checks.cpp - the clock, timer and platform checks of kelora-check.
#include "pc_checks.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include "file_system.h"
#include "loopback_capture.h"
#include "ticks.h"

namespace kelora::check {
namespace {

constexpr UINT_PTR kFeedbackTimer = 300;  // as in the experiment window
constexpr UINT kFeedbackTimerMs = 1000;

template <typename Clock>
std::map<std::uint32_t, long> Steps(Clock read, int spin_ms) {
  std::map<std::uint32_t, long> steps;
  const double end = CounterSeconds() + spin_ms / 1000.0;
  std::uint32_t last = read();
  while (CounterSeconds() < end) {
    const std::uint32_t now = read();
    if (now != last) {
      ++steps[now - last];
      last = now;
    }
  }
  return steps;
}

struct TimerWindow {
  double fired_s = 0;
  bool fired = false;
};
TimerWindow timer_window;  // the one timer window of this thread

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wparam,
                                 LPARAM lparam) {
  if (message == WM_TIMER) {
    timer_window.fired_s = CounterSeconds();
    timer_window.fired = true;
    KillTimer(window, kFeedbackTimer);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

ClockSteps MeasureClockSteps(int spin_ms) {
  ClockSteps steps;
  steps.tick = Steps([] { return shell::ReadTick(); }, spin_ms);
  steps.get_tick_count = Steps([] { return GetTickCount(); }, spin_ms);
  return steps;
}

std::vector<TickStep> ObserveTickSteps(int count) {
  std::vector<TickStep> steps;
  for (int i = 0; i < count; ++i) {
    double still_old = CounterSeconds();
    const std::uint32_t start = shell::ReadTick();
    for (;;) {
      const double before = CounterSeconds();
      const std::uint32_t now = shell::ReadTick();
      const double after = CounterSeconds();
      if (now == start) {
        still_old = before;  // the tick had not stepped yet at `before`
        continue;
      }
      steps.push_back(
          {(still_old + after) / 2, now, (after - still_old) * 1000});
      break;
    }
  }
  return steps;
}

std::vector<double> MeasureFeedbackTimer(int count) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = TimerWindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = "KeloraCheckTimer";
  RegisterClassExA(&window_class);
  HWND window =
      CreateWindowExA(0, window_class.lpszClassName, "", WS_OVERLAPPED, 0, 0,
                      10, 10, nullptr, nullptr, instance, nullptr);
  std::vector<double> intervals;
  if (!window) return intervals;
  for (int i = 0; i < count; ++i) {
    timer_window.fired = false;
    const double set_s = CounterSeconds();
    if (!SetTimer(window, kFeedbackTimer, kFeedbackTimerMs, nullptr)) break;
    MSG message{};
    while (!timer_window.fired && GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (!timer_window.fired) break;
    intervals.push_back((timer_window.fired_s - set_s) * 1000);
  }
  DestroyWindow(window);
  return intervals;
}

std::string PlaybackProblem(const SampleFormat& format) {
  if (waveOutGetNumDevs() == 0) return {};
  WAVEFORMATEX wave{};
  wave.wFormatTag = format.kind == SampleKind::Float ? 3 : WAVE_FORMAT_PCM;
  wave.nChannels = format.channels;
  wave.nSamplesPerSec = format.rate;
  wave.wBitsPerSample = format.bits;
  wave.nBlockAlign = static_cast<WORD>(format.channels * format.bits / 8);
  wave.nAvgBytesPerSec = format.rate * wave.nBlockAlign;
  const MMRESULT result =
      waveOutOpen(nullptr, WAVE_MAPPER, &wave, 0, 0, WAVE_FORMAT_QUERY);
  if (result == MMSYSERR_NOERROR) return {};
  if (result == WAVERR_BADFORMAT) return "the sound output refuses its format";
  return {};  // no device could be asked
}

std::string ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  return GetComputerNameW(name, &size)
             ? Utf8OfWide(std::wstring_view(name, size))
             : std::string("?");
}

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string WindowsVersion() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  std::string text = "Windows";
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  if (auto get = reinterpret_cast<RtlGetVersionFn>(
          reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (get(&info) == 0) {
      text += ' ';
      text += std::to_string(info.dwMajorVersion);
      text += '.';
      text += std::to_string(info.dwMinorVersion);
      text += '.';
      text += std::to_string(info.dwBuildNumber);
    }
  }
  using WineVersionFn = const char*(CDECL*)();
  if (auto wine = reinterpret_cast<WineVersionFn>(
          reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")))) {
    text += " (Wine ";
    text += wine();
    text += ")";
  }
  return text;
}

}  // namespace kelora::check
