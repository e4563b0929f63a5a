// code_page_1250_utf8_test.cpp - the result file's code page to and from
// UTF-8, portably: every byte against the independent table
// (code_page_1250_table.h) and back, well-formed UTF-8 only, and the
// characters and bytes that have no code page 1250 form.
#include "code_page_1250_utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "code_page_1250_table.h"

namespace kelora {
namespace {

struct Cp1250Case {
  const char* name;
  std::string bytes;
  std::string utf8;
};

TEST(IsUtf8, WellFormedOnly) {
  struct Case {
    const char* bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"Kelora_P017", true},
      {"Kelora_B\xC5\x91r\xC5\xB1", true},  // Bőrű in UTF-8
      {"\xF0\x9F\x8E\xB5", true},           // a four-byte character
      {"Kelora_B\xF5r\xFB", false},         // Bőrű in code page 1250
      {"\xC5", false},                      // cut short
      {"\xC0\xAF", false},                  // overlong "/"
      {"\xED\xA0\x80", false},              // a surrogate
      {"\xF4\x90\x80\x80", false},          // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
  }
}

TEST(Cp1250ToUtf8, Letters) {
  const Cp1250Case cases[] = {
      {"ASCII stays", "P017 Lab-2", "P017 Lab-2"},
      {"Hungarian lower case", "\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB",
       "\u00E1\u00E9\u00ED\u00F3\u00F6\u0151\u00FA\u00FC\u0171"},
      {"Hungarian upper case", "\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB",
       "\u00C1\u00C9\u00CD\u00D3\u00D6\u0150\u00DA\u00DC\u0170"},
      // Where code page 1250 differs from Latin-1 and from 1252.
      {"Central European letters", "\x8A\x9A\x8E\x9E\xA3\xB3\xC8\xE8\xF8",
       "\u0160\u0161\u017D\u017E\u0141\u0142\u010C\u010D\u0159"},
      {"euro sign and dashes", "\x80\x96\x97", "\u20AC\u2013\u2014"},
      {"no-break space and the last byte", "\xA0\xFF", "\u00A0\u02D9"},
      {"unassigned bytes", "\x81\x83\x88\x90\x98",
       "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"zero byte stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Cp1250Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp1250ToUtf8(c.bytes), c.utf8);
  }
}

// Every byte reads as the table's letter (U+FFFD where it has none), and
// each letter written back gives its byte again.
TEST(Cp1250ToUtf8, EveryByteAgainstTheTableAndBack) {
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
    const char32_t code = testing::Cp1250CodePoint(byte);
    const std::string bytes(1, static_cast<char>(byte));
    const std::string utf8 = Cp1250ToUtf8(bytes);
    std::size_t at = 0;
    ASSERT_EQ(NextUtf8(utf8, at), code == 0 ? U'\uFFFD' : code);
    EXPECT_EQ(at, utf8.size());
    std::string problem;
    const std::optional<std::string> back = Utf8ToCp1250(utf8, problem);
    if (code == 0) {
      EXPECT_FALSE(back);
      EXPECT_EQ(problem, "U+FFFD '\xEF\xBF\xBD'");
    } else {
      EXPECT_EQ(back, bytes) << problem;
    }
  }
}

TEST(Utf8ToCp1250, NamesTheFirstCharacterWithoutAForm) {
  const struct {
    std::string utf8;
    const char* problem;
  } cases[] = {
      {"Kov\u00E1cs \u0416", "U+0416 '\u0416'"},
      {"a\u0101", "U+0101 '\u0101'"},  // no look-alike: not "a"
      {"\U0001F3B5", "U+1F3B5 '\U0001F3B5'"},
      {"B\xF5r", "a byte 0xF5 begins no UTF-8 character"},
      {"\xC5", "a byte 0xC5 begins no UTF-8 character"},  // cut short
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(Utf8ToCp1250(c.utf8, problem)) << c.utf8;
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem;
  EXPECT_EQ(Utf8ToCp1250("B\u0151r\u0171 \u0150", problem), "B\xF5r\xFB \xD5");
}

}  // namespace
}  // namespace kelora
