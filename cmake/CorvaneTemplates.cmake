# corvane_stripped_templates(CONSUMER FOLDER folder TEMPLATES target...)
# The templates an export copies, placed in folder (where CONSUMER, the program that
# exports, finds them) without their debug sections (see StripTemplate.cmake), made again
# whenever a template is relinked. Tests that want symbols use the libraries themselves.
function(corvane_stripped_templates consumer)
  cmake_parse_arguments(A "" "FOLDER" "TEMPLATES" ${ARGN})
  set(copies)
  foreach(template ${A_TEMPLATES})
    if(NOT TARGET ${template})
      continue()
    endif()
    set(copy ${A_FOLDER}/${template}.so)
    add_custom_command(OUTPUT ${copy} ${copy}.debug
      COMMAND ${CMAKE_COMMAND} -E make_directory ${A_FOLDER}
      COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DFROM=$<TARGET_FILE:${template}> -DTO=${copy}
              -P ${PROJECT_SOURCE_DIR}/cmake/StripTemplate.cmake
      DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/StripTemplate.cmake
      COMMENT "Stripping the template ${template}.so for ${consumer}"
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  if(copies)
    add_custom_target(${consumer}_templates DEPENDS ${copies})
    add_dependencies(${consumer} ${consumer}_templates)
  endif()
endfunction()
