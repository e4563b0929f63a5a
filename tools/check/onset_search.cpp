// onset_search.cpp - resampling, FFT cross-correlation and peak finding.
#include "onset_search.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace kelora::check {
namespace {

using Complex = std::complex<double>;

// In-place iterative radix-2 FFT; size a power of two. inverse leaves the
// result unscaled (times the size).
void Fft(std::vector<Complex>& data, bool inverse) {
  const std::size_t n = data.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle =
        2 * std::numbers::pi / static_cast<double>(length) * (inverse ? 1 : -1);
    const Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += length) {
      Complex w(1);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const Complex even = data[start + k];
        const Complex odd = data[start + k + length / 2] * w;
        data[start + k] = even + odd;
        data[start + k + length / 2] = even - odd;
        w *= step;
      }
    }
  }
}

std::size_t PowerOfTwoAtLeast(std::size_t n) {
  std::size_t size = 1;
  while (size < n) size <<= 1;
  return size;
}

}  // namespace

std::vector<float> Resample(std::span<const float> signal, double from_rate,
                            double to_rate) {
  if (signal.empty() || from_rate <= 0 || to_rate <= 0) return {};
  if (from_rate == to_rate) return {signal.begin(), signal.end()};
  const double ratio = from_rate / to_rate;
  const auto count = static_cast<std::size_t>(std::floor(
                         static_cast<double>(signal.size() - 1) / ratio)) +
                     1;
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * ratio;
    const auto below = static_cast<std::size_t>(at);
    const double part = at - static_cast<double>(below);
    const float next =
        below + 1 < signal.size() ? signal[below + 1] : signal[below];
    out[i] = static_cast<float>(signal[below] + part * (next - signal[below]));
  }
  return out;
}

std::vector<double> CorrelationScores(std::span<const float> recording,
                                      std::span<const float> reference) {
  const std::size_t m = reference.size();
  if (m == 0 || recording.size() < m) return {};
  const std::size_t places = recording.size() - m + 1;
  std::vector<double> score(places, 0.0);

  double reference_energy = 0;
  for (float x : reference) reference_energy += double{x} * x;
  if (reference_energy <= 0) return score;

  // Correlation at every shift: IFFT(FFT(recording) * conj(FFT(reference))).
  const std::size_t size = PowerOfTwoAtLeast(recording.size() + m);
  std::vector<Complex> a(size), b(size);
  for (std::size_t i = 0; i < recording.size(); ++i) a[i] = recording[i];
  for (std::size_t i = 0; i < m; ++i) b[i] = reference[i];
  Fft(a, false);
  Fft(b, false);
  for (std::size_t i = 0; i < size; ++i) a[i] *= std::conj(b[i]);
  Fft(a, true);

  // The recording's energy under the reference at each shift, from running
  // sums of squares.
  std::vector<double> squares(recording.size() + 1, 0.0);
  for (std::size_t i = 0; i < recording.size(); ++i) {
    squares[i + 1] = squares[i] + double{recording[i]} * recording[i];
  }
  const double quiet = reference_energy * 1e-12;
  for (std::size_t k = 0; k < places; ++k) {
    const double energy = squares[k + m] - squares[k];
    if (energy <= quiet) continue;
    score[k] = std::clamp(a[k].real() / static_cast<double>(size) /
                              std::sqrt(energy * reference_energy),
                          -1.0, 1.0);
  }
  return score;
}

namespace {

// The match at `peak` of the scores, refined between samples by a parabola
// through it and its neighbours.
SoundMatch MatchAt(const std::vector<double>& score, std::size_t peak) {
  SoundMatch match;
  match.score = std::abs(score[peak]);
  match.inverted = score[peak] < 0;
  match.position = static_cast<double>(peak);
  if (match.score > 0 && peak > 0 && peak + 1 < score.size()) {
    const double left = std::abs(score[peak - 1]);
    const double right = std::abs(score[peak + 1]);
    const double bend = left - 2 * match.score + right;
    if (bend < 0) match.position += 0.5 * (left - right) / bend;
  }
  return match;
}

std::size_t BestIn(const std::vector<double>& score, std::size_t from,
                   std::size_t to) {
  std::size_t peak = from;
  for (std::size_t k = from + 1; k < to; ++k) {
    if (std::abs(score[k]) > std::abs(score[peak])) peak = k;
  }
  return peak;
}

}  // namespace

SoundMatch FindSound(std::span<const float> recording,
                     std::span<const float> reference) {
  const std::vector<double> score = CorrelationScores(recording, reference);
  if (score.empty()) return {};
  return MatchAt(score, BestIn(score, 0, score.size()));
}

SoundMatch FindFirstSound(std::span<const float> recording,
                          std::span<const float> reference, double region) {
  std::vector<double> score = CorrelationScores(recording, reference);
  if (score.empty()) return {};
  // The input's polarity is that of the best place; half a period of a
  // tone away the opposite sign scores almost as high, so only places of
  // the same sign count.
  const double best = score[BestIn(score, 0, score.size())];
  if (best == 0) return {};
  const double sign = best < 0 ? -1.0 : 1.0;
  for (double& s : score) s = std::max(s * sign, 0.0);
  std::size_t first = 0;
  while (score[first] < 0.9 * std::abs(best)) ++first;
  const auto end =
      std::min(score.size(),
               first + 1 + static_cast<std::size_t>(std::max(region, 0.0)));
  SoundMatch match = MatchAt(score, BestIn(score, first, end));
  match.inverted = sign < 0;
  return match;
}

float PeakOf(std::span<const float> samples) {
  float peak = 0;
  for (float x : samples) peak = std::fmax(peak, std::fabs(x));
  return peak;
}

}  // namespace kelora::check
