# The Debian packages each command needs; sourced by the scripts.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libvterm-dev tmux)
