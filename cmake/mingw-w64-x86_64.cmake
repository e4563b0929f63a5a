# Cross toolchain: 64-bit Windows programs with MinGW-w64 from a Linux host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(toolchain_prefix x86_64-w64-mingw32)
# The POSIX thread model where Debian offers both: GoogleTest needs
# std::mutex, which the win32 model's libstdc++ lacks.
find_program(mingw_cxx_posix ${toolchain_prefix}-g++-posix)
if(mingw_cxx_posix)
  set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-posix)
else()
  set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc)
  set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++)
endif()
set(CMAKE_RC_COMPILER ${toolchain_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests of the Windows build run under Wine, in a private prefix and a
# Hungarian locale (see tools/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
