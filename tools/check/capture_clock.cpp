// capture_clock.cpp - sample times from capture stamps, counter to tick.
#include "capture_clock.h"

#include <algorithm>
#include <cmath>

namespace kelora::check {

CaptureClock::CaptureClock(double rate, StampMeaning meaning, double window_s)
    : rate_(rate), meaning_(meaning), window_s_(window_s) {}

double CaptureClock::Offset(const CapturePacket& packet) const {
  const double frame = static_cast<double>(packet.position) +
                       (meaning_ == StampMeaning::AfterLastFrame
                            ? static_cast<double>(packet.frames)
                            : 0.0);
  return packet.stamp_s - frame / rate_;
}

namespace {

// The offset at the low end of a sorted set.
double LowEnd(const std::vector<double>& sorted) {
  return sorted[static_cast<std::size_t>(
      CaptureClock::kLowEnd * static_cast<double>(sorted.size() - 1))];
}

}  // namespace

void CaptureClock::Add(const CapturePacket& packet) {
  offsets_.push_back(Offset(packet));
  packets_.push_back(packet);
}

SampleTime CaptureClock::Place(double sample) const {
  SampleTime placed;
  if (packets_.empty()) return placed;
  const double reach = window_s_ * rate_;
  std::vector<double> offsets;
  for (std::size_t i = 0; i < packets_.size(); ++i) {
    if (std::fabs(static_cast<double>(packets_[i].position) - sample) <=
        reach) {
      offsets.push_back(offsets_[i]);
    }
  }
  if (offsets.empty()) {
    // Beyond every packet's reach: the nearest packet.
    const auto nearest = std::min_element(
        packets_.begin(), packets_.end(),
        [sample](const CapturePacket& a, const CapturePacket& b) {
          return std::fabs(static_cast<double>(a.position) - sample) <
                 std::fabs(static_cast<double>(b.position) - sample);
        });
    offsets.push_back(
        offsets_[static_cast<std::size_t>(nearest - packets_.begin())]);
  }
  std::sort(offsets.begin(), offsets.end());
  const double low = LowEnd(offsets);
  placed.time_s = sample / rate_ + low;
  placed.scatter_ms = (offsets[offsets.size() / 2] - low) * 1000.0;
  placed.packets = offsets.size();
  return placed;
}

double CaptureClock::RoughIndex(double time_s) const {
  if (offsets_.empty()) return 0;
  std::vector<double> sorted = offsets_;
  std::sort(sorted.begin(), sorted.end());
  return (time_s - LowEnd(sorted)) * rate_;
}

TickMap::TickMap(std::span<const TickStep> steps) {
  if (steps.empty()) return;
  base_ = steps.front().tick;
  const auto n = static_cast<double>(steps.size());
  // Centred sums keep the fit well conditioned for large counter values.
  double mean_t = 0, mean_k = 0;
  for (const TickStep& s : steps) {
    mean_t += s.time_s;
    mean_k += Relative(s.tick);
  }
  mean_t /= n;
  mean_k /= n;
  double stt = 0, stk = 0;
  for (const TickStep& s : steps) {
    stt += (s.time_s - mean_t) * (s.time_s - mean_t);
    stk += (s.time_s - mean_t) * (Relative(s.tick) - mean_k);
  }
  // Steps all taken within a moment fix no rate: the tick's nominal 1 ms.
  slope_ = stt > 1e-6 ? stk / stt : 1000.0;
  intercept_ = mean_k - slope_ * mean_t;
  for (const TickStep& s : steps) {
    worst_ = std::max(worst_, std::fabs(TickAt(s.time_s) - Relative(s.tick)));
  }
  valid_ = true;
}

double TickMap::TickAt(double time_s) const {
  return intercept_ + slope_ * time_s;
}

double TickMap::TimeAt(double tick) const {
  return (tick - intercept_) / slope_;
}

double TickMap::Relative(std::uint32_t tick) const {
  return static_cast<double>(static_cast<std::int32_t>(tick - base_));
}

}  // namespace kelora::check
