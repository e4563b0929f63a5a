// fitted_output.h - an output stream whose lines are fitted to the console
// window's width (console_lines.h) on their way to another stream: what
// kelora-report says in a console window of its own.
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

#include "console_lines.h"

namespace kelora::report {

// Passes each line on, fitted, once its "\n" has come; an unfinished last
// line when it is destroyed. A flush flushes the stream it writes to.
class FittedLines : public std::streambuf {
 public:
  explicit FittedLines(std::ostream& to, std::size_t columns = kConsoleColumns)
      : to_(to), columns_(columns) {}
  FittedLines(const FittedLines&) = delete;
  FittedLines& operator=(const FittedLines&) = delete;
  ~FittedLines() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void PassOn();

  std::ostream& to_;
  std::size_t columns_;
  std::string line_;
};

// An ostream over FittedLines.
class FittedOutput : public std::ostream {
 public:
  explicit FittedOutput(std::ostream& to) : std::ostream(nullptr), lines_(to) {
    rdbuf(&lines_);
  }

 private:
  FittedLines lines_;
};

}  // namespace kelora::report
