// sign_in.h - the core's part of signing in: the two names as the dialog
// gives them (UTF-8, whatever the examination's language) checked for what
// the examination's language lets its result file hold, and then the result
// file opened, its header written and aa.cfg rewritten. A Hungarian
// examination keeps its names in code page 1250, byte for byte as it always
// has; an examination in any other language keeps them in UTF-8, so a name
// in any script is kept as typed.
#pragma once

#include <string>
#include <string_view>

#include "file_layer.h"
#include "participant_name.h"
#include "subject_file.h"

namespace kelora {

// Why a name is refused, for the message in the examination's language.
struct NameCheck {
  // None when the name is fine. For the participant any NameProblem; for the
  // experimenter NotInCodePage1250, NotUtf8, ControlCharacter or
  // FormulaStart.
  NameProblem problem = NameProblem::None;
  // With NotInCodePage1250: the first character that code page 1250 lacks,
  // in UTF-8 ("Ж"), and its code point ("U+0416"). With NotUtf8: empty, and
  // the first byte that begins no character ("byte 0xF5").
  std::string character;
  std::string code_point;
};

// The participant's name as typed, in UTF-8, for an examination in the
// language with this code: in Hungarian ("hu") every character must be in
// code page 1250, as always; in every other language any character goes.
// Then the rules of CheckParticipantName.
NameCheck CheckSignInParticipant(std::string_view language_code,
                                 std::string_view name_utf8);

// The experimenter's name as typed, in UTF-8: taken without the blanks and
// line ends around it (TrimExperimenterName), then refused for a character
// code page 1250 lacks (Hungarian only), a control character inside, or a
// formula start.
NameCheck CheckSignInExperimenter(std::string_view language_code,
                                  std::string_view name_utf8);

struct SignInResult {
  bool opened = false;    // the file is open and the header written
  std::string file_name;  // UTF-8: "Kelora_" and the name, for a message
  std::string error;      // UTF-8: the system's reason, when not opened
};

// Opens the participant's result file ("Kelora_" and the first 39
// characters of the name; an existing one is appended to), writes the
// examination header and rewrites aa.cfg with the experimenter's name, all
// in the encoding of the language with this code. The names are UTF-8, as
// the checks above passed them (the experimenter's is trimmed here again).
// When the file cannot be opened nothing is written, aa.cfg neither.
SignInResult SignIn(SubjectFile& subject_file, FileLayer& files,
                    std::string_view language_code,
                    std::string_view participant_utf8,
                    std::string_view experimenter_utf8);

// The experimenter's name from aa.cfg (ReadExperimenterName), in UTF-8, for
// the dialog's field.
std::string ConfigNameInUtf8(const ConfigName& name);

}  // namespace kelora
