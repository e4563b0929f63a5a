// language_file.h - the language file that a lab writes, read and checked
// whole before the sign-in dialog, and the choice of the examination's
// language: kelora-language.txt in the working folder, else beside
// kelora.exe, else Hungarian.
//
// The format: UTF-8, with or without a byte order mark; one entry per line,
// `key = text`; a line whose first non-blank character is # is a comment;
// blank lines are ignored; the blanks around the = and at the line's ends
// are dropped. A text written between double quotes keeps the blanks
// inside them (`welcome.6 = " "`). Meta keys: language (required, a BCP 47
// tag), name, direction (ltr or rtl), font, keys.left, keys.right. Every
// text key of language.h is required, unless the file holds no text key at
// all and names a built-in language (en or hu): then it is that language.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "file_layer.h"
#include "language.h"

namespace kelora {

enum class LanguageFileProblem {
  TooBig,            // the file is larger than kLanguageFileLimit
  NotUtf8,           // a line holds bytes that are no UTF-8
  NotAnEntry,        // a line that is neither `key = text`, a comment nor blank
  UnknownKey,        // a key that names no text and no meta value
  RepeatedKey,       // a key given a second time
  EmptyText,         // a key with nothing after its =
  ControlCharacter,  // a tab or another control character in a text
  TooLong,           // more characters than the text's place shows
  MissingNumber,     // a text that must hold {n} exactly once does not
  BadCode,           // language is no BCP 47 tag
  BadDirection,      // direction is neither ltr nor rtl
  BadFont,           // a face name longer than Windows takes (31)
  BadKeys,           // keys.left / keys.right: blanks, a key on both sides,
                     // more than four keys, or an upper-case letter
  MissingKey,        // a required key is not in the file
};

// Why a language file cannot be used, and where.
struct LanguageRefusal {
  std::string file;  // the file's name, as the file layer was given it
  // The line, from 1; for a missing key the file's last line.
  std::size_t line = 0;
  std::string key;  // empty when the line has none
  LanguageFileProblem problem = LanguageFileProblem::NotUtf8;
  std::size_t length = 0;        // TooLong: the text's characters
  std::size_t limit = 0;         // TooLong: the most that its place shows
  std::size_t earlier_line = 0;  // RepeatedKey: where the key came first

  friend bool operator==(const LanguageRefusal&,
                         const LanguageRefusal&) = default;
};

// A language file larger than this is refused unread.
inline constexpr std::size_t kLanguageFileLimit = 256 * 1024;

// The language in a file's bytes, or the first thing wrong with it (in the
// file's order; missing keys after everything else).
std::variant<Language, LanguageRefusal> ReadLanguageFile(
    std::string_view file_name, std::string_view bytes);

// The refusal for the experimenter, in English and then in Hungarian (the
// file's own language is not known), lines separated by CR LF, UTF-8.
std::string LanguageRefusalText(const LanguageRefusal& refusal);

// The caption of the message box that shows a refusal.
inline constexpr std::string_view kLanguageRefusalCaption =
    "Language file refused - Hib\xC3\xA1s nyelvi f\xC3\xA1jl";

// The name of the file that chooses the language.
inline constexpr std::string_view kLanguageFileName = "kelora-language.txt";

struct LanguageChoice {
  // The language to run in: Hungarian when there is no file.
  Language language;
  // The language file read (its name as given to the file layer); empty
  // when there was none.
  std::string file;
  // Set when the file cannot be used: the program shows it and ends.
  std::optional<LanguageRefusal> refusal;
};

// kelora-language.txt in the working folder; if there is none (or it is
// empty or unreadable), the one in exe_folder (the folder kelora.exe is in,
// in the file layer's form of names, without the last separator); if
// neither, Hungarian.
LanguageChoice ChooseLanguage(FileLayer& files, std::string_view exe_folder);

}  // namespace kelora
