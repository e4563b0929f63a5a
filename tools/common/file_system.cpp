// file_system.cpp - whole files and paths as text for the tools: the C
// library's files everywhere (on Windows they take the ANSI code page's names,
// as the program wrote them); the code pages through Win32 on Windows.
#include "file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "code_page_1250_utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelora {

std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes,
                    std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!written) error = std::strerror(errno);
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    return false;
  }
  return written;
}

std::size_t NameStart(std::string_view path) {
#ifdef _WIN32
  const std::size_t at = path.find_last_of("/\\:");
#else
  const std::size_t at = path.find_last_of('/');
#endif
  return at == std::string_view::npos ? 0 : at + 1;
}

#ifdef _WIN32

namespace {

// Text in the given code page as UTF-16.
std::wstring WideIn(UINT code_page, std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(
      code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

// UTF-16 text in the given code page.
std::string NarrowIn(UINT code_page, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int wide_length = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(code_page, 0, wide.data(), wide_length,
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), wide_length, text.data(),
                      length, nullptr, nullptr);
  return text;
}

}  // namespace

std::wstring WideOfAnsi(std::string_view ansi) { return WideIn(CP_ACP, ansi); }

std::wstring WideOfUtf8(std::string_view utf8) { return WideIn(CP_UTF8, utf8); }

std::string Utf8OfWide(std::wstring_view wide) {
  return NarrowIn(CP_UTF8, wide);
}

std::string PathText(const std::string& path) {
  return Utf8OfWide(WideOfAnsi(path));
}

std::string InPathEncoding(const std::string& utf8) {
  return NarrowIn(CP_ACP, WideOfUtf8(utf8));
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '\\' || last == '/' || last == ':') return folder + name;
  return folder + "\\" + name;
}

#else  // POSIX

// File names here are usually UTF-8 already; one that is not came from a
// Windows machine (or was made with code page 1250 bytes) and is read as such.
std::string PathText(const std::string& path) {
  return IsUtf8(path) ? path : Cp1250ToUtf8(path);
}

std::string InPathEncoding(const std::string& utf8) { return utf8; }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

#endif

}  // namespace kelora
