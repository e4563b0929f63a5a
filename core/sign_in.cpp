// sign_in.cpp - the names checked for the examination's language, and the
// result file and aa.cfg written in its encoding.
#include "sign_in.h"

#include <cstdio>
#include <optional>

#include "check.h"
#include "code_page_1250_utf8.h"
#include "experimenter_name.h"
#include "formula_start.h"

namespace kelora {
namespace {

// The name in the examination's encoding, or why it has none: a byte that
// is no UTF-8, or (Hungarian) a character that code page 1250 lacks.
std::optional<std::string> Encoded(std::string_view utf8, NameEncoding encoding,
                                   NameCheck& check) {
  // The loop header moves nothing on: NextUtf8 itself carries at past the character it reads, so
  // the bytes from start to at are exactly that character.
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> code = NextUtf8(utf8, at);
    char text[16];
    if (!code) {
      check.problem = NameProblem::NotUtf8;
      // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed: 0xF5
      // would otherwise print as 0xFFFFFFF5.
      std::snprintf(text, sizeof text, "byte 0x%02X",
                    static_cast<unsigned char>(utf8[start]));
      check.code_point = text;
      return std::nullopt;
    }
    // UTF-8 lacks no character, but the loop still runs to the end, so that a malformed byte late
    // in the name is found.
    if (encoding == NameEncoding::Utf8) continue;
    std::string ignored;
    // Converting one character at a time lets the message name the first one that does not fit;
    // the converted text is not used.
    if (!Utf8ToCp1250(utf8.substr(start, at - start), ignored)) {
      check.problem = NameProblem::NotInCodePage1250;
      check.character = std::string(utf8.substr(start, at - start));
      std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(*code));
      check.code_point = text;
      return std::nullopt;
    }
  }
  if (encoding == NameEncoding::Utf8) return std::string(utf8);
  std::string ignored;
  return Utf8ToCp1250(utf8, ignored);
}

}  // namespace

NameCheck CheckSignInParticipant(std::string_view language_code,
                                 std::string_view name_utf8) {
  NameCheck check;
  const NameEncoding encoding = NameEncodingOf(language_code);
  // The participant rules run on the encoded bytes, as the file will hold them. When encoding
  // fails, check already carries the reason.
  if (const std::optional<std::string> name =
          Encoded(name_utf8, encoding, check)) {
    check.problem = CheckParticipantName(*name, encoding);
  }
  return check;
}

NameCheck CheckSignInExperimenter(std::string_view language_code,
                                  std::string_view name_utf8) {
  NameCheck check;
  // Trimming comes before encoding, so what is trimmed away can never be the cause of a refusal.
  const std::optional<std::string> name = Encoded(
      TrimExperimenterName(name_utf8), NameEncodingOf(language_code), check);
  if (!name) return check;
  // A name that breaks both rules is reported for its control character.
  if (HasControlCharacter(*name)) {
    check.problem = NameProblem::ControlCharacter;
  } else if (FormulaStart(*name) != 0) {
    check.problem = NameProblem::FormulaStart;
  }
  return check;
}

SignInResult SignIn(SubjectFile& subject_file, FileLayer& files,
                    std::string_view language_code,
                    std::string_view participant_utf8,
                    std::string_view experimenter_utf8) {
  const NameEncoding encoding = NameEncodingOf(language_code);
  NameCheck check;
  const std::optional<std::string> participant =
      Encoded(participant_utf8, encoding, check);
  const std::optional<std::string> experimenter =
      Encoded(TrimExperimenterName(experimenter_utf8), encoding, check);
  // Both names must have passed the checks for this same language; a name that cannot be encoded
  // stops here, before any file is opened.
  KELORA_CHECK(participant && experimenter);  // checked before

  SignInResult result;
  const std::string file_name = SubjectFileName(*participant, encoding);
  // The file is opened under the encoded name; only the copy for the message is turned into UTF-8.
  result.file_name =
      encoding == NameEncoding::Utf8 ? file_name : Cp1250ToUtf8(file_name);
  if (!subject_file.Open(file_name, encoding)) {
    result.error = Cp1250ToUtf8(subject_file.error());
    return result;
  }
  result.opened = true;
  // Neither this write nor the one to aa.cfg changes the result: opened stays true, and a failed
  // header write shows in subject_file.write_failed().
  subject_file.WriteExaminationHeader(language_code, *participant,
                                      *experimenter);
  WriteExperimenterName(files, *experimenter, encoding);
  return result;
}

std::string ConfigNameInUtf8(const ConfigName& name) {
  return name.utf8 ? name.text : Cp1250ToUtf8(name.text);
}

}  // namespace kelora
