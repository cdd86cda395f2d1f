#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the dev build's tests against a Windows build of datacard under Wine:
#   bash tests/under_wine.sh PROGRAM.exe [extra ctest arguments...]
# from the source tree, after `cmake --workflow --preset dev`.
set -euo pipefail
program=$(realpath "${1:?usage: bash tests/under_wine.sh PROGRAM.exe [extra ctest arguments...]}")
shift

wineserver=/usr/lib/wine/wineserver64
# With the address space laid out at random, Wine now and then finds the
# address of its shared user data taken ("failed to map the shared user
# data: c0000018") and fails to start, status 1, before the program runs.
wine=(setarch "$(uname -m)" -R /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wine"
mkdir -p "$WINEPREFIX"

# A server that persists (status 2: one runs already) saves seconds a start.
# The first start in a new prefix starts services that keep its standard
# streams, so a warm-up on /dev/null starts them and no test waits on them.
"$wineserver" -p || [[ $? -eq 2 ]]
trap '"$wineserver" -k || true' EXIT
"${wine[@]}" "$program" </dev/null >/dev/null 2>&1

# Each start costs Wine a fraction of a second, so fewer random inputs run.
DATACARD_TEST_PROGRAM=$program DATACARD_TEST_LAUNCHER="${wine[*]}" DATACARD_TEST_LINE_END=CRLF \
    DATACARD_RANDOM_INPUTS=${DATACARD_RANDOM_INPUTS:-500} \
    ctest --test-dir build/dev --output-on-failure --no-tests=error "$@"
