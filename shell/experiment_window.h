// experiment_window.h - the experiment window (class SimpleWinClass): the
// question, the sounds, the answers, the feedback and the status bar; the
// driver of the trial engine for the whole examination.
#pragma once

#include <windows.h>

#include "shell_context.h"
#include "subject_file.h"
#include "trial_engine.h"

namespace kelora::shell {

// The engine's requests, carried out on the experiment window. The engine is
// built on this before the window exists; the requests only come while
// RunExperimentWindow runs, from inside the window's handlers.
class ExperimentWindowHost final : public EngineHost {
 public:
  // SB_SETTEXTA for parts 3, 0, 1, 4, 2, in this order.
  void ShowStatusFields(const StatusFields& fields) override;
  // STM_SETIMAGE with the picture's bitmap (409, 410 or 411).
  void ShowFeedbackImage(FeedbackImage image) override;
  // ShowInstructionWindow, nested in the window's timer handler, with the
  // experiment window disabled beneath it.
  bool ShowInfoScreen(InfoScreen screen) override;
  // Closes the experiment window; it is destroyed when this returns.
  void EndExamination() override;
};

// Creates the experiment window, whose creation begins the examination on
// engine, shows it and runs its message loop until the window is destroyed.
// Returns the quit code (0), or 0 at once when the window cannot be created.
// The engine must have been built on an ExperimentWindowHost.
int RunExperimentWindow(const ShellContext& context, TrialEngine& engine);

// The experiment window while it exists, null before and after.
HWND ExperimentWindowHandle();

}  // namespace kelora::shell
