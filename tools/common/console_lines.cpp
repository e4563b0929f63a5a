// console_lines.cpp - lines broken at spaces to fit a console window.
#include "console_lines.h"

#include <algorithm>
#include <array>
#include <vector>

#include "code_page_1250_utf8.h"

namespace kelora {
namespace {

// The units a number is kept with.
constexpr std::array<std::string_view, 10> kUnits = {
    "ms", "s", "Hz", "kHz", "dB", "dBFS", "ppm", "%", "cm", "ch"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A word of a line and the spaces before it.
struct Word {
  std::string_view spaces, text;
};

// One line (no "\n") broken to fit.
std::string FitLine(std::string_view line, std::size_t columns) {
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos || Columns(line) <= columns) {
    return std::string(line);
  }
  // The line's words, those kept together as one, each with the spaces
  // before it; the spaces that end the line go.
  std::vector<Word> chunks;
  std::string_view spaces, previous;
  for (std::size_t at = indent; at < line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view word = line.substr(at, end - at);
    if (!chunks.empty() && KeptTogether(previous, word)) {
      const char* from = chunks.back().text.data();
      chunks.back().text =
          std::string_view(from, word.data() + word.size() - from);
    } else {
      chunks.push_back({spaces, word});
    }
    previous = word;
    const std::size_t next =
        std::min(line.find_first_not_of(' ', end), line.size());
    spaces = line.substr(end, next - end);
    at = next;
  }
  const std::string continuation(indent > 0 ? indent : 2, ' ');
  std::string out(line.substr(0, indent));
  std::size_t used = indent;
  bool line_start = true;
  for (const Word& chunk : chunks) {
    const std::size_t width = Columns(chunk.text);
    if (!line_start && used + chunk.spaces.size() + width > columns) {
      out += '\n';
      out += continuation;
      used = continuation.size();
    } else if (!line_start) {
      out += chunk.spaces;
      used += chunk.spaces.size();
    }
    out += chunk.text;
    used += width;
    line_start = false;
  }
  return out;
}

}  // namespace

std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  // A byte that begins no character counts as one column of its own.
  for (std::size_t at = 0; at < text.size(); ++columns) NextUtf8(text, at);
  return columns;
}

bool KeptTogether(std::string_view word, std::string_view next) {
  // A number: a digit first (after an opening bracket or a sign) and last.
  const std::size_t first = word.find_first_not_of("([+-~");
  if (first == std::string_view::npos || !IsDigit(word[first]) ||
      !IsDigit(word.back())) {
    return false;
  }
  // A unit, with the punctuation that may follow it.
  const std::size_t end = next.find_last_not_of("),;:.!?]");
  if (end == std::string_view::npos) return false;
  return std::find(kUnits.begin(), kUnits.end(), next.substr(0, end + 1)) !=
         kUnits.end();
}

std::string FitToWidth(std::string_view text, std::size_t columns) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    out += FitLine(text.substr(at, end - at), columns);
    if (end < text.size()) out += '\n';
    at = end + 1;
  }
  return out;
}

}  // namespace kelora
