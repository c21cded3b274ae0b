# Shared build helpers.

set(TP_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# tp_library(name SOURCES ... LIBS ...): a static library of the program with warnings on.
function(tp_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${TP_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# tp_test(name [SOUND] LABELS l1 [l2] SOURCES ... LIBS ...): one GoogleTest executable whose cases
# are registered with ctest under the given labels. Tests run with the offscreen Qt platform and a
# private program folder unless they set up their own. SOUND marks executables that play into or
# record from the test sound server: ctest never runs two of them at the same time.
function(tp_test name)
  cmake_parse_arguments(A "SOUND" "TIMEOUT" "LABELS;SOURCES;LIBS" ${ARGN})
  # Tests that are not about sound never play any: the characters' speech is only timed
  # (the test main reads this flag). Property values must not be lists here.
  set(_lock)
  set(_mit_ton false)
  if(A_SOUND)
    set(_lock RESOURCE_LOCK tp_sound)
    set(_mit_ton true)
  endif()
  set(_flag ${CMAKE_CURRENT_BINARY_DIR}/${name}_ton.cpp)
  file(CONFIGURE OUTPUT ${_flag} CONTENT "extern const bool tpTestMitTon = ${_mit_ton};\n")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${name} ${A_SOURCES} ${_flag})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TP_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TP_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TP_BIN_DIR="${TP_BIN_DIR}"
    TP_BUILD_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE tp_testmain ${A_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT}
               ENVIRONMENT "TP_TEST=1"
               ${_lock})
endfunction()
