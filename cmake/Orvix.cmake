# orvix_library(<target> DIR <folder> [DEPS <libs...>])
# One static library per source folder: every .cpp/.h directly in the folder belongs to it.
# A folder that has no source yet gives no target.
function(orvix_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# orvix_tests(<target> DIR <folder> [DEPS <libs...>] [REALTIME <gtest filter>] [COST <seconds>]
#             [LONG <gtest filter> LONG_COST <seconds>])
# One GoogleTest binary per test folder. The tests the REALTIME filter picks (a GoogleTest filter,
# e.g. "*LinkTest.*:ComPortTest.*") run in real time against a line or another process; they carry
# the CTest label `realtime`, the rest none. COST, about the seconds a test of the binary takes,
# makes CTest start them before the quick ones. LONG picks real-time tests that take much longer
# than the others of the binary (whole runs against the simulator); they get LONG_COST, so that
# the run does not end waiting for one of them started last.
function(orvix_tests target)
  cmake_parse_arguments(ARG "" "DIR;REALTIME;COST;LONG;LONG_COST" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  # A folder that holds no test yet (at most its main.cpp) gives no binary: one without a test
  # would only pass.
  set(test_srcs ${srcs})
  list(FILTER test_srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT test_srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${target} PRIVATE ${dep})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    ORVIX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    ORVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVIX_PROGRAM_DIR="${ORVIX_PROGRAM_DIR}")
  if(TARGET orvix_resources_copy)
    add_dependencies(${target} orvix_resources_copy)
  endif()
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  if(NOT ARG_REALTIME)
    gtest_discover_tests(${target}
      PROPERTIES ${props}
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  gtest_discover_tests(${target}
    TEST_FILTER "-${ARG_REALTIME}"
    TEST_LIST ${target}_TESTS
    PROPERTIES ${props}
    DISCOVERY_TIMEOUT 60)
  set(realtime_filter "${ARG_REALTIME}")
  if(ARG_LONG)
    set(realtime_filter "${ARG_REALTIME}-${ARG_LONG}")
    gtest_discover_tests(${target}
      TEST_FILTER "${ARG_LONG}"
      TEST_LIST ${target}_LONG_TESTS
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST ${ARG_LONG_COST} LABELS realtime
      DISCOVERY_TIMEOUT 60)
  endif()
  gtest_discover_tests(${target}
    TEST_FILTER "${realtime_filter}"
    TEST_LIST ${target}_REALTIME_TESTS
    PROPERTIES ${props} LABELS realtime
    DISCOVERY_TIMEOUT 60)
endfunction()
