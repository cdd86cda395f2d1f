#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes the files of the last install from a build folder, each path as
# CMake recorded it in MANIFEST, with DESTDIR in front where it is set. The
# folders stay, as other programs' files may come to be in them.
#   sh uninstall.sh MANIFEST
[ $# -eq 1 ] || { echo "usage: sh $0 MANIFEST" >&2; exit 2; }
if [ ! -f "$1" ]; then
    echo "Nothing to remove: no install from this build folder has completed"
    exit 0
fi
removed=0 status=0
# CMake ends the last path with no line break.
while IFS= read -r path || [ -n "$path" ]; do
    path=${DESTDIR-}$path
    [ -e "$path" ] || [ -L "$path" ] || continue
    if rm -f -- "$path"; then
        echo "Removed: $path"
        removed=$((removed + 1))
    else
        status=1
    fi
done <"$1"
[ "$removed" -gt 0 ] || echo "Nothing to remove: the last install's files are gone"
exit "$status"
