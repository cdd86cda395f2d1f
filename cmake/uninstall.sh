#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes back the installs that LOG names, one path a line, a folder's ending
# in "/", with a "\" or a line break in a path written "\\" or "\n": the files,
# then the folders that nothing else is in. LOG keeps what stays, or goes.
# The archive's install.sh writes take_back into the uninstall.sh it leaves.
#   sh uninstall.sh LOG
take_back() {
    # Backwards, a folder's contents come before it.
    LC_ALL=C sort -ru | {
        removed=0 status=0
        while IFS= read -r line; do
            path=$(printf '%bx' "$line")
            path=${path%x}
            case $line in
                */) [ -d "$path" ] && [ ! -L "$path" ] || continue
                    rmdir -- "$path" 2>/dev/null || echo "Keeping, as it holds other files: $path" ;;
                *) [ -f "$path" ] || [ -L "$path" ] || continue
                    rm -f -- "$path" || status=1 ;;
            esac
            if [ -e "$path" ] || [ -L "$path" ]; then
                printf '%s\n' "$line" >&3
            else
                echo "Removed: $path"
                removed=$((removed + 1))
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
