# Helpers that every subsystem folder uses to declare its library, tests and benchmarks.

set(ZENGINE_SRC_ROOT "${PROJECT_SOURCE_DIR}/src")

# Precompiled header of the test programs: GoogleTest, the standard headers it and most tests pull in,
# and the core headers nearly every test includes. It is compiled once and reused by every test
# program (REUSE_FROM needs the same compile flags, hence the holder links what the tests link). The
# headers are named in angle brackets so that the generated prefix header holds no absolute path and
# ccache hits across checkouts. The libraries keep none: measured, it saved them nothing (their files
# include little of the standard library) and it would hide a missing include across the floors.
option(ZENGINE_PCH "Precompile the headers common to the test programs, and those of the benchmarks" ON)

# Tests are compiled with less optimisation than the engine: their code runs once, and at -O2 the
# assertion macros cost most of a test file's compile time. The sanitizer tree compiles them at -O0,
# where instrumented assertion-heavy functions otherwise take tens of seconds each.
# Their debug information is left out in the normal tree: a failing assertion names its own file and
# line, and the sanitizer tree keeps line tables for its reports.
if(ZENGINE_SANITIZE)
  set(ZENGINE_TEST_OPTIMIZE -O0)
else()
  set(ZENGINE_TEST_OPTIMIZE -Og -g0)
endif()

function(z_use_test_pch target)
  if(NOT ZENGINE_PCH)
    return()
  endif()
  if(NOT TARGET zpch_test)
    z_pch_holder(zpch_test GTest::gtest
      <algorithm> <cmath> <cstdio> <cstdlib> <cstring> <functional> <memory> <new> <string>
      <type_traits> <utility> <vector>
      <common/core/zTypes.h> <common/core/zHeap.h> <common/core/zArray.h> <common/core/zString.h>
      <gtest/gtest.h>)
    target_compile_options(zpch_test PRIVATE ${ZENGINE_TEST_OPTIMIZE})
    target_compile_definitions(zpch_test PRIVATE ZTEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 ZTEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endif()
  target_precompile_headers(${target} REUSE_FROM zpch_test)
endfunction()

# The benchmarks' own: every one of them parses the benchmark library's header and most of them the
# same standard headers. Measured on eight of them, cold, outside a Release tree: a sixth less
# compile time (63 CPU-s to 52), where the header itself costs 14 s once.
function(z_use_bench_pch target)
  if(NOT ZENGINE_PCH)
    return()
  endif()
  if(NOT TARGET zpch_bench)
    z_pch_holder(zpch_bench benchmark::benchmark
      <algorithm> <chrono> <cmath> <cstdlib> <functional> <memory> <random> <string> <vector>
      <common/core/zTypes.h> <common/core/zHeap.h> <common/core/zArray.h> <common/core/zString.h>
      <benchmark/benchmark.h>)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
      target_compile_options(zpch_bench PRIVATE ${ZENGINE_TEST_OPTIMIZE})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM zpch_bench)
endfunction()

