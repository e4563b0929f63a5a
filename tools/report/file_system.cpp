// file_system.cpp - the operating system's files for kelora-report: Win32
// "A" functions on Windows, so that names stay in the ANSI code page as the
// program wrote them; the standard library elsewhere.
#include "file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp1250.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace kelora::report {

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

std::string SystemMessage(DWORD code) {
  char text[512];
  DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(code);
  return std::string(text, length);
}

}  // namespace

PathKind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
  return PathKind::File;
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string& error) {
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
    error = SystemMessage(code);
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.emplace_back(found.cFileName);
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

bool MakeFolder(const std::string& path, std::string& error) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return true;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS && KindOf(path) == PathKind::Folder) {
    return true;
  }
  error = SystemMessage(code);
  return false;
}

std::string PathText(const std::string& path) {
  if (path.empty()) return path;
  const int wide_length = MultiByteToWideChar(
      CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                      wide.data(), wide_length);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length,
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, text.data(), length,
                      nullptr, nullptr);
  return text;
}

void SetBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '\\' || last == '/' || last == ':') return folder + name;
  return folder + "\\" + name;
}

#else  // POSIX

PathKind KindOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return PathKind::Missing;
  if (std::filesystem::is_directory(status)) return PathKind::Folder;
  if (std::filesystem::is_regular_file(status)) return PathKind::File;
  return PathKind::Other;
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string& error) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry : it) {
    if (entry.is_regular_file(ec)) {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

bool MakeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directory(path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  if (KindOf(path) != PathKind::Folder) {
    error = "not a folder";
    return false;
  }
  return true;
}

// File names here are usually UTF-8 already; one that is not came from a
// Windows machine (or was made with code page 1250 bytes) and is read as such.
std::string PathText(const std::string& path) {
  return IsUtf8(path) ? path : Cp1250ToUtf8(path);
}

void SetBinaryStandardOutput() {}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

#endif

}  // namespace kelora::report
