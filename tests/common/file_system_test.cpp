// file_system_test.cpp - whole files read and written byte for byte, also
// under names of any letters, paths joined and split, and paths as UTF-8
// text.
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

// The start of a file larger than the reads' buffer, and all of a shorter
// one.
TEST(WholeFile, TheStartOfAFile) {
  const std::string path = JoinPath(WorkFolder("start"), "large.bin");
  std::string bytes;
  for (int k = 0; k < 100000; ++k) bytes += static_cast<char>('a' + k % 26);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, bytes, error)) << error;
  for (const std::size_t count : {0ul, 1ul, 64ul, 65536ul, 70000ul}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(ReadFileStart(path, count, error), bytes.substr(0, count));
  }
  EXPECT_EQ(ReadFileStart(path, 200000, error), bytes);
  EXPECT_FALSE(ReadFileStart(path + ".missing", 64, error));
  EXPECT_FALSE(error.empty());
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
  // A name in UTF-8 stays; one in code page 1250 bytes is read as such.
  EXPECT_EQ(PathText("Kutat\xC3\xA1s/\xC5\x91 \xD0\x96.txt"),
            "Kutat\xC3\xA1s/\xC5\x91 \xD0\x96.txt");
  EXPECT_EQ(PathText("Kutat\xE1s/\xF5.txt"), "Kutat\xC3\xA1s/\xC5\x91.txt");
#ifdef _WIN32
  EXPECT_EQ(Utf8OfWide(L"Kutat\u00E1s \u0151 \u0416 \U0001F600"),
            "Kutat\xC3\xA1s \xC5\x91 \xD0\x96 \xF0\x9F\x98\x80");
  EXPECT_EQ(WideOfUtf8("Kutat\xC3\xA1s \xC5\x91 \xD0\x96 \xF0\x9F\x98\x80"),
            L"Kutat\u00E1s \u0151 \u0416 \U0001F600");
  EXPECT_EQ(Utf8OfWide(L""), "");
#endif
}

// Names with letters of several code pages, which no ANSI code page holds
// all of: the folder and the files made through the standard library's
// UTF-8 paths are the ones read and written by their UTF-8 names.
TEST(WholeFile, NamesBeyondAnyCodePage) {
  const std::string folder = JoinPath(
      WorkFolder("names"), "Vizsg\xC3\xA1lat \xC5\x91 \xD0\x96 \xE5\xB1\xB1");
  const std::u8string folder_u8(folder.begin(), folder.end());
  std::filesystem::create_directory(std::filesystem::path(folder_u8));
  const char* const names[] = {
      "B\xC5\x91r\xC5\xB1 \xC3\x96"
      "d\xC3\xB6n.txt",
      "\xD0\x96\xD0\xB0\xD0\xBD.txt", "\xE5\xB1\xB1\xE7\x94\xB0.txt"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string path = JoinPath(folder, name);
    const std::u8string path_u8(path.begin(), path.end());
    std::string error;
    ASSERT_TRUE(WriteWholeFile(path, name, error)) << error;
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(path_u8)))
        << "written under another name";
    EXPECT_EQ(ReadWholeFile(path, error), name) << error;
  }
}

}  // namespace
}  // namespace kelora
