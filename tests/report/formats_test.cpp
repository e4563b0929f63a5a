// formats_test.cpp - the text formats under the tables: CSV fields and
// rounded numbers.
#include <gtest/gtest.h>

#include <string>

#include "csv.h"
#include "measures.h"

namespace kelora::report {
namespace {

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
