# Cross-compiles for 64-bit Windows with Debian's mingw-w64. The posix threading variant of the
# compiler is taken: its C++ library has std::thread and the other thread types, which the win32
# variant lacks. Everything is linked statically (the C++ runtime, winpthread and zlib too), so
# that zambro.exe is one file that needs only the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 for mingw may put one inline constexpr table in read-only data in one object and in
# writable data in another, and the two copies then clash at the link although they are the
# same definition. The native builds still catch every real duplicate.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--allow-multiple-definition")
# libz-mingw-w64-dev has both libz.a and libz.dll.a, and FindZLIB would take the DLL's import
# library first, which -static cannot undo: zambro.exe would need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# Tests run under wine; gtest_discover_tests and add_test prefix the binaries with it.
find_program(ZAMBRO_WINE wine)
if(ZAMBRO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZAMBRO_WINE})
endif()
