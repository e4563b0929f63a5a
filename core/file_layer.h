// file_layer.h - the core's only contact with the operating system: the
// result file, aa.cfg and the local time. One implementation per platform
// (file_layer_win32.cpp, file_layer_posix.cpp); tests and tools may supply
// their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelora {

struct LocalTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
};

// A file opened for appending. Every Write is one unbuffered write of exactly
// the bytes given, at the file's end as it is at that moment.
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  // How many of the bytes, from the first on, reached the file: all of them
  // when the write succeeded, fewer when it failed (a full disk may take the
  // first few and refuse the rest).
  virtual std::size_t Write(std::string_view bytes) = 0;
  // Waits until everything written has reached the storage device itself,
  // not only the system's cache. True when it has.
  virtual bool Flush() = 0;
  // True when the file was closed cleanly. Called at most once.
  virtual bool Close() = 0;
};

// How the bytes of a result file's name are to be taken: code page 1250, as a
// Hungarian examination names its participant, or UTF-8, as every other
// language does. The POSIX layer takes the bytes as they are either way.
enum class NameEncoding { CodePage1250, Utf8 };

struct OpenResult {
  std::unique_ptr<AppendFile> file;  // null when the file could not be opened
  // The system's reason, when it failed: code page 1250 on Windows, as
  // every text of the program there.
  std::string error;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;

  // Opens an existing file for appending, failing that creates a new one.
  // While it is open no other program may write it (a second opening for
  // appending fails, with the system's reason); reading it is allowed.
  // Every caller goes through FileLayer, which alone gives the default.
  virtual OpenResult OpenForAppend(
      const std::string& name,
      NameEncoding encoding = NameEncoding::CodePage1250) = 0;

  // Up to max_bytes bytes from the start of the file; empty when it is
  // missing or cannot be read.
  virtual std::string ReadPrefix(const std::string& name,
                                 std::size_t max_bytes) = 0;

  // Creates the file new, or empties it, and writes the bytes in one write.
  virtual bool Rewrite(const std::string& name, std::string_view bytes) = 0;

  // The local date and time now.
  virtual LocalTime Now() = 0;
};

// The operating system's file layer (Win32 on Windows, POSIX elsewhere).
FileLayer& SystemFileLayer();

}  // namespace kelora
