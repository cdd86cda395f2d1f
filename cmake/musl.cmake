# SPDX-License-Identifier: MIT
# Builds against musl as Debian packages it, with the GNU compiler for the
# architecture that musl-x86_64.cmake or musl-aarch64.cmake names before
# including this file.
#
# musl's specs file (musl-dev) gives the compiler musl's headers and
# libraries in place of glibc's. Debian builds no C++ library for musl: the
# C++ library's headers are left out, and the specs below take glibc's C++
# library, which g++ would still link, out of every link. The program uses
# none of it; a use would fail to build.
#
# With musl's file alone, -static-pie silently gives a program that asks for
# musl's dynamic loader. The specs below, read after it, make -static-pie
# give a static PIE: it starts from musl's rcrt1.o, which relocates the
# program itself, and names no loader. It has no RELRO segment: musl's start
# code never makes one read-only in a static program, and on aarch64 its
# alignment to 64 KiB pages would double the program's size.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu-g++)

set(musl /usr/lib/${CMAKE_SYSTEM_PROCESSOR}-linux-musl)
if(NOT EXISTS ${musl}/musl-gcc.specs)
    message(FATAL_ERROR "no musl for ${CMAKE_SYSTEM_PROCESSOR} (Debian: musl-dev of that architecture): "
                        "${musl}/musl-gcc.specs is missing")
endif()
set(static_pie_specs ${CMAKE_BINARY_DIR}/musl-static-pie.specs)
file(CONFIGURE OUTPUT ${static_pie_specs} @ONLY CONTENT [[
%rename startfile musl_startfile
%rename link musl_link

*startfile:
%{static-pie:@musl@/rcrt1.o @musl@/crti.o crtbeginS.o%s;:%(musl_startfile)}

*link:
%:remove-outfile(-lstdc++) %{static-pie:-static -pie --no-dynamic-linker -z text -z norelro -nostdlib;:%(musl_link)}
]])
# Quoted, for a build folder whose path holds a blank.
set(CMAKE_CXX_FLAGS_INIT "\"-specs=${musl}/musl-gcc.specs\" \"-specs=${static_pie_specs}\"")
