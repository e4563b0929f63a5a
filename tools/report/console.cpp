// console.cpp - the console of kelora-report's own: Win32 on Windows,
// nothing elsewhere.
#include "console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace kelora::report {

#ifdef _WIN32

bool RunsInItsOwnConsole() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return false;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

void ShowAnsiTextOnOwnConsole() { SetConsoleOutputCP(GetACP()); }

void SetBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

#else  // POSIX

bool RunsInItsOwnConsole() { return false; }

void ShowAnsiTextOnOwnConsole() {}

void SetBinaryStandardOutput() {}

#endif

}  // namespace kelora::report
