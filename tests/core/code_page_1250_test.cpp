// code_page_1250_test.cpp - the conversions between the program's code page
// 1250 bytes and UTF-16: every defined byte against the code page's own
// table and back, and the characters a name may not bring in.
#include "code_page_1250.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kelora {
namespace {

// The UTF-16 of the bytes 0x80 to 0xFF in code page 1250; 0 marks the five
// bytes the code page leaves undefined. Bytes below 0x80 are ASCII.
constexpr std::array<wchar_t, 128> kUpperHalf{
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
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

wchar_t Expected(int byte) {
  return byte < 0x80 ? static_cast<wchar_t>(byte) : kUpperHalf[byte - 0x80];
}

TEST(CodePage1250Test, EveryDefinedByteIsItsLetterAndBack) {
  int defined = 0;
  for (int byte = 1; byte < 256; ++byte) {
    if (Expected(byte) == 0) continue;
    ++defined;
    const std::string bytes(1, static_cast<char>(byte));
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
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

class RefusedCharacterTest : public testing::TestWithParam<RefusedCase> {};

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
    testing::Values(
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
    [](const testing::TestParamInfo<RefusedCase>& info) {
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
