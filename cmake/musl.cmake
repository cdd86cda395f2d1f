# SPDX-License-Identifier: MIT
# Builds against musl as Debian packages it, with the GNU compiler for the
# architecture that musl-x86_64.cmake or musl-aarch64.cmake names.
# Debian builds no C++ library for musl, so the specs below take glibc's out
# of every link; the program uses none. With musl's specs alone, -static-pie
# gives a program that asks for musl's loader: these make it a static PIE,
# started by musl's rcrt1.o, with no RELRO segment, which musl's start code
# never makes read-only and which doubles aarch64's program.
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
set(CMAKE_CXX_FLAGS_INIT "\"-specs=${musl}/musl-gcc.specs\"")
string(APPEND CMAKE_CXX_FLAGS_INIT " \"-specs=${static_pie_specs}\"")
