// onset_search_test.cpp - the sound search on recordings made from known
// sounds at known places: noise, gain, sign, another sample rate, silence.
#include "onset_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "signal_fixtures.h"

namespace kelora::check {
namespace {

using testing::AddNoise;
using testing::ToneSequence;

struct SearchCase {
  const char* name;
  double reference_rate;
  double recording_rate;
  double place_s;  // where the sound starts in the recording
  double gain;
  double noise;
  double tolerance_samples;
};

std::ostream& operator<<(std::ostream& out, const SearchCase& c) {
  return out << c.name;
}

class FindSoundTest : public ::testing::TestWithParam<SearchCase> {};

// The recording is silence, then the sound (resampled to the recording's
// rate when the rates differ), then silence; the search must put reference
// sample 0 where the sound was placed.
TEST_P(FindSoundTest, FindsTheSoundWhereItWasPlaced) {
  const SearchCase& c = GetParam();
  const std::vector<float> sound =
      ToneSequence(c.reference_rate, {523.25, 659.26, 783.99});
  // Placed at a fractional position: the sound is resampled from a time
  // origin that lies place_s before the recording's sample 0.
  const std::vector<float> at_rate =
      Resample(sound, c.reference_rate, c.recording_rate);
  const double place = c.place_s * c.recording_rate;
  std::vector<float> recording(
      static_cast<std::size_t>(c.recording_rate * 1.5));
  const auto whole = static_cast<std::size_t>(place);
  const double part = place - static_cast<double>(whole);
  // Linear interpolation between neighbours shifts the sound by `part`.
  for (std::size_t i = 0; i + 1 < at_rate.size(); ++i) {
    const double value =
        at_rate[i] * (1 - part) + (i > 0 ? at_rate[i - 1] : 0.0f) * part;
    recording[whole + i] = static_cast<float>(c.gain * value);
  }
  AddNoise(recording, c.noise);

  const std::vector<float> reference = Resample(
      std::vector<float>(sound.begin(), sound.begin() + sound.size() / 2),
      c.reference_rate, c.recording_rate);
  const SoundMatch match = FindSound(recording, reference);
  EXPECT_NEAR(match.position, place, c.tolerance_samples);
  EXPECT_GE(match.score, kMinMatchScore);
  EXPECT_EQ(match.inverted, c.gain < 0);
}

const SearchCase kSearchCases[] = {
    {"same rate, whole sample", 44100, 44100, 0.3, 1.0, 0.0, 0.05},
    {"same rate, fractional", 44100, 44100, 0.30002, 1.0, 0.0, 0.2},
    {"quiet and noisy", 44100, 44100, 0.123, 0.05, 0.01, 0.5},
    {"inverted input", 44100, 44100, 0.4, -0.7, 0.001, 0.2},
    {"to 48 kHz", 44100, 48000, 0.25, 0.8, 0.001, 0.5},
    {"to 96 kHz", 44100, 96000, 0.2, 0.8, 0.001, 1.0},
    {"at the very start", 44100, 44100, 0.0, 1.0, 0.0, 0.05},
};

INSTANTIATE_TEST_SUITE_P(Places, FindSoundTest,
                         ::testing::ValuesIn(kSearchCases));

TEST(FindSound, SilenceOrAnotherSoundIsNoMatch) {
  const std::vector<float> reference = ToneSequence(48000, {440, 880});
  std::vector<float> silent(48000, 0.0f);
  EXPECT_EQ(FindSound(silent, reference).score, 0.0);

  std::vector<float> noise(48000, 0.0f);
  AddNoise(noise, 0.1);
  EXPECT_LT(FindSound(noise, reference).score, kMinMatchScore);

  // Another stimulus: other pitches.
  std::vector<float> other(48000, 0.0f);
  const std::vector<float> tones = ToneSequence(48000, {146.8, 185.0});
  std::copy(tones.begin(), tones.end(), other.begin() + 4000);
  EXPECT_LT(FindSound(other, reference).score, kMinMatchScore);
}

TEST(FindSound, ARecordingShorterThanTheReferenceIsNoMatch) {
  const std::vector<float> reference = ToneSequence(48000, {440});
  const std::vector<float> recording(reference.begin(),
                                     reference.begin() + reference.size() / 2);
  EXPECT_EQ(FindSound(recording, reference).score, 0.0);
}

TEST(Resample, KeepsTimeAndPitch) {
  // A 1 kHz sine at 44.1 kHz, brought to 48 kHz: sample i lies at i / 48000.
  std::vector<float> sine(4410);
  for (std::size_t i = 0; i < sine.size(); ++i) {
    sine[i] =
        static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / 44100.0));
  }
  const std::vector<float> out = Resample(sine, 44100, 48000);
  EXPECT_EQ(out.size(), 4799u);  // none past the last input sample
  for (std::size_t i = 0; i < out.size(); i += 97) {
    EXPECT_NEAR(out[i], std::sin(2 * std::numbers::pi * 1000 * i / 48000.0),
                0.01)
        << i;
  }
}

}  // namespace
}  // namespace kelora::check

namespace kelora::check {
namespace {

// The same opening twice (a repeated note): the first is the sound's start,
// whatever the polarity, even when the second matches a little better.
TEST(FindFirstSound, TheFirstOfTwoOpeningsInEitherPolarity) {
  const std::vector<float> note = ToneSequence(48000, {987.8}, 150, 40);
  const std::vector<float> opening(note.begin(),
                                   note.begin() + 48000 * 60 / 1000);
  for (float polarity : {1.0f, -1.0f}) {
    SCOPED_TRACE(polarity);
    std::vector<float> recording(48000, 0.0f);
    for (std::size_t k = 0; k < note.size(); ++k) {
      recording[7000 + k] += polarity * 0.3f * note[k];
      recording[7000 + note.size() + k] += polarity * 0.3f * note[k];
    }
    AddNoise(recording, 0.003);
    for (std::size_t k = 0; k < note.size(); ++k) {  // the second one cleaner
      recording[7000 + note.size() + k] = polarity * 0.3f * note[k];
    }
    const SoundMatch first = FindFirstSound(recording, opening, 48000 * 0.020);
    EXPECT_NEAR(first.position, 7000, 0.3);
    EXPECT_EQ(first.inverted, polarity < 0);
    EXPECT_GT(FindSound(recording, opening).position, 7000 + note.size() - 1.0);
  }
}

}  // namespace
}  // namespace kelora::check
