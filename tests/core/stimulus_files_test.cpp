// stimulus_files_test.cpp - the check of the eight sound files.
#include "stimulus_files.h"

#include <gtest/gtest.h>

#include "fake_file_layer.h"

namespace kelora {
namespace {

TEST(MissingStimulusFiles, NamesWhatIsMissingOrEmpty) {
  testing::FakeFileLayer files;
  EXPECT_EQ(MissingStimulusFiles(files).size(), 8u);
  for (int k = 1; k <= 8; ++k) {
    files.files[std::to_string(k) + ".wav"] = "RIFF";
  }
  EXPECT_TRUE(MissingStimulusFiles(files).empty());
  files.files.erase("5.wav");
  files.files["8.wav"] = "";  // an empty file cannot be played either
  EXPECT_EQ(MissingStimulusFiles(files),
            (std::vector<std::string>{"5.wav", "8.wav"}));
}

}  // namespace
}  // namespace kelora
