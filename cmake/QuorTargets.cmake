# Helpers shared by the source, test and benchmark trees.

# quor_add_test(<name> LABEL <area> SOURCES <files...> LIBS <targets...> [FILTER <gtest filter>])
# One GoogleTest program per source unit; every test case is registered with CTest under the area label.
# With FILTER only the matching cases are; quor_discover_tests registers others under another label.
function(quor_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} QuorTestSupport GTest::gtest GTest::gmock)
  quor_discover_tests(${name} LABEL ${ARG_LABEL} FILTER "${ARG_FILTER}")
endfunction()

# quor_discover_tests(<program> LABEL <area> [FILTER <gtest filter>]) registers the program's cases (those
# matching FILTER) with CTest under the label. Cases labelled postgres need the server scripts/run-tests.sh
# starts.
function(quor_discover_tests name)
  cmake_parse_arguments(ARG "" "LABEL;FILTER" "" ${ARGN})
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER "${ARG_FILTER}")
  endif()
  gtest_discover_tests(${name} ${filter}
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# quor_add_window_test: as quor_add_test, but the cases need a real X server and run under Xvfb.
function(quor_add_window_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} QuorTestSupport GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS window)
endfunction()

# quor_add_benchmark(<name> SOURCES <files...> LIBS <targets...>) builds into build/bench/.
function(quor_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${name})
endfunction()
