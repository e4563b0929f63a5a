// missing_sounds_test.cpp - the refusal to start while sound files are
// missing: every missing file by its whole name, one to a line, and where the
// bundle keeps the sounds.
#include "missing_sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelora::shell {
namespace {

struct MissingCase {
  const char* label;
  std::vector<std::string> missing;
  std::string names;  // the lines between the intro and the hint
};

TEST(MissingSounds, NamesEveryFileWhole) {
  const MissingCase cases[] = {
      {"one", {"5.wav"}, "5.wav"},
      {"a few", {"2.wav", "5.wav", "7.wav"}, "2.wav\r\n5.wav\r\n7.wav"},
      {"all eight",
       {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav", "7.wav", "8.wav"},
       "1.wav\r\n2.wav\r\n3.wav\r\n4.wav\r\n5.wav\r\n6.wav\r\n7.wav\r\n8.wav"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MissingSoundsText(c.missing),
              std::string(texts::kMissingSoundsIntro) + "\r\n\r\n" + c.names +
                  "\r\n\r\n" + std::string(texts::kMissingSoundsHint) +
                  "\r\n\r\n" + std::string(texts::kNotStarted));
  }
}

// The hint names the bundle's folder of sounds as the guides and the bundle
// have it, and the files to copy from it.
TEST(MissingSounds, HintNamesTheBundlesFolder) {
  const std::string hint(texts::kMissingSoundsHint);
  EXPECT_NE(hint.find(" hangok\\ "), std::string::npos);
  EXPECT_NE(hint.find("1.wav ... 8.wav"), std::string::npos);
}

}  // namespace
}  // namespace kelora::shell
