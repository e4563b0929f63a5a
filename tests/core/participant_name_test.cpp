// participant_name_test.cpp - names that may and may not name a result file.
#include "participant_name.h"

#include <gtest/gtest.h>

#include <string>

namespace kelora {
namespace {

struct NameCase {
  std::string name;
  NameProblem problem;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) {
  return out << "'" << c.name << "'";
}

class ParticipantNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ParticipantNameTest, Check) {
  EXPECT_EQ(CheckParticipantName(GetParam().name), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ParticipantNameTest,
    ::testing::ValuesIn(std::vector<NameCase>{
        {"", NameProblem::None},
        {"P017", NameProblem::None},
        {"Kov\xE1"
         "cs \xD6"
         "d\xF6n",
         NameProblem::None},                // Kovács Ödön
        {"B\xF5r\xFB", NameProblem::None},  // Bőrű
        {"a.b", NameProblem::None},
        {"..x", NameProblem::None},
        {"Anna-Mária (2)", NameProblem::None},
        {"..\\..\\Windows\\x", NameProblem::PathSeparator},
        {"a/b", NameProblem::PathSeparator},
        {"C:x", NameProblem::PathSeparator},
        {"x:stream", NameProblem::PathSeparator},
        {"tab\there", NameProblem::ControlCharacter},
        {std::string("a\x7F"), NameProblem::ControlCharacter},
        {"line\r\nend", NameProblem::ControlCharacter},
        {"a*", NameProblem::ReservedCharacter},
        {"a?", NameProblem::ReservedCharacter},
        {"\"q\"", NameProblem::ReservedCharacter},
        {"<a>", NameProblem::ReservedCharacter},
        {"a|b", NameProblem::ReservedCharacter},
        {"P017.", NameProblem::TrailingDotOrBlank},
        {"P017 ", NameProblem::TrailingDotOrBlank},
        {" ", NameProblem::TrailingDotOrBlank},
        // The file name takes the first 39 characters: what ends there counts.
        {std::string(38, 'a') + " b", NameProblem::TrailingDotOrBlank},
        {std::string(38, 'a') + ".b", NameProblem::TrailingDotOrBlank},
        {std::string(39, 'a') + " b", NameProblem::None},
        {std::string(45, 'a') + "  ", NameProblem::None},
        // Characters beyond the file name still go into the header line.
        {std::string(45, 'a') + "/", NameProblem::PathSeparator},
        {"=1+1", NameProblem::FormulaStart},
        {"+36 1 555", NameProblem::FormulaStart},
        {"-P017", NameProblem::FormulaStart},
        {"@P017", NameProblem::FormulaStart},
        {"P017=", NameProblem::None},
        {" =1", NameProblem::None},  // only the first character counts
    }));

}  // namespace
}  // namespace kelora
