// file_system.h - whole files and paths as text, for the tools: whole-file
// reads and writes, path names as UTF-8 text, and the command line's
// arguments. Paths are UTF-8 inside the tools; on Windows they reach the
// system as UTF-16 (the "W" calls), so a name holds any letter whatever the
// PC's ANSI code page. One unit, with a Win32 and a POSIX half.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelora {

// The whole file; empty with error set (the system's reason) on failure.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::string& error);
// The file's first count bytes (all of a shorter one), as above: enough to
// tell what kind of file it is without reading a large one whole.
std::optional<std::string> ReadFileStart(const std::string& path,
                                         std::size_t count, std::string& error);
bool WriteWholeFile(const std::string& path, std::string_view bytes,
                    std::string& error);

// Folder and name joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// Where the last path component begins.
std::size_t NameStart(std::string_view path);

// The path as UTF-8 text: the path itself, unless it is no UTF-8, as a
// name made on Linux in code page 1250 bytes, which is read as such.
std::string PathText(const std::string& path);

// The program's arguments (argv after the program's name) as UTF-8: on
// Windows from the command line's UTF-16, whatever the PC's code page (the
// C library's argv would have turned the letters the ANSI code page lacks
// into "?"), elsewhere argv as the terminal gave it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

#ifdef _WIN32
// UTF-16 text, such as a file name the system gave, as UTF-8.
std::string Utf8OfWide(std::wstring_view wide);
// UTF-8 text, such as a path, as UTF-16, for the system's wide calls.
std::wstring WideOfUtf8(std::string_view utf8);
#endif

}  // namespace kelora
