// participant_name.cpp - the rule for participant names that name a file.
#include "participant_name.h"

#include "formula_start.h"
#include "subject_file.h"

namespace kelora {

NameProblem CheckParticipantName(std::string_view name, NameEncoding encoding) {
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':') return NameProblem::PathSeparator;
    if (byte < 0x20 || byte == 0x7F) return NameProblem::ControlCharacter;
    if (std::string_view("*?\"<>|").find(c) != std::string_view::npos) {
      return NameProblem::ReservedCharacter;
    }
  }
  // In UTF-8 every byte of a character beyond ASCII is 0x80 or more, so
  // the bytes above are looked at alike in both encodings.
  const std::string_view in_file_name =
      FirstNameCharacters(name, kFileNameNameLimit, encoding);
  if (!in_file_name.empty() &&
      (in_file_name.back() == '.' || in_file_name.back() == ' ')) {
    return NameProblem::TrailingDotOrBlank;
  }
  if (FormulaStart(name) != 0) return NameProblem::FormulaStart;
  return NameProblem::None;
}

}  // namespace kelora
