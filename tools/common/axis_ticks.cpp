// axis_ticks.cpp - round-step ticks whose labels do not overlap.
#include "axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelora {
namespace {

// mantissa (1, 2 or 5) times ten to the exponent.
struct RoundStep {
  int mantissa = 1;
  int exponent = 0;

  // k steps, worked out so that a decimal value such as 0.3 comes out as the
  // double nearest to it (k * 0.1 would not).
  double Times(long long k) const {
    const double units = static_cast<double>(k * mantissa);
    return exponent < 0 ? units / std::pow(10.0, -exponent)
                        : units * std::pow(10.0, exponent);
  }
  double value() const { return Times(1); }
  int decimals() const { return std::max(0, -exponent); }
  RoundStep Next() const {
    return mantissa == 1   ? RoundStep{2, exponent}
           : mantissa == 2 ? RoundStep{5, exponent}
                           : RoundStep{1, exponent + 1};
  }
};

RoundStep RoundAtLeast(double at_least) {
  RoundStep step{1, static_cast<int>(std::floor(std::log10(at_least)))};
  // One step down first: log10 of 1000 may come out just below 3.
  step.exponent -= 1;
  while (step.value() < at_least * (1 - 1e-12)) step = step.Next();
  return step;
}

std::vector<Tick> TicksAt(double low, double high, const RoundStep& step) {
  const double size = step.value();
  const auto first = static_cast<long long>(std::ceil(low / size - 1e-9));
  const auto last = static_cast<long long>(std::floor(high / size + 1e-9));
  std::vector<Tick> ticks;
  for (long long k = first; k <= last; ++k) {
    char label[48];
    std::snprintf(label, sizeof label, "%.*f", step.decimals(), step.Times(k));
    ticks.push_back({step.Times(k), label});
  }
  return ticks;
}

bool LabelsFit(const std::vector<Tick>& ticks, double px_per_unit, double step,
               const AxisSpace& space) {
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double needed = (LabelExtent(ticks[i - 1].label, space) +
                           LabelExtent(ticks[i].label, space)) /
                              2 +
                          space.gap_px;
    if (step * px_per_unit < needed) return false;
  }
  return true;
}

}  // namespace

double RoundStepAtLeast(double at_least) {
  return RoundAtLeast(at_least).value();
}

double RoundStepForSteps(double span, int max_steps, double smallest) {
  for (double scale = smallest;; scale *= 10) {
    for (double base : {1.0, 2.0, 5.0}) {
      if (span / (base * scale) <= max_steps) return base * scale;
    }
  }
}

AxisTicks RoundTicksAround(double low, double high, int max_steps,
                           double min_step) {
  for (RoundStep step = RoundAtLeast(min_step);; step = step.Next()) {
    const double size = step.value();
    auto first = static_cast<long long>(std::floor(low / size + 1e-9));
    auto last = static_cast<long long>(std::ceil(high / size - 1e-9));
    if (first == last) {
      --first;
      ++last;
    }
    if (last - first <= max_steps) {
      return {size, TicksAt(step.Times(first), step.Times(last), step)};
    }
  }
}

double LabelExtent(const std::string& label, const AxisSpace& space) {
  // Characters, not bytes: a UTF-8 continuation byte starts none.
  const auto characters = std::count_if(label.begin(), label.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return static_cast<double>(characters) * space.char_px + space.line_px;
}

AxisTicks ChooseTicks(double low, double high, const AxisSpace& space) {
  if (!(high > low)) high = low + 1;
  const double px_per_unit = space.length_px / (high - low);
  RoundStep step = RoundAtLeast(std::max(
      {space.min_step, (high - low) / std::max(space.length_px, 1.0), 1e-9}));
  AxisTicks previous;
  for (;;) {
    AxisTicks chosen{step.value(), TicksAt(low, high, step)};
    if (chosen.ticks.size() < 2) {
      // Too little room for two labels: one tick, the middle one of the
      // finer step when this one has none.
      if (chosen.ticks.empty() && !previous.ticks.empty()) {
        previous.ticks = {previous.ticks[previous.ticks.size() / 2]};
        return previous;
      }
      return chosen;
    }
    if (LabelsFit(chosen.ticks, px_per_unit, step.value(), space)) {
      return chosen;
    }
    previous = std::move(chosen);
    step = step.Next();
  }
}

}  // namespace kelora
