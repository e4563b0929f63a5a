// capture_clock.h - places recorded samples on the program's tick: the
// capture packets' performance-counter stamps give each sample a time, and
// readings of the tick beside the counter turn that time into ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelora::check {

// One packet of the capture stream: where it lies in the recording, how
// many frames it holds, and the counter time (seconds) stamped on it.
struct CapturePacket {
  std::uint64_t position = 0;
  std::uint32_t frames = 0;
  double stamp_s = 0;
};

// What a packet's stamp marks. Windows documents the time at which the
// packet's first frame was recorded; Wine's audio drivers stamp a packet
// when they hand it on, after its last frame has arrived.
enum class StampMeaning { FirstFrame, AfterLastFrame };

// The time of a recorded sample, and how far the stamps around it scatter.
struct SampleTime {
  double time_s = 0;
  // The median minus the offset used (offsets: stamp minus the stamped
  // frame's time on the recording's own clock): how much later than the
  // early ones a typical stamp came.
  double scatter_ms = 0;
  std::size_t packets = 0;
};

// The recording's own sample clock carries the timing; the stamps only set
// where it lies on the counter. Each packet gives an offset (its stamp
// minus the time of the frame it stamps at the recording's rate); a stamp
// taken late only makes its offset larger, so the low end of the offsets
// among the packets within window_s of a sample is taken, which also
// follows a slow drift between the sound card's clock and the counter. The
// low end is the 5th percentile rather than the smallest offset, so that
// one stray stamp (a position that jumped, a stamp from another packet)
// does not move every sample near it.
class CaptureClock {
 public:
  CaptureClock(double rate, StampMeaning meaning, double window_s = 1.0);

  // Which of the sorted offsets near a sample sets its place.
  static constexpr double kLowEnd = 0.05;

  // Packets in the order they came.
  void Add(const CapturePacket& packet);

  // Counter time of recording index `sample` (fractional).
  SampleTime Place(double sample) const;

  // Recording index at a counter time, by the low end of the offsets of
  // the whole run: good to the drift over the run, for choosing where to
  // search.
  double RoughIndex(double time_s) const;

 private:
  double Offset(const CapturePacket& packet) const;

  double rate_;
  StampMeaning meaning_;
  double window_s_;
  std::vector<CapturePacket> packets_;
  std::vector<double> offsets_;  // of every packet, in order
};

// One observed step of the tick: the tick took value `tick` between two
// counter readings, whose midpoint is time_s.
struct TickStep {
  double time_s = 0;
  std::uint32_t tick = 0;
  double width_ms = 0;  // between the two readings
};

// Turns counter time into the tick's scale: a straight line through the
// observed steps (least squares), so that tick value T begins at the time
// the line gives T. A sound that starts at tick time 1234.6 started 0.6 ms
// into the millisecond that the tick reads as 1234. Tick values are taken
// relative to the first step's, so a wrap of the count does not break it.
class TickMap {
 public:
  explicit TickMap(std::span<const TickStep> steps);

  bool valid() const { return valid_; }
  // Tick time (ms, relative to base()) of a counter time.
  double TickAt(double time_s) const;
  // The counter time at a tick time (relative to base()).
  double TimeAt(double tick) const;
  // A tick reading relative to base(), modulo 2^32.
  double Relative(std::uint32_t tick) const;
  // Milliseconds of tick per second of counter (1000 for equal rates).
  double rate() const { return slope_; }
  // The largest distance of an observed step from the line, in ms.
  double worst_residual_ms() const { return worst_; }

 private:
  bool valid_ = false;
  std::uint32_t base_ = 0;
  double slope_ = 1000, intercept_ = 0, worst_ = 0;
};

}  // namespace kelora::check
