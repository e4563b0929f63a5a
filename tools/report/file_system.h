// file_system.h - what kelora-report needs of the operating system: kinds
// of paths, folder listings, whole-file reads and writes, and path names as
// UTF-8 text. One unit, with a Win32 and a POSIX half.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelora::report {

enum class PathKind { Missing, File, Folder, Other };

PathKind KindOf(const std::string& path);

// The names of the regular files in a folder, in no particular order;
// empty with error set when the folder cannot be read.
std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string& error);

// The whole file; empty with error set (the system's reason) on failure.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::string& error);
bool WriteWholeFile(const std::string& path, std::string_view bytes,
                    std::string& error);
// Creates the folder unless it is there already.
bool MakeFolder(const std::string& path, std::string& error);

// The path as UTF-8 text: on Windows it is in the ANSI code page.
std::string PathText(const std::string& path);

// Standard output takes bytes as they are (no CR added on Windows).
void SetBinaryStandardOutput();

// Folder and name joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// Where the last path component begins.
std::size_t NameStart(std::string_view path);

#ifdef _WIN32
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

}  // namespace kelora::report
