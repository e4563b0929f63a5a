// tick_probe.cpp - the timing benchmark's probe of the Windows clocks and of
// the sound path, run under Wine by tests/bench/timing_benchmark.py.
//
//   tick_probe resolution MS   spins MS milliseconds on GetTickCount, then
//                              on timeGetTime at a 1 ms timer period, and
//                              prints the sizes of the steps each one took
//   tick_probe clock           prints QueryPerformanceCounter in ns beside
//                              timeGetTime, for relating both to the host
//   tick_probe onset FILE N GAP_MS [file|memory|device]
//                              N times: reads the tick and plays FILE, then
//                              waits GAP_MS. file (the default) plays it as
//                              kelora.exe plays a trial's sound,
//                              PlaySoundA(FILE, nullptr, 0); memory plays a
//                              copy read once, with SND_MEMORY; device keeps
//                              one waveOut device open and writes the
//                              samples to it, waiting for WHDR_DONE
//   tick_probe keys N          shows a window titled "tick_probe keys" and
//                              prints the clock at each of the next N
//                              characters it is sent, read as kelora.exe's
//                              experiment window reads an answer's tick
//
// Every line is one JSON object, flushed at once.
#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::int64_t NowNs() {
  LARGE_INTEGER counter;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  const std::int64_t f = frequency.QuadPart;
  return counter.QuadPart / f * 1000000000 +
         counter.QuadPart % f * 1000000000 / f;
}

template <typename Clock>
void PrintSteps(const char* name, Clock read, int spin_ms) {
  std::map<std::uint32_t, long> steps;
  long readings = 0;
  const std::int64_t end = NowNs() + std::int64_t{spin_ms} * 1000000;
  std::uint32_t last = read();
  while (NowNs() < end) {
    const std::uint32_t now = read();
    ++readings;
    if (now != last) {
      ++steps[now - last];
      last = now;
    }
  }
  std::printf(
      "{\"probe\": \"resolution\", \"clock\": \"%s\", \"readings\": %ld, "
      "\"steps\": {",
      name, readings);
  const char* separator = "";
  for (const auto& [step, count] : steps) {
    std::printf("%s\"%u\": %ld", separator, step, count);
    separator = ", ";
  }
  std::printf("}}\n");
  std::fflush(stdout);
}

int Resolution(int spin_ms) {
  PrintSteps(
      "GetTickCount", [] { return GetTickCount(); }, spin_ms);
  timeBeginPeriod(1);
  PrintSteps(
      "GetTickCount+timeBeginPeriod(1)", [] { return GetTickCount(); },
      spin_ms);
  PrintSteps(
      "timeGetTime+timeBeginPeriod(1)", [] { return timeGetTime(); }, spin_ms);
  timeEndPeriod(1);
  return 0;
}

int Clock() {
  for (int i = 0; i < 5; ++i) {
    const std::int64_t before = NowNs();
    const DWORD tick = timeGetTime();
    const std::int64_t after = NowNs();
    std::printf(
        "{\"probe\": \"clock\", \"qpc_ns_before\": %lld, "
        "\"timeGetTime\": %lu, \"qpc_ns_after\": %lld}\n",
        static_cast<long long>(before), static_cast<unsigned long>(tick),
        static_cast<long long>(after));
    std::fflush(stdout);
    Sleep(10);
  }
  return 0;
}

std::vector<char> ReadWholeFile(const char* file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PrintOnset(int index, DWORD tick, std::int64_t called,
                std::int64_t returned) {
  std::printf(
      "{\"probe\": \"onset\", \"index\": %d, \"tick\": %lu, "
      "\"called_ns\": %lld, \"returned_ns\": %lld}\n",
      index, static_cast<unsigned long>(tick), static_cast<long long>(called),
      static_cast<long long>(returned));
  std::fflush(stdout);
}

// The format and the samples of a RIFF WAVE file's "fmt " and "data" chunks.
struct Wave {
  WAVEFORMATEX format{};
  std::vector<char> samples;
};

bool ParseWave(const std::vector<char>& bytes, Wave& wave) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
    return false;
  }
  bool have_format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const char* body = bytes.data() + at + 8;
    if (at + 8 + size > bytes.size()) return false;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      std::memcpy(&wave.format, body, 16);
      wave.format.cbSize = 0;
      have_format = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      wave.samples.assign(body, body + size);
    }
    at += 8 + size + (size & 1u);
  }
  return have_format && !wave.samples.empty();
}

