// folders_test.cpp - kinds of paths, folders made and looked at, a file
// known by whichever path names it, and names compared but for case.
#include "folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_system.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Scratch;

TEST(Folders, KindsAndEmptiness) {
  const std::string folder = Scratch("kinds");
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
  // Hungarian letters, UTF-8 on every system: őrs and ŐRS.
  const std::string small = "\xC5\x91rs", capital = "\xC5\x90RS";
  EXPECT_EQ(NameCharacters(small), U"\u0151rs");
  EXPECT_TRUE(SameNameIgnoringCase(small, capital));
  EXPECT_FALSE(SameNameIgnoringCase(small, "ors"));
  NamesIgnoringCase names;
  EXPECT_TRUE(names.Insert(small));
  EXPECT_FALSE(names.Insert(capital));
  EXPECT_TRUE(names.Insert("ors"));
}

TEST(Names, WritableAsTheTablesShowThem) {
  EXPECT_EQ(WritableName("\xF5.txt"), "\xC5\x91.txt");
  EXPECT_EQ(WritableName("\xC5\x91.txt"), "\xC5\x91.txt");
}

}  // namespace
}  // namespace kelora::report
