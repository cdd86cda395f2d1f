#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the dev build's tests against a Windows build of datacard under Wine:
#   bash tests/under_wine.sh PROGRAM.exe [extra ctest arguments...]
# from the source tree, after `cmake --workflow --preset dev`.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: bash tests/under_wine.sh PROGRAM.exe [extra ctest arguments...]" >&2
    exit 2
fi
program=$(realpath "$1")
shift

wineserver=/usr/lib/wine/wineserver64
# Wine maps the shared user data at a fixed address as it starts; with the
# address space laid out at random, something else now and then lies there
# already ("failed to map the shared user data: c0000018" with WINEDEBUG=err)
# and the start fails with status 1 before the program runs. Without
# randomisation the layout is the same at every start.
wine=(setarch "$(uname -m)" -R /usr/lib/wine/wine64)

export WINEDEBUG=-all WINEPREFIX="$PWD/build/wine"
mkdir -p "$WINEPREFIX"

# A persistent server saves seconds on every start of the program. The first
# start in a new prefix makes it, and starts background services that keep the
# standard streams of the run that starts them: a warm-up on /dev/null starts
# them, so that no test waits on a stream they hold.
# Status 2: a server for this prefix is running already, and serves as well.
"$wineserver" -p || [[ $? -eq 2 ]]
trap '"$wineserver" -k || true' EXIT
"${wine[@]}" "$program" </dev/null >/dev/null 2>&1

# Each start of a Windows program costs Wine a fraction of a second, so fewer
# random inputs run than the suite's own count, unless the caller sets it.
DATACARD_TEST_PROGRAM=$program DATACARD_TEST_LAUNCHER="${wine[*]}" DATACARD_TEST_LINE_END=CRLF \
    DATACARD_RANDOM_INPUTS=${DATACARD_RANDOM_INPUTS:-500} \
    ctest --test-dir build/dev --output-on-failure --no-tests=error "$@"
