#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linux archive's install.sh and the uninstall.sh it leaves, under dash and
# busybox sh: the README's commands, run as written but for the prefix and
# sudo, in the folder the archive was downloaded to, put exactly the listed
# files in place, readable by all; the removal leaves the prefix as it was,
# whatever its path holds, from wherever it runs; install.sh refuses to write
# over a file.
#   bash tests/archive_check.sh ARCHIVE INSTALLED_FILES WORK_DIR
set -euo pipefail
archive=$1 list=$2 work=$3
fail() { echo "archive_check: $*" >&2; exit 1; }
version=$(basename "$archive" | sed 's/^datacard-\(.*\)-linux-.*/\1/')
top=datacard-$version-linux-x86_64
rm -rf "$work"
mkdir -p "$work/download" "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked" --strip-components=1
files=$(awk -F'|' '$1 !~ /^(debian|archive)$/ { print $2 }' "$list" | LC_ALL=C sort)
readme_commands() {
    awk -v RS='```' -v want="$1" 'NR % 2 == 0 && index($0, want) { sub(/^sh\n/, ""); print }' README.md |
        sed -e "s|/usr/local|$work/prefix|g" -e "s|VERSION|$version|g" -e 's/sudo //g'
}
install=$(readme_commands 'tar -xzf datacard-VERSION-linux-x86_64.tar.gz')
uninstall=$(readme_commands '/share/doc/datacard/uninstall.sh')
[[ -n $install && -n $uninstall ]] || fail "no install or removal commands for the archive in README.md"
cp "$archive" "$work/download/"
# Folders and files under $1, with their modes.
tree() { (cd "$1" && find . -printf '%M %p\n' | LC_ALL=C sort); }

for shell in dash 'busybox sh'; do
    echo "--- under $shell"
    mkdir -p "$work/bin"
    printf '#!/bin/sh\nexec %s "$@"\n' "$shell" >"$work/bin/sh"
    chmod +x "$work/bin/sh"
    readme() { (cd "$work/download" && PATH=$work/bin:$PATH bash -euo pipefail -c "$1"); }
    run() { PATH=$work/bin:$PATH sh "$@"; }
    # The prefix holds an empty share/man, as /usr/local does; an exported
    # CDPATH and a umask that hides files from others are the installer's own.
    rm -rf "$work/prefix"
    mkdir -p "$work/prefix/share/man"
    before=$(tree "$work/prefix")
    (umask 077 && export CDPATH=.:/tmp && readme "$install")
    diff -u <(printf '%s\n' $files share/doc/datacard/uninstall.sh | LC_ALL=C sort) \
            <(cd "$work/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    for file in $files; do
        cmp "$work/unpacked/$file" "$work/prefix/$file"
    done
    unreadable=$(find "$work/prefix" \( -type d ! -perm 755 \) -o \( -type f ! -perm 644 ! -perm 755 \))
    [[ -z $unreadable ]] || fail "installed under umask 077, not 755 or 644: $unreadable"
    [[ -x $work/prefix/bin/datacard ]] || fail "the installed program is not executable"
    readme "$uninstall"
    diff -u <(echo "$before") <(tree "$work/prefix") || fail "the README's removal did not leave the prefix as it was"

    # Another program's file in a folder that the install made: the folder
    # stays, with that file.
    readme "$install" >/dev/null
    touch "$work/prefix/bin/other"
    readme "$uninstall"
    diff -u <(printf '%s\n' "$before" 'drwxr-xr-x ./bin' '-rw-r--r-- ./bin/other' | LC_ALL=C sort) \
            <(tree "$work/prefix") || fail "the removal took a folder that holds another program's file, or left more"
    # A file at a path that the archive installs, another's: the install
    # refuses and writes nothing.
    echo other >"$work/prefix/bin/datacard"
    before=$(tree "$work/prefix")
    ! readme "$install" 2>"$work/refused" || fail "the README's install wrote over another program's file"
    grep -q 'bin/datacard is there already' "$work/refused" || fail "the refused install did not name the file"
    diff -u <(echo "$before") <(tree "$work/prefix") || fail "the refused install changed the prefix"

    # The prefix's path taken literally; a relative prefix found from where
    # install.sh runs, not from CDPATH; uninstall.sh run from its folder, which
    # is reached through a link into another tree that holds a program of the
    # same name.
    odd=$work/"it's a \\ [*?] ;"$'\n'"x"
    rm -rf "$work/cdpath" "$work/relative" "$work/S" "$odd"
    mkdir -p "$work/cdpath/pfx" "$work/relative/pfx" "$work/S/usr/bin" "$work/S/usr/share/doc" \
             "$work/S/usr/local/share" "$work/S/usr/local/bin" "$odd"
    echo deb >"$work/S/usr/bin/datacard"
    ln -s ../../share/doc "$work/S/usr/local/share/doc"
    before=$(tree "$work")
    run "$work/unpacked/install.sh" "$odd" >/dev/null
    (cd "$odd/share/doc/datacard" && run uninstall.sh >/dev/null)
    (cd "$work/relative" && CDPATH=$work/cdpath run "$work/unpacked/install.sh" pfx >/dev/null)
    [[ -f $work/relative/pfx/bin/datacard ]] || fail "a relative prefix was not found from where install.sh ran"
    run "$work/relative/pfx/share/doc/datacard/uninstall.sh" >/dev/null
    run "$work/unpacked/install.sh" "$work/S/usr/local" >/dev/null
    (cd "$work/S/usr/local/share/doc/datacard" && env -i PATH="$work/bin:$PATH" sh uninstall.sh >/dev/null)
    diff -u <(echo "$before") <(tree "$work") || fail "an install and its removal did not leave the tree as it was"
done
