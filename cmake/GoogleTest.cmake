# GoogleTest: the installed package when there is one for this target,
# otherwise built from Debian's sources (/usr/src/googletest), which is how
# the Windows cross build gets it.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(KELORA_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
      "GoogleTest sources, used when no GTest package is found")
  if(NOT EXISTS "${KELORA_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest not found: install it or set KELORA_GTEST_SOURCE_DIR")
  endif()
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KELORA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
include(GoogleTest)

# Registers a GoogleTest executable. Natively every test case is its own
# CTest test; in a cross build each executable is one test, because every
# start under Wine costs seconds.
function(kelora_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
