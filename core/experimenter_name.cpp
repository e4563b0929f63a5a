// experimenter_name.cpp - trimming and checking the experimenter's name.
#include "experimenter_name.h"

#include <optional>

#include "code_page_1250_utf8.h"

namespace kelora {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool IsBlankOrControl(char c) { return c == ' ' || IsControl(c); }

}  // namespace

std::string_view TrimExperimenterName(std::string_view name) {
  while (!name.empty() && IsBlankOrControl(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlankOrControl(name.back())) name.remove_suffix(1);
  return name;
}

namespace {

// The bytes without a UTF-8 sequence that the end of the read cut short.
std::string_view WithoutCutSequence(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0   ? 4
                               : byte >= 0xE0 ? 3
                               : byte >= 0xC0 ? 2
                                              : 1;
    if (length > back) bytes.remove_suffix(back);
    break;
  }
  return bytes;
}

bool HasNonAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// The name in well-formed UTF-8 text: its first characters, in code page 1250
// when that has them all.
ConfigName NameFromUtf8(std::string_view utf8) {
  ConfigName name;
  const std::string_view first = FirstUtf8Characters(utf8, kConfigNameLimit);
  std::string problem;
  if (std::optional<std::string> narrowed = Utf8ToCp1250(first, problem)) {
    name.text = std::move(*narrowed);
  } else {
    name.text = std::string(first);
    name.utf8 = true;
  }
  name.text = std::string(TrimExperimenterName(name.text));
  return name;
}

// Whether the bytes begin with a UTF-16 byte order mark (Notepad's
// "Unicode" and "Unicode big endian"), and which one: true for big-endian.
std::optional<bool> Utf16ByteOrder(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return false;
  if (bytes.starts_with("\xFE\xFF")) return true;
  return std::nullopt;
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// UTF-16 text, up to its first zero character, as UTF-8. A surrogate
// without its partner becomes U+FFFD, which code page 1250 lacks, so that
// the name is refused rather than changed; an odd last byte is dropped. The
// bytes read hold the first 50 characters whole, so where the read cut a
// longer file does not reach the name.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  const std::size_t units = bytes.size() / 2;
  auto unit = [bytes, big_endian](std::size_t k) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * k]);
    const auto second = static_cast<unsigned char>(bytes[2 * k + 1]);
    return big_endian ? (first << 8) | second : (second << 8) | first;
  };
  std::string utf8;
  for (std::size_t k = 0; k < units; ++k) {
    char32_t code = unit(k);
    if (code == 0) break;
    if (IsHighSurrogate(code) && k + 1 < units && IsLowSurrogate(unit(k + 1))) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
      ++k;
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = 0xFFFD;
    }
    AppendUtf8(utf8, code);
  }
  return utf8;
}

}  // namespace

ConfigName ExperimenterNameFromConfig(std::string_view bytes, bool cut_short) {
  if (const std::optional<bool> big_endian = Utf16ByteOrder(bytes)) {
    bytes.remove_prefix(2);
    return NameFromUtf8(Utf16ToUtf8(bytes, *big_endian));
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = bytes.starts_with(kByteOrderMark);
  if (marked) bytes.remove_prefix(kByteOrderMark.size());
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) {
    bytes = bytes.substr(0, zero);
    cut_short = false;
  }

  const std::string_view utf8 = cut_short ? WithoutCutSequence(bytes) : bytes;
  if ((marked || HasNonAscii(utf8)) && IsUtf8(utf8)) return NameFromUtf8(utf8);
  ConfigName name;
  name.text =
      std::string(TrimExperimenterName(bytes.substr(0, kConfigNameLimit)));
  return name;
}

bool HasControlCharacter(std::string_view name) {
  for (const char c : name) {
    if (IsControl(c)) return true;
  }
  return false;
}

}  // namespace kelora
