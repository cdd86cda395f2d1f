# SPDX-License-Identifier: MIT
# Builds the Linux x86_64 program against musl (Debian: musl-dev).
#   cmake -S . -B build/musl --toolchain cmake/musl-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
