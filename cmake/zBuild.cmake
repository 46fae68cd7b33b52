# Helpers that every subsystem folder uses to declare its library, tests and benchmarks.

set(ZENGINE_SRC_ROOT "${PROJECT_SOURCE_DIR}/src")

# z_add_library(<target> SOURCES <files...> DEPS <targets/libs...>)
function(z_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${ZENGINE_SRC_ROOT}")
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# z_add_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>])
# Tests that open GL windows carry the label "gl": the sanitizer pass leaves them out, since the GL
# driver under the sanitizer runtime makes each of them many times slower and they test little of our own.
# Every TEST becomes its own CTest entry and runs in its own process, so tests may rely on a fresh heap.
function(z_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${ZENGINE_SRC_ROOT}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE ZTEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZTEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
