# The processors' time a test takes, as a CTest resource "cpu" of which tools/test hands out three
# units a core (its resource file): a test that keeps a core busy computing takes three units, one
# that mostly waits (on the simulator's line, a program it started, an X server: labelled realtime)
# takes one, about the third of a core it keeps busy. So the computing tests never ask for more
# cores than there are, and the waiting ones run beside them. Without the resource file (a plain
# ctest run) the shares are not looked at.
set(ORVIX_COMPUTING_SHARE "cpu:3")
set(ORVIX_WAITING_SHARE "cpu:1")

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
#             [LONG <gtest filter> LONG_COST <seconds>] [WAITING <regular expression>])
# One GoogleTest binary per test folder. The tests the REALTIME filter picks (a GoogleTest filter,
# e.g. "*LinkTest.*:ComPortTest.*") run in real time against a line or another process; they carry
# the CTest label `realtime` and are a CTest test each; the rest carry no label and are a CTest test
# per GoogleTest suite ("<Suite>.*", the whole suite in one process). COST, about the seconds a test of the binary takes,
# makes CTest start them before the quick ones. LONG picks real-time tests that take much longer
# than the others of the binary (whole runs against the simulator); they get LONG_COST, so that
# the run does not end waiting for one of them started last. WAITING picks, by a CMake regular
# expression on the suite's name, the suites that mostly wait (on timers of the link, a program they
# started) while needing no real time: they take the waiting share of the processors.
function(orvix_tests target)
  cmake_parse_arguments(ARG "" "DIR;REALTIME;COST;LONG;LONG_COST;WAITING" "DEPS" ${ARGN})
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
  # ORVIX_TEST_DOORS: the tests' doors to the car-file writers (tests/support), closed in the program.
  target_compile_definitions(${target} PRIVATE
    ORVIX_TEST_DOORS
    ORVIX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    ORVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVIX_PROGRAM_DIR="${ORVIX_PROGRAM_DIR}")
  # The program folder's files (resources, pictures and modules), which the tests open there.
  if(TARGET orvix_program_files)
    add_dependencies(${target} orvix_program_files)
  endif()
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen" FIXTURES_REQUIRED orvix_program_folders)
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  # The tests that need no real time run a suite to a process (cmake/OrvixTestSuites.cmake).
  set(suites_filter "*")
  if(ARG_REALTIME)
    set(suites_filter "*-${ARG_REALTIME}")
  endif()
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(suites_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D FILTER=${suites_filter}
            -D OUT=${suites_file} -D COST=${ARG_COST} -D SHARE=${ORVIX_COMPUTING_SHARE}
            -D WAITING=${ARG_WAITING} -D WAITING_SHARE=${ORVIX_WAITING_SHARE}
            -P ${PROJECT_SOURCE_DIR}/cmake/OrvixTestSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  file(WRITE ${suites_include}
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites_include})
  if(NOT ARG_REALTIME)
    return()
  endif()
  set(realtime_filter "${ARG_REALTIME}")
  if(ARG_LONG)
    set(realtime_filter "${ARG_REALTIME}-${ARG_LONG}")
    gtest_discover_tests(${target}
      TEST_FILTER "${ARG_LONG}"
      TEST_LIST ${target}_LONG_TESTS
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST ${ARG_LONG_COST} LABELS realtime
                 FIXTURES_REQUIRED orvix_program_folders RESOURCE_GROUPS ${ORVIX_WAITING_SHARE}
      DISCOVERY_TIMEOUT 60)
  endif()
  gtest_discover_tests(${target}
    TEST_FILTER "${realtime_filter}"
    TEST_LIST ${target}_REALTIME_TESTS
    PROPERTIES ${props} LABELS realtime RESOURCE_GROUPS ${ORVIX_WAITING_SHARE}
    DISCOVERY_TIMEOUT 60)
endfunction()

