// loopback_analysis_test.cpp - a whole loopback run made up: sounds put
// into a 48 kHz recording at known lags after their onset ticks, packets
// stamped late as Wine stamps them, one play never heard, one clipped, one
// held back by an underrun, one broken off; and a run on a busy PC whose
// stamps scatter around some of the plays.
#include "loopback_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "check_report.h"
#include "lag_verdict.h"
#include "onset_search.h"
#include "onsets_plot.h"
#include "signal_fixtures.h"

namespace kelora::check {
namespace {

using testing::AddNoise;
using testing::ToneSequence;

constexpr double kRate = 48000;
constexpr double kStart = 5.0;  // counter time of recording sample 0

struct MadeRun {
  std::vector<float> recording;
  std::vector<std::vector<float>> sounds;  // whole, at kRate
  std::vector<Reference> references;
  std::vector<PlayLog> plays;
  std::vector<double> true_lags;
};

// Play `held_play` meets an output underrun: 80 ms into the sound its
// rest comes 100 ms late, which leaves too little of the
// first 400 ms in place to match.
// Play `cut_play` breaks off after 70 ms: its opening alone is there.
MadeRun MakeRun(int plays, int silent_play, int clipped_play, int held_play,
                int cut_play, double base_lag = 20) {
  MadeRun run;
  std::vector<std::vector<float>> sounds;
  for (int f = 1; f <= 8; ++f) {
    sounds.push_back(
        ToneSequence(44100, {220.0 * f, 165.0 * f + 50, 300.0 + 40 * f}));
    run.sounds.push_back(Resample(sounds.back(), 44100, kRate));
    run.references.push_back(MakeReference(sounds.back(), 44100, kRate));
  }
  run.recording.assign(static_cast<std::size_t>(kRate * (2 + plays * 1.4)),
                       0.0f);
  for (int i = 0; i < plays; ++i) {
    const int file = i % 8 + 1;
    const std::uint32_t onset = 5300 + static_cast<std::uint32_t>(i) * 1400;
    const double lag = base_lag + 3 * std::sin(i);
    const Reference& r = run.references[file - 1];
    run.plays.push_back({file, i / 8 + 1, 400, onset,
                         (onset + 0.4 + lag + r.duration_ms + 380) / 1000.0});
    run.true_lags.push_back(lag);
    if (i == silent_play) continue;
    // Whole-sample placement: the sound starts at tick time onset + lag.
    const auto at = static_cast<std::size_t>(
        std::lround(((onset + lag) / 1000.0 - kStart) * kRate));
    const float gain = i == clipped_play ? 2.5f : 0.3f;
    std::vector<float> sound = run.sounds[file - 1];
    if (i == held_play) {
      sound.insert(sound.begin() + static_cast<std::ptrdiff_t>(0.080 * kRate),
                   static_cast<std::size_t>(0.100 * kRate), 0.0f);
    }
    if (i == cut_play) sound.resize(static_cast<std::size_t>(0.070 * kRate));
    for (std::size_t k = 0; k < sound.size(); ++k) {
      run.recording[at + k] = std::clamp(gain * sound[k], -1.0f, 1.0f);
    }
    run.true_lags.back() = (at / kRate + kStart) * 1000.0 - onset;
  }
  AddNoise(run.recording, 0.002);
  return run;
}

// Packets of 10 ms stamped as Wine stamps them, three in four up to 6 ms
// late; those from sample `busy_from` to `busy_to` instead up to 25 ms
// early or late, as a driver and a capture thread fighting other programs
// for the processor stamp them.
CaptureClock StampedClock(const MadeRun& run, double busy_from = 0,
                          double busy_to = 0) {
  CaptureClock clock(kRate, StampMeaning::AfterLastFrame);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> late(0.0, 0.006);
  std::uniform_real_distribution<double> busy(-0.025, 0.025);
  for (std::uint64_t p = 0, i = 0; p + 480 <= run.recording.size();
       p += 480, ++i) {
    const auto at = static_cast<double>(p);
    const double error = at >= busy_from && at < busy_to ? busy(random)
                         : i % 4                         ? late(random)
                                                         : 0.0;
    clock.Add({p, 480, kStart + (p + 480) / kRate + error});
  }
  return clock;
}

// The tick takes value T at counter time T / 1000 s.
TickMap MillisecondTicks() {
  std::vector<TickStep> steps;
  for (std::uint32_t t : {5000u, 5001u, 5002u, 27000u, 27001u, 62000u}) {
    steps.push_back({t / 1000.0, t, 0.001});
  }
  return TickMap(steps);
}

TEST(AnalysePlays, FindsEveryHeardPlayAtItsLag) {
  const MadeRun run = MakeRun(16, 5, 9, 12, 14);
  const CaptureClock clock = StampedClock(run);
  const TickMap ticks = MillisecondTicks();

  const std::vector<PlayResult> results =
      AnalysePlays(run.recording, clock, ticks, run.plays, run.references);
  ASSERT_EQ(results.size(), 16u);
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    const PlayResult& r = results[i];
    if (i == 5) {
      EXPECT_FALSE(r.found);
      EXPECT_LT(r.score, kMinMatchScore);
      continue;
    }
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.lag_ms, run.true_lags[i], 0.05);
    EXPECT_NEAR(r.block_ms, 380.4 + 20 + 3 * std::sin(i), 0.01);
    EXPECT_EQ(r.clipped, i == 9);
    EXPECT_GT(r.score, 0.99);  // the start matches, also for play 12
    EXPECT_LT(r.scatter_ms, 3.0);
    EXPECT_TRUE(r.reliable);
  }
  EXPECT_EQ(Lags(results).size(), 15u);
  EXPECT_EQ(Lags(results, 2).size(), 2u);

