# What a cross build takes from the build machine's packages (GoogleTest is built from its
# sources: cmake/cross_googletest.cmake), and the check that its zlib is the target's own. The JSON library is header-only and the same for every
# target, but its package points at the build machine's /usr/include, whose C library headers
# must never reach a cross compiler: its headers are reached through a directory of their own.
set(zambro_cross_include ${CMAKE_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${zambro_cross_include})
file(CREATE_LINK /usr/include/nlohmann ${zambro_cross_include}/nlohmann SYMBOLIC)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross CACHE PATH "" FORCE)

# zlib must be the target's: for arm64 the one in ZAMBRO_ARM64_ZLIB (the build machine's arm64
# directories may hold a multiarch one, with a second C library), for Windows the static libz.a
# (an import library would make zambro.exe need zlib1.dll). The toolchain files point FindZLIB
# there; this stops the configure when it took another.
find_package(ZLIB REQUIRED)
if(DEFINED ZAMBRO_ARM64_ZLIB)
  cmake_path(IS_PREFIX ZAMBRO_ARM64_ZLIB "${ZLIB_LIBRARY}" NORMALIZE zlib_is_arm64s)
  if(NOT zlib_is_arm64s)
    message(FATAL_ERROR "The arm64 build found zlib in ${ZLIB_LIBRARY}, not in ${ZAMBRO_ARM64_ZLIB}")
  endif()
endif()
if(WIN32 AND NOT ZLIB_LIBRARY MATCHES "/libz\\.a$")
  message(FATAL_ERROR "The Windows build must link the static libz.a, not ${ZLIB_LIBRARY}")
endif()
