// participant_name.h - which participant names can safely name a result
// file. "Kelora_" and the name form a relative file name in the working
// directory; a name that could lead it elsewhere, or that the file system
// would refuse or change, is turned away before anything is written.
#pragma once

#include <string_view>

#include "file_layer.h"

namespace kelora {

enum class NameProblem {
  None,
  PathSeparator,       // "\", "/" or ":": another folder, drive or stream
  ControlCharacter,    // bytes 1 to 31 and 127
  ReservedCharacter,   // * ? " < > |
  TrailingDotOrBlank,  // the file system drops them from the end of a name
  FormulaStart,        // = + - @ first: a spreadsheet runs it as a formula
  // The sign-in's own (sign_in.h), for a name as typed:
  NotInCodePage1250,  // Hungarian: a character code page 1250 lacks
  NotUtf8             // bytes that are no UTF-8 text
};

// Looks at the name as it goes into the header (all its characters) and at
// its first 39 characters as they go into the file name, and at its first
// character as it goes into the tables (FormulaStart). Letters of code
// page 1250 (in UTF-8: of any script) and blanks inside the name are fine;
// so is the empty name. The name is in the encoding given.
NameProblem CheckParticipantName(
    std::string_view name, NameEncoding encoding = NameEncoding::CodePage1250);

}  // namespace kelora
