// console.h - the console window kelora-report has of its own after a drop
// on its icon (see own_console.h), and its standard output's bytes. One
// unit, with a Win32 and a POSIX half.
#pragma once

namespace kelora::report {

// Sets the console of its own (RunsInItsOwnConsole) to show text in the ANSI
// code page, the paths' and the messages' letters; the console's own code page
// is the OEM one. Nothing outside Windows.
void ShowAnsiTextOnOwnConsole();

// Standard output takes bytes as they are (no CR added on Windows).
void SetBinaryStandardOutput();

}  // namespace kelora::report
