// console_fit.h - what a console window would make of a tool's text: the
// lines it would break again, inside a word, for being too wide, and the
// breaks that part a number from its unit; and whether fitted text breaks
// only where the text had a space.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console_lines.h"

namespace kelora::testing {

// The words of the text, whatever spaces and line ends lie between them.
inline std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Whether a line that ends in `word` and one that begins with `next` part
// a number from its unit; told apart here on their own, not by the tools'
// rule, so that a fault in that rule shows.
inline bool PartsNumberAndUnit(const std::string& word,
                               const std::string& next) {
  // A number: brackets and signs, then a digit first and a digit last.
  const std::size_t first = word.find_first_not_of("([+~-");
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (first == std::string::npos || !digit(word[first]) ||
      !digit(word.back())) {
    return false;
  }
  // A unit, then closing punctuation.
  static const std::set<std::string> units = {"ms",   "s",   "Hz", "kHz", "dB",
                                              "dBFS", "ppm", "%",  "cm",  "ch"};
  return units.contains(next.substr(0, next.find_last_not_of("),;:.!?]") + 1));
}

// Each fault of the text on an 80-column console, as a line saying it and
// quoting the lines concerned; none when it fits. A line of one word alone
// (after its indent) may run over: it is not broken up.
inline std::vector<std::string> ConsoleFaults(
    const std::string& text, std::size_t columns = kConsoleColumns) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    if (Columns(lines[i]) > columns && words.size() > 1) {
      faults.push_back("wider than the console: \"" + lines[i] + "\"");
    }
    if (i + 1 < lines.size() && !words.empty()) {
      const std::vector<std::string> next = Words(lines[i + 1]);
      if (!next.empty() && PartsNumberAndUnit(words.back(), next.front())) {
        faults.push_back("a number parted from its unit: \"" + lines[i] +
                         "\" / \"" + lines[i + 1] + "\"");
      }
    }
  }
  return faults;
}

// Whether `fitted` holds the words of `text`, none of them split.
inline bool BrokenAtSpacesOnly(const std::string& fitted,
                               const std::string& text) {
  return Words(fitted) == Words(text);
}

}  // namespace kelora::testing
