#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes back the installs that LOG names, one path a line, a folder's ending
# in "/", with a "\" or a line break in a path written "\\" or "\n": the files,
# then each folder that nothing else is in. LOG keeps what stays, or goes.
#   sh uninstall.sh LOG
# The archive's install.sh writes take_back into the uninstall.sh it leaves.
take_back() {
    # Backwards, a folder's contents come before it.
    LC_ALL=C sort -ru | {
        removed=0 status=0
        while IFS= read -r line; do
            path=$(printf '%bx' "$line")
            path=${path%x}
            if [ "${line%/}" != "$line" ]; then
                [ -d "$path" ] && [ ! -L "$path" ] || continue
                if rmdir -- "$path" 2>/dev/null; then
                    echo "Removing: $path"
                    removed=$((removed + 1))
                else
                    echo "Keeping, as it holds other files: $path"
                    printf '%s\n' "$line" >&3
                fi
            elif [ -f "$path" ] || [ -L "$path" ]; then
                echo "Removing: $path"
                if rm -f -- "$path"; then
                    removed=$((removed + 1))
                else
                    status=1
                    printf '%s\n' "$line" >&3
                fi
            fi
        done
        [ "$removed" -gt 0 ] || echo "Nothing to remove: every install is taken back already"
        exit "$status"
    }
}
[ $# -eq 1 ] || { echo "usage: sh $0 LOG" >&2; exit 2; }
{ [ ! -f "$1" ] || cat -- "$1"; } | take_back 3>"$1.kept"
status=$?
if [ -s "$1.kept" ]; then
    mv -f -- "$1.kept" "$1"
else
    rm -f -- "$1.kept" "$1"
fi
exit "$status"
