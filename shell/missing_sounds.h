// missing_sounds.h - the text of the refusal to start while sound files are
// missing: every file that is missing or empty, by its whole name, one to a
// line, and where the program's own bundle keeps the sounds to copy.
// Portable: it only joins texts, today's code page 1250 ones or a
// language's UTF-8 ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language.h"
#include "texts.h"

namespace kelora::shell {

inline std::string JoinMissingSounds(std::string_view intro,
                                     const std::vector<std::string>& missing,
                                     std::string_view hint,
                                     std::string_view not_started) {
  std::string text(intro);
  text += "\r\n";
  for (const std::string& name : missing) {
    text += "\r\n";
    text += name;
  }
  text += "\r\n\r\n";
  text += hint;
  text += "\r\n\r\n";
  text += not_started;
  return text;
}

// In code page 1250, from today's texts.
inline std::string MissingSoundsText(const std::vector<std::string>& missing) {
  return JoinMissingSounds(texts::kMissingSoundsIntro, missing,
                           texts::kMissingSoundsHint, texts::kNotStarted);
}

// In UTF-8, from the language's texts (the sounds' names are ASCII).
inline std::string MissingSoundsText(const Language& language,
                                     const std::vector<std::string>& missing) {
  return JoinMissingSounds(language.Text(TextId::SoundsIntro), missing,
                           language.Text(TextId::SoundsHint),
                           language.Text(TextId::NotStarted));
}

}  // namespace kelora::shell
