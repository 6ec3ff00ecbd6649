# Shared build settings and the helpers every folder uses to declare its targets.

set(CORVANE_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND CORVANE_WARNINGS -Wshadow=local)
endif()
if(CORVANE_WERROR)
  list(APPEND CORVANE_WARNINGS -Werror)
endif()

# Debug sections are stored compressed: every test executable links the whole engine, and
# uncompressed the four configurations' trees outgrow a build machine's disk.
add_compile_options(-gz)
add_link_options(-gz)

if(CORVANE_SANITIZE STREQUAL "asan-ubsan")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(CORVANE_SANITIZE STREQUAL "tsan")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT CORVANE_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "CORVANE_SANITIZE must be none, asan-ubsan or tsan")
endif()

if(CORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang")
  endif()
  # Everything is instrumented for coverage; only the fuzz executables link the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CORVANE_BITS STREQUAL "32")
  add_compile_options(-m32)
  add_link_options(-m32)
  # A 32-bit host may call any entry point (and any interface method) with the stack aligned
  # to 4 only; the code keeps 16-byte SSE slots, so every function that needs them realigns.
  add_compile_options(-mstackrealign)
endif()

# corvane_sanitizer_options(TARGET): the sanitizer runtime's options an executable of the
# AddressSanitizer build carries (see AsanDefaultOptions.cpp).
function(corvane_sanitizer_options target)
  if(CORVANE_SANITIZE STREQUAL "asan-ubsan")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/AsanDefaultOptions.cpp)
  endif()
endfunction()

# corvane_library(NAME SOURCES ... [DEPS ...])
# A static library of our own code with the project's warnings.
function(corvane_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# corvane_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [SANITIZED_ONE_AT_A_TIME])
# A GoogleTest executable whose cases CTest discovers at test time.
# LABELS takes one label: "concurrency" marks the tests the TSan configuration runs,
# "heavy" tests left out of the default run; unlabelled tests are "unit".
# SANITIZED_ONE_AT_A_TIME: in a sanitizer build the cases run one at a time among
# themselves (each starts an X server, a host and a plug-in under the sanitizer).
function(corvane_test name)
  cmake_parse_arguments(A "SANITIZED_ONE_AT_A_TIME" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(CORVANE_FUZZ)
    return()
  endif()
  add_executable(test_${name} ${A_SOURCES})
  corvane_sanitizer_options(test_${name})
  target_compile_options(test_${name} PRIVATE ${CORVANE_WARNINGS} ${CORVANE_TEST_OPTIMISATION})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main
                        Threads::Threads)
  # gtest_discover_tests splits a list value into separate properties, so each
  # executable carries exactly one label: its own, or "unit".
  set(label unit)
  if(A_LABELS)
    list(GET A_LABELS 0 label)
  endif()
  # The drawing library's font lookups fill fontconfig caches that live until the process
  # ends; the leak check leaves out those, and only those, in every test.
  # Tests that start their own JACK server run one at a time: servers starting side by
  # side contend for JACK's shared registry and one of them fails to come up. A JACK test
  # takes seconds; its short time-out ends one stuck inside libjack long before the run's.
  set(lock)
  if(label STREQUAL "jack")
    set(lock RESOURCE_LOCK jack TIMEOUT 120)
  elseif(A_SANITIZED_ONE_AT_A_TIME AND NOT CORVANE_SANITIZE STREQUAL "none")
    set(lock RESOURCE_LOCK test_${name})
  endif()
  # The thread checker's options of the run are kept; what the text and X libraries do
  # inside themselves is left out (see tests/tsan.supp).
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${label} ${lock}
                       ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/platform/gdiplus/lsan.supp"
                       ENVIRONMENT_MODIFICATION
                       "TSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
endfunction()

# corvane_fuzz(NAME SOURCES ... [DEPS ...] [SECONDS n] [SEEDS folder])
# A libFuzzer target, run for a bounded time as a test labelled "fuzz"; a committed
# SEEDS folder is read besides the corpus it grows (and never written).
function(corvane_fuzz name)
  cmake_parse_arguments(A "" "SECONDS;SEEDS" "SOURCES;DEPS" ${ARGN})
  if(NOT CORVANE_FUZZ)
    return()
  endif()
  if(NOT A_SECONDS)
    set(A_SECONDS 30)
  endif()
  add_executable(fuzz_${name} ${A_SOURCES})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz_${name}
           COMMAND fuzz_${name} -max_total_time=${A_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 ${corpus} ${A_SEEDS})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT ${A_SECONDS}0
                       ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/platform/gdiplus/lsan.supp")
endfunction()

# corvane_bench(NAME SOURCES ... [DEPS ...])
function(corvane_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${A_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${CORVANE_WARNINGS})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# The calling folder and the SUBFOLDERS named, as glob patterns for the file pattern given.
function(corvane_folder_patterns out pattern)
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  foreach(sub ${ARGN})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/${pattern})
  endforeach()
  set(${out} ${patterns} PARENT_SCOPE)
endfunction()

# corvane_test_folder(NAME [SUBFOLDERS ...] [DEPS ...])
# Every *_test.cpp of the calling folder (and of the subfolders named, which split one
# folder by concern) becomes one test executable; every *_concurrency_test.cpp a second
# one labelled "concurrency" (run under TSan too).
function(corvane_test_folder name)
  cmake_parse_arguments(A "SANITIZED_ONE_AT_A_TIME" "" "SUBFOLDERS;DEPS;LABELS" ${ARGN})
  set(one)
  if(A_SANITIZED_ONE_AT_A_TIME)
    set(one SANITIZED_ONE_AT_A_TIME)
  endif()
  corvane_folder_patterns(all_patterns *_test.cpp ${A_SUBFOLDERS})
  corvane_folder_patterns(conc_patterns *_concurrency_test.cpp ${A_SUBFOLDERS})
  file(GLOB all CONFIGURE_DEPENDS ${all_patterns})
  file(GLOB conc CONFIGURE_DEPENDS ${conc_patterns})
  set(plain ${all})
  if(conc)
    list(REMOVE_ITEM plain ${conc})
    corvane_test(${name}_concurrency SOURCES ${conc} DEPS ${A_DEPS} LABELS concurrency)
  endif()
  if(plain)
    corvane_test(${name} SOURCES ${plain} DEPS ${A_DEPS} LABELS ${A_LABELS} ${one})
  endif()
endfunction()

# corvane_library_folder(NAME [SUBFOLDERS ...] [DEPS ...]): every .cpp and .S of the
# calling folder and of the subfolders named (one library split into folders by concern;
# a subfolder with a library of its own is not named).
function(corvane_library_folder name)
  cmake_parse_arguments(A "" "" "SUBFOLDERS;DEPS" ${ARGN})
  corvane_folder_patterns(cpp_patterns *.cpp ${A_SUBFOLDERS})
  corvane_folder_patterns(asm_patterns *.S ${A_SUBFOLDERS})
  file(GLOB srcs CONFIGURE_DEPENDS ${cpp_patterns} ${asm_patterns})
  if(srcs)
    corvane_library(${name} SOURCES ${srcs} DEPS ${A_DEPS})
  else() # a folder whose sources have not arrived yet
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()
