// file_system_test.cpp - whole files read and written byte for byte, paths
// joined and split, and paths as UTF-8 text.
#include "file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kelora {
namespace {

// An empty folder of its own for each test, under the build's work folder.
std::string WorkFolder(const std::string& name) {
  const std::string folder = JoinPath(KELORA_COMMON_WORK, name);
  std::error_code error;
  std::filesystem::remove_all(folder, error);  // a former run's
  std::filesystem::create_directories(folder, error);
  EXPECT_FALSE(error) << error.message();
  return folder;
}

TEST(WholeFile, BytesComeBackAsWritten) {
  const std::string path = JoinPath(WorkFolder("whole"), "bytes.bin");
  const std::string bytes("line\r\nnext\n\0\xF5\xFF end", 18);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, bytes, error)) << error;
  const std::optional<std::string> read = ReadWholeFile(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, bytes);
  // Written again, shorter: nothing of the old bytes is left.
  ASSERT_TRUE(WriteWholeFile(path, "x", error)) << error;
  EXPECT_EQ(ReadWholeFile(path, error), "x");
}

TEST(WholeFile, FailuresGiveTheSystemsReason) {
  const std::string folder = WorkFolder("failures");
  std::string error;
  EXPECT_FALSE(ReadWholeFile(JoinPath(folder, "missing.txt"), error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(WriteWholeFile(
      JoinPath(JoinPath(folder, "no such folder"), "file.txt"), "x", error));
  EXPECT_FALSE(error.empty());
}

TEST(Paths, JoinAndNameStart) {
#ifdef _WIN32
  const char kSeparator = '\\';
#else
  const char kSeparator = '/';
#endif
  EXPECT_EQ(JoinPath("", "a.txt"), "a.txt");
  EXPECT_EQ(JoinPath("data", "a.txt"),
            std::string("data") + kSeparator + "a.txt");
  EXPECT_EQ(JoinPath("data/", "a.txt"), "data/a.txt");
  const struct {
    const char* path;
    std::size_t name_start;
  } cases[] = {{"a.txt", 0}, {"data/a.txt", 5}, {"/", 1}, {"x/y/", 4}};
  for (const auto& c : cases)
    EXPECT_EQ(NameStart(c.path), c.name_start) << c.path;
#ifdef _WIN32
  EXPECT_EQ(NameStart("C:a.txt"), 2u);
  EXPECT_EQ(NameStart("D:\\Kutatas\\a.txt"), 11u);
#endif
}

TEST(Paths, AsUtf8Text) {
  EXPECT_EQ(PathText("data/a.txt"), "data/a.txt");
#ifndef _WIN32
  // A name in UTF-8 stays; one in code page 1250 bytes is read as such.
  EXPECT_EQ(PathText("Kutat\xC3\xA1s/\xC5\x91.txt"),
            "Kutat\xC3\xA1s/\xC5\x91.txt");
  EXPECT_EQ(PathText("Kutat\xE1s/\xF5.txt"), "Kutat\xC3\xA1s/\xC5\x91.txt");
  EXPECT_EQ(InPathEncoding("\xC5\x91"), "\xC5\x91");
#else
  EXPECT_EQ(Utf8OfWide(L"Kutat\u00E1s \u0151 \u0416"),
            "Kutat\xC3\xA1s \xC5\x91 \xD0\x96");
  EXPECT_EQ(Utf8OfWide(L""), "");
  // Names in the ANSI code page: code page 1250 in a Hungarian Windows,
  // whose "\xF5" is the letter o with double acute.
  if (WideOfAnsi("\xF5") == L"\u0151") {
    EXPECT_EQ(PathText("Kutat\xE1s\\\xF5.txt"), "Kutat\xC3\xA1s\\\xC5\x91.txt");
    EXPECT_EQ(InPathEncoding("Kov\xC3\xA1"
                             "cs \xC5\x91 \xD0\x96"),
              "Kov\xE1"
              "cs \xF5 ?");
  }
#endif
}

}  // namespace
}  // namespace kelora
