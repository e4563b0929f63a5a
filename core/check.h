// check.h - an assertion that stays in release builds: a program that
// records research data stops loudly rather than write a wrong file.
#pragma once

#include <cstdio>
#include <cstdlib>

#define KELORA_CHECK(condition)                                             \
  do {                                                                      \
    if (!(condition)) {                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                   #condition);                                             \
      std::abort();                                                         \
    }                                                                       \
  } while (false)
