// trial_engine.h - runs one examination: phases, blocks, trials, scoring and
// the result-file lines, driven by its host's ticks and keys.
#pragma once

#include <cstdint>

#include "protocol.h"
#include "shift_random.h"
#include "subject_file.h"

namespace kelora {

enum class FeedbackImage { WrongImage, CorrectImage, BlankImage };

enum class InfoScreen { Welcome = 0, FeedbackOffNotice = 1, Farewell = 2 };

// What the engine asks of its driver (the experiment window, a simulator or a
// test). Every request is made from inside one of the engine's operations.
class EngineHost {
 public:
  // Show the five texts in the status bar. Once per trial, from its set-up.
  virtual void ShowStatusFields(const StatusFields& fields) = 0;
  // Show this picture until the next request. From Respond and FeedbackElapsed.
  virtual void ShowFeedbackImage(FeedbackImage image) = 0;
  // Show the screen and return once the participant has dismissed it: true.
  // False when the examination ended while it was up (the experiment window
  // was closed); the engine then writes nothing more. From FeedbackElapsed;
  // while the screen is up the engine takes no answer.
  virtual bool ShowInfoScreen(InfoScreen screen) = 0;
  // Close the examination; no engine operation is called afterwards. From
  // FeedbackElapsed, right after the Farewell screen.
  virtual void EndExamination() = 0;

 protected:
  ~EngineHost() = default;
};

struct ExaminationState {
  std::uint32_t phase_index = 0;
  const PhaseSpec* phase = nullptr;
  std::uint32_t block_length = 0;
  WorkingBlock working_block{};
  std::uint32_t position_in_block = 0;
  std::uint32_t answers_in_phase = 0;
  std::uint32_t consecutive_correct = 0;
  bool feedback = true;
  bool answered = false;
  Side chosen_side = Side::Left;
  bool correct = false;
  Side target_side = Side::Left;
  bool test_item = false;
  std::uint32_t stimulus = 0;
  const char* sound_file_name = nullptr;
  bool sound_pending = false;
  std::uint32_t onset_tick = 0;
  // An instruction screen is up (the notice or the farewell), shown from
  // inside FeedbackElapsed.
  bool info_screen = false;
  // The examination is over: after the farewell, or closed during a screen.
  bool ended = false;
};

class TrialEngine {
 public:
  // The engine keeps references to all four; they must outlive it.
  TrialEngine(EngineHost& host, SubjectFile& subject_file, ShiftRandom& random,
              const SoundAssignment& assignment);

  // Writes the date block, starts phase 1 and sets up its first trial.
  void BeginExamination();

  // Records tick as the onset and gives the sound file to play now, or null
  // when no sound is pending.
  const char* TakePendingSound(std::uint32_t tick);

  // An answer, with the tick of the moment its key was handled. False (and
  // nothing changes) unless the trial's sound has been handed out and no
  // answer has been taken yet: during a feedback interval, before the sound,
  // while an instruction screen is up and after the end.
  bool Respond(Side side, std::uint32_t tick);

  // Puts the answers written so far onto the disk itself, past the system's
  // cache. The window calls it once it has started the feedback interval.
  void FlushRecord();

  // The feedback interval has run out: next trial, new block, next phase or
  // the end. Ignored when no answer is being fed back.
  void FeedbackElapsed();

  bool answered() const { return state_.answered; }
  bool feedback() const { return state_.feedback; }
  bool correct() const { return state_.correct; }
  Side chosen_side() const { return state_.chosen_side; }
  const ExaminationState& state() const { return state_; }

 private:
  void StartPhase();
  void SetUpTrial();
  // The host's ShowInfoScreen, with no answer taken while the screen is up.
  bool ShowInfoScreen(InfoScreen screen);

  EngineHost& host_;
  SubjectFile& subject_file_;
  ShiftRandom& random_;
  const SoundAssignment& assignment_;
  ExaminationState state_;
};

}  // namespace kelora
