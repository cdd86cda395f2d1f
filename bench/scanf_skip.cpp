// SPDX-License-Identifier: MIT
// The reference speed for reading: the C library skipping white space on its own.
#include <cstdio>

int main()
{
    if (std::scanf(" ") != 0)
        return 1;
}
