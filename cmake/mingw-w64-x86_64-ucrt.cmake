# SPDX-License-Identifier: MIT
# Cross-builds the Windows program with MinGW-w64 against the Universal C
# Runtime (UCRT), the C runtime that Visual Studio builds against and that
# Windows 10 and later include, in place of msvcrt.dll:
#   cmake -S . -B build/mingw-ucrt --toolchain cmake/mingw-w64-x86_64-ucrt.cmake
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

# Debian's MinGW-w64 links msvcrt.dll by default and ships UCRT beside it:
# the compiler's specs with the one named for the other.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpspecs
    OUTPUT_VARIABLE specs COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "-lmsvcrt" "-lucrt" specs "${specs}")
file(WRITE ${CMAKE_BINARY_DIR}/ucrt.specs "${specs}")
string(APPEND CMAKE_CXX_FLAGS_INIT " -D_UCRT -D__MSVCRT_VERSION__=0xE00")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " \"-specs=${CMAKE_BINARY_DIR}/ucrt.specs\"")
