// incomplete_warning_test.cpp - the end-of-examination warning about a
// result file that lacks something: the file's name and the unwritten lines.
#include "incomplete_warning.h"

#include <gtest/gtest.h>

#include <string>

namespace kelora::shell {
namespace {

const std::string kHead = std::string(texts::kIncompleteText) + "\r\n\r\n";
const std::string kLabel = std::string(texts::kUnwrittenLabel);

std::string TrialLine(int n) {
  std::string number = std::to_string(n);
  return "Trial" + std::string(4 - number.size(), ' ') + number +
         " 1,r r 1    1532\r\n";
}

struct WarningCase {
  const char* label;
  std::string unwritten;
  std::string expected_tail;  // after the file name
};

TEST(IncompleteWarning, NamesWhatIsUnwritten) {
  std::string eleven;
  std::string eight_shown;
  for (int n = 1; n <= 11; ++n) {
    eleven += TrialLine(n);
    if (n <= 8) eight_shown += "\r\n" + TrialLine(n).substr(0, 25);
  }
  const WarningCase cases[] = {
      {"nothing owed: a flush that failed", "", ""},
      {"the rest of a record and an opening", "   500\r\nTrial   2 4,l ",
       "\r\n\r\n" + kLabel + "\r\n   500\r\nTrial   2 4,l "},
      {"more lines than are shown", eleven,
       "\r\n\r\n" + kLabel + eight_shown +
           "\r\n(\xE9s tov\xE1"
           "bbi 3 sor)"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IncompleteWarningText("Kelora_W", c.unwritten),
              kHead + "Kelora_W" + c.expected_tail);
  }
}

}  // namespace
}  // namespace kelora::shell
