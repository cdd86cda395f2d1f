#!/bin/sh
# SPDX-License-Identifier: MIT
# At the top of a Linux archive, unpacked: installs the files under its bin/
# and share/ into PREFIX, a folder that exists, and writes there
# share/doc/datacard/uninstall.sh, which removes them and then the folders
# this made where nothing else is in them. The prefix is left as it was, so
# this writes over no file: it refuses first.
#   sudo sh datacard-VERSION-linux-ARCH/install.sh PREFIX
# The archive's names hold no blank and no pattern: lists are split at
# blanks, and never globbed. The prefix may hold any byte.
set -euf
unset CDPATH
# For every user to read, whatever the installer's umask.
umask 022
[ $# -eq 1 ] || { echo "usage: sh $0 PREFIX" >&2; exit 2; }
here=$(cd -P -- "$(dirname -- "$0")" && pwd)
cd -P -- "$1"
# Written into uninstall.sh as it is, which may not find it from where it lies.
prefix=$(printf '%s\n' "$PWD" | sed "s/'/'\\\\''/g"; echo x)
prefix=${prefix%?x}
files=$(cd "$here" && find bin share -type f | LC_ALL=C sort)
folders=$(cd "$here" && find bin share -type d | LC_ALL=C sort)
uninstall=share/doc/datacard/uninstall.sh
for file in $files $uninstall; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        printf 'install.sh: %s is there already: nothing was installed\n' "$PWD/$file" >&2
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
    cat <<'END'
@DATACARD_TAKE_BACK@
END
    printf "cd -- '%s' && take_back 3>/dev/null <<'END'\n" "$prefix"
    for folder in $made; do
        echo "$folder/"
    done
    printf '%s\n' $files $uninstall END
} >"$uninstall"
for file in $files; do
    if [ -x "$here/$file" ]; then mode=755; else mode=644; fi
    install -m $mode "$here/$file" "$file"
done
printf "datacard is installed; sh '%s/%s' removes it\n" "$prefix" "$uninstall"
