// formats_test.cpp - the text formats under the tables and plots: code page
// 1250 to UTF-8, CSV fields and rounded numbers.
#include <gtest/gtest.h>

#include <string>

#include "code_page_1250_utf8.h"
#include "csv.h"
#include "measures.h"

namespace kelora::report {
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

struct FieldCase {
  char separator;
  const char* text;
  const char* field;
};

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  const FieldCase cases[] = {
      {',', "Lab2", "Lab2"},
      {',', "", ""},
      {',', "Kov\u00E1cs \u00D6d\u00F6n", "Kov\u00E1cs \u00D6d\u00F6n"},
      {',', "a,b", "\"a,b\""},
      {',', "a;b", "a;b"},
      {';', "a;b", "\"a;b\""},
      {';', "a,b", "a,b"},
      {'\t', "a\tb", "\"a\tb\""},
      {',', "say \"hi\"", "\"say \"\"hi\"\"\""},
      {',', "two\r\nlines", "\"two\r\nlines\""},
      {',', "line\nfeed", "\"line\nfeed\""},
      {',', " blanks kept ", " blanks kept "},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.text);
    CsvWriter csv({c.separator, '.', false});
    csv.Text(c.text);
    csv.Text("x");
    csv.EndRow();
    EXPECT_EQ(csv.text(), std::string(c.field) + c.separator + "x\r\n");
  }
}

TEST(CsvWriter, RowsNumbersAndByteOrderMark) {
  CsvWriter csv({';', ',', true});
  csv.Text("a");
  csv.Integer(4294967296u);
  csv.Fixed(Fraction{1, 3}, 4);
  csv.Fixed(std::nullopt, 4);
  csv.Empty();
  csv.EndRow();
  csv.Integer(0);
  csv.EndRow();
  EXPECT_EQ(csv.text(),
            "\xEF\xBB\xBF"
            "a;4294967296;0,3333;;\r\n0\r\n");
}

struct FixedCase {
  Fraction value;
  int decimals;
  const char* text;
};

TEST(FormatFixed, RoundsHalfUpExactly) {
  const FixedCase cases[] = {
      {{5, 58}, 4, "0.0862"},  // 0.086206...
      {{7, 36}, 4, "0.1944"},  // 0.194444...
      {{1, 12}, 4, "0.0833"},
      {{0, 36}, 4, "0.0000"},
      {{36, 36}, 4, "1.0000"},
      {{1, 8}, 2, "0.13"},  // exactly half: up
      {{3, 8}, 2, "0.38"},
      {{1, 16}, 3, "0.063"},
      {{8555, 9}, 1, "950.6"},  // 950.555...
      {{5293, 7}, 1, "756.1"},  // 756.142...
      {{1911, 2}, 1, "955.5"},
      {{1999, 2}, 0, "1000"},  // 999.5
      {{99999, 100000}, 4, "1.0000"},
      {{4294967295u * 100ull, 100}, 1, "4294967295.0"},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(c.value, c.decimals, '.'), c.text);
  }
  EXPECT_EQ(FormatFixed({5, 58}, 4, ','), "0,0862");
}

}  // namespace
}  // namespace kelora::report
