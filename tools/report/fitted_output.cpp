// fitted_output.cpp - lines fitted to the console on their way out.
#include "fitted_output.h"

namespace kelora::report {

FittedLines::~FittedLines() {
  if (!line_.empty()) to_ << FitToWidth(line_, columns_);
  to_.flush();
}

void FittedLines::PassOn() {
  to_ << FitToWidth(line_, columns_);
  line_.clear();
}

FittedLines::int_type FittedLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
  line_ += traits_type::to_char_type(c);
  if (line_.back() == '\n') PassOn();
  return to_ ? c : traits_type::eof();
}

std::streamsize FittedLines::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize k = 0; k < n; ++k) {
    line_ += s[k];
    if (s[k] == '\n') PassOn();
  }
  return to_ ? n : 0;
}

int FittedLines::sync() {
  to_.flush();
  return to_ ? 0 : -1;
}

}  // namespace kelora::report
