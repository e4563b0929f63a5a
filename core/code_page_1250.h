// code_page_1250.h - the program's code page 1250 bytes and the UTF-16 of
// the window system and the file system. The bytes stay code page 1250
// wherever they are kept; at the boundary with Windows they are converted
// explicitly, never through the PC's own ANSI code page, so that a name is
// the same file, the same record and the same letters on the screen whatever
// the system locale is. Windows only (wchar_t is UTF-16 there).
#pragma once

#include <string>
#include <string_view>

namespace kelora {

// The UTF-16 form of code page 1250 bytes; every byte has one.
std::wstring WideFrom1250(std::string_view bytes);

struct Narrowed1250 {
  std::string bytes;  // the code page 1250 form, when there is one
  // The first character that has no code page 1250 form (one UTF-16 unit,
  // or the two of a surrogate pair), as it was given; empty when every
  // character has one. A look-alike is not taken for it: "ā" is not "a".
  std::wstring unmappable;
};

// The code page 1250 form of a UTF-16 text, character for character.
Narrowed1250 NarrowTo1250(std::wstring_view text);

// The code page 1250 form of a text that is only shown, not kept: a
// character without one becomes its nearest look-alike, or "?".
std::string NearestIn1250(std::wstring_view text);

// "U+0416", "U+1F600": the code point of a character (one UTF-16 unit or a
// surrogate pair), for a message that names it.
std::string CodePointName(std::wstring_view character);

}  // namespace kelora
