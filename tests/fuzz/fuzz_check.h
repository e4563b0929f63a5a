// fuzz_check.h - what the fuzz targets share: a property check that stops
// the run (so that libFuzzer keeps the input as a crash), and the fuzzer's
// bytes as a command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelora::fuzz {

inline void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

// The arguments after the program name, separated by zero bytes as the
// system hands them over; an argument itself never holds one.
inline std::vector<std::string> Arguments(const std::uint8_t* data,
                                          std::size_t size) {
  std::vector<std::string> args;
  if (size == 0) return args;
  args.emplace_back();
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[k]);
    }
  }
  return args;
}

}  // namespace kelora::fuzz
