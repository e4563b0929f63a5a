// wave_and_stimuli_test.cpp - WAVE files of every supported encoding, the
// ones refused, and the stimulus warnings on a clean and a spoiled set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "signal_fixtures.h"
#include "statistics.h"
#include "stimulus_check.h"
#include "wave_file.h"

namespace kelora::check {
namespace {

using testing::Put16;
using testing::Put32;
using testing::ToneSequence;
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

// Eight sequences of the same length and level, like the demo sounds.
std::vector<std::vector<float>> CleanSet() {
  std::vector<std::vector<float>> set;
  for (int n = 1; n <= 8; ++n) {
    std::vector<float> s =
        ToneSequence(44100, {200.0 * n, 150.0 * n + 90}, 370, 40);
    s.resize(static_cast<std::size_t>(44100 * 0.82), 0.0f);
    set.push_back(s);
  }
  return set;
}

std::vector<StimulusFigures> Measure(
    const std::vector<std::vector<float>>& set) {
  std::vector<StimulusFigures> figures;
  for (std::size_t i = 0; i < set.size(); ++i) {
    figures.push_back(
        MeasureStimulus(std::to_string(i + 1) + ".wav", Wave16(set[i])));
  }
  return figures;
}

TEST(StimulusWarnings, ACleanSetGivesNone) {
  const std::vector<StimulusFigures> figures = Measure(CleanSet());
  EXPECT_EQ(StimulusWarnings(figures), std::vector<std::string>{});
  EXPECT_NEAR(figures[0].duration_ms, 820, 0.05);
  EXPECT_NEAR(figures[0].peak_dbfs, -6.02, 0.05);
  EXPECT_LT(figures[0].leading_silence_ms, 1.0);
}

// One file each 140 ms longer, 6 dB quieter, with 25 ms of leading silence
// (the same length), clipped: each gets its own warning, no other file one.
TEST(StimulusWarnings, EachSpoiledFileIsSingledOut) {
  std::vector<std::vector<float>> set = CleanSet();
  set[1].resize(set[1].size() + 44100 * 140 / 1000, 0.0f);
  for (float& x : set[3]) x *= 0.5f;
  set[4].insert(set[4].begin(), 44100 * 25 / 1000, 0.0f);
  set[4].resize(set[0].size());
  for (int i = 0; i < 40; ++i) set[6][5000 + i] = 1.0f;
  std::vector<StimulusFigures> figures = Measure(set);
  figures[7].problem = "the sound card refuses its format";

  std::vector<double> levels;
  for (const StimulusFigures& f : figures) levels.push_back(f.rms_dbfs);
  const double median_level = Median(levels);
  auto Db = [](double db) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", db);
    return std::string(text);
  };
  const std::vector<std::string> warnings = StimulusWarnings(figures);
  const std::vector<std::string> expected = {
      "warning: 2.wav: lasts 960 ms, 140 ms longer than the median of the "
      "eight (820 ms); playback blocks for the whole sound, so the RTs of its "
      "stimuli come out 140 ms longer",
      "warning: 4.wav: RMS level " + Db(figures[3].rms_dbfs) +
          " dBFS, 6.0 dB below the median of the eight (" + Db(median_level) +
          " dBFS)",
      "warning: 5.wav: " + Db(figures[4].leading_silence_ms) +
          " ms of leading silence before the first sample above -40 dBFS; it "
          "adds to every RT of its stimulus",
      "warning: 7.wav: 40 clipped samples (at full scale)",
      "warning: 8.wav: cannot be played: the sound card refuses its format",
  };
  EXPECT_EQ(warnings, expected);
  // The 25 ms put in front, and the tone's own first rise to -40 dBFS.
  EXPECT_NEAR(figures[4].leading_silence_ms,
              25 + Measure(CleanSet())[4].leading_silence_ms, 0.05);
}

TEST(StimulusWarnings, MissingAndUnreadableFiles) {
  std::vector<StimulusFigures> figures = Measure(CleanSet());
  figures[2] = MeasureStimulus("3.wav", std::nullopt);
  figures[5] = MeasureStimulus("6.wav", std::vector<std::uint8_t>{'x'});
  EXPECT_FALSE(figures[2].present);
  EXPECT_TRUE(figures[5].present);
  EXPECT_FALSE(figures[5].readable);
  EXPECT_EQ(StimulusWarnings(figures),
            (std::vector<std::string>{
                "warning: 3.wav: missing from the working folder",
                "warning: 6.wav: cannot be played: not a RIFF WAVE file"}));
}

}  // namespace
}  // namespace kelora::check
