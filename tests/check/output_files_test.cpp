// output_files_test.cpp - what kelora-check's console says of the files it
// tried to write: only those written are named as written.
#include <gtest/gtest.h>

#include <vector>

#include "check_report.h"

namespace kelora::check {
namespace {

struct OutputCase {
  const char* label;
  std::vector<OutputFile> files;
  const char* written;
  const char* failed;
};

TEST(OutputFiles, OnlyWrittenFilesAreNamedWritten) {
  const OutputCase cases[] = {
      {"all three written",
       {{"report.txt", true}, {"onsets.csv", true}, {"onsets.svg", true}},
       "\nwritten: run\\report.txt, onsets.csv, onsets.svg\n",
       ""},
      {"the report only, written",
       {{"report.txt", true}},
       "\nwritten: run\\report.txt\n",
       ""},
      {"the report could not be written",
       {{"report.txt", false}},
       "",
       "kelora-check: cannot write report.txt into the folder run\n"},
      {"the report failed, the onsets written",
       {{"report.txt", false}, {"onsets.csv", true}, {"onsets.svg", true}},
       "\nwritten: run\\onsets.csv, onsets.svg\n",
       "kelora-check: cannot write report.txt into the folder run\n"},
      {"nothing written",
       {{"report.txt", false}, {"onsets.csv", false}, {"onsets.svg", false}},
       "",
       "kelora-check: cannot write report.txt, onsets.csv, onsets.svg into "
       "the folder run\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.label);
    const OutputFilesText text = DescribeOutputFiles("run", c.files);
    EXPECT_EQ(text.written, c.written);
    EXPECT_EQ(text.failed, c.failed);
  }
}

}  // namespace
}  // namespace kelora::check
