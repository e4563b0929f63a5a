// answer_keys.h - what a key press means to the examination's windows:
// Left, Right, the end of the examination, or nothing. The windows hand in
// the keyboard messages as the system gives them (WM_KEYDOWN, WM_CHAR) and
// act on the meaning; the rules, and the keys that a language names, live
// here, free of the window system.
#pragma once

#include <cstdint>
#include <string_view>

#include "language.h"

namespace kelora {

enum class KeyMeaning { Nothing, Left, Right, End };

// The characters that answer each side, as the instructions name them:
// g and x Left, h and m Right unless a language names its own. Compared
// whole and case for case. The views are of the language's keys, which
// outlive every window.
struct AnswerKeys {
  std::u32string_view left = U"gx";
  std::u32string_view right = U"hm";
};

// The keys of a language (keys.left and keys.right of its file).
AnswerKeys AnswerKeysOf(const Language& language);

// The two keyboard messages of one press, as the window receives them.
enum class KeyMessageKind {
  KeyDown,   // WM_KEYDOWN: code is the virtual key
  Character  // WM_CHAR: code is the layout's character, a UTF-16 unit
};

struct KeyMessage {
  KeyMessageKind kind = KeyMessageKind::Character;
  std::uint32_t code = 0;
  // The message's lParam: bits 16-23 the key's scan code, bit 24 the
  // extended-key flag, bit 30 set when the key was already down (the
  // keyboard's repeat of a key held down).
  std::uint32_t key_data = 0;
};

// The meaning of one keyboard message.
// - Esc ends: its virtual key (WM_KEYDOWN), on every layout, and its
//   character 27 (WM_CHAR) alike; a repeat of Esc too. Nothing else of
//   WM_KEYDOWN means anything: a press answers with its WM_CHAR only, so it
//   never answers twice.
// - A repeat answers nothing: a key held down answers once, with its press.
// - A character that is one of `keys` answers that side (lower-case g x /
//   h m by default, as they stand; a capital, a digit or any other
//   character answers nothing).
// - A letter of a script without Latin letters (Cyrillic, Greek, Arabic,
//   Hebrew and others: the layout has no Latin letters on its keys) answers
//   by the key it came from: the key that carries one of `keys` on a US
//   keyboard, found by its scan code, with or without Shift or Caps Lock.
KeyMeaning MeaningOf(const KeyMessage& message, const AnswerKeys& keys);

// True for a letter of a script other than Latin that keyboard layouts put
// on the letter keys: Greek, Cyrillic, Armenian, Hebrew, Arabic, Syriac,
// Thaana, the Indic scripts, Thai, Lao, Tibetan, Myanmar, Georgian, Hangul,
// Ethiopic, the kana and the CJK ideographs (their blocks, signs included).
// Latin letters, digits, punctuation and symbols are not.
bool IsNonLatinLetter(std::uint32_t character);

// The character that the key of this scan code carries, unshifted, on a US
// keyboard (0x22 is g, 0x32 is m), or 0 for a scan code of no such key.
char32_t UsCharacterOfScanCode(std::uint32_t scan_code);

}  // namespace kelora
