# corvane_stripped_templates(CONSUMER FOLDER folder [TEMPLATES target...] [PROGRAMS target...])
# The templates an export copies, placed in folder (where CONSUMER, the program that
# exports, finds them) without their debug sections (see StripTemplate.cmake), made again
# whenever a template is relinked: the libraries as <target>.so, the programs (the
# executable runtime) by their own name. Tests that want symbols use the targets themselves.
function(corvane_stripped_templates consumer)
  cmake_parse_arguments(A "" "FOLDER" "TEMPLATES;PROGRAMS" ${ARGN})
  set(copies)
  set(names)
  foreach(template ${A_TEMPLATES})
    list(APPEND names ${template}.so)
  endforeach()
  foreach(program ${A_PROGRAMS})
    list(APPEND names ${program})
  endforeach()
  foreach(name ${names})
    string(REGEX REPLACE "\\.so$" "" template ${name})
    if(NOT TARGET ${template})
      continue()
    endif()
    set(copy ${A_FOLDER}/${name})
    add_custom_command(OUTPUT ${copy} ${copy}.debug
      COMMAND ${CMAKE_COMMAND} -E make_directory ${A_FOLDER}
      COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DFROM=$<TARGET_FILE:${template}> -DTO=${copy}
              -P ${PROJECT_SOURCE_DIR}/cmake/StripTemplate.cmake
      DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/StripTemplate.cmake
      COMMENT "Stripping the template ${name} for ${consumer}"
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  if(copies)
    add_custom_target(${consumer}_templates DEPENDS ${copies})
    add_dependencies(${consumer} ${consumer}_templates)
  endif()
endfunction()
