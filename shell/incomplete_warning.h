// incomplete_warning.h - the text of the warning shown at the end of an
// examination whose result file lacks something: the file's name and the
// lines that could not be written, so that the experimenter can copy them
// (Ctrl+C copies a message box's text) and knows exactly what is missing.
// Portable: it only joins texts, today's code page 1250 ones or a
// language's UTF-8 ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "language.h"
#include "texts.h"

namespace kelora::shell {

// At most this many unwritten lines are shown; the rest are counted.
inline constexpr std::size_t kUnwrittenLinesShown = 8;

// The warning from its pieces: the intro, the label before the unwritten
// lines, and more(n), the line that counts the n lines left out. The file's
// name and the lines are in the texts' own encoding.
template <typename MoreLine>
std::string JoinIncompleteWarning(std::string_view intro,
                                  std::string_view label, MoreLine more_line,
                                  std::string_view file_name,
                                  std::string_view unwritten) {
  std::string text(intro);
  text += "\r\n\r\n";
  text += file_name;
  if (unwritten.empty()) return text;
  text += "\r\n\r\n";
  text += label;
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
    text += more_line(more);
  }
  return text;
}

// In code page 1250, from today's texts.
inline std::string IncompleteWarningText(std::string_view file_name,
                                         std::string_view unwritten) {
  return JoinIncompleteWarning(
      texts::kIncompleteText, texts::kUnwrittenLabel,
      [](std::size_t more) {
        return std::string(texts::kUnwrittenMoreOpening) +
               std::to_string(more) + std::string(texts::kUnwrittenMoreClosing);
      },
      file_name, unwritten);
}

// In UTF-8, from the language's texts; file_name and unwritten in UTF-8.
inline std::string IncompleteWarningText(const Language& language,
                                         std::string_view file_name,
                                         std::string_view unwritten) {
  return JoinIncompleteWarning(
      language.Text(TextId::IncompleteText),
      language.Text(TextId::UnwrittenLabel),
      [&](std::size_t more) {
        return WithNumber(language.Text(TextId::UnwrittenMore),
                          std::to_string(more));
      },
      file_name, unwritten);
}

}  // namespace kelora::shell
