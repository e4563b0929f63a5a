// instruction_window.h - the instruction window (class SimpleUdv): one of the
// three text screens, shown until the participant presses a Left key.
#pragma once

#include "shell_context.h"
#include "trial_engine.h"

namespace kelora::shell {

// Creates the window, runs its own message loop (which also serves every
// other window of the thread) and returns once the window has been
// destroyed. After the FeedbackOffNotice dismissed by a key it returns just
// over one second later. When the window cannot be created it returns at once.
// `once_shown`, when given, runs once the screen has been drawn, before the
// loop starts; keys pressed meanwhile wait in the queue.
void ShowInstructionWindow(const ShellContext& context, InfoScreen screen,
                           void (*once_shown)() = nullptr);

}  // namespace kelora::shell
