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

// A name written in code page 1250 as the tools' paths hold it: UTF-8, on
// every system.
inline std::string Native(std::string_view cp1250) {
  return Cp1250ToUtf8(cp1250);
}

// The path of UTF-8 text, for the standard library's own file calls (which
// on Windows would take a narrow string in the ANSI code page).
inline std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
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
