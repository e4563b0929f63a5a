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

// The first `count` characters of well-formed UTF-8.
std::string_view FirstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < utf8.size(); ++n) {
    NextUtf8(utf8, at);
  }
  return utf8.substr(0, at);
}

}  // namespace

ConfigName ExperimenterNameFromConfig(std::string_view bytes, bool cut_short) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = bytes.starts_with(kByteOrderMark);
  if (marked) bytes.remove_prefix(kByteOrderMark.size());
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) {
    bytes = bytes.substr(0, zero);
    cut_short = false;
  }

  ConfigName name;
  const std::string_view utf8 = cut_short ? WithoutCutSequence(bytes) : bytes;
  if ((marked || HasNonAscii(utf8)) && IsUtf8(utf8)) {
    const std::string_view first = FirstCharacters(utf8, kConfigNameLimit);
    std::string problem;
    if (std::optional<std::string> narrowed = Utf8ToCp1250(first, problem)) {
      name.text = std::move(*narrowed);
    } else {
      name.text = std::string(first);
      name.utf8 = true;
    }
  } else {
    name.text = std::string(bytes.substr(0, kConfigNameLimit));
  }
  name.text = std::string(TrimExperimenterName(name.text));
  return name;
}

bool HasControlCharacter(std::string_view name) {
  for (const char c : name) {
    if (IsControl(c)) return true;
  }
  return false;
}

}  // namespace kelora
