# The Debian packages each command needs; sourced by the scripts.
# zlib1g-dev: the packet reader inflates with zlib. The cross builds take theirs elsewhere: the
# Windows one from libz-mingw-w64-dev below, the arm64 one from Debian's arm64 packages, unpacked
# (not installed) by scripts/fetch-arm64-zlib.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config nlohmann-json3-dev zlib1g-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libvterm-dev tmux less patch)
# The arm64 cross build and its test runs: the cross compiler, qemu-user and GoogleTest's sources.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user googletest)
# scripts/package: dpkg-deb and dpkg-shlibdeps, lintian, zip.
PACKAGE_PACKAGES=(dpkg-dev binutils lintian zip)
# The Windows cross build and its test runs: the mingw-w64 compiler with std::thread, zlib for
# mingw-w64 (its static libz.a is linked in), and wine.
WINDOWS_PACKAGES=("${TEST_PACKAGES[@]}" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64)
