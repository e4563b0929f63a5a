// The warm-up silence must be a WAV file that PlaySoundA accepts from
// memory: a canonical header whose sizes agree with the data, and only
// zero samples, so that nothing is heard.
#include "silent_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelora::shell {
namespace {

TEST(SilentWaveTest, ProgramsSilenceHasTheCanonicalHeaderAndZeroSamples) {
  const std::vector<char> wave =
      MakeSilentWave(kSilenceSampleRate, kSilenceMilliseconds);
  // 20 ms at 44.1 kHz: 882 frames of 2 bytes.
  const std::string expected_header(
      "RIFF\x08\x07\x00\x00WAVE"
      "fmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00"
      "\x02\x00\x10\x00"
      "data\xE4\x06\x00\x00",
      44);
  ASSERT_EQ(wave.size(), 44u + 1764u);
  EXPECT_EQ(std::string(wave.begin(), wave.begin() + 44), expected_header);
  EXPECT_TRUE(std::all_of(wave.begin() + 44, wave.end(),
                          [](char byte) { return byte == 0; }));
}

TEST(SilentWaveTest, SizesFollowRateAndLength) {
  struct Case {
    std::uint32_t rate, milliseconds, data_bytes;
  };
  for (const Case& c : {Case{8000, 1, 16}, Case{22050, 10, 440},
                        Case{48000, 1000, 96000}, Case{44100, 0, 0}}) {
    SCOPED_TRACE(testing::Message()
                 << c.rate << " Hz, " << c.milliseconds << " ms");
    const std::vector<char> wave = MakeSilentWave(c.rate, c.milliseconds);
    ASSERT_EQ(wave.size(), 44u + c.data_bytes);
    auto field = [&](std::size_t at) {
      std::uint32_t value = 0;
      for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(wave[at + i]);
      }
      return value;
    };
    EXPECT_EQ(field(4), 36 + c.data_bytes);  // RIFF size
    EXPECT_EQ(field(24), c.rate);            // samples per second
    EXPECT_EQ(field(28), 2 * c.rate);        // bytes per second
    EXPECT_EQ(field(40), c.data_bytes);      // data size
  }
}

}  // namespace
}  // namespace kelora::shell