int OnsetDevice(const char* file, int count, int gap_ms) {
  Wave wave;
  if (!ParseWave(ReadWholeFile(file), wave)) return 3;
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &wave.format,
                  reinterpret_cast<DWORD_PTR>(done), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    return 4;
  }
  WAVEHDR header{};
  header.lpData = wave.samples.data();
  header.dwBufferLength = static_cast<DWORD>(wave.samples.size());
  waveOutPrepareHeader(device, &header, sizeof(header));
  for (int i = 0; i < count; ++i) {
    ResetEvent(done);
    const DWORD tick = timeGetTime();
    const std::int64_t called = NowNs();
    waveOutWrite(device, &header, sizeof(header));
    while ((header.dwFlags & WHDR_DONE) == 0) {
      WaitForSingleObject(done, 100);
    }
    PrintOnset(i, tick, called, NowNs());
    Sleep(static_cast<DWORD>(gap_ms));
  }
  waveOutUnprepareHeader(device, &header, sizeof(header));
  waveOutClose(device);
  CloseHandle(done);
  return 0;
}

int Onset(const char* file, int count, int gap_ms, const std::string& mode) {
  timeBeginPeriod(1);
  int result = 0;
  if (mode == "device") {
    result = OnsetDevice(file, count, gap_ms);
  } else {
    const std::vector<char> copy = ReadWholeFile(file);
    const bool memory = mode == "memory";
    for (int i = 0; i < count; ++i) {
      const DWORD tick = timeGetTime();
      const std::int64_t called = NowNs();
      if (memory) {
        PlaySoundA(copy.data(), nullptr, SND_MEMORY | SND_SYNC);
      } else {
        PlaySoundA(file, nullptr, 0);
      }
      PrintOnset(i, tick, called, NowNs());
      Sleep(static_cast<DWORD>(gap_ms));
    }
  }
  timeEndPeriod(1);
  return result;
}

int keys_left = 0;

LRESULT CALLBACK KeyWindowProc(HWND window, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  switch (message) {
    case WM_CHAR: {
      const DWORD tick = timeGetTime();
      const std::int64_t handled = NowNs();
      std::printf(
          "{\"probe\": \"key\", \"char\": %u, \"tick\": %lu, "
          "\"handled_ns\": %lld}\n",
          static_cast<unsigned>(wparam & 0xFF),
          static_cast<unsigned long>(tick), static_cast<long long>(handled));
      std::fflush(stdout);
      if (--keys_left <= 0) DestroyWindow(window);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

int Keys(int count) {
  keys_left = count;
  timeBeginPeriod(1);
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = KeyWindowProc;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = "TickProbeKeys";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "TickProbeKeys", "tick_probe keys",
                                WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, window_class.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  std::printf("{\"probe\": \"keys-ready\"}\n");
  std::fflush(stdout);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  timeEndPeriod(1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "resolution") == 0) {
    return Resolution(std::atoi(argv[2]));
  }
  if (argc == 2 && std::strcmp(argv[1], "clock") == 0) return Clock();
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "onset") == 0) {
    return Onset(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                 argc == 6 ? argv[5] : "file");
  }
  if (argc == 3 && std::strcmp(argv[1], "keys") == 0) {
    return Keys(std::atoi(argv[2]));
  }
  std::fprintf(stderr,
               "usage: tick_probe resolution MS | clock | "
               "onset FILE N GAP_MS [file|memory|device] | keys N\n");
  return 2;
}