# z_pch_holder(<holder> <framework library> <headers...>): the object target whose precompiled header
# the programs of one kind reuse (REUSE_FROM needs the same compile flags, hence the holder links
# what they link; its caller gives it their optimisation).
function(z_pch_holder holder framework)
  set(stub "${PROJECT_BINARY_DIR}/zpch_stub.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "")
  endif()
  add_library(${holder} OBJECT "${stub}")
  target_include_directories(${holder} PRIVATE "${ZENGINE_SRC_ROOT}")
  target_link_libraries(${holder} PRIVATE zplatform ${framework})
  if(ZENGINE_HEAP_MALLOC)
    target_compile_definitions(${holder} PRIVATE ZENGINE_HEAP_MALLOC=1)
  endif()
  target_precompile_headers(${holder} PRIVATE ${ARGN})
  # The header compile removes its old .gch first (why: cmake/zPchLauncher.sh). A touch of one of
  # these headers then costs ccache's hand-back of every file, 13 s on three jobs, where every
  # test file used to miss (233 s).
  set(launcher sh "${PROJECT_SOURCE_DIR}/cmake/zPchLauncher.sh" ${CMAKE_CXX_COMPILER_LAUNCHER})
  set_target_properties(${holder} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
endfunction()

# Libraries and test programs compile their files in batches: one translation unit includes several
# source files, so that the headers they share (GoogleTest, the standard library, the engine's own)
# are parsed once per batch instead of once per file, which is most of a file's compile time. The
# batch files include the sources by a path relative to the build tree (CMake's own unity build
# writes absolute paths), so that a fresh clone in another folder still hits ccache.
option(ZENGINE_UNITY "Compile the files of each library and test program in batches" ON)
set(ZENGINE_UNITY_BATCH 8 CACHE STRING "Source files per batch")

# Replaces the C++ files of <sources_var> by batch files written beside the target's build files.
# Files that cannot share a translation unit (a name defined twice, a macro that leaks) are listed
# in NO_UNITY and keep their own.
function(z_batch_sources target sources_var no_unity)
  set(sources ${${sources_var}})
  if(NOT ZENGINE_UNITY)
    return()
  endif()
  set(kept "")
  set(batch "")
  set(batches "")
  set(index 0)
  foreach(src IN LISTS sources)
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${src}" NAME)
    if(NOT src MATCHES "\\.cpp$" OR name IN_LIST no_unity)
      list(APPEND kept "${src}")
      continue()
    endif()
    list(APPEND batch "${abs}")
    list(LENGTH batch count)
    if(count EQUAL ZENGINE_UNITY_BATCH)
      list(APPEND batches "${batch}")
      string(REPLACE ";" "|" joined "${batch}")
      set(batch_${index} "${joined}")
      math(EXPR index "${index} + 1")
      set(batch "")
    endif()
  endforeach()
  if(batch)
    string(REPLACE ";" "|" joined "${batch}")
    set(batch_${index} "${joined}")
    math(EXPR index "${index} + 1")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  if(index GREATER 0)
    math(EXPR last "${index} - 1")
    foreach(i RANGE ${last})
      string(REPLACE "|" ";" files "${batch_${i}}")
      set(content "// Generated: the source files of one batch.\n")
      foreach(f IN LISTS files)
        file(RELATIVE_PATH rel "${dir}" "${f}")
        string(APPEND content "#include \"${rel}\"\n")
      endforeach()
      file(CONFIGURE OUTPUT "${dir}/batch_${i}.cpp" CONTENT "${content}" @ONLY)
      list(APPEND kept "${dir}/batch_${i}.cpp")
    endforeach()
  endif()
  set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()

# z_add_library(<target> SOURCES <files...> DEPS <targets/libs...> [NO_UNITY <file names...>])
function(z_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;NO_UNITY" ${ARGN})
  z_batch_sources(${target} ARG_SOURCES "${ARG_NO_UNITY}")
  z_static_library(${target} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
endfunction()

# z_static_library(<target> SOURCES <files...> DEPS <targets...>): the library itself, its headers
# found from the source root, its dependencies passed on to whatever links it.
function(z_static_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${ZENGINE_SRC_ROOT}")
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# z_add_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>] [NO_UNITY <file names...>]
#            [OWN_PROCESS_PER_TEST] [RUN_ALONE] [SCREEN <width>x<height>])
# RUN_ALONE: no other test runs at the same time (tests that change the shared display).
# SCREEN: a "gl" program run on a virtual display of that size (scripts/xvfb-screen), when Xvfb is
#   there: one per test, each test a CTest entry of its own.
# The game's window fills its display, and the software driver's frame costs about its pixels:
# programs that fly runs of minutes a frame at a time run on a small screen instead of the shared
# one. They keep RUN_ALONE, as without Xvfb they run on the shared display.
# Tests that open GL windows carry the label "gl", so that a run can pick them (ctest -L gl) or leave them out.
# A program's tests share one process: the program is one CTest entry (printing only its failures).
# A program that opens no GL window runs its tests shuffled and twice over in the normal tree, so
# that a test that passes only in a fresh process, or only after another one, fails there; the
# sanitizer tree runs them once in the order written. The two trees between them run every order
# the checks need, each program two times instead of three (an ordered pass and a shuffled pass of
# its own in each tree cost a whole run of every program more). Those programs are also listed in
# <build>/shuffled-tests.txt, for scripts/run-shuffled to run by hand.
# A program with the label "gl" runs whole in the order written, in both trees: a process of its
# own per test cost each test the start of the program, a window and a GL context, several times
# what most of them spend on their own work. Programs marked OWN_PROCESS_PER_TEST (whose tests
# still need a process each) get one CTest entry per TEST instead, and stay off the list.
function(z_add_test name)
  cmake_parse_arguments(ARG "OWN_PROCESS_PER_TEST;RUN_ALONE" "SCREEN" "SOURCES;DEPS;LABELS;NO_UNITY" ${ARGN})
  z_batch_sources(${name} ARG_SOURCES "${ARG_NO_UNITY}")
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${ZENGINE_SRC_ROOT}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ztestmain GTest::gtest Threads::Threads)
  target_compile_options(${name} PRIVATE ${ZENGINE_TEST_OPTIMIZE})
  target_compile_definitions(${name} PRIVATE ZTEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZTEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  z_use_test_pch(${name})
  # Message boxes only log in tests: a modal box nobody clicks would hang the run.
  set(properties ENVIRONMENT "ZTEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ENVIRONMENT_MODIFICATION "ZENGINE_NO_MESSAGEBOX=set:1")
  set(launcher)
  if(ARG_SCREEN AND "gl" IN_LIST ARG_LABELS)
    find_program(ZENGINE_XVFB Xvfb)
    if(ZENGINE_XVFB)
      set(launcher "${PROJECT_SOURCE_DIR}/scripts/xvfb-screen" "${ARG_SCREEN}")
    endif()
  endif()
  # A program on a display of its own shares no pointer, focus or screen with the others: it need
  # not run alone, and each of its tests (minutes of flying each) is a CTest entry of its own, with
  # its own display, so that they run side by side.
  if(ARG_RUN_ALONE AND NOT launcher)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(launcher)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 2400 ${properties})
  elseif(ARG_OWN_PROCESS_PER_TEST)
    # Discovery at test time: some tests need the display that only `make test` provides.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" ${properties})
  elseif("gl" IN_LIST ARG_LABELS)
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}> --gtest_brief=1)
    # The whole program, in the sanitizer tree too: the longest of them holds the play-through walk
    # and the delivery tests, some minutes each there.
    list(APPEND properties TIMEOUT 2400)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ${properties})
  else()
    set_property(GLOBAL APPEND PROPERTY ZENGINE_SHUFFLED_TESTS "$<TARGET_FILE:${name}>")
    if(ZENGINE_SANITIZE)
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    else()
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 --gtest_shuffle --gtest_repeat=2)
      # Two passes: the time a pass of them had by itself.
      list(APPEND properties TIMEOUT 600)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ${properties})
  endif()
endfunction()

# Writes the list of z_add_test programs that run whole in one process; called once all are declared.
function(z_write_shuffled_test_list)
  get_property(programs GLOBAL PROPERTY ZENGINE_SHUFFLED_TESTS)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/shuffled-tests.txt" CONTENT "${lines}\n")
endfunction()

# z_add_bench(<name> SOURCES <files...> DEPS <targets...>)
function(z_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${ZENGINE_SRC_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  # Only a Release tree (`make bench`) times them; elsewhere (CI's test tree) they are built to show
  # that they compile and link, which the tests' optimisation shows for a sixth less compile time.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE ${ZENGINE_TEST_OPTIMIZE})
  endif()
  z_use_bench_pch(${name})
  set_property(GLOBAL APPEND PROPERTY ZENGINE_BENCHES ${name})
endfunction()
