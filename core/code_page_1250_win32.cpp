// code_page_1250_win32.cpp - code page 1250 to UTF-16 and back, with
// MultiByteToWideChar and WideCharToMultiByte on code page 1250 itself.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

#include "code_page_1250.h"

namespace kelora {
namespace {

constexpr UINT kCodePage = 1250;

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length of the character that starts text: 2 for a whole surrogate
// pair, else 1.
std::size_t CharacterLength(std::wstring_view text) {
  return text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1])
             ? 2
             : 1;
}

// The one byte of a character, or nothing when it has no exact form. Bytes
// that come back through the table would be a look-alike, so a character
// that does not convert back to itself counts as having none.
bool NarrowCharacter(std::wstring_view character, char& byte) {
  BOOL used_default = FALSE;
  char out[4] = {};
  const int length =
      WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, character.data(),
                          static_cast<int>(character.size()), out, sizeof out,
                          nullptr, &used_default);
  if (length != 1 || used_default) return false;
  wchar_t back = 0;
  if (MultiByteToWideChar(kCodePage, 0, out, 1, &back, 1) != 1 ||
      character.size() != 1 || back != character[0]) {
    return false;
  }
  byte = out[0];
  return true;
}

}  // namespace

std::wstring WideFrom1250(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(kCodePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

Narrowed1250 NarrowTo1250(std::wstring_view text) {
  Narrowed1250 result;
  result.bytes.reserve(text.size());
  while (!text.empty()) {
    const std::wstring_view character = text.substr(0, CharacterLength(text));
    char byte = 0;
    if (!NarrowCharacter(character, byte)) {
      result.bytes.clear();
      result.unmappable = character;
      return result;
    }
    result.bytes += byte;
    text.remove_prefix(character.size());
  }
  return result;
}

std::string NearestIn1250(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(kCodePage, 0, text.data(), size,
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage, 0, text.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

std::string CodePointName(std::wstring_view character) {
  unsigned long code = character.empty() ? 0 : character[0];
  if (character.size() == 2 && IsHighSurrogate(character[0]) &&
      IsLowSurrogate(character[1])) {
    code = 0x10000 + ((code - 0xD800) << 10) + (character[1] - 0xDC00);
  }
  char name[16];
  std::snprintf(name, sizeof name, "U+%04lX", code);
  return name;
}

}  // namespace kelora
