// console.h - the console window kelora-report has of its own after a drop
// on its icon, and its standard output's bytes. One unit, with a Win32 and
// a POSIX half.
#pragma once

namespace kelora::report {

// Whether the program has a console window of its own, as after a drop on
// its icon or a double-click: no other process shares the console (as a
// command prompt would), and standard input and output are that console,
// not a pipe or a file. Never so outside Windows.
bool RunsInItsOwnConsole();

// Sets the console of its own (see above) to show text in the ANSI code
// page, the paths' and the messages' letters; the console's own code page
// is the OEM one. Nothing outside Windows.
void ShowAnsiTextOnOwnConsole();

// Standard output takes bytes as they are (no CR added on Windows).
void SetBinaryStandardOutput();

}  // namespace kelora::report
