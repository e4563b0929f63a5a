// trial_engine.cpp - the trial state machine of one examination.
#include "trial_engine.h"

#include "check.h"

namespace kelora {

TrialEngine::TrialEngine(EngineHost& host, SubjectFile& subject_file,
                         ShiftRandom& random, const SoundAssignment& assignment)
    : host_(host),
      subject_file_(subject_file),
      random_(random),
      assignment_(assignment) {}

void TrialEngine::BeginExamination() {
  subject_file_.WriteDateBlock(assignment_);
  state_.phase_index = 0;
  state_.answered = false;
  state_.feedback = true;
  StartPhase();
  SetUpTrial();
}

void TrialEngine::StartPhase() {
  state_.answers_in_phase = 0;
  state_.consecutive_correct = 0;
  state_.phase = &PhaseAt(state_.phase_index);
  state_.block_length = state_.phase->block_length;
  ShuffleBlock(random_, *state_.phase, state_.working_block,
               state_.position_in_block);
  subject_file_.WritePhaseHeader(*state_.phase);
}

void TrialEngine::SetUpTrial() {
  KELORA_CHECK(state_.position_in_block < state_.block_length);
  const TrialCode code = state_.working_block[state_.position_in_block];
  state_.stimulus = code.stimulus;
  char letter = code.side_letter;
  if (letter < 'a') {
    letter = static_cast<char>(letter - 'A' + 'a');
    state_.test_item = true;
  } else {
    state_.test_item = false;
  }
  state_.target_side = (letter == 'l') ? Side::Left : Side::Right;
  state_.sound_file_name =
      SoundFileName(assignment_.SoundForStimulus(state_.stimulus));

  const std::uint32_t trial_number = state_.answers_in_phase + 1;
  host_.ShowStatusFields(BuildStatusFields(
      state_.phase_index, state_.block_length, state_.consecutive_correct,
      trial_number, state_.stimulus, letter));
  subject_file_.WriteTrialOpening(trial_number, state_.stimulus, letter);
  state_.sound_pending = true;
}

const char* TrialEngine::TakePendingSound(std::uint32_t tick) {
  if (!state_.sound_pending) {
    return nullptr;
  }
  state_.sound_pending = false;
  state_.onset_tick = tick;
  return state_.sound_file_name;
}

bool TrialEngine::Respond(Side side, std::uint32_t tick) {
  // An answer counts only for a sound the participant has heard, and only
  // while the trial awaits it.
  if (state_.answered || state_.sound_pending || state_.info_screen ||
      state_.ended) {
    return false;
  }
  state_.chosen_side = side;
  state_.answered = true;
  state_.correct = (side == state_.target_side);
  if (state_.correct) {
    ++state_.consecutive_correct;
  } else {
    state_.consecutive_correct = 0;
  }
  if (state_.feedback) {
    host_.ShowFeedbackImage(state_.correct ? FeedbackImage::CorrectImage
                                           : FeedbackImage::WrongImage);
  } else {
    host_.ShowFeedbackImage(FeedbackImage::BlankImage);
  }
  // Unsigned arithmetic: the difference stays right across the tick wrap.
  const std::uint32_t reaction_time = tick - state_.onset_tick;
  subject_file_.WriteResponseRecord(side, state_.correct, state_.test_item,
                                    reaction_time);
  ++state_.answers_in_phase;
  ++state_.position_in_block;
  return true;
}

void TrialEngine::FlushRecord() { subject_file_.Flush(); }

bool TrialEngine::ShowInfoScreen(InfoScreen screen) {
  state_.info_screen = true;
  const bool dismissed = host_.ShowInfoScreen(screen);
  state_.info_screen = false;
  if (!dismissed) state_.ended = true;
  return dismissed;
}

void TrialEngine::FeedbackElapsed() {
  if (!state_.answered || state_.ended) {
    return;
  }
  state_.answered = false;
  host_.ShowFeedbackImage(FeedbackImage::BlankImage);

  if (state_.phase_index == kTestPhaseIndex) {
    if (state_.answers_in_phase == kTestLength) {
      if (ShowInfoScreen(InfoScreen::Farewell)) {
        state_.ended = true;
        host_.EndExamination();
      }
      return;
    }
  } else if (state_.consecutive_correct == state_.block_length) {
    if (state_.phase_index == kTestPhaseIndex - 1) {
      if (!ShowInfoScreen(InfoScreen::FeedbackOffNotice)) return;
      state_.feedback = false;
    }
    state_.answers_in_phase = 0;
    ++state_.phase_index;
    StartPhase();
    SetUpTrial();
    return;
  }

  if (state_.position_in_block == state_.block_length) {
    ShuffleBlock(random_, *state_.phase, state_.working_block,
                 state_.position_in_block);
  }
  SetUpTrial();
}

}  // namespace kelora
