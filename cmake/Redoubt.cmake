# redoubt_library(NAME [EXCLUDE regex] [DEPS targets...])
# One static library from every .cpp below the current folder; an INTERFACE library while
# the folder has no sources yet. Headers are included from the repository root
# ("engine/node.h").
function(redoubt_library name)
  cmake_parse_arguments(L "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# redoubt_tests(NAME DIR [THREADS gtest-filter] DEPS targets...)
# One GoogleTest executable from every .cpp in DIR, each test registered with CTest. A test
# that saves player data without a folder of its own writes inside the build, never into
# the user's real data folder.
# THREADS names the tests that run threads (a GoogleTest filter such as "A.*:B.C"); they
# also carry the CTest label "threads". The ThreadSanitizer build (REDOUBT_TSAN) registers
# only those, and builds only the executables that have some through `thread_tests`.
function(redoubt_tests name dir)
  cmake_parse_arguments(T "" "THREADS" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE REDOUBT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             REDOUBT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT TARGET thread_tests)
    add_custom_target(thread_tests)
  endif()
  if(REDOUBT_TSAN)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    if(NOT T_THREADS)
      return()
    endif()
  endif()
  if(T_THREADS)
    add_dependencies(thread_tests ${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_THREADS}"
                         PROPERTIES ENVIRONMENT "REDOUBT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                         ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${PROJECT_BINARY_DIR}/test-data-home" LABELS threads)
    if(REDOUBT_TSAN)
      return()
    endif()
    # The rest of the executable's tests.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${T_THREADS}"
                         PROPERTIES ENVIRONMENT "REDOUBT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                         ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${PROJECT_BINARY_DIR}/test-data-home")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "REDOUBT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                         ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${PROJECT_BINARY_DIR}/test-data-home")
  endif()
endfunction()

# redoubt_bench(NAME DIR DEPS targets...): one Google Benchmark executable from DIR.
function(redoubt_bench name dir)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# redoubt_tool(EXE LIBRARY DEPS targets...): a command-line tool whose pieces, every .cpp of
# the current folder but main.cpp, form the library LIBRARY, so tests and benchmarks reach
# them; EXE is main.cpp linked with it.
function(redoubt_tool exe lib)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${lib} PUBLIC ${T_DEPS})
  add_executable(${exe} main.cpp)
  target_link_libraries(${exe} PRIVATE ${lib})
endfunction()
