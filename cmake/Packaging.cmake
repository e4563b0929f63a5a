# The release bundle for Windows labs: a ZIP named with the version holding
# the programs, the demo sound files in hangok\, the user guides in Hungarian
# and English, the list of changes and the English and Hungarian language
# files in languages\ (UTF-8 with a byte-order mark and CR LF line ends, as
# Notepad opens them). Made with: cmake --build --preset windows --target package
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(kelora_demo_dir ${CMAKE_BINARY_DIR}/bundle/hangok)
set(kelora_demo_files)
foreach(n RANGE 1 8)
  list(APPEND kelora_demo_files ${kelora_demo_dir}/${n}.wav)
endforeach()
add_custom_command(
  OUTPUT ${kelora_demo_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kelora_demo_dir}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_tones.py ${kelora_demo_dir}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_tones.py
  COMMENT "Writing the demo sound files"
  VERBATIM)
add_custom_target(demo_stimuli ALL DEPENDS ${kelora_demo_files})

foreach(text Utmutato UserGuide CHANGES)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${text}.txt.in
                 ${CMAKE_BINARY_DIR}/bundle/${text}.txt
                 @ONLY NEWLINE_STYLE CRLF)
endforeach()

# The built-in languages written out, as examples to copy for another.
set(kelora_language_files)
foreach(language english magyar)
  configure_file(${PROJECT_SOURCE_DIR}/languages/${language}.txt
                 ${CMAKE_BINARY_DIR}/bundle/languages/${language}.txt
                 @ONLY NEWLINE_STYLE CRLF)
  list(APPEND kelora_language_files
       ${CMAKE_BINARY_DIR}/bundle/languages/${language}.txt)
endforeach()

install(TARGETS kelora kelora-report kelora-sim kelora-check RUNTIME DESTINATION .)
install(FILES ${kelora_demo_files} DESTINATION hangok)
install(FILES ${CMAKE_BINARY_DIR}/bundle/Utmutato.txt
              ${CMAKE_BINARY_DIR}/bundle/UserGuide.txt
              ${CMAKE_BINARY_DIR}/bundle/CHANGES.txt DESTINATION .)
install(FILES ${kelora_language_files} DESTINATION languages)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelora)
set(CPACK_PACKAGE_VENDOR Kelora)
set(CPACK_PACKAGE_FILE_NAME kelora-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
