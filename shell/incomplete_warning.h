// incomplete_warning.h - the text of the warning shown at the end of an
// examination whose result file lacks something: the file's name and the
// lines that could not be written, so that the experimenter can copy them
// (Ctrl+C copies a message box's text) and knows exactly what is missing.
// Portable: it only joins code page 1250 texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "texts.h"

namespace kelora::shell {

// At most this many unwritten lines are shown; the rest are counted.
inline constexpr std::size_t kUnwrittenLinesShown = 8;

inline std::string IncompleteWarningText(std::string_view file_name,
                                         std::string_view unwritten) {
  std::string text(texts::kIncompleteText);
  text += "\r\n\r\n";
  text += file_name;
  if (unwritten.empty()) return text;
  text += "\r\n\r\n";
  text += texts::kUnwrittenLabel;
  std::size_t shown = 0;
  std::size_t more = 0;
  while (!unwritten.empty()) {
    const std::size_t end = unwritten.find("\r\n");
    const std::string_view line = unwritten.substr(0, end);
    unwritten.remove_prefix(end == std::string_view::npos ? unwritten.size()
                                                          : end + 2);
    if (shown < kUnwrittenLinesShown) {
      text += "\r\n";
      text += line;
      ++shown;
    } else {
      ++more;
    }
  }
  if (more > 0) {
    text += "\r\n";
    text += texts::kUnwrittenMoreOpening;
    text += std::to_string(more);
    text += texts::kUnwrittenMoreClosing;
  }
  return text;
}

}  // namespace kelora::shell
