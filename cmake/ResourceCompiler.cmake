# The resource script's strings are code page 1250 bytes: pin the resource
# compiler to that code page instead of the build machine's. CMake hands the
# resource compiler no target compile options, only CMAKE_RC_FLAGS, which
# holds per directory; every directory that compiles a resource script calls this.
macro(kelora_rc_code_page_1250)
  if(MSVC)
    string(APPEND CMAKE_RC_FLAGS " /c1250")
  else()
    string(APPEND CMAKE_RC_FLAGS " --codepage=1250")
  endif()
endmacro()
