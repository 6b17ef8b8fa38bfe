# What a cross build takes from the build machine's packages. GoogleTest is built from its
# sources (Debian's googletest) with the cross compiler, under the names find_package(GTest)
# gives a native build. The JSON library is header-only and the same for every target, but
# its package points at the build machine's /usr/include, whose C library headers must never
# reach a cross compiler: its headers are reached through a directory of their own instead.
if(ZAMBRO_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Its own CMake files name the targets GTest::gtest and GTest::gtest_main already.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

set(zambro_cross_include ${CMAKE_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${zambro_cross_include})
file(CREATE_LINK /usr/include/nlohmann ${zambro_cross_include}/nlohmann SYMBOLIC)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross CACHE PATH "" FORCE)
