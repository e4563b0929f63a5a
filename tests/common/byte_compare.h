// byte_compare.h - reading test files and comparing texts byte for byte,
// with the first difference and its line shown on failure.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kelora::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shows the line where two texts first differ.
inline ::testing::AssertionResult SameBytes(const std::string& actual,
                                            const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() &&
         actual[at] == expected[at]) {
    ++at;
  }
  const std::size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
  std::size_t line = 1;
  for (std::size_t k = 0; k < from; ++k) line += expected[k] == '\n';
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << ", line " << line << " (sizes "
         << actual.size() << " and " << expected.size()
         << ")\n  expected: " << expected.substr(from, at - from + 40)
         << "\n  actual:   " << actual.substr(from, at - from + 40);
}

}  // namespace kelora::testing
