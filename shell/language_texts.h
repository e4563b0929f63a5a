// language_texts.h - the texts that the shell joins from a language's
// pieces, in UTF-8: the usage hints' box and the status bar's five parts.
// Portable, so that they are unit tested natively against today's
// Hungarian bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "language.h"
#include "result_format.h"
#include "subject_file.h"

namespace kelora::shell {

// The nine lines of the usage hints, each ending in CR LF.
inline std::string UsageHintsText(const Language& language) {
  std::string text;
  for (TextId id : {TextId::Hints1, TextId::Hints2, TextId::Hints3,
                    TextId::Hints4, TextId::Hints5, TextId::Hints6,
                    TextId::Hints7, TextId::Hints8, TextId::Hints9}) {
    text += language.Text(id);
    text += "\r\n";
  }
  return text;
}

// The status bar's parts 0 to 4 in the language: the numbers of the
// trial's fields (as BuildStatusFields writes them, blanks included) in
// the language's labels; part 3, the stimulus and its target side ("3,l "),
// stays as it is.
inline std::array<std::string, 5> StatusTexts(const Language& language,
                                              const StatusFields& fields) {
  const auto number = [&](std::size_t part, std::size_t at, std::size_t width) {
    return fields.part[part].view().substr(at, width);
  };
  return {
      WithNumber(language.Text(TextId::StatusPhase), number(0, 0, 1)),
      WithNumber(language.Text(TextId::StatusBlockLength), number(1, 0, 2)),
      WithNumber(language.Text(TextId::StatusTrial),
                 number(2, result_format::kTrialLabel.size(),
                        result_format::kTrialNumber.width)),
      std::string(fields.part[3].view()),
      WithNumber(language.Text(TextId::StatusCorrectCount), number(4, 0, 2)),
  };
}

}  // namespace kelora::shell
