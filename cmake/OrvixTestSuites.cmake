# Run in script mode after a test binary is linked: lists the binary's tests that FILTER picks and
# writes OUT, a CTest file with one test per GoogleTest suite ("<Suite>.*"), each running the whole
# suite in one process. A process per test would spend most of the run starting the binary again
# (the dynamic loader, the toolkit, the fonts); the suites' tests share nothing but that start.
#
#   cmake -D EXE=<binary> -D FILTER=<gtest filter> -D OUT=<file> [-D COST=<seconds>]
#         [-D SHARE=<resource groups>] [-D WAITING=<regex> -D WAITING_SHARE=<resource groups>]
#         -P OrvixTestSuites.cmake
#
# SHARE: the suites' share of the processors (a CTest RESOURCE_GROUPS value, cmake/Orvix.cmake);
# the suites whose name WAITING matches take WAITING_SHARE instead.
foreach(var EXE FILTER OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "OrvixTestSuites: ${var} is not given")
  endif()
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${EXE}" --gtest_list_tests "--gtest_filter=${FILTER}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "OrvixTestSuites: ${EXE} could not list its tests (${result}):\n${errors}")
endif()

# The negative part of the filter (after '-') stays with every suite's filter.
set(negative "")
string(FIND "${FILTER}" "-" dash)
if(dash GREATER_EQUAL 0)
  string(SUBSTRING "${FILTER}" ${dash} -1 negative)
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot (a parameterised suite carries a
  # comment after it); its tests are indented below it. A suite gets an entry only for a test that
  # runs: one of only disabled tests would pass without running anything.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
foreach(suite IN LISTS suites)
  set(name "${suite}.*")
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*${negative}]==] --gtest_brief=1)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen"
    " FIXTURES_REQUIRED orvix_program_folders")
  if(DEFINED COST AND NOT COST STREQUAL "")
    string(APPEND script " COST ${COST}")
  endif()
  set(share "${SHARE}")
  if(DEFINED WAITING AND NOT WAITING STREQUAL "" AND suite MATCHES "${WAITING}")
    set(share "${WAITING_SHARE}")
  endif()
  if(NOT share STREQUAL "")
    string(APPEND script " RESOURCE_GROUPS ${share}")
  endif()
  string(APPEND script ")\n")
endforeach()
file(WRITE "${OUT}.new" "${script}")
file(RENAME "${OUT}.new" "${OUT}")
