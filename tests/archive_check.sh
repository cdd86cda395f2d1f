#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linux archive's install.sh and the uninstall.sh it leaves, under dash and
# busybox sh. The README's commands, run as written but for the prefix and
# sudo, from the folder the archive was downloaded to, under umask 077 and an
# exported CDPATH, put the archive's files in place, as they are in it; the
# removal leaves the prefix as it was, but for a folder that holds another
# program's file; install.sh refuses to write over a file. And an install and
# its removal leave a tree as it was: into a prefix whose path holds every
# kind of byte, into a relative one with CDPATH set, and removed from its
# folder reached through a link into another tree.
#   bash tests/archive_check.sh ARCHIVE WORK_DIR
set -euo pipefail
archive=$1 work=$2
fail() { echo "archive_check: $*" >&2; exit 1; }
version=${archive##*/datacard-}
version=${version%-linux-*}
rm -rf "$work"
mkdir -p "$work/download" "$work/unpacked" "$work/bin"
cp "$archive" "$work/download/"
tar -xzf "$archive" -C "$work/unpacked" --strip-components=1
readme_commands() {
    awk -v RS='```' -v want="$1" 'NR % 2 == 0 && index($0, want) { sub(/^sh\n/, ""); print }' README.md |
        sed -e "s|/usr/local|$work/prefix|g" -e "s|VERSION|$version|g" -e 's/sudo //g'
}
install=$(readme_commands 'tar -xzf datacard-VERSION-linux-x86_64.tar.gz')
uninstall=$(readme_commands '/share/doc/datacard/uninstall.sh')
[[ -n $install && -n $uninstall ]] || fail "no install or removal commands for the archive in README.md"
# Folders and files, with their modes.
tree() { (cd "$1" && find . -printf '%M %p\n' | LC_ALL=C sort); }
readme() { (cd "$work/download" && PATH=$work/bin:$PATH bash -euo pipefail -c "$1"); }
run() { PATH=$work/bin:$PATH sh "$@"; }

for shell in dash 'busybox sh'; do
    echo "--- under $shell"
    printf '#!/bin/sh\nexec %s "$@"\n' "$shell" >"$work/bin/sh"
    chmod +x "$work/bin/sh"
    # An empty share/man, as /usr/local has.
    rm -rf "$work/prefix"
    mkdir -p "$work/prefix/share/man"
    before=$(tree "$work/prefix")
    (umask 077 && export CDPATH=.:/tmp && readme "$install")
    diff -u <({ echo "$before"; echo '-rw-r--r-- ./share/doc/datacard/uninstall.sh'
                (cd "$work/unpacked" && find bin share -printf '%M ./%p\n'); } | LC_ALL=C sort -u) \
            <(tree "$work/prefix") || fail "the install put other files, or with other modes, than the archive's"
    (cd "$work/unpacked" && find bin share -type f -exec cmp {} "$work/prefix/{}" \;)
    readme "$uninstall"
    diff -u <(echo "$before") <(tree "$work/prefix") || fail "the removal did not leave the prefix as it was"
    readme "$install" >/dev/null
    touch "$work/prefix/bin/other"
    readme "$uninstall"
    diff -u <(printf '%s\n' "$before" 'drwxr-xr-x ./bin' '-rw-r--r-- ./bin/other' | LC_ALL=C sort) \
            <(tree "$work/prefix") || fail "the removal took a folder that holds another program's file, or left more"
    echo other >"$work/prefix/bin/datacard"
    before=$(tree "$work/prefix")
    ! readme "$install" 2>"$work/refused" || fail "the README's install wrote over another program's file"
    grep -q 'bin/datacard is there already' "$work/refused" || fail "the refused install did not name the file"
    diff -u <(echo "$before") <(tree "$work/prefix") || fail "the refused install changed the prefix"
    [[ $(cat "$work/prefix/bin/datacard") == other ]] || fail "the refused install changed the file there"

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
    [[ -f $work/relative/pfx/bin/datacard ]] || fail "the relative prefix was found through CDPATH"
    run "$work/relative/pfx/share/doc/datacard/uninstall.sh" >/dev/null
    run "$work/unpacked/install.sh" "$work/S/usr/local" >/dev/null
    (cd "$work/S/usr/local/share/doc/datacard" && env -i PATH="$work/bin:$PATH" sh uninstall.sh >/dev/null)
    diff -u <(echo "$before") <(tree "$work") || fail "an install and its removal did not leave the tree as it was"
done
