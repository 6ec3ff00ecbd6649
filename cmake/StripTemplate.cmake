# cmake -DOBJCOPY=objcopy -DFROM=library -DTO=copy -P StripTemplate.cmake
# The copy of a template that exports copy into every product: without its debug
# sections, which go to <copy>.debug, named by the copy's .gnu_debuglink so that a
# debugger still finds them. The copy is put in place whole (written beside, then renamed).
foreach(var OBJCOPY FROM TO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "StripTemplate.cmake needs -D${var}=...")
  endif()
endforeach()
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${FROM} ${TO}.debug RESULT_VARIABLE kept)
if(NOT kept EQUAL 0)
  message(FATAL_ERROR "objcopy could not keep the debug sections of ${FROM}")
endif()
execute_process(COMMAND ${OBJCOPY} --strip-debug --add-gnu-debuglink=${TO}.debug ${FROM} ${TO}.part
                RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
  file(REMOVE ${TO}.part)
  message(FATAL_ERROR "objcopy could not strip ${FROM}")
endif()
file(RENAME ${TO}.part ${TO})
