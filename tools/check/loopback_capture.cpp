// loopback_capture.cpp - WASAPI shared-mode capture of the default input.
#include "loopback_capture.h"

#include <initguid.h>
// after initguid.h, so that the interface and property ids are defined here
#include <audioclient.h>
#include <functiondiscoverykeys_devpkey.h>
#include <mmdeviceapi.h>

#include <cstdio>
#include <cstring>

#include "file_system.h"

namespace kelora::check {
namespace {

constexpr REFERENCE_TIME kBufferDuration = 10'000'000;  // 1 s, in 100 ns
constexpr DWORD kPollMs = 3;

template <typename T>
struct ComPtr {
  T* p = nullptr;
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

std::string HresultText(const char* what, HRESULT hr) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (0x%08lX)", what,
                static_cast<unsigned long>(hr));
  return text;
}

std::string FriendlyName(IMMDevice* device) {
  ComPtr<IPropertyStore> store;
  if (FAILED(device->OpenPropertyStore(STGM_READ, store.out()))) return {};
  PROPVARIANT value;
  PropVariantInit(&value);
  std::string name;
  if (SUCCEEDED(store->GetValue(PKEY_Device_FriendlyName, &value)) &&
      value.vt == VT_LPWSTR) {
    if (value.pwszVal) name = Utf8OfWide(value.pwszVal);
  }
  PropVariantClear(&value);
  return name;
}

bool FormatOf(const WAVEFORMATEX* wave, SampleFormat& format) {
  format.channels = wave->nChannels;
  format.rate = wave->nSamplesPerSec;
  format.bits = wave->wBitsPerSample;
  WORD tag = wave->wFormatTag;
  if (tag == WAVE_FORMAT_EXTENSIBLE && wave->cbSize >= 22) {
    const auto* ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wave);
    tag = static_cast<WORD>(ext->SubFormat.Data1);
  }
  if (tag == 1) {
    format.kind = SampleKind::Integer;
  } else if (tag == 3) {
    format.kind = SampleKind::Float;
  } else {
    return false;
  }
  return CanDecode(format);
}

}  // namespace

struct LoopbackCapture::Interfaces {
  ComPtr<IMMDevice> device;
  ComPtr<IAudioClient> client;
  ComPtr<IAudioCaptureClient> capture;
};

double CounterSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency;
}

std::string DefaultDeviceName(bool input) {
  ComPtr<IMMDeviceEnumerator> devices;
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                              __uuidof(IMMDeviceEnumerator),
                              reinterpret_cast<void**>(devices.out())))) {
    return {};
  }
  ComPtr<IMMDevice> device;
  if (FAILED(devices->GetDefaultAudioEndpoint(input ? eCapture : eRender,
                                              eConsole, device.out()))) {
    return {};
  }
  return FriendlyName(device.p);
}

LoopbackCapture::LoopbackCapture() : com_(std::make_unique<Interfaces>()) {}

LoopbackCapture::~LoopbackCapture() { Stop(); }

