// SPDX-License-Identifier: MIT
// Preloaded into the program, this stands in for a C library that refuses to
// take a character back, which the C standard allows past the first one and
// some runtimes do even then. It says so on standard error when it is called,
// so that a test can tell a program that never reached it (a static one, or
// one run by an emulator) from one that ignored the refusal.

#include <cstdio>

#include <unistd.h>

extern "C" int ungetc(int, FILE*)
{
    static const char said[] = "ungetc refused\n";
    (void)!write(2, said, sizeof said - 1);
    return EOF;
}
