# Checked builds. KELORA_SANITIZE builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer; any report ends the process with a failure,
# so a test that meets one fails. KELORA_FUZZ (clang only) adds libFuzzer's
# coverage instrumentation on top, for the fuzz targets in tests/fuzz.
# Both also turn on the standard library's own bounds checks, which see a
# read past the end of a string or string_view that still lies in memory
# the sanitizer considers valid.
option(KELORA_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(KELORA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(KELORA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KELORA_FUZZ needs clang (libFuzzer); this is "
                      "${CMAKE_CXX_COMPILER_ID}")
endif()

if(KELORA_SANITIZE OR KELORA_FUZZ)
  set(kelora_sanitizers address,undefined)
  if(KELORA_FUZZ)
    # The code under test gets the coverage counters; only the fuzz targets
    # link libFuzzer's main (see tests/fuzz).
    set(kelora_sanitizers fuzzer-no-link,${kelora_sanitizers})
  endif()
  add_compile_options(-fsanitize=${kelora_sanitizers}
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
