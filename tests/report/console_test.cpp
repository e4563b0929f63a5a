// console_test.cpp - the text given to a console window in whole
// characters: a write that cuts a UTF-8 character keeps its bytes back.
#include "console.h"

#include <gtest/gtest.h>

#include <string>

namespace kelora::report {
namespace {

TEST(WholeCharactersLength, HoldsBackAnUnfinishedCharacter) {
  const struct {
    std::string bytes;
    std::size_t whole;
  } cases[] = {
      {"", 0},
      {"Kelora_P101", 11},
      {"V\xC5\x91", 3},          // Vő
      {"V\xC5", 1},              // the first of ő's two bytes
      {"a\xE2\x80", 1},          // two of an en dash's three
      {"a\xE2\x80\x93", 4},      // the whole en dash
      {"\xE5\xB1", 0},           // two of 山's three
      {"\xF0\x9F\x98", 0},       // three of an emoji's four
      {"\xF0\x9F\x98\x80", 4},   // the whole emoji
      {"\xC5\x91\xC5", 2},       // ő, then the start of another
      {"a\x80", 2},              // no UTF-8: as it is
      {"a\x80\x80\x80\x80", 5},  // no lead byte among the last four
      {"a\xF8\x80", 3},          // no UTF-8 lead byte
      {"a\xC5\x91\x91", 4},      // one byte past a whole character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(WholeCharactersLength(c.bytes), c.whole);
  }
}

}  // namespace
}  // namespace kelora::report
