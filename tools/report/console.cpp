// console.cpp - kelora-report's standard output and standard error on a
// console: Win32 on Windows, the streams as they are elsewhere.
#include "console.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console_output.h"
#endif

namespace kelora::report {

std::size_t WholeCharactersLength(std::string_view bytes) {
  // The last byte that begins a character, among the last four.
  std::size_t start = bytes.size();
  while (start > 0 && bytes.size() - start < 4 &&
         (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start == 0) return bytes.size();
  const unsigned char lead = static_cast<unsigned char>(bytes[start - 1]);
  const std::size_t length = lead >= 0xF0   ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  const std::size_t have = bytes.size() - (start - 1);
  return lead < 0xF8 && have < length ? start - 1 : bytes.size();
}

#ifdef _WIN32

namespace {

// A stream's bytes, UTF-8, written to a console as UTF-16; the bytes of a
// character that a write cuts through wait for the rest of it.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {
    setp(bytes_, bytes_ + sizeof bytes_);
  }
  ~ConsoleBuffer() override { WriteWholeCharacters(); }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteWholeCharacters()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return WriteWholeCharacters() ? 0 : -1; }

 private:
  bool WriteWholeCharacters() {
    const std::string_view held(pbase(),
                                static_cast<std::size_t>(pptr() - pbase()));
    const std::size_t whole = WholeCharactersLength(held);
    const bool written = WriteUtf8ToConsole(console_, held.substr(0, whole));
    const std::size_t rest = held.size() - whole;
    std::memmove(bytes_, bytes_ + whole, rest);
    setp(bytes_, bytes_ + sizeof bytes_);
    pbump(static_cast<int>(rest));
    return written;
  }

  HANDLE console_;
  char bytes_[4096];
};

// A buffer that writes to the console of the handle, if it is one.
std::unique_ptr<std::streambuf> ConsoleBufferFor(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return std::make_unique<ConsoleBuffer>(handle);
}

}  // namespace

void SetBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

ConsoleText::ConsoleText()
    : out_(ConsoleBufferFor(STD_OUTPUT_HANDLE)),
      err_(ConsoleBufferFor(STD_ERROR_HANDLE)) {
  // What the C library holds for a console goes out first.
  std::fflush(stdout);
  std::fflush(stderr);
  if (out_) was_out_ = std::cout.rdbuf(out_.get());
  if (err_) was_err_ = std::cerr.rdbuf(err_.get());
}

#else  // POSIX

void SetBinaryStandardOutput() {}

ConsoleText::ConsoleText() = default;

#endif

ConsoleText::~ConsoleText() {
  if (out_) {
    std::cout.flush();
    std::cout.rdbuf(was_out_);
  }
  if (err_) {
    std::cerr.flush();
    std::cerr.rdbuf(was_err_);
  }
}

}  // namespace kelora::report