std::unique_ptr<LoopbackCapture> LoopbackCapture::Open(std::string& error) {
  std::unique_ptr<LoopbackCapture> self(new LoopbackCapture());
  ComPtr<IMMDeviceEnumerator> devices;
  HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr,
                                CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(devices.out()));
  if (FAILED(hr)) {
    error = HresultText("starting the Windows audio device list", hr);
    return nullptr;
  }
  hr = devices->GetDefaultAudioEndpoint(eCapture, eConsole,
                                        self->com_->device.out());
  if (FAILED(hr)) {
    error = "no input device: this PC has no default recording device";
    return nullptr;
  }
  self->device_name_ = FriendlyName(self->com_->device.p);
  hr = self->com_->device->Activate(
      __uuidof(IAudioClient), CLSCTX_ALL, nullptr,
      reinterpret_cast<void**>(self->com_->client.out()));
  if (FAILED(hr)) {
    error = HresultText("opening the input device", hr);
    return nullptr;
  }
  WAVEFORMATEX* mix = nullptr;
  hr = self->com_->client->GetMixFormat(&mix);
  if (FAILED(hr) || !mix) {
    error = HresultText("asking the input device for its format", hr);
    return nullptr;
  }
  const bool known = FormatOf(mix, self->format_);
  if (known) {
    hr = self->com_->client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0,
                                        kBufferDuration, 0, mix, nullptr);
  }
  CoTaskMemFree(mix);
  if (!known) {
    error =
        "the input device records in a sample format this program does not "
        "read";
    return nullptr;
  }
  if (FAILED(hr)) {
    error = HresultText("setting up the input stream", hr);
    return nullptr;
  }
  hr = self->com_->client->GetService(
      __uuidof(IAudioCaptureClient),
      reinterpret_cast<void**>(self->com_->capture.out()));
  if (FAILED(hr)) {
    error = HresultText("opening the input stream", hr);
    return nullptr;
  }
  return self;
}

bool LoopbackCapture::Start(std::string& error) {
  const HRESULT hr = com_->client->Start();
  if (FAILED(hr)) {
    error = HresultText("starting the input stream", hr);
    return false;
  }
  stop_ = 0;
  recording_.reserve(static_cast<std::size_t>(format_.rate) * 600);
  thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
  if (!thread_) {
    com_->client->Stop();
    error = "the recording thread could not be started";
    return false;
  }
  SetThreadPriority(thread_, THREAD_PRIORITY_TIME_CRITICAL);
  return true;
}

void LoopbackCapture::Stop() {
  if (!thread_) return;
  InterlockedExchange(&stop_, 1);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  com_->client->Stop();
}

DWORD WINAPI LoopbackCapture::ThreadMain(void* self) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  auto* capture = static_cast<LoopbackCapture*>(self);
  while (InterlockedCompareExchange(&capture->stop_, 0, 0) == 0) {
    Sleep(kPollMs);
    capture->Drain();
  }
  capture->Drain();
  CoUninitialize();
  return 0;
}

void LoopbackCapture::Drain() {
  const std::size_t frame_bytes =
      static_cast<std::size_t>(format_.channels) * format_.bits / 8;
  std::vector<float> samples;
  for (;;) {
    UINT32 waiting = 0;
    HRESULT hr = com_->capture->GetNextPacketSize(&waiting);
    if (FAILED(hr)) {
      if (thread_error_.empty())
        thread_error_ = HresultText("reading the input", hr);
      return;
    }
    if (waiting == 0) return;
    BYTE* data = nullptr;
    UINT32 frames = 0;
    DWORD flags = 0;
    UINT64 position = 0, stamp = 0;
    hr = com_->capture->GetBuffer(&data, &frames, &flags, &position, &stamp);
    if (FAILED(hr) || hr == AUDCLNT_S_BUFFER_EMPTY) return;
    if (flags & AUDCLNT_BUFFERFLAGS_DATA_DISCONTINUITY) ++discontinuities_;
    samples.clear();
    if (flags & AUDCLNT_BUFFERFLAGS_SILENT) {
      samples.assign(static_cast<std::size_t>(frames) * format_.channels, 0.0f);
    } else {
      DecodeSamples({data, frames * frame_bytes}, format_, samples);
    }
    const std::vector<float> mono = MonoMix(samples, format_.channels);
    // The recording's index is the device position: a gap stays a gap
    // (of silence), a packet that goes back overwrites what it repeats.
    recording_.resize(position);
    recording_.insert(recording_.end(), mono.begin(), mono.end());
    if (!(flags & AUDCLNT_BUFFERFLAGS_TIMESTAMP_ERROR)) {
      packets_.push_back({position, frames, static_cast<double>(stamp) * 1e-7});
    }
    com_->capture->ReleaseBuffer(frames);
  }
}

}  // namespace kelora::check
