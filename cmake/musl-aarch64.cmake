# SPDX-License-Identifier: MIT
# Cross-builds the Linux aarch64 program against musl (Debian:
# g++-aarch64-linux-gnu, and musl-dev:arm64 once dpkg --add-architecture arm64
# allows it); it runs here under qemu-aarch64 (Debian: qemu-user).
#   cmake -S . -B build/musl-aarch64 --toolchain cmake/musl-aarch64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
