// fuzz_language_file.cpp - any bytes as a language file. The reader must not
// crash, and what it gives must hang together with the bytes: a language it
// takes has every text, each well-formed UTF-8, within its limit and with
// its {n} once; a refusal names a line of the file and a key that stands on
// that line, and its message is well-formed UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "code_page_1250_utf8.h"
#include "fuzz_check.h"
#include "language.h"
#include "language_file.h"

namespace kelora::fuzz {
namespace {

std::size_t CodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) NextUtf8(utf8, at);
  return count;
}

// The line (from 1) of the bytes, without its line end.
std::string_view Line(std::string_view bytes, std::size_t number) {
  for (std::size_t k = 1; k < number; ++k) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return {};
    bytes.remove_prefix(end + 1);
  }
  return bytes.substr(0, bytes.find('\n'));
}

}  // namespace
}  // namespace kelora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelora;
  using fuzz::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lines =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
      1;

  const std::variant<Language, LanguageRefusal> read =
      ReadLanguageFile("kelora-language.txt", bytes);
  if (const Language* language = std::get_if<Language>(&read)) {
    Check(!language->code.empty(), "a language has its code");
    Check(!language->left_keys.empty() && !language->right_keys.empty(),
          "a language has keys on both sides");
    for (char32_t key : language->left_keys) {
      Check(language->right_keys.find(key) == std::u32string::npos,
            "no key answers both sides");
    }
    for (TextId id : AllTextIds()) {
      const std::string& text = language->Text(id);
      Check(!text.empty(), "every text is there");
      Check(IsUtf8(text), "every text is UTF-8");
      Check(fuzz::CodePoints(text) <= TextLimit(id),
            "every text fits its place");
      Check(text.find('\n') == std::string::npos &&
                text.find('\r') == std::string::npos,
            "a text is one line");
      if (TextHasNumber(id)) {
        const std::size_t at = text.find(kNumberPlaceholder);
        Check(at != std::string::npos &&
                  text.find(kNumberPlaceholder, at + 1) == std::string::npos,
              "a text with a number holds {n} once");
      }
    }
    return 0;
  }
  const LanguageRefusal& refusal = std::get<LanguageRefusal>(read);
  if (refusal.problem == LanguageFileProblem::TooBig) {
    Check(size > kLanguageFileLimit && refusal.line == 0,
          "only a file over the limit is too big, with no line");
  } else {
    Check(refusal.line >= 1 && refusal.line <= lines,
          "a refusal names a line of the file");
    if (refusal.problem != LanguageFileProblem::MissingKey &&
        !refusal.key.empty()) {
      Check(fuzz::Line(bytes, refusal.line).find(refusal.key) !=
                std::string_view::npos,
            "the key named stands on the line named");
    }
  }
  Check(IsUtf8(refusal.key), "the key named is UTF-8");
  Check(IsUtf8(LanguageRefusalText(refusal)), "the message is UTF-8");
  return 0;
}
