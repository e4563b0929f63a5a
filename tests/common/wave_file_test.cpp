// wave_file_test.cpp - WAVE files of every supported encoding, the ones
// refused, and the samples of a file cut short.
#include "wave_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wave_bytes.h"

namespace kelora {
namespace {

using testing::Put16;
using testing::Put32;
using testing::Wave16;

std::vector<std::uint8_t> WaveWith(std::uint16_t tag, std::uint16_t channels,
                                   std::uint16_t bits,
                                   const std::vector<std::uint8_t>& data,
                                   bool extensible = false) {
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0,   0,   0,   0,
                                 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(b, extensible ? 40 : 16);
  Put16(b, extensible ? 0xFFFE : tag);
  Put16(b, channels);
  Put32(b, 48000);
  Put32(b, 48000u * channels * bits / 8);
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  if (extensible) {
    Put16(b, 22);
    Put16(b, bits);
    Put32(b, 3);
    Put16(b, tag);  // the sub-format GUID begins with the tag
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  for (char c : std::string("LIST")) b.push_back(c);  // a chunk to skip
  Put32(b, 3);
  b.insert(b.end(), {1, 2, 3, 0});  // odd size, padded
  for (char c : std::string("data")) b.push_back(c);
  Put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

struct EncodingCase {
  const char* name;
  std::vector<std::uint8_t> file;
  std::uint16_t channels;
  std::vector<float> samples;
  std::size_t clipped;
};

TEST(ParseWave, ReadsEveryEncoding) {
  const float kFloatOne = 1.0f, kFloatQuarter = -0.25f;
  std::vector<std::uint8_t> floats(8);
  std::memcpy(floats.data(), &kFloatOne, 4);
  std::memcpy(floats.data() + 4, &kFloatQuarter, 4);
  const EncodingCase cases[] = {
      {"8-bit",
       WaveWith(1, 1, 8, {128, 255, 0, 192}),
       1,
       {0, 127 / 128.f, -1, 0.5},
       2},
      {"16-bit",
       WaveWith(1, 1, 16, {0x00, 0x40, 0x00, 0x80, 0xff, 0x7f}),
       1,
       {0.5, -1, 32767 / 32768.f},
       2},
      {"24-bit stereo",
       WaveWith(1, 2, 24, {0, 0, 0x40, 0, 0, 0xC0}),
       2,
       {0.5, -0.5},
       0},
      {"32-bit extensible",
       WaveWith(1, 1, 32, {0, 0, 0, 0x20}, true),
       1,
       {0.25},
       0},
      {"float", WaveWith(3, 2, 32, floats), 2, {1.0, -0.25}, 1},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WaveRead read = ParseWave(c.file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.wave.format.channels, c.channels);
    EXPECT_EQ(read.wave.format.rate, 48000u);
    EXPECT_EQ(read.wave.samples, c.samples);
    EXPECT_EQ(read.wave.clipped, c.clipped);
    EXPECT_EQ(read.wave.frames, c.samples.size() / c.channels);
  }
}

TEST(ParseWave, RefusesWhatNoPlayerReads) {
  const std::vector<std::uint8_t> adpcm = WaveWith(2, 1, 4, {1, 2});
  const std::vector<std::uint8_t> twelve_bit = WaveWith(1, 1, 12, {1, 2});
  std::vector<std::uint8_t> no_data = Wave16({0.1f});
  no_data.resize(36);
  const struct {
    std::vector<std::uint8_t> file;
    const char* error;
  } cases[] = {
      {{'M', 'T', 'h', 'd'}, "not a RIFF WAVE file"},
      {adpcm, "its encoding (format tag 2) is neither PCM nor float"},
      {twelve_bit, "12-bit samples, 1 channels, 48000 Hz are not supported"},
      {no_data, "it has no data chunk"},
  };
  for (const auto& c : cases) {
    const WaveRead read = ParseWave(c.file);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.error);
  }
}

// A data chunk cut short (a copy that stopped) reads as far as it goes, a
// partial frame left out, and says how much of it is there.
TEST(ParseWave, DataCutShortReadsAsFarAsItGoes) {
  std::vector<std::uint8_t> file = Wave16({0.5f, -0.5f, 0.25f, 0.0f});
  file.resize(file.size() - 3);  // one and a half samples gone
  const WaveRead read = ParseWave(file);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.data_declared, 8u);
  EXPECT_EQ(read.data_present, 5u);
  EXPECT_EQ(read.wave.samples, (std::vector<float>{0.5f, -0.5f}));
  EXPECT_EQ(read.wave.frames, 2u);
  EXPECT_DOUBLE_EQ(read.wave.DurationMs(), 2 * 1000.0 / 44100);
}

TEST(MonoMix, MeanOfTheChannelsFrameByFrame) {
  const std::vector<float> stereo = {1.0f, 0.0f, -0.5f, -0.25f};
  EXPECT_EQ(MonoMix(stereo, 2), (std::vector<float>{0.5f, -0.375f}));
  EXPECT_EQ(MonoMix(stereo, 1), stereo);
}

}  // namespace
}  // namespace kelora
