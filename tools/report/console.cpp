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

void ShowAnsiTextOnOwnConsole() { SetConsoleOutputCP(GetACP()); }

void SetBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

#else  // POSIX

void ShowAnsiTextOnOwnConsole() {}

void SetBinaryStandardOutput() {}

#endif

}  // namespace kelora::report
