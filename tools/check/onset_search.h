// onset_search.h - finds where a known sound starts in a recording: the
// reference brought to the recording's rate, then normalised
// cross-correlation (by FFT) with a sub-sample peak.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kelora::check {

// The signal at another sample rate, by linear interpolation; sample i of
// the result lies at time i / to_rate.
std::vector<float> Resample(std::span<const float> signal, double from_rate,
                            double to_rate);

// Where the reference fits the recording best.
struct SoundMatch {
  double position = 0;    // recording index of reference sample 0, fractional
  double score = 0;       // normalised correlation at that place, 0..1
  bool inverted = false;  // the recording has the reference's opposite sign
};

// A score below this means that the reference is not in the recording.
inline constexpr double kMinMatchScore = 0.5;

// Slides the whole reference over the recording (every place where it fits
// entirely) and returns the place with the largest normalised correlation in
// magnitude: the sum of the products over the square root of the product
// of both energies. The peak is refined between samples by a parabola
// through it and its neighbours. Score 0 when the recording is shorter than
// the reference or silent there.
SoundMatch FindSound(std::span<const float> recording,
                     std::span<const float> reference);

// The normalised correlation (signed) at every place where the whole
// reference fits; empty when the recording is shorter than the reference.
std::vector<double> CorrelationScores(std::span<const float> recording,
                                      std::span<const float> reference);

// The first place where the reference fits nearly as well as anywhere:
// the earliest place scoring at least 90 % of the best score with the best
// place's sign, then the best place within `region` samples after it. For a
// sound's start, where the same opening may come again later in the sound (a
// repeated note) and where places a few periods of a tone apart score almost
// alike. (A place d samples early, where only the last L - d of the L reference
// samples lie on the sound, scores about sqrt((L - d) / L): at 90 % that is at
// most a fifth of the reference early, which `region` must cover.)
SoundMatch FindFirstSound(std::span<const float> recording,
                          std::span<const float> reference, double region);

// The largest magnitude in the samples.
float PeakOf(std::span<const float> samples);

}  // namespace kelora::check
