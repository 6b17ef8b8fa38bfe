# Cross-compiles for 64-bit ARM Linux (a Raspberry Pi 3, 4 or 5 with a 64-bit system) with
# Debian's aarch64-linux-gnu toolchain (g++-aarch64-linux-gnu), whose C and C++ libraries live in
# /usr/aarch64-linux-gnu. Header-only libraries (nlohmann-json) come from the build machine's
# /usr/include, which Debian's cross compiler searches after the target's own headers; programs
# come from the build machine too. Tests run under qemu-user with that same C library (-L), never
# with a multiarch libc6:arm64: one loader and one libc of one build, or threads hang at their
# start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_STRIP aarch64-linux-gnu-strip)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must never hand the build machine's libraries to the target.
set(ENV{PKG_CONFIG_LIBDIR} /usr/aarch64-linux-gnu/lib/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# qemu-user runs one program: a test that starts the test binary again as a new program (a
# GoogleTest death test in the "threadsafe" style) cannot, since the build machine's kernel does
# not know how to run an aarch64 program by itself. Those tests are left out under qemu, and so
# are signals that qemu-user takes for itself: the two highest real-time ones, whose handlers a
# program under it installs but which never reach it, and the crash signals (SIGSEGV, SIGFPE and
# the others) sent from another process, which qemu's own fault handling takes for a fault of
# the emulator: it then crashes, more often than not on a loaded machine.
set(ZAMBRO_EMULATED_TESTS_FILTER
    "-IgnoredSignalTest.*:RunEndingSignals/SignalTest.*/Signal63:RunEndingSignals/SignalTest.*/Signal64:CrashSignals/SentCrashSignalTest.*")
