// console.h - kelora-report's standard output and standard error: their
// bytes as they are, and their UTF-8 text on a console window (the one it
// has of its own after a drop on its icon, see own_console.h, or a command
// prompt's) as it reads. One unit, with a Win32 and a POSIX half.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string_view>

namespace kelora::report {

// Standard output takes bytes as they are (no CR added on Windows).
void SetBinaryStandardOutput();

// The length of the start of bytes that ends with a whole UTF-8 character:
// all of them but the bytes of an unfinished last character (at most
// three), which wait for the rest. Bytes that are no UTF-8 count as whole.
std::size_t WholeCharactersLength(std::string_view bytes);

// While it lives, std::cout and std::cerr, each where it is a console
// window, give their UTF-8 text to the console as UTF-16 (WriteConsoleW),
// whole characters only, so that every letter of a path or a name shows
// as it is whatever the console's code page. A pipe or a file gets the
// UTF-8 bytes. Nothing outside Windows.
class ConsoleText {
 public:
  ConsoleText();
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;
  ~ConsoleText();

 private:
  std::unique_ptr<std::streambuf> out_;
  std::unique_ptr<std::streambuf> err_;
  std::streambuf* was_out_ = nullptr;
  std::streambuf* was_err_ = nullptr;
};

}  // namespace kelora::report
