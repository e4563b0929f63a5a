// answer_keys.cpp - the meaning of a key press: Esc, the answer keys by
// their characters, and by their places on the keyboard where the layout
// has no Latin letters.
#include "answer_keys.h"

#include <array>
#include <utility>

namespace kelora {
namespace {

constexpr std::uint32_t kEscapeVirtualKey = 0x1B;  // VK_ESCAPE
constexpr std::uint32_t kEscapeCharacter = 27;

constexpr bool IsRepeat(std::uint32_t key_data) {
  return (key_data & (std::uint32_t{1} << 30)) != 0;
}
constexpr std::uint32_t ScanCode(std::uint32_t key_data) {
  return (key_data >> 16) & 0xFF;
}
constexpr bool IsExtendedKey(std::uint32_t key_data) {
  return (key_data & (std::uint32_t{1} << 24)) != 0;
}

// The blocks of the scripts that are not Latin, as first and last code
// point.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 12>
    kNonLatinBlocks{{
        {0x0370, 0x139F},  // Greek, Cyrillic, ..., Arabic, Hebrew, ... Ethiopic
        {0x1C80, 0x1CBF},  // Cyrillic Extended-C, Georgian Extended
        {0x1F00, 0x1FFF},  // Greek Extended
        {0x2D00, 0x2D2F},  // Georgian Supplement
        {0x2DE0, 0x2DFF},  // Cyrillic Extended-A
        {0x3040, 0x30FF},  // Hiragana, Katakana
        {0x3130, 0x318F},  // Hangul Compatibility Jamo
        {0x4E00, 0x9FFF},  // CJK Unified Ideographs
        {0xA640, 0xA69F},  // Cyrillic Extended-B
        {0xAC00, 0xD7AF},  // Hangul Syllables
        {0xFB1D, 0xFDFF},  // Hebrew and Arabic presentation forms
        {0xFE70, 0xFEFC},  // Arabic Presentation Forms-B
    }};

// A US keyboard's main block by scan code (set 1), unshifted; 0 where no
// character key sits.
constexpr std::array<char32_t, 0x36> kUsKeys{
    0,     0,    U'1', U'2',  U'3', U'4', U'5', U'6',  // 0x00
    U'7',  U'8', U'9', U'0',  U'-', U'=', 0,    0,     // 0x08
    U'q',  U'w', U'e', U'r',  U't', U'y', U'u', U'i',  // 0x10
    U'o',  U'p', U'[', U']',  0,    0,    U'a', U's',  // 0x18
    U'd',  U'f', U'g', U'h',  U'j', U'k', U'l', U';',  // 0x20
    U'\'', U'`', 0,    U'\\', U'z', U'x', U'c', U'v',  // 0x28
    U'b',  U'n', U'm', U',',  U'.', U'/',              // 0x30
};

constexpr bool Holds(std::u32string_view keys, std::uint32_t character) {
  return keys.find(static_cast<char32_t>(character)) !=
         std::u32string_view::npos;
}

KeyMeaning SideOf(const AnswerKeys& keys, std::uint32_t character) {
  if (character == 0) return KeyMeaning::Nothing;
  if (Holds(keys.left, character)) return KeyMeaning::Left;
  if (Holds(keys.right, character)) return KeyMeaning::Right;
  return KeyMeaning::Nothing;
}

}  // namespace

AnswerKeys AnswerKeysOf(const Language& language) {
  return {language.left_keys, language.right_keys};
}

bool IsNonLatinLetter(std::uint32_t character) {
  for (const auto& [first, last] : kNonLatinBlocks) {
    if (character >= first && character <= last) return true;
  }
  return false;
}

char32_t UsCharacterOfScanCode(std::uint32_t scan_code) {
  return scan_code < kUsKeys.size() ? kUsKeys[scan_code] : 0;
}

KeyMeaning MeaningOf(const KeyMessage& message, const AnswerKeys& keys) {
  if (message.kind == KeyMessageKind::KeyDown) {
    return message.code == kEscapeVirtualKey ? KeyMeaning::End
                                             : KeyMeaning::Nothing;
  }
  if (message.code == kEscapeCharacter) return KeyMeaning::End;
  if (IsRepeat(message.key_data)) return KeyMeaning::Nothing;
  const KeyMeaning by_character = SideOf(keys, message.code);
  if (by_character != KeyMeaning::Nothing) return by_character;
  if (!IsNonLatinLetter(message.code) || IsExtendedKey(message.key_data)) {
    return KeyMeaning::Nothing;
  }
  return SideOf(keys, UsCharacterOfScanCode(ScanCode(message.key_data)));
}

}  // namespace kelora
