// test_files.h - reading fixtures and golden files, and comparing texts byte
// for byte with the first difference shown.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "byte_compare.h"
#include "code_page_1250_utf8.h"
#include "file_system.h"
#include "folders.h"

namespace kelora::report::testing {

using kelora::testing::ReadBytes;
using kelora::testing::SameBytes;

inline std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(KELORA_REPORT_FIXTURES) + "/" + name);
}

inline std::string Golden(const std::string& name) {
  return ReadBytes(std::string(KELORA_REPORT_GOLDEN) + "/" + name);
}

// A name written in code page 1250 as the platform's file functions take
// it: the same bytes on Windows (whose ANSI code page is 1250 in the
// tests), UTF-8 elsewhere.
inline std::string Native(std::string_view cp1250) {
  return kFileNamesIgnoreCase ? std::string(cp1250) : Cp1250ToUtf8(cp1250);
}

// Whether the system's file names take the code page 1250 letters.
inline bool NamesInCp1250() {
  const std::string name = Native("\xF5\xD5");  // "ő" and "Ő"
  return PathText(name) == Cp1250ToUtf8("\xF5\xD5");
}

// An empty folder of its own for one test, beside the work folder. Its
// name holds the test's, because ctest runs the tests side by side and two
// of them may ask for the same folder.
inline std::string Scratch(const std::string& name) {
  const ::testing::TestInfo* test =
      ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner =
      test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  for (char& c : owner) {
    if (c == '/') c = '_';  // parameterized tests' names
  }
  const std::filesystem::path folder =
      std::string(KELORA_REPORT_WORK) + "-" + owner + "-" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

// Runs the scope with the working directory in another folder.
class InFolder {
 public:
  explicit InFolder(const std::string& folder)
      : was_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() { std::filesystem::current_path(was_); }

 private:
  std::filesystem::path was_;
};

}  // namespace kelora::report::testing
