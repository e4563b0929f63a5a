// main.cpp - kelora-check: measures on a lab's own PC what the program's
// timing rests on. The sound onset lag by loopback (the output cabled to
// the input), the tick's steps, the feedback timer's real interval and the
// eight stimuli; it prints a table and writes report.txt, onsets.csv and
// onsets.svg. It never touches result files or aa.cfg.
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check_args.h"
#include "check_report.h"
#include "console_lines.h"
#include "console_output.h"
#include "file_system.h"
#include "lag_verdict.h"
#include "loopback_analysis.h"
#include "loopback_capture.h"
#include "onset_search.h"
#include "onsets_plot.h"
#include "own_console.h"
#include "pc_checks.h"
#include "play_schedule.h"
#include "protocol.h"
#include "sound_warmup.h"
#include "statistics.h"
#include "stimulus_check.h"
#include "ticks.h"
#include "trial_sound.h"

namespace kelora::check {
namespace {

constexpr int kClockSpinMs = 2000;
constexpr int kTimerIntervals = 20;
constexpr int kTickSteps = 20;
constexpr double kFoundShareNeeded = 0.9;

const char kNoSignal[] =
    "no sound found on the input: connect the output to the input, or hold "
    "a microphone to the headphones, and set the input level";

// Puts UTF-8 text on standard output or standard error at once: a console
// is given it as UTF-16 (even under UTF-8, a character split between two
// writes of the C library comes out garbled, the methods sentence's en dash
// as three odd letters); a pipe or a file gets the UTF-8 bytes as they are.
void Put(std::FILE* stream, const std::string& utf8) {
  std::fflush(stream);
  HANDLE handle =
      GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
      GetConsoleMode(handle, &mode)) {
    WriteUtf8ToConsole(handle, utf8);
    return;
  }
  std::fputs(utf8.c_str(), stream);
  std::fflush(stream);
}

// What the run has to say: printed as it comes, fitted to an 80-column
// console, and kept for report.txt.
class Output {
 public:
  void Say(const std::string& text) { Put(stdout, text_.Say(text)); }
  // The verdict and the methods sentence: one line each in report.txt.
  void SayWhole(const std::string& text) { Put(stdout, text_.SayWhole(text)); }
  // Progress on the console only.
  void Progress(const std::string& text) { Put(stdout, text); }
  void Fail(const std::string& line) { failures_.push_back(line); }
  std::string ReportFile() const { return text_.ReportFile(); }
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  RunText text_;
  std::vector<std::string> failures_;
};

std::vector<StimulusFigures> ReadStimuli(std::vector<WaveFile>& waves) {
  std::vector<StimulusFigures> figures;
  waves.assign(kStimulusCount, WaveFile{});
  for (int n = 1; n <= kStimulusCount; ++n) {
    const char* name = SoundFileName(static_cast<unsigned>(n));
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(name, error);
    if (!bytes) {
      figures.push_back(MeasureStimulus(name, std::nullopt));
      continue;
    }
    const WaveRead read = ParseWave(std::span(
        reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    std::string refused;
    if (read.ok) {
      refused = PlaybackProblem(read.wave.format);
      waves[n - 1] = read.wave;
    }
    figures.push_back(MeasureStimulus(name, read, refused));
  }
  return figures;
}

void CheckStimuli(const std::vector<StimulusFigures>& figures, Output& out) {
  out.Say("\n== Stimuli (the sound files in the working folder)\n");
  out.Say(StimulusTable(figures));
  const std::vector<std::string> warnings = StimulusWarnings(figures);
  for (const std::string& w : warnings) out.Say(w + "\n");
  if (warnings.empty()) out.Say("No file stands out from the others.\n");
  for (const StimulusFigures& f : figures) {
    if (!f.present) {
      out.Fail("stimuli: " + f.name + " is missing from the working folder");
    } else if (!f.problem.empty()) {
      out.Fail("stimuli: " + f.name + " cannot be played: " + f.problem);
    }
  }
}

void CheckClock(Output& out) {
  out.Say("\n== The tick clock (steps seen in a tight loop, " +
          std::to_string(kClockSpinMs / 1000) + " s each)\n");
  const ClockSteps steps = MeasureClockSteps(kClockSpinMs);
  out.Say(StepLine("program tick", steps.tick));
  out.Say(StepLine("GetTickCount", steps.get_tick_count));
  if (steps.tick.empty()) out.Fail("tick clock: the tick did not advance");
}

void CheckTimer(Output& out) {
  out.Say("\n== The feedback timer (SetTimer 1000 ms to its WM_TIMER, " +
          std::to_string(kTimerIntervals) + " intervals)\n");
  out.Progress("measuring for about " + std::to_string(kTimerIntervals) +
               " s...\n");
  const std::vector<double> intervals = MeasureFeedbackTimer(kTimerIntervals);
  if (intervals.size() < static_cast<std::size_t>(kTimerIntervals)) {
    out.Fail("feedback timer: the timer did not fire " +
             std::to_string(kTimerIntervals) + " times");
  }
  const Summary s = Summarise(intervals);
  out.Say(
      Printf("interval (ms): n %zu, mean %.2f, SD %.2f, min %.2f, max %.2f\n",
             s.n, s.mean, s.sd, s.min, s.max));
}

std::vector<PlayResult> CheckSound(const CheckOptions& options,
                                   const std::vector<StimulusFigures>& figures,
                                   const std::vector<WaveFile>& waves,
                                   Output& out) {
  std::vector<PlayResult> results;
  out.Say("\n== Sound onset lag, by loopback (" +
          std::to_string(options.repeats) + " plays of each stimulus)\n");
  for (const StimulusFigures& f : figures) {
    if (!f.readable) {
      out.Fail("sound onset lag: " + f.name +
               (f.present ? " cannot be read: " + f.problem : " is missing"));
      return results;
    }
  }
  std::string error;
  std::unique_ptr<LoopbackCapture> capture = LoopbackCapture::Open(error);
  if (!capture) {
    out.Fail("sound onset lag: " + error);
    return results;
  }
  const double rate = capture->format().rate;
  std::vector<Reference> references;
  for (const WaveFile& wave : waves) {
    references.push_back(MakeReference(
        MonoMix(wave.samples, wave.format.channels), wave.format.rate, rate));
  }
  if (!capture->Start(error)) {
    out.Fail("sound onset lag: " + error);
    return results;
  }
  // The output started as kelora.exe starts it, before its first trial.
  Sleep(300);
  shell::WarmUpSoundOutput();
  Sleep(500);
  std::vector<TickStep> steps = ObserveTickSteps(kTickSteps);

  const std::vector<PlannedPlay> plan =
      MakePlaySchedule(options.repeats, GetTickCount() ^ GetCurrentProcessId());
  std::vector<PlayLog> plays;
  int k = 0;
  for (const PlannedPlay& planned : plan) {
    Sleep(static_cast<DWORD>(planned.gap_ms));
    out.Progress(Printf("\rsound %d of %zu (%d.wav)   ", ++k, plan.size(),
                        planned.file));
    const char* name = SoundFileName(static_cast<unsigned>(planned.file));
    PlayLog log{planned.file, planned.repeat, planned.gap_ms, 0, 0};
    shell::PlayTrialSound([&log, name](std::uint32_t tick) {
      log.onset_tick = tick;
      return name;
    });
    log.returned_s = CounterSeconds();
    plays.push_back(log);
  }
  out.Progress("\n");
  Sleep(400);
  const std::vector<TickStep> end_steps = ObserveTickSteps(kTickSteps);
  steps.insert(steps.end(), end_steps.begin(), end_steps.end());
  capture->Stop();
  if (!capture->error().empty()) {
    out.Fail("sound onset lag: the recording broke off: " + capture->error());
  }

  const bool wine = RunningUnderWine();
  CaptureClock clock(
      rate, wine ? StampMeaning::AfterLastFrame : StampMeaning::FirstFrame);
  for (const CapturePacket& packet : capture->packets()) clock.Add(packet);
  const TickMap ticks(steps);
  results = AnalysePlays(capture->recording(), clock, ticks, plays, references);

  out.Say(LagTable(results));
  std::size_t found = 0, clipped = 0;
  double worst_match = 1, peak = 0;
  std::vector<double> scatters;
  for (const PlayResult& r : results) {
    peak = std::max(peak, r.peak);
    if (!r.found) continue;
    ++found;
    clipped += r.clipped;
    worst_match = std::min(worst_match, r.score);
    scatters.push_back(r.scatter_ms);
  }
  out.Say(
      Printf("\nFound %zu of %zu plays on the input; input peak %.1f dBFS.\n",
             found, results.size(), peak > 0 ? 20 * std::log10(peak) : -999.0));
  if (found < kFoundShareNeeded * static_cast<double>(results.size())) {
    out.Fail(std::string("sound onset lag: ") + kNoSignal);
  }
  if (clipped > 0) {
    out.Fail(Printf(
        "sound onset lag: the input clipped in %zu plays: lower the input "
        "level (or the output volume) until it no longer does",
        clipped));
  }

  // How far the method itself can be trusted.
  std::vector<double> widths;
  for (const TickStep& s : steps) widths.push_back(s.width_ms);
  const Summary scatter = Summarise(scatters);
  const std::size_t packets = capture->packets().size();
  const double packet_ms = packets ? capture->recording().size() * 1000.0 /
                                         rate / static_cast<double>(packets)
                                   : 0;
  out.Say("\nMethod and its uncertainty\n");
  out.Say(Printf(
      "  Input \"%s\": %u Hz, %u channels, recorded without a break in %zu "
      "packets of about %.1f ms (%zu flagged after a gap).\n",
      capture->device_name().c_str(), capture->format().rate,
      unsigned{capture->format().channels}, packets, packet_ms,
      capture->discontinuities()));
  if (wine) {
    out.Say(Printf(
        "  Each packet carries a performance-counter stamp. Under Wine it is "
        "taken at the audio driver's timer tick that hands the packet on, 0 "
        "to %.0f ms (one packet) after its last frame arrived; it is read as "
        "the time after the last frame, so the lag shown can be too large by "
        "up to one packet, by the same amount for every play of the run.\n",
        packet_ms));
  } else {
    out.Say(
        "  Each packet carries a performance-counter stamp, documented as the "
        "time its first frame was recorded, and read so.\n");
  }
  out.Say(Printf(
      "  The sound card's own clock carries the timing; it is placed on the "
      "counter by the early stamps within 1 s (the 5th percentile). The "
      "stamps come later than that by a median %.2f ms (largest %.2f ms); "
      "the placement avoids that scatter, and a clock drift of 100 ppm moves "
      "it by at most 0.1 ms. Where the scatter around a play's sound exceeds "
      "%.0f ms, the PC was too busy to stamp in time and the play is left "
      "out.\n",
      scatter.median, scatter.max, kMaxStampScatterMs));
  out.Say(Printf(
      "  The tick: %zu steps pinned to the counter within %.3f ms (median), "
      "line residual at most %.3f ms, %.4f ms of tick per ms of counter.\n",
      steps.size(), Summarise(widths).median, ticks.worst_residual_ms(),
      ticks.rate() / 1000));
  out.Say(Printf(
      "  The sound's start: correlation with its file, to a fraction of a "
      "sample (1 sample = %.3f ms); worst match %.3f of 1.\n",
      1000 / rate, worst_match));
  out.Say(
      "  Not separated out: the input's own delay (converter and driver) "
      "before a packet is stamped. It can only make the sound look later: "
      "for the plays kept, the lag shown is the true one or too large by that "
      "delay, never too small. A cable adds nothing measurable; a microphone "
      "adds 0.03 ms per cm.\n");
  return results;
}

int Finish(int code) {
  if (RunsInItsOwnConsole()) {
    Put(stdout, "\nPress Enter to close this window.");
    std::getchar();
  }
  return code;
}

std::string LocalStamp(const char* pattern) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return Printf(pattern, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
}

int Run(const CheckOptions& options) {
  const std::string folder =
      options.out.empty() ? LocalStamp("kelora-check-%04u%02u%02u-%02u%02u%02u")
                          : options.out;
  // The folder is UTF-8, as the console shows it (see Put), and UTF-16 at
  // the file system, so that it may hold any letter whatever the PC's ANSI
  // code page.
  if (!CreateDirectoryW(WideOfUtf8(folder).c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    Put(stderr, FitToWidth(Printf("kelora-check: cannot make the folder %s "
                                  "(error %lu)\n",
                                  folder.c_str(), GetLastError())));
    return 1;
  }

  shell::MillisecondClock clock;  // the tick's 1 ms period, as in kelora.exe
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  Output out;
  const std::string started = LocalStamp("%04u-%02u-%02u %02u:%02u:%02u");
  const std::string day = started.substr(0, 10);  // for the methods sentence
  out.Say(ReportTitle(KELORA_VERSION));
  out.Say("date:    " + started + "\n");
  out.Say("PC:      " + ComputerName() + ", " + WindowsVersion() + "\n");
  out.Say("output:  " + DefaultDeviceName(false) + "\n");
  out.Say("input:   " + DefaultDeviceName(true) + "\n");

  std::vector<WaveFile> waves;
  const std::vector<StimulusFigures> figures = ReadStimuli(waves);
  if (options.stimuli) CheckStimuli(figures, out);
  if (options.clock) CheckClock(out);
  if (options.timer) CheckTimer(out);
  std::vector<PlayResult> sound;
  bool lag_measured = false;
  if (options.sound) {
    const std::size_t failures = out.failures().size();
    sound = CheckSound(options, figures, waves, out);
    lag_measured = out.failures().size() == failures;
    const PlayCounts counts = CountPlays(sound);
    if (lag_measured && TooBusy(counts)) out.Fail(TooBusyProblem(counts));
  }

  if (!out.failures().empty()) {
    out.Say("\nNot measured:\n");
    for (const std::string& line : out.failures())
      out.Say("kelora-check: " + line + "\n");
  }
  if (options.sound) {
    out.SayWhole("\n" + LagVerdict(sound, lag_measured, KELORA_VERSION, day));
  }
  std::string error;  // the messages below do not name the reason
  auto write = [&folder, &error](const char* name, const std::string& bytes) {
    return WriteWholeFile(JoinPath(folder, name), bytes, error);
  };
  std::vector<OutputFile> files;
  auto put = [&](const char* name, const std::string& bytes) {
    files.push_back({name, write(name, bytes)});
  };
  put("report.txt", out.ReportFile());
  if (options.sound) {
    put("onsets.csv", OnsetsCsv(sound));
    put("onsets.svg", OnsetsSvg(sound));
  }
  // Only the files that reached the disk are named as written.
  const OutputFilesText said = DescribeOutputFiles(folder, files);
  Put(stdout, FitToWidth(said.written));
  if (!said.failed.empty()) {
    Put(stderr, FitToWidth(said.failed));
    return 1;
  }
  CoUninitialize();
  clock.End();
  return out.failures().empty() ? 0 : 1;
}

// One self-test at a time on a PC. A second one, started by a double-click
// made twice or before the first has ended, would play into the first one's
// recording, and each would time the other's sounds. The guard is held
// while the run measures, not while its window waits for Enter.
int RunAlone(const CheckOptions& options) {
  HANDLE guard = CreateMutexW(nullptr, FALSE, L"Local\\kelora-check");
  if (guard != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(guard);
    Put(stderr, FitToWidth("kelora-check: another kelora-check is measuring on "
                           "this PC; let it finish, then start this one "
                           "again\n"));
    return 1;
  }
  const int code = Run(options);
  if (guard != nullptr) CloseHandle(guard);
  return code;
}

}  // namespace
}  // namespace kelora::check

int main(int argc, char** argv) {
  using namespace kelora::check;
  const ParsedArgs parsed =
      ParseCheckArgs(kelora::ProgramArguments(argc, argv));
  if (!parsed.options) {
    // A bad argument comes from a command line, never from a double-click:
    // one line on standard error, as every tool gives it, however long.
    Put(stderr, "kelora-check: " + parsed.error +
                    " (kelora-check --help shows the usage)\n");
    return Finish(2);
  }
  if (parsed.options->help) {
    Put(stdout, kCheckUsage);
    return Finish(0);
  }
  return Finish(RunAlone(*parsed.options));
}
