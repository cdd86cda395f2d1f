# SPDX-License-Identifier: MIT
# Fails with the reason it is given.
#   cmake -DREASON=<text> -P fail.cmake
message(FATAL_ERROR "${REASON}")
