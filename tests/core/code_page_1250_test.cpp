// code_page_1250_test.cpp - the conversions between the program's code page
// 1250 bytes and UTF-16, through Windows' own conversion: every defined byte
// against the independent table (code_page_1250_table.h) and back, and the
// characters a name may not bring in.
#include "code_page_1250.h"

#include <gtest/gtest.h>

#include <string>

#include "code_page_1250_table.h"

namespace kelora {
namespace {

// The letter of a byte as the independent table has it; 0 for none.
wchar_t Expected(int byte) {
  return static_cast<wchar_t>(testing::Cp1250CodePoint(byte));
}

TEST(CodePage1250Test, EveryDefinedByteIsItsLetterAndBack) {
  int defined = 0;
  for (int byte = 1; byte < 256; ++byte) {
    if (Expected(byte) == 0) continue;
    ++defined;
    const std::string bytes(1, static_cast<char>(byte));
    SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
    const std::wstring wide = WideFrom1250(bytes);
    ASSERT_EQ(wide, std::wstring(1, Expected(byte)));
    const Narrowed1250 back = NarrowTo1250(wide);
    EXPECT_EQ(back.bytes, bytes);
    EXPECT_TRUE(back.unmappable.empty());
  }
  EXPECT_EQ(defined, 255 - 5);
}

TEST(CodePage1250Test, AllBytesAtOnce) {
  std::string bytes;
  std::wstring wide;
  for (int byte = 1; byte < 256; ++byte) {
    if (Expected(byte) == 0) continue;
    bytes += static_cast<char>(byte);
    wide += Expected(byte);
  }
  EXPECT_EQ(WideFrom1250(bytes), wide);
  EXPECT_EQ(NarrowTo1250(wide).bytes, bytes);
  EXPECT_EQ(NearestIn1250(wide), bytes);
}

struct RefusedCase {
  const char* label;
  std::wstring text;
  std::wstring unmappable;
  const char* code_point;
};

class RefusedCharacterTest : public ::testing::TestWithParam<RefusedCase> {};

// The first character without a code page 1250 form is named, whole, and no
// bytes are given: nothing of such a name may reach a file.
TEST_P(RefusedCharacterTest, NamesTheFirstOneAndGivesNoBytes) {
  const RefusedCase& c = GetParam();
  const Narrowed1250 narrowed = NarrowTo1250(c.text);
  EXPECT_EQ(narrowed.unmappable, c.unmappable);
  EXPECT_EQ(narrowed.bytes, "");
  EXPECT_EQ(CodePointName(narrowed.unmappable), c.code_point);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedCharacterTest,
    ::testing::Values(
        RefusedCase{"cyrillic", L"B\x0151r\x0171 \x0416\x0430\x043D", L"\x0416",
                    "U+0416"},
        RefusedCase{"cjk", L"\x5C71\x7530", L"\x5C71", "U+5C71"},
        // Code page 1250 has no "ā" (its best fit would be "a"), no "õ"
        // (code page 1252's letter at 0xF5, where 1250 has "ő"), no "ñ".
        RefusedCase{"a-macron", L"K\x0101roly", L"\x0101", "U+0101"},
        RefusedCase{"o-tilde", L"B\x00F5r\x00FB", L"\x00F5", "U+00F5"},
        RefusedCase{"n-tilde",
                    L"Pe\x00F1"
                    L"a",
                    L"\x00F1", "U+00F1"},
        RefusedCase{"emoji", L"Anna \xD83D\xDE00", L"\xD83D\xDE00", "U+1F600"},
        RefusedCase{"lone-surrogate", L"x\xD83Dy", L"\xD83D", "U+D83D"},
        // A combining mark: the letter it would make is in the code page,
        // the mark alone is not.
        RefusedCase{"combining-double-acute", L"Bo\x030Br", L"\x030B",
                    "U+030B"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
      std::string name = info.param.label;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

TEST(CodePage1250Test, HungarianNamesKeepTheirLetters) {
  const Narrowed1250 name = NarrowTo1250(
      L"B\x0151r\x0171 \x00D6"
      L"d\x00F6n");
  EXPECT_TRUE(name.unmappable.empty());
  EXPECT_EQ(name.bytes,
            "B\xF5r\xFB \xD6"
            "d\xF6n");
  EXPECT_EQ(NarrowTo1250(L"").bytes, "");
  EXPECT_EQ(WideFrom1250(""), L"");
  // "?" is a character of its own, not a sign of a failed conversion.
  EXPECT_EQ(NarrowTo1250(L"P?").bytes, "P?");
}

TEST(CodePage1250Test, ShownTextsTakeTheNearestLetter) {
  EXPECT_EQ(NearestIn1250(L"Acc\x00E8s refus\x00E9"), "Acces refus\xE9");
  EXPECT_EQ(NearestIn1250(L"\x0416"), "?");
}

}  // namespace
}  // namespace kelora
