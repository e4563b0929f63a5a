// wave_and_stimuli_test.cpp - the stimulus warnings on a clean and a spoiled
// set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "signal_fixtures.h"
#include "statistics.h"
#include "stimulus_check.h"

namespace kelora::check {
namespace {

using testing::ToneSequence;
using testing::Wave16;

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
