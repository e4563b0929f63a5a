// file_system_test.cpp - whole files read and written byte for byte, paths
// joined and split, paths as UTF-8 text, folders made and looked at, and
// names compared but for case.
#include "file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kelora {
namespace {

// An empty folder of its own for each test, under the build's work folder.
std::string WorkFolder(const std::string& name) {
  std::string error;
  EXPECT_TRUE(MakeFolder(KELORA_COMMON_WORK, error)) << error;
  const std::string folder = JoinPath(KELORA_COMMON_WORK, name);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);  // a former run's
  EXPECT_TRUE(MakeFolder(folder, error)) << error;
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
  EXPECT_EQ(WritableName("\xF5.txt"), "\xC5\x91.txt");
#else
  EXPECT_EQ(Utf8OfWide(L"Kutat\u00E1s \u0151 \u0416"),
            "Kutat\xC3\xA1s \xC5\x91 \xD0\x96");
  EXPECT_EQ(Utf8OfWide(L""), "");
#endif
}

TEST(Folders, KindsAndEmptiness) {
  const std::string folder = WorkFolder("kinds");
  const std::string inner = JoinPath(folder, "inner");
  std::string error;
  ASSERT_TRUE(MakeFolder(inner, error)) << error;
  EXPECT_TRUE(MakeFolder(inner, error)) << "a folder already there is made";
  EXPECT_EQ(IsEmptyFolder(inner, error), true);
  const std::string file = JoinPath(inner, "a.txt");
  ASSERT_TRUE(WriteWholeFile(file, "a", error)) << error;
  EXPECT_EQ(IsEmptyFolder(inner, error), false);
  EXPECT_FALSE(MakeFolder(file, error)) << "a file is no folder";
  EXPECT_EQ(KindOf(inner), PathKind::Folder);
  EXPECT_EQ(KindOf(file), PathKind::File);
  EXPECT_EQ(KindOf(JoinPath(inner, "b.txt")), PathKind::Missing);
  const std::optional<std::vector<std::string>> files =
      ListFiles(folder, error);
  ASSERT_TRUE(files) << error;
  EXPECT_TRUE(files->empty()) << "a folder is no file";
  EXPECT_TRUE(LiesInside(file, folder));
  EXPECT_FALSE(LiesInside(folder, inner));
  EXPECT_TRUE(SameFile(
      file, JoinPath(JoinPath(JoinPath(inner, ".."), "inner"), "a.txt")));
  EXPECT_FALSE(SameFile(file, inner));
}

TEST(Names, SameButForCase) {
  // Hungarian letters in each system's file name encoding.
#ifdef _WIN32
  const std::string small = "\xF5rs", capital = "\xD5RS";  // code page 1250
  if (NameCharacters(small) != U"\u0151rs") {
    GTEST_SKIP() << "the ANSI code page is not 1250";
  }
#else
  const std::string small = "\xC5\x91rs", capital = "\xC5\x90RS";
#endif
  EXPECT_TRUE(SameNameIgnoringCase(small, capital));
  EXPECT_FALSE(SameNameIgnoringCase(small, "ors"));
  NamesIgnoringCase names;
  EXPECT_TRUE(names.Insert(small));
  EXPECT_FALSE(names.Insert(capital));
  EXPECT_TRUE(names.Insert("ors"));
}

}  // namespace
}  // namespace kelora
