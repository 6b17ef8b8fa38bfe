# GoogleTest for native and cross builds, and how a test binary becomes CTest tests.
#
# A native build uses the installed GoogleTest (libgtest-dev). A cross build (the arm64 and the
# windows presets) compiles Debian's sources in /usr/src/googletest (package googletest) with the
# cross compiler, since the installed libraries are the build machine's. Either way the tests link
# GTest::gtest and GTest::gtest_main (GoogleTest's own sources define them as aliases).
#
# zambro_register_tests(TARGET [gtest_discover_tests options...]): natively every test of the binary is
# a CTest test of its own; in a cross build the binary is one CTest test, run once under
# CMAKE_CROSSCOMPILING_EMULATOR, because every start of an emulator (wine above all) costs time
# that hundreds of one-test processes would multiply. A toolchain file may set
# ZAMBRO_EMULATED_TESTS_FILTER, a GoogleTest filter of the tests the emulator cannot run.

if(CMAKE_CROSSCOMPILING)
  set(googletest_sources /usr/src/googletest)
  if(NOT EXISTS ${googletest_sources}/CMakeLists.txt)
    message(FATAL_ERROR "A cross build needs GoogleTest's sources in ${googletest_sources} "
                        "(Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory(${googletest_sources} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest brings its own flags; the project's warnings (and -Werror) are for its own code.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(zambro_register_tests target)
  if(CMAKE_CROSSCOMPILING)
    set(filter)
    if(ZAMBRO_EMULATED_TESTS_FILTER)
      set(filter --gtest_filter=${ZAMBRO_EMULATED_TESTS_FILTER})
    endif()
    add_test(NAME ${target} COMMAND ${target} ${filter})
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
