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
// `behind`, when given, is the window beneath the screen: it takes no input
// (no key, no click) while the screen is up.
// True when the screen was dismissed (or could not be shown); false when the
// loop met a quit message that another window posted (the experiment window
// closed meanwhile): the screen is then closed too and the quit is posted
// again for the loop outside this one.
bool ShowInstructionWindow(const ShellContext& context, InfoScreen screen,
                           void (*once_shown)() = nullptr,
                           HWND behind = nullptr);

}  // namespace kelora::shell
