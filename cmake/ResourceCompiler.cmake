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

# The resource compiler does not list the pictures that resources/kelora.rc
# takes in among its dependencies: a redrawn picture must still rebuild what
# holds them. Source properties hold per directory too; every directory that
# compiles kelora.rc calls this.
macro(kelora_rc_picture_dependencies)
  file(GLOB kelora_pictures ${PROJECT_SOURCE_DIR}/resources/*.bmp
       ${PROJECT_SOURCE_DIR}/resources/*.ico)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/resources/kelora.rc
    PROPERTIES OBJECT_DEPENDS "${kelora_pictures}")
endmacro()
