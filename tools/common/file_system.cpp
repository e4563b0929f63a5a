// file_system.cpp - whole files and paths as text for the tools: the C
// library's files, opened on Windows by their UTF-16 names (_wfopen); the
// code pages and the command line through Win32 on Windows.
#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "code_page_1250_utf8.h"

#ifdef _WIN32
#include <windows.h>

#include <memory>
#endif

namespace kelora {

namespace {

// mode is "rb" or "wb".
std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  // The mode is plain ASCII, so widening it char by char gives the same letters; the path may hold
  // any letter and needs the real conversion.
  const std::wstring wide_mode(mode, mode + std::strlen(mode));
  return _wfopen(WideOfUtf8(path).c_str(), wide_mode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace

std::optional<std::string> ReadFileStart(const std::string& path,
                                         std::size_t count,
                                         std::string& error) {
  // Binary mode keeps the bytes and the count exact: no CR LF translation on Windows.
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  // Each read asks for no more than is still wanted: with count 70000 the first asks for 65536
  // bytes, the second for 4464. A count of 0 reads nothing and gives an empty string, not a
  // failure.
  while (bytes.size() < count &&
         (got = std::fread(
              buffer, 1, std::min(sizeof buffer, count - bytes.size()), file)) >
             0) {
    bytes.append(buffer, got);
  }
  // fread gives 0 both at the end of the file and on an error; ferror tells them apart. The reason
  // is taken before fclose, which may change errno, and what was read before an error is dropped.
  const bool failed = std::ferror(file) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::string& error) {
  return ReadFileStart(path, std::numeric_limits<std::size_t>::max(), error);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes,
                    std::string& error) {
  // "wb" empties an existing file at once, so a write that fails later does not leave the old
  // contents behind.
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!written) error = std::strerror(errno);
  // fclose writes out what the library still buffers, so a full disk may show only here. It runs
  // whether or not the write succeeded, but its error counts only after a good write, so the first
  // reason is kept.
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    return false;
  }
  return written;
}

std::size_t NameStart(std::string_view path) {
#ifdef _WIN32
  // A drive's colon ends the folder part too: "C:a.csv" gives 2, "C:\data\a.csv" gives 8. A path
  // that ends in a separator gives its own length, an empty name.
  const std::size_t at = path.find_last_of("/\\:");
#else
  const std::size_t at = path.find_last_of('/');
#endif
  return at == std::string_view::npos ? 0 : at + 1;
}

// The system's names come as UTF-8 (on Windows made so from UTF-16); one
// that is not came from a Windows machine's old files (or was made with
// code page 1250 bytes) and is read as such.
std::string PathText(const std::string& path) {
  // A converted name holds other bytes than the file's own, so it is text to show; opening the
  // file takes the original path.
  return IsUtf8(path) ? path : Cp1250ToUtf8(path);
}

#ifdef _WIN32

namespace {

// CommandLineToArgvW gives the pointers and their strings as one block, so a single LocalFree
// releases them all.
struct LocalFreer {
  void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

}  // namespace

std::wstring WideOfUtf8(std::string_view utf8) {
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call only measures, the second fills. With the size given, no terminator is counted:
  // "Bőrű", 6 bytes, gives 4 units.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8OfWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr,
                                         0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length,
                      nullptr, nullptr);
  return text;
}

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> argv(
      CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  // Index 0 is the program's name. When the command line cannot be split, argv is null and the
  // list stays empty.
  for (int k = 1; argv && k < count; ++k) {
    args.push_back(Utf8OfWide(argv.get()[k]));
  }
  return args;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // After a bare drive nothing is added: "C:" and "a.csv" give "C:a.csv", in the drive's current
  // folder, where a backslash would point to its root.
  if (last == '\\' || last == '/' || last == ':') return folder + name;
  return folder + "\\" + name;
}

#else  // POSIX

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Without this an empty folder would turn a relative name into one at the root, "/name".
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

#endif

}  // namespace kelora
