# tp_fuzz_replay(name SOURCES target.cpp ... LIBS ... CORPUS folder [MUTATIONS n] [LABELS ...])
# Builds a fuzz target (a file with LLVMFuzzerTestOneInput) with replay_main.cpp into a plain test
# program for the normal (g++) build and registers it with ctest: it runs every file of the corpus
# and n deterministic mutations of them (default 3000), under a 2 GiB address-space limit.
# Include this file from a tests folder: include(${CMAKE_SOURCE_DIR}/fuzz/replay.cmake)
function(tp_fuzz_replay name)
  cmake_parse_arguments(A "" "CORPUS;MUTATIONS" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_MUTATIONS)
    set(A_MUTATIONS 3000)
  endif()
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TP_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_test(NAME ${name} COMMAND ${name} ${A_CORPUS} ${A_MUTATIONS})
  set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}" TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TP_TEST=1")
endfunction()
