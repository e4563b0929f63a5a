// loopback_capture.h - records the default input device without a break,
// through WASAPI in shared mode, on a thread of its own: the samples as one
// mono recording and each packet's place and counter stamp.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "capture_clock.h"
#include "wave_file.h"

namespace kelora::check {

class LoopbackCapture {
 public:
  // Opens the default input (capture, console role). Null with `error` set
  // when there is none or it cannot be opened. COM must be initialised on
  // the calling thread (multithreaded).
  static std::unique_ptr<LoopbackCapture> Open(std::string& error);
  ~LoopbackCapture();
  LoopbackCapture(const LoopbackCapture&) = delete;
  LoopbackCapture& operator=(const LoopbackCapture&) = delete;

  // Starts the stream and the thread that drains it every few ms.
  bool Start(std::string& error);
  // Stops both; afterwards the recording is complete.
  void Stop();

  const std::string& device_name() const { return device_name_; }
  const SampleFormat& format() const { return format_; }
  // Mono, at format().rate; index = the device's position in frames.
  const std::vector<float>& recording() const { return recording_; }
  const std::vector<CapturePacket>& packets() const { return packets_; }
  // Packets the device flagged as following a gap, and frames it marked
  // silent; both are kept in place as silence.
  std::size_t discontinuities() const { return discontinuities_; }
  std::string error() const { return thread_error_; }

 private:
  struct Interfaces;
  LoopbackCapture();
  static DWORD WINAPI ThreadMain(void* self);
  void Drain();

  std::unique_ptr<Interfaces> com_;
  std::string device_name_;
  SampleFormat format_;
  std::vector<float> recording_;
  std::vector<CapturePacket> packets_;
  std::size_t discontinuities_ = 0;
  std::string thread_error_;
  HANDLE thread_ = nullptr;
  volatile LONG stop_ = 0;
};

// The counter (QueryPerformanceCounter) in seconds.
double CounterSeconds();

// The friendly name of the default output or input device, "" when none.
std::string DefaultDeviceName(bool input);

}  // namespace kelora::check
