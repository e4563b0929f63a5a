// file_system.h - whole files and paths as text, for the tools: whole-file
// reads and writes and path names as UTF-8 text (kelora-report, kelora-check),
// and on Windows UTF-16 as UTF-8 (kelora-sim's command line, kelora-check's
// device names, kelora-report's list separator). One unit, with a Win32 and a
// POSIX half.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelora {

// The whole file; empty with error set (the system's reason) on failure.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::string& error);
bool WriteWholeFile(const std::string& path, std::string_view bytes,
                    std::string& error);

// Folder and name joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// Where the last path component begins.
std::size_t NameStart(std::string_view path);

// The path as UTF-8 text: on Windows it is in the ANSI code page.
std::string PathText(const std::string& path);

// UTF-8 text, such as a participant's name, in the paths' encoding, for a
// message that also names paths: the ANSI code page on Windows (a letter
// it lacks becomes "?"), the text itself elsewhere. PathText undoes it.
std::string InPathEncoding(const std::string& utf8);

#ifdef _WIN32
// UTF-16 text as UTF-8.
std::string Utf8OfWide(std::wstring_view wide);
// Text in the ANSI code page, such as a path, as UTF-16.
std::wstring WideOfAnsi(std::string_view ansi);
// UTF-8 text as UTF-16, for the system's wide calls (a console's text).
std::wstring WideOfUtf8(std::string_view utf8);
#endif

}  // namespace kelora
