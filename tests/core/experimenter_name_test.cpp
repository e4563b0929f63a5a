// experimenter_name_test.cpp - the experimenter's name as it is kept: ends
// trimmed, control characters inside found.
#include "experimenter_name.h"

#include <gtest/gtest.h>

#include <string>

namespace kelora {
namespace {

struct TrimCase {
  std::string name;
  std::string kept;
  bool control_inside;  // after trimming
};

TEST(ExperimenterName, TrimmedAndChecked) {
  const TrimCase cases[] = {
      {"", "", false},
      {"Lab2", "Lab2", false},
      {"Lab2\r\n", "Lab2", false},
      {"  Lab 2  ", "Lab 2", false},
      {"\tLab2\x7F", "Lab2", false},
      {std::string("Lab2\0", 5), "Lab2", false},
      {"\r\n\r\n", "", false},
      {"Kov\xE1"
       "cs \xC9va\r\n",
       "Kov\xE1"
       "cs \xC9va",
       false},  // Kovács Éva
      {"Lab\r\n2", "Lab\r\n2", true},
      {"Lab\t2", "Lab\t2", true},
      {"A\x7F"
       "B",
       "A\x7F"
       "B",
       true},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    const std::string_view kept = TrimExperimenterName(c.name);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(HasControlCharacter(kept), c.control_inside);
  }
}

}  // namespace
}  // namespace kelora
