# The Debian packages each command needs; sourced by the scripts.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config nlohmann-json3-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libvterm-dev tmux)
