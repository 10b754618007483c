# Shared settings for our own targets.

# Warnings are errors for our code only; third-party headers come in as system includes.
set(KELVRA_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 at -O3 reports a false overlap inside std::string's own copy (its bug 105329), in
# code that only joins strings; the optimized build would otherwise not build at all.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND KELVRA_WARNINGS -Wno-restrict)
endif()
# GCC 12 at -O3 also reports a false overflow when a std::vector grows by an inserted list
# (its bug 106199). Only the files where it fires take this exception; call it from the
# folder that adds their target.
function(kelvra_gcc12_vector_insert_exception)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-stringop-overflow)
  endif()
endfunction()
# Float results must match across builds: no contraction into FMA, no fast-math.
set(KELVRA_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

# Every program starts with less for the loader to do: relative relocations packed into a
# compact table, symbols bound in one pass at load (measured cheaper than binding each at its
# first call), and sections nothing reaches left out of the file. Our own code is not split
# into a section per function: its starts measured slower so, though the file is smaller.
function(kelvra_lean_linking)
  include(CheckLinkerFlag)
  add_link_options(-Wl,-z,now)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" KELVRA_LINKER_PACKS_RELOCS)
  if(KELVRA_LINKER_PACKS_RELOCS)
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
  add_link_options(-Wl,--gc-sections)
endfunction()

# Every top-level folder is one library. Its headers are reached as "<folder>/..." through
# a staging directory that holds only that folder, so a lower layer cannot include a
# higher layer's headers: the include path of a target names only itself and what it links.
function(kelvra_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set(stage ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${stage})
  if(NOT EXISTS ${stage}/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${name} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${stage})
  target_compile_options(${name} PRIVATE ${KELVRA_WARNINGS} ${KELVRA_FLOAT_FLAGS})
  target_compile_options(${name} PUBLIC ${KELVRA_FLOAT_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
endfunction()

function(kelvra_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELVRA_WARNINGS} ${KELVRA_FLOAT_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# One GoogleTest program per test folder, registered test by test with CTest.
function(kelvra_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  kelvra_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test helpers live in tests/support.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "KELVRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
