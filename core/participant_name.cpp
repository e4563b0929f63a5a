// participant_name.cpp - the rule for participant names that name a file.
#include "participant_name.h"

#include "formula_start.h"
#include "subject_file.h"

namespace kelora {

NameProblem CheckParticipantName(std::string_view name) {
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':') return NameProblem::PathSeparator;
    if (byte < 0x20 || byte == 0x7F) return NameProblem::ControlCharacter;
    if (std::string_view("*?\"<>|").find(c) != std::string_view::npos) {
      return NameProblem::ReservedCharacter;
    }
  }
  const std::string_view in_file_name = name.substr(0, kFileNameNameLimit);
  if (!in_file_name.empty() &&
      (in_file_name.back() == '.' || in_file_name.back() == ' ')) {
    return NameProblem::TrailingDotOrBlank;
  }
  if (FormulaStart(name) != 0) return NameProblem::FormulaStart;
  return NameProblem::None;
}

}  // namespace kelora