# orvix_xvfb_check(<name> TIMEOUT <seconds> [COST <seconds>] [NEEDS <target>...]
#                  [PARTS <part>...]
#                  { SCRIPT <check.py> [ARGS <argument>...]
#                  | GTEST <test binary> FILTER <gtest filter> SHOTS <folder> })
# A check on an X server of its own (tools/xvfb-own), labelled realtime. SCRIPT runs a Python check from
# outside with its arguments, in a build folder of its own (orvix_private_build_command); PARTS makes
# one test <name>.<part> per part, the part given as the last argument. GTEST runs tests of a test
# binary on the X server (xcb), their pictures landing in SHOTS (a folder of the build's tests
# folder). Nothing is added where Xvfb, Python (for a script) or a target named in NEEDS (or the
# GTEST binary) is missing. No check takes a lock: each runs on an X server of its own, a script in a
# build folder of its own (giving its program a HOME, a program folder and servers of its own), so
# all run side by side.
function(orvix_xvfb_check name)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST;SCRIPT;GTEST;FILTER;SHOTS" "NEEDS;PARTS;ARGS" ${ARGN})
  find_program(ORVIX_XVFB Xvfb)
  if(NOT ORVIX_XVFB)
    return()
  endif()
  foreach(target IN LISTS ARG_NEEDS ARG_GTEST)
    if(NOT TARGET ${target})
      return()
    endif()
  endforeach()
  set(xvfb ${PROJECT_SOURCE_DIR}/tools/xvfb-own -s "-screen 0 1280x1024x24")
  set(props TIMEOUT ${ARG_TIMEOUT} LABELS realtime RESOURCE_GROUPS ${ORVIX_WAITING_SHARE})
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  if(ARG_GTEST)
    add_test(NAME ${name} COMMAND ${xvfb} $<TARGET_FILE:${ARG_GTEST}> --gtest_filter=${ARG_FILTER})
    set_tests_properties(${name} PROPERTIES ${props}
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;ORVIX_XVFB_SHOT_DIR=${CMAKE_CURRENT_BINARY_DIR}/${ARG_SHOTS}")
    return()
  endif()
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(NOT Python3_Interpreter_FOUND)
    return()
  endif()
  orvix_private_build_command(private)
  set(command ${private} ${xvfb} ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/${ARG_SCRIPT} ${ARG_ARGS})
  if(NOT ARG_PARTS)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ${props})
    return()
  endif()
  foreach(part IN LISTS ARG_PARTS)
    add_test(NAME ${name}.${part} COMMAND ${command} ${part})
    set_tests_properties(${name}.${part} PROPERTIES ${props})
  endforeach()
endfunction()

# orvix_program_folder(<executable> <folder>)
# Fills the folder an executable of the program runs from. Every program folder holds the same files
# beside its executable, all made by this one rule: a copy of resources/, the pictures drawn at
# build time (the interactive view's designs in Config_F1, the configuration navigator's icons in
# Config_PNG) and the program's modules. The drawing tools and the module copy leave unchanged files
# alone. The folder joins the global property ORVIX_PROGRAM_FOLDERS; what the rule adds to resources/
# is the global property ORVIX_PROGRAM_PARTS (the check that every folder holds it all reads both).
function(orvix_program_folder executable folder)
  set(commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${folder})
  set(parts "")
  if(TARGET make-design-art)
    list(APPEND commands COMMAND make-design-art ${folder}/Config_F1)
    list(APPEND parts Config_F1)
  endif()
  if(TARGET make-cfg-icons)
    list(APPEND commands COMMAND make-cfg-icons ${folder}/Config_PNG)
    list(APPEND parts Config_PNG)
  endif()
  foreach(module IN LISTS ORVIX_MODULES)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}> ${folder})
    list(APPEND parts $<TARGET_FILE_NAME:${module}>)
  endforeach()
  add_custom_target(${executable}_program_files ALL ${commands}
    COMMENT "Filling the program folder ${folder}" VERBATIM)
  if(ORVIX_MODULES)
    add_dependencies(${executable}_program_files ${ORVIX_MODULES})
  endif()
  add_dependencies(${executable} ${executable}_program_files)
  set_property(GLOBAL APPEND PROPERTY ORVIX_PROGRAM_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY ORVIX_PROGRAM_PARTS ${parts})
endfunction()

# orvix_private_build_command(<variable>)
# The start of a test command that runs the rest in a build folder of its own: the checks that start
# the program run it there, in copies of the program folders, so that what it writes into its folder
# stays out of the build's (tests/support/program_folders.py private). Arguments naming the build
# folder or paths in it name the private one. Empty without Python: the command then runs as it is.
function(orvix_private_build_command variable)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  set(command "")
  if(Python3_Interpreter_FOUND)
    set(command ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/program_folders.py private ${CMAKE_BINARY_DIR})
    get_property(folders GLOBAL PROPERTY ORVIX_PROGRAM_FOLDERS)
    foreach(folder IN LISTS folders)
      file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
      list(APPEND command --folder ${relative})
    endforeach()
    list(APPEND command --)
  endif()
  set(${variable} ${command} PARENT_SCOPE)
endfunction()

# orvix_guard_program_folders()
# Every test of the current folder (but the guard's own) needs the fixture orvix_program_folders,
# whose cleanup checks that the run left the build's program folders as it found them
# (tests/CMakeLists.txt); the tests of orvix_tests get it from there.
function(orvix_guard_program_folders)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} FIXTURES_SETUP setup)
    get_test_property(${test} FIXTURES_CLEANUP cleanup)
    if(NOT setup AND NOT cleanup)
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED orvix_program_folders)
    endif()
    # The test's share of the processors where it was given none (above: the labels tell).
    get_test_property(${test} RESOURCE_GROUPS share)
    if(NOT share)
      get_test_property(${test} LABELS labels)
      if(labels AND "realtime" IN_LIST labels)
        set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS ${ORVIX_WAITING_SHARE})
      else()
        set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS ${ORVIX_COMPUTING_SHARE})
      endif()
    endif()
  endforeach()
endfunction()
