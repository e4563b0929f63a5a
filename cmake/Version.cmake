# Gives a Windows program a version resource with the project's version and
# a Hungarian file description. The description is written as code page 1250
# escapes for the resource compiler, e.g. "K\xEDs\xE9rleti program".
function(kelora_add_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(KELORA_FILE_DESCRIPTION "${description}")
  set(KELORA_INTERNAL_NAME "${target}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/resources/version.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()
