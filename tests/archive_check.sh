#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's install and removal of the Linux archive, run as written but
# for the prefix and sudo, from the folder the archive was downloaded to, with
# GNU tar and with busybox tar. The install puts the archive's files in place,
# as they are in it, over an earlier version's; the removal leaves the prefix
# as it was but for the folders the install made, and another program's file
# in a folder the archive uses stays. Under the caller's umask 022 or 077,
# every folder the install makes is 755, and one that was there, of mode
# 2775 as Debian's /usr/local/bin, keeps its mode.
#   bash tests/archive_check.sh ARCHIVE WORK_DIR
set -euo pipefail
archive=$1 work=$2
fail() { echo "archive_check: $*" >&2; exit 1; }
version=${archive##*/datacard-}
version=${version%-linux-*}
rm -rf "$work"
umask 022
mkdir -p "$work/download" "$work/unpacked" "$work/bin"
cp "$archive" "$work/download/"
tar -xzf "$archive" -C "$work/unpacked" --strip-components=1
# Its files, each under its top folder; a folder's entry ends in a /.
tar -tzf "$archive" | grep -v '/$' | sed 's|^[^/]*/||' >"$work/files"

# An earlier version: the same files, each holding another text.
earlier=datacard-0-linux-x86_64
cp -R "$work/unpacked" "$work/$earlier"
while read -r file; do
    echo earlier >"$work/$earlier/$file"
done <"$work/files"
(cd "$work" && sed "s|^|$earlier/|" "$work/files" | tar -czf "download/$earlier.tar.gz" -T -)

readme_commands() {
    awk -v RS='```' -v want="$1" 'NR % 2 == 0 && index($0, want) { sub(/^sh\n/, ""); print }' README.md |
        sed -e "s|/usr/local|$work/prefix|g" -e "s|VERSION|$2|g" -e 's/sudo //g'
}
install=$(readme_commands 'tar -xzf datacard-VERSION-linux-x86_64.tar.gz' "$version")
install_earlier=$(readme_commands 'tar -xzf datacard-VERSION-linux-x86_64.tar.gz' 0)
uninstall=$(readme_commands 'tar -tzf datacard-VERSION-linux-x86_64.tar.gz' "$version")
[[ -n $install && -n $uninstall ]] || fail "no install or removal commands for the archive in README.md"
# Folders and files, with their modes.
tree() { (cd "$1" && find . -printf '%M %p\n' | LC_ALL=C sort); }
readme() { (cd "$work/download" && PATH=$work/bin:$PATH bash -euo pipefail -c "$1"); }
# The prefix as it was, then the lines of the archive's folder whose path it
# lacked, $1 among them.
with() { { echo "$before"; (cd "$work/unpacked" && find . -mindepth 1 $1 -printf '%M %p\n'); } |
             awk '!seen[$2]++' | LC_ALL=C sort; }

for mask in 022 077; do
for tar in "$(command -v tar)" 'busybox tar'; do
    echo "--- with $tar, under umask $mask"
    umask "$mask"
    printf '#!/bin/sh\nexec %s "$@"\n' "$tar" >"$work/bin/tar"
    chmod +x "$work/bin/tar"
    # An empty share/man, as /usr/local has, and another program.
    rm -rf "$work/prefix"
    mkdir -p "$work/prefix/share/man" "$work/prefix/bin"
    chmod 2775 "$work/prefix/bin"
    echo other >"$work/prefix/bin/other"
    before=$(tree "$work/prefix")
    readme "$install_earlier"
    readme "$install"
    diff -u <(with '') <(tree "$work/prefix") ||
        fail "the install put other files, or with other modes, than the archive's"
    while read -r file; do
        cmp "$work/unpacked/$file" "$work/prefix/$file" || fail "the install left $file as it was"
    done <"$work/files"
    readme "$uninstall"
    diff -u <(with '-type d') <(tree "$work/prefix") ||
        fail "the removal did not leave the prefix as it was but for the folders"
done
done
