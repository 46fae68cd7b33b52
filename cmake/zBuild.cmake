# Helpers that every subsystem folder uses to declare its library, tests and benchmarks.

set(ZENGINE_SRC_ROOT "${PROJECT_SOURCE_DIR}/src")

# Precompiled headers: the standard headers most files pull in, the core headers nearly every file
# includes, and GoogleTest for the test programs. One header is compiled per kind and reused by every
# target of that kind (REUSE_FROM needs the same compile flags, hence the holders below link what
# their users link). Headers are named in angle brackets so that the generated prefix header holds
# no absolute path and ccache hits across checkouts. The platform floor keeps no prefix header: it
# must not see the core headers.
option(ZENGINE_PCH "Precompile the common headers" ON)
set(ZENGINE_PCH_STD <algorithm> <cmath> <cstdio> <cstdlib> <cstring> <functional> <memory> <new>
                    <string> <type_traits> <utility> <vector>)
set(ZENGINE_PCH_CORE <common/core/zTypes.h> <common/core/zHeap.h> <common/core/zArray.h>
                     <common/core/zString.h>)

# The holder of a prefix header: an object library of one empty file.
function(z_pch_holder holder)
  set(stub "${PROJECT_BINARY_DIR}/zpch_stub.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "")
  endif()
  add_library(${holder} OBJECT "${stub}")
  target_include_directories(${holder} PRIVATE "${ZENGINE_SRC_ROOT}")
  target_precompile_headers(${holder} PRIVATE ${ARGN})
  if(ZENGINE_HEAP_MALLOC)
    target_compile_definitions(${holder} PRIVATE ZENGINE_HEAP_MALLOC=1)
  endif()
endfunction()

function(z_use_pch target kind)
  if(NOT ZENGINE_PCH)
    return()
  endif()
  if(kind STREQUAL "lib")
    if(NOT TARGET zpch_lib)
      z_pch_holder(zpch_lib ${ZENGINE_PCH_STD} ${ZENGINE_PCH_CORE})
      target_link_libraries(zpch_lib PRIVATE zplatform)
    endif()
    target_precompile_headers(${target} REUSE_FROM zpch_lib)
  else()
    if(NOT TARGET zpch_test)
      z_pch_holder(zpch_test ${ZENGINE_PCH_STD} ${ZENGINE_PCH_CORE} <gtest/gtest.h>)
      target_link_libraries(zpch_test PRIVATE zplatform GTest::gtest)
      target_compile_definitions(zpch_test PRIVATE ZTEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                   ZTEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
    target_precompile_headers(${target} REUSE_FROM zpch_test)
  endif()
endfunction()

# z_add_library(<target> SOURCES <files...> DEPS <targets/libs...>)
function(z_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${ZENGINE_SRC_ROOT}")
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(NOT target STREQUAL "zplatform")
    z_use_pch(${target} lib)
  endif()
endfunction()

# z_add_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>])
# Tests that open GL windows carry the label "gl", so that a run can pick them (ctest -L gl) or leave them out.
# Every TEST becomes its own CTest entry and runs in its own process, so tests may rely on a fresh heap.
function(z_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${ZENGINE_SRC_ROOT}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE ZTEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZTEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  z_use_pch(${name} test)
  # Discovery at test time: some tests need the display that only `make test` provides.
  # Message boxes only log in tests: a modal box nobody clicks would hang the run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "ZTEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "ZENGINE_NO_MESSAGEBOX=set:1")
endfunction()

# z_add_bench(<name> SOURCES <files...> DEPS <targets...>)
function(z_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${ZENGINE_SRC_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY ZENGINE_BENCHES ${name})
endfunction()