  // The CSV has a row per play, the unheard one without a lag.
  const std::string csv = OnsetsCsv(results);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 17);
  EXPECT_NE(csv.find("\r\n6,6.wav,1,400,12300,,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",0,not found: no sound on the input matched its file\r\n"
                     "7,"),
            std::string::npos)
      << csv;
  const std::string svg = OnsetsSvg(results);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  // Every text that starts at its x ends inside the 720 px picture, at a
  // generous 0.6 em of the 12 px font per character.
  for (std::size_t at = svg.find("<text x=\""); at != std::string::npos;
       at = svg.find("<text x=\"", at + 1)) {
    const std::size_t open_end = svg.find('>', at);
    const std::string element = svg.substr(at, open_end - at);
    if (element.find("text-anchor") != std::string::npos) continue;
    const int x = std::stoi(svg.substr(at + 9));
    const std::size_t close = svg.find("</text>", open_end);
    const std::string text = svg.substr(open_end + 1, close - open_end - 1);
    EXPECT_LE(x + 0.6 * 12 * static_cast<double>(text.size()), 720.0) << text;
  }
}

}  // namespace
}  // namespace kelora::check

namespace kelora::check {
namespace {

// A busy stretch around plays first..last of 40 played about 7 ms after
// their ticks: the stamps there scatter far beyond the bound, and some of
// those plays come out with lags below 0, as on the busy PC that showed
// lags down to -7.7 ms. Those plays, and only they, are marked unreliable,
// left out of the tables, the figures and the plot, and counted; four of
// 40 leave the run measured, five make it too busy.
TEST(AnalysePlays, PlaysWhoseStampsScatterAreLeftOut) {
  struct Case {
    int first, last;
    bool too_busy;
  };
  for (const Case& c : {Case{10, 13, false}, Case{20, 24, true}}) {
    SCOPED_TRACE(c.first);
    const MadeRun run = MakeRun(40, -1, -1, -1, -1, 7.0);
    auto sound_at = [&run](int play) {
      return ((run.plays[play].onset_tick + run.true_lags[play]) / 1000.0 -
              kStart) *
             kRate;
    };
    const CaptureClock clock = StampedClock(
        run, sound_at(c.first) - 0.3 * kRate, sound_at(c.last) + 0.35 * kRate);
    const std::vector<PlayResult> results = AnalysePlays(
        run.recording, clock, MillisecondTicks(), run.plays, run.references);
    ASSERT_EQ(results.size(), 40u);
    const auto busy = static_cast<std::size_t>(c.last - c.first + 1);
    bool negative = false;
    std::vector<double> kept;
    for (int i = 0; i < 40; ++i) {
      SCOPED_TRACE(i);
      const PlayResult& r = results[i];
      ASSERT_TRUE(r.found);
      const bool in_busy = i >= c.first && i <= c.last;
      EXPECT_EQ(r.reliable, !in_busy);
      if (in_busy) {
        EXPECT_GT(r.scatter_ms, kMaxStampScatterMs);
        negative |= r.lag_ms < 0;
      } else {
        EXPECT_NEAR(r.lag_ms, run.true_lags[i], 0.05);
        kept.push_back(r.lag_ms);
      }
    }
    EXPECT_TRUE(negative);

    const PlayCounts counts = CountPlays(results);
    EXPECT_EQ(counts.found, 40u);
    EXPECT_EQ(counts.unreliable, busy);
    EXPECT_EQ(Lags(results), kept);
    EXPECT_EQ(TooBusy(counts), c.too_busy);

    const std::string table = LagTable(results);
    EXPECT_NE(table.find(SummaryRow("all", FiguresOf(kept))), std::string::npos)
        << table;
    EXPECT_NE(
        table.find(Printf(
            "unreliable capture timing: %zu of the 40 plays found", busy)),
        std::string::npos)
        << table;

    // onsets.csv keeps every lag, marks the unreliable plays 0 and says
    // why they are left out.
    const std::string csv = OnsetsCsv(results);
    std::size_t row = 0;
    for (std::size_t at = csv.find("\r\n") + 2; at < csv.size();
         at = csv.find("\r\n", at) + 2, ++row) {
      const std::string line = csv.substr(at, csv.find("\r\n", at) - at);
      const bool in_busy =
          static_cast<int>(row) >= c.first && static_cast<int>(row) <= c.last;
      const std::size_t left_out = line.rfind(',');
      EXPECT_EQ(
          line.substr(left_out + 1),
          in_busy ? "unreliable: the stamps scattered by more than 5 ms" : "")
          << line;
      const std::size_t reliable = line.rfind(',', left_out - 1) + 1;
      EXPECT_EQ(line.substr(reliable, left_out - reliable), in_busy ? "0" : "1")
          << line;
      EXPECT_NE(line.find(Printf(",%.3f,", results[row].lag_ms)),
                std::string::npos)
          << line;
    }
    EXPECT_EQ(row, 40u);

    // The plot shows only the kept plays and counts the others.
    const std::string svg = OnsetsSvg(results);
    std::size_t circles = 0;
    for (std::size_t p = svg.find("<circle"); p != std::string::npos;
         p = svg.find("<circle", p + 1)) {
      ++circles;
    }
    EXPECT_EQ(circles, kept.size());
    EXPECT_NE(svg.find(Printf("%zu of these left out for unreliable", busy)),
              std::string::npos);

    const std::string verdict =
        LagVerdict(results, true, "1.2.0", "2026-12-19");
    EXPECT_EQ(verdict.starts_with("Verdict: the PC was too busy to measure"),
              c.too_busy)
        << verdict;
    EXPECT_EQ(verdict.find("Methods: ") == std::string::npos, c.too_busy)
        << verdict;
  }
}

TEST(AnalysePlays, ReliableTimingBounds) {
  struct Case {
    double lag_ms, scatter_ms;
    bool reliable;
  };
  const Case cases[] = {
      {7.0, 1.8, true},    {7.0, kMaxStampScatterMs, true},
      {7.0, 5.01, false},  {0.0, 0.0, true},
      {-0.01, 0.2, false}, {-7.7, 9.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lag_ms << " " << c.scatter_ms);
    EXPECT_EQ(ReliableTiming(c.lag_ms, c.scatter_ms), c.reliable);
  }
}

}  // namespace
}  // namespace kelora::check
