#!/bin/sh
# SPDX-License-Identifier: MIT
# At the top of a Linux archive, unpacked: installs the files under its bin/
# and share/ into PREFIX, a folder that exists, and writes there
# share/doc/datacard/uninstall.sh, which removes them and then the folders
# this made where nothing else is in them. The prefix is left as it was, so
# this writes over no file: it refuses first.
#   sudo sh datacard-VERSION-linux-ARCH/install.sh PREFIX
# The archive's names hold no blank and no pattern: lists are split at
# blanks, and never globbed.
set -euf
[ $# -eq 1 ] || { echo "usage: sh $0 PREFIX" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cd "$1"
files=$(cd "$here" && find bin share -type f | LC_ALL=C sort)
folders=$(cd "$here" && find bin share -type d | LC_ALL=C sort -r)
uninstall=share/doc/datacard/uninstall.sh
for file in $files $uninstall; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        echo "install.sh: $PWD/$file is there already: nothing was installed" >&2
        exit 1
    fi
done
made=
for folder in $folders; do
    [ -d "$folder" ] || made="$made $folder"
done
mkdir -p $folders
# Written first, so that it takes back an install that fails half-way too.
{
    echo '#!/bin/sh'
    echo "# Written by datacard's install.sh: removes what it installed in this prefix."
    echo 'cd "$(dirname "$0")/../../.." &&'
    echo rm -f -- $files $uninstall ${made:+'&&'}
    [ -z "$made" ] || echo rmdir --ignore-fail-on-non-empty --$made
} >"$uninstall"
for file in $files; do
    if [ -x "$here/$file" ]; then mode=755; else mode=644; fi
    install -m $mode "$here/$file" "$file"
done
echo "datacard is installed; sh $PWD/$uninstall removes it"
