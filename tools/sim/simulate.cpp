// simulate.cpp - drives the trial engine as the experiment window would:
// paint (the sound's onset), answer after the reaction time, feedback
// interval, and so on until the Farewell screen or an early stop.
#include "simulate.h"

#include "shift_random.h"
#include "subject_file.h"
#include "trial_engine.h"

namespace kelora::sim {
namespace {

// The simulator's clock: the date block shows the fixed time when one is
// given; everything else goes to the real file layer.
class ClockedFileLayer final : public FileLayer {
 public:
  ClockedFileLayer(FileLayer& files, std::optional<LocalTime> fixed)
      : files_(files), fixed_(fixed) {}
  OpenResult OpenForAppend(const std::string& name,
                           NameEncoding encoding) override {
    return files_.OpenForAppend(name, encoding);
  }
  std::string ReadPrefix(const std::string& name, std::size_t max) override {
    return files_.ReadPrefix(name, max);
  }
  bool Rewrite(const std::string& name, std::string_view bytes) override {
    return files_.Rewrite(name, bytes);
  }
  LocalTime Now() override { return fixed_ ? *fixed_ : files_.Now(); }

 private:
  FileLayer& files_;
  std::optional<LocalTime> fixed_;
};

// Shows nothing; the participant dismisses every screen at once.
class HeadlessHost final : public EngineHost {
 public:
  void ShowStatusFields(const StatusFields&) override {}
  void ShowFeedbackImage(FeedbackImage) override {}
  bool ShowInfoScreen(InfoScreen) override { return true; }
  void EndExamination() override { ended = true; }

  bool ended = false;
};

constexpr std::uint32_t kFeedbackIntervalMs = 1000;

}  // namespace

SimOutcome Simulate(const SimOptions& options, FileLayer& files) {
  SimOutcome outcome;
  ClockedFileLayer clocked(files, options.date);
  SubjectFile subject_file(clocked);
  // --out comes as UTF-8, the command line's own characters.
  if (!subject_file.Open(options.out, NameEncoding::Utf8)) {
    outcome.error = subject_file.error();
    return outcome;
  }
  outcome.opened = true;
  subject_file.WriteExaminationHeader(options.language, options.participant,
                                      options.experimenter);

  ShiftRandom random;
  SoundAssignment assignment;
  random.SeedRandom(options.seed);
  ShuffleSoundPairs(random, assignment);

  HeadlessHost host;
  TrialEngine engine(host, subject_file, random, assignment);
  engine.BeginExamination();

  std::uint32_t tick = 100000;
  while (!host.ended) {
    if (options.stop_after && outcome.answers >= *options.stop_after) {
      break;  // as Esc while the trial awaits its answer
    }
    engine.TakePendingSound(tick);
    const Side target = engine.state().target_side;
    const bool answer_correctly = outcome.answers >= options.answers.size() ||
                                  options.answers[outcome.answers] == 'c';
    const Side other = target == Side::Left ? Side::Right : Side::Left;
    tick += options.reaction_time_ms;
    engine.Respond(answer_correctly ? target : other, tick);
    ++outcome.answers;
    tick += kFeedbackIntervalMs;
    engine.FeedbackElapsed();
  }
  outcome.completed = host.ended;
  // A write that failed once may have been made good by the ones after it;
  // what counts is whether the file lacks something now.
  outcome.write_failed = subject_file.incomplete();
  subject_file.Close();
  return outcome;
}

}  // namespace kelora::sim
