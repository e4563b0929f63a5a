// own_console.cpp - a console window of the program's own: Win32 on
// Windows, never elsewhere.
#include "own_console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelora {

#ifdef _WIN32

bool RunsInItsOwnConsole() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return false;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

#else  // POSIX

bool RunsInItsOwnConsole() { return false; }

#endif

}  // namespace kelora
