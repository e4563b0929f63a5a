// missing_sounds.h - the text of the refusal to start while sound files are
// missing: every file that is missing or empty, by its whole name, one to a
// line, and where the program's own bundle keeps the sounds to copy.
// Portable: it only joins code page 1250 texts.
#pragma once

#include <string>
#include <vector>

#include "texts.h"

namespace kelora::shell {

inline std::string MissingSoundsText(const std::vector<std::string>& missing) {
  std::string text(texts::kMissingSoundsIntro);
  text += "\r\n";
  for (const std::string& name : missing) {
    text += "\r\n";
    text += name;
  }
  text += "\r\n\r\n";
  text += texts::kMissingSoundsHint;
  text += "\r\n\r\n";
  text += texts::kNotStarted;
  return text;
}

}  // namespace kelora::shell
