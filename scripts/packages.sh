# The Debian packages each command needs; sourced by the scripts.
# zlib1g-dev: the packet reader inflates with zlib (the native build's only, so far).
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config nlohmann-json3-dev zlib1g-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libvterm-dev tmux less)
# The arm64 cross build and its test runs: the cross compiler, qemu-user and GoogleTest's sources.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user googletest)
# scripts/package: dpkg-deb and dpkg-shlibdeps, lintian, zip.
PACKAGE_PACKAGES=(dpkg-dev binutils lintian zip)
# The Windows cross build and its test runs: the mingw-w64 compiler with std::thread, and wine.
WINDOWS_PACKAGES=("${TEST_PACKAGES[@]}" g++-mingw-w64-x86-64-posix wine wine64)
