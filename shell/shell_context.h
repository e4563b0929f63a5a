// shell_context.h - what every window of the program needs to know: its
// module, the size that the full-screen windows share and the language of
// the examination.
#pragma once

#include <windows.h>

#include "language.h"
#include "layout.h"

namespace kelora::shell {

// Set once by the entry before any window exists, then only read.
struct ShellContext {
  HINSTANCE instance = nullptr;
  WindowMetrics metrics;
  // Chosen before the sign-in dialog; lives as long as the process.
  const Language* language = nullptr;
};

}  // namespace kelora::shell
