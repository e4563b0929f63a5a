// test_files.h - reading fixtures and golden files, and comparing texts byte
// for byte with the first difference shown.
#pragma once

#include <string>

#include "byte_compare.h"

namespace kelora::report::testing {

using kelora::testing::ReadBytes;
using kelora::testing::SameBytes;

inline std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(KELORA_REPORT_FIXTURES) + "/" + name);
}

inline std::string Golden(const std::string& name) {
  return ReadBytes(std::string(KELORA_REPORT_GOLDEN) + "/" + name);
}

}  // namespace kelora::report::testing
