# Cross-compiles for 64-bit ARM Linux (a Raspberry Pi 3, 4 or 5 with a 64-bit system) with
# Debian's aarch64-linux-gnu toolchain (g++-aarch64-linux-gnu), whose C and C++ libraries live in
# /usr/aarch64-linux-gnu. Header-only libraries (nlohmann-json) come from the build machine's
# /usr/include, which Debian's cross compiler searches after the target's own headers; programs
# come from the build machine too. zlib is Debian's arm64 package, unpacked into build/arm64-zlib
# by scripts/fetch-arm64-zlib rather than installed: a multiarch zlib1g-dev:arm64 would bring
# libc6:arm64 with it. Tests run under qemu-user with the toolchain's C library and that zlib
# (scripts/qemu-arm64), never with a multiarch libc6:arm64: one loader and one libc of one build,
# or threads hang at their start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_STRIP aarch64-linux-gnu-strip)

# zlib is linked as Debian's shared libz.so.1, as the native build links it: every Debian and
# Raspberry Pi OS system has it (zlib1g), scripts/package gives the arm64 .deb the amd64 one's
# dependencies, which name it, and lintian refuses a package whose program has a copy linked in
# (embedded-library).
get_filename_component(ZAMBRO_ARM64_ZLIB ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-zlib ABSOLUTE)
if(NOT EXISTS ${ZAMBRO_ARM64_ZLIB}/fetched)
  message(FATAL_ERROR "The arm64 build takes zlib from ${ZAMBRO_ARM64_ZLIB}, which is not there: "
                      "run scripts/fetch-arm64-zlib")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${ZAMBRO_ARM64_ZLIB})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must never hand the build machine's libraries to the target.
set(ENV{PKG_CONFIG_LIBDIR} /usr/aarch64-linux-gnu/lib/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The programs in the build tree carry no run path to build/arm64-zlib: they find their libraries
# as the installed program does, and under qemu through scripts/qemu-arm64 alone.
set(CMAKE_SKIP_BUILD_RPATH ON)
get_filename_component(zambro_qemu_arm64 ${CMAKE_CURRENT_LIST_DIR}/../scripts/qemu-arm64 ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${zambro_qemu_arm64})
# qemu-user runs one program: a test that starts the test binary again as a new program (a
# GoogleTest death test in the "threadsafe" style) cannot, since the build machine's kernel does
# not know how to run an aarch64 program by itself. Those tests are left out under qemu, and so
# are signals that qemu-user takes for itself: the two highest real-time ones, whose handlers a
# program under it installs but which never reach it, and the crash signals (SIGSEGV, SIGFPE and
# the others) sent from another process, which qemu's own fault handling takes for a fault of
# the emulator: it then crashes, more often than not on a loaded machine.
set(ZAMBRO_EMULATED_TESTS_FILTER
    "-IgnoredSignalTest.*:RunEndingSignals/SignalTest.*/Signal63:RunEndingSignals/SignalTest.*/Signal64:CrashSignals/SentCrashSignalTest.*")
