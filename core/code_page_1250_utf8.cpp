// code_page_1250_utf8.cpp - the code page 1250 table for bytes 0x80 to 0xFF and
// the conversion to UTF-8. This is the program's one table of the code page:
// kelora.exe's aa.cfg, kelora-sim and kelora-report read and write through
// it. The window system's UTF-16 (code_page_1250_win32.cpp) goes through
// Windows' own conversion of the same code page instead, which alone knows
// the nearest letters for text that is only shown; the tests hold both to
// one independent copy of the table.
#include "code_page_1250_utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace kelora {
namespace {

// The code point of each byte 0x80 to 0xFF, eight bytes a row.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

}  // namespace

void AppendUtf8(std::string& out, char32_t code_point) {
  auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3F));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b < 0x80 ? char32_t{b} : char32_t{kHighHalf[b - 0x80]});
  }
  return out;
}

std::optional<char32_t> NextUtf8(std::string_view bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t extra;
  char32_t code;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    code = lead & 0x07;
  } else {
    ++at;
    return std::nullopt;
  }
  if (at + extra >= bytes.size()) {
    ++at;  // cut short
    return std::nullopt;
  }
  for (std::size_t n = 1; n <= extra; ++n) {
    const auto next = static_cast<unsigned char>(bytes[at + n]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    code = (code << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[extra] || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return std::nullopt;
  }
  at += extra + 1;
  return code;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8,
                                        std::string& problem) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> code = NextUtf8(utf8, at);
    char text[64];
    if (!code) {
      std::snprintf(text, sizeof text,
                    "a byte 0x%02X begins no UTF-8 character",
                    static_cast<unsigned char>(utf8[start]));
      problem = text;
      return std::nullopt;
    }
    if (*code < 0x80) {
      out += static_cast<char>(*code);
      continue;
    }
    const auto found = std::find(kHighHalf.begin(), kHighHalf.end(), *code);
    if (*code == 0xFFFD || found == kHighHalf.end()) {
      std::snprintf(text, sizeof text, "U+%04X '",
                    static_cast<unsigned>(*code));
      problem =
          std::string(text) + std::string(utf8.substr(start, at - start)) + "'";
      return std::nullopt;
    }
    out += static_cast<char>(0x80 + (found - kHighHalf.begin()));
  }
  return out;
}

std::string_view FirstUtf8Characters(std::string_view utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < utf8.size(); ++n) {
    NextUtf8(utf8, at);
  }
  return utf8.substr(0, at);
}

std::size_t Utf8CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) NextUtf8(utf8, at);
  return count;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (!NextUtf8(bytes, at)) return false;
  }
  return true;
}

}  // namespace kelora
