// console_output.h - UTF-8 text given to a Windows console as UTF-16, for
// kelora-report and kelora-check. Bytes written to a console through the C
// library are taken in the console's code page, so a name such as Bőrű Ödön
// or the methods sentence's en dash would come out as odd letters.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string_view>

namespace kelora {

// Writes the text to the console as UTF-16 (WriteConsoleW), in pieces the
// console takes at once. The text should end on a whole character. False
// when the console stops taking it.
bool WriteUtf8ToConsole(HANDLE console, std::string_view utf8);

}  // namespace kelora
#endif
