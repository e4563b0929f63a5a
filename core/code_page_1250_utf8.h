// code_page_1250_utf8.h - the result file's own code page, Windows code page
// 1250, to and from UTF-8, portably: the names in the result file and aa.cfg
// are code page 1250 bytes, the tools' tables and pages are UTF-8, and aa.cfg
// may have been saved by an editor in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelora {

// Bytes below 0x80 stay as they are; the five bytes that code page 1250
// leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98) become U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, char32_t code_point);

// The code point of the UTF-8 sequence at bytes[at], at < bytes.size(), and
// at moved past it; empty, with at moved past one byte, when no well-formed
// sequence begins there.
std::optional<char32_t> NextUtf8(std::string_view bytes, std::size_t& at);

// The code page 1250 form of UTF-8 text, character for character. Empty
// when a character has none (no look-alike is taken for it) or the text is
// no UTF-8; problem then names the first such character, "U+0416 'Ж'", or
// "a byte 0xF5 begins no UTF-8 character".
std::optional<std::string> Utf8ToCp1250(std::string_view utf8,
                                        std::string& problem);

// The first `count` characters of UTF-8 text, all of it when it has fewer;
// a byte that begins no character counts as one. The view points into the
// text given.
std::string_view FirstUtf8Characters(std::string_view utf8, std::size_t count);

// The number of characters in UTF-8 text, counted as FirstUtf8Characters
// counts them.
std::size_t Utf8CharacterCount(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes);

}  // namespace kelora
