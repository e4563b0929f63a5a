// shell_context.h - what every window of the program needs to know: its
// module and the size that the full-screen windows share.
#pragma once

#include <windows.h>

#include "answer_keys.h"
#include "layout.h"

namespace kelora::shell {

// Set once by the entry before any window exists, then only read.
struct ShellContext {
  HINSTANCE instance = nullptr;
  WindowMetrics metrics;
  // The keys that answer Left and Right and dismiss the screens.
  AnswerKeys answer_keys;
};

}  // namespace kelora::shell
