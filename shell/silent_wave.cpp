// silent_wave.cpp - builds the silent WAV of the sound output's warm-up.
#include "silent_wave.h"

#include <cstddef>
#include <string_view>

namespace kelora::shell {
namespace {

constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr std::size_t kHeaderBytes = 44;

void StoreTag(std::vector<char>& out, std::size_t at, std::string_view tag) {
  for (char c : tag) out[at++] = c;
}

// RIFF fields are little-endian whatever the machine.
void Store(std::vector<char>& out, std::size_t at, std::uint32_t value,
           int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
  }
}

}  // namespace

std::vector<char> MakeSilentWave(std::uint32_t sample_rate,
                                 std::uint32_t milliseconds) {
  const auto frames = static_cast<std::uint32_t>(std::uint64_t{sample_rate} *
                                                 milliseconds / 1000);
  const std::uint32_t data_bytes = frames * kBlockAlign;

  // The samples stay zero: silence.
  std::vector<char> wave(kHeaderBytes + data_bytes, 0);
  StoreTag(wave, 0, "RIFF");
  Store(wave, 4, 36 + data_bytes, 4);
  StoreTag(wave, 8, "WAVE");
  StoreTag(wave, 12, "fmt ");
  Store(wave, 16, 16, 4);  // size of the format chunk
  Store(wave, 20, 1, 2);   // PCM
  Store(wave, 22, kChannels, 2);
  Store(wave, 24, sample_rate, 4);
  Store(wave, 28, sample_rate * kBlockAlign, 4);
  Store(wave, 32, kBlockAlign, 2);
  Store(wave, 34, kBitsPerSample, 2);
  StoreTag(wave, 36, "data");
  Store(wave, 40, data_bytes, 4);
  return wave;
}

}  // namespace kelora::shell
