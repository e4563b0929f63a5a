// own_console.h - whether a tool was started with a console window of its
// own (a double-click on its icon, or files dropped on it) rather than from
// a command prompt: kelora-report then makes its results folder, and both
// it and kelora-check wait for Enter before the window closes.
#pragma once

namespace kelora {

// Whether the program has a console window of its own: no other process
// shares the console (as a command prompt would), and standard input and
// output are that console, not a pipe or a file. Never so outside Windows.
bool RunsInItsOwnConsole();

}  // namespace kelora
