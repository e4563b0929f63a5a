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
  double position = 0;  // recording index of reference sample 0, fractional
  double score = 0;     // normalised correlation at that place, 0..1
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

// The largest magnitude in the samples.
float PeakOf(std::span<const float> samples);

}  // namespace kelora::check
