// wave_file.cpp - RIFF WAVE parsing and sample decoding.
#include "wave_file.h"

#include <cstring>

namespace kelora {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Read32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

WaveRead Fail(std::string why) {
  WaveRead read;
  read.error = std::move(why);
  return read;
}

}  // namespace

bool CanDecode(const SampleFormat& format) {
  if (format.channels == 0 || format.rate == 0) return false;
  if (format.kind == SampleKind::Float) return format.bits == 32;
  return format.bits == 8 || format.bits == 16 || format.bits == 24 ||
         format.bits == 32;
}

std::size_t DecodeSamples(std::span<const std::uint8_t> bytes,
                          const SampleFormat& format, std::vector<float>& out) {
  const std::size_t width = format.bits / 8;
  const std::size_t frame = width * format.channels;
  if (!CanDecode(format) || frame == 0) return 0;
  const std::size_t count = bytes.size() / frame * format.channels;
  out.reserve(out.size() + count);
  std::size_t clipped = 0;
  const std::uint8_t* p = bytes.data();
  for (std::size_t i = 0; i < count; ++i, p += width) {
    float value = 0.0f;
    bool at_limit = false;
    if (format.kind == SampleKind::Float) {
      std::memcpy(&value, p, sizeof value);
      at_limit = value >= 1.0f || value <= -1.0f;
    } else if (width == 1) {
      const int code = static_cast<int>(p[0]) - 128;
      value = code / 128.0f;
      at_limit = code == 127 || code == -128;
    } else {
      // Sign-extend the little-endian integer from its top byte.
      std::int32_t code = static_cast<std::int8_t>(p[width - 1]);
      for (std::size_t b = width - 1; b-- > 0;) code = code * 256 + p[b];
      const double full =
          static_cast<double>(std::int64_t{1} << (format.bits - 1));
      value = static_cast<float>(code / full);
      at_limit = code == static_cast<std::int64_t>(full) - 1 ||
                 code == -static_cast<std::int64_t>(full);
    }
    if (at_limit) ++clipped;
    out.push_back(value);
  }
  return clipped;
}

WaveRead ParseWave(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail("not a RIFF WAVE file");
  }
  bool have_format = false;
  SampleFormat format;
  std::uint16_t tag = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = Read32(chunk + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16)
        return Fail("its format chunk is cut short");
      const std::uint8_t* f = chunk + 8;
      tag = Read16(f);
      format.channels = Read16(f + 2);
      format.rate = Read32(f + 4);
      format.bits = Read16(f + 14);
      if (tag == kFormatExtensible) {
        if (size < 40 || available < 40) {
          return Fail("its extensible format chunk is cut short");
        }
        tag = Read16(f + 24);  // the sub-format GUID starts with the tag
      }
      if (tag == kFormatPcm) {
        format.kind = SampleKind::Integer;
      } else if (tag == kFormatFloat) {
        format.kind = SampleKind::Float;
      } else {
        return Fail("its encoding (format tag " + std::to_string(tag) +
                    ") is neither PCM nor float");
      }
      if (!CanDecode(format)) {
        return Fail(std::to_string(format.bits) + "-bit samples, " +
                    std::to_string(format.channels) + " channels, " +
                    std::to_string(format.rate) + " Hz are not supported");
      }
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return Fail("its data come before its format");
      const std::size_t length = size < available ? size : available;
      WaveRead read;
      read.ok = true;
      read.data_declared = size;
      read.data_present = length;
      read.wave.format = format;
      read.wave.clipped =
          DecodeSamples(bytes.subspan(body, length), format, read.wave.samples);
      // A data chunk cut short is read as far as it goes, as players do.
      read.wave.frames = read.wave.samples.size() / format.channels;
      return read;
    }
    at = body + size + (size & 1u);
  }
  return Fail(have_format ? "it has no data chunk" : "it has no format chunk");
}

std::vector<float> MonoMix(std::span<const float> interleaved,
                           std::uint16_t channels) {
  if (channels <= 1) return {interleaved.begin(), interleaved.end()};
  std::vector<float> mono(interleaved.size() / channels);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    float sum = 0.0f;
    for (std::uint16_t c = 0; c < channels; ++c) {
      sum += interleaved[i * channels + c];
    }
    mono[i] = sum / channels;
  }
  return mono;
}

}  // namespace kelora
