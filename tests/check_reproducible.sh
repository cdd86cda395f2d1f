#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the commit checked out here twice with reprotest, by
# builders of another folder, umask, time zone, locale and home, the second
# with git settings that would change a source archive, and compares the two
# release folders byte for byte, with diffoscope to show why they differ.
# Then the source archive, unpacked in a folder whose path holds a blank,
# passes the README's test command and, with SOURCE_DATE_EPOCH unset as a
# packager would have it, makes the same packages but for itself. First, a
# release refuses a tree whose tracked files differ from the commit.
#   bash tests/check_reproducible.sh
# It builds in DATACARD_REPRODUCIBLE_DIR, by default datacard-reproducible in
# the system's temporary folder, and needs git, reprotest, diffoscope (Debian:
# diffoscope-minimal) and what the release needs.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_reproducible: $*" >&2; exit 1; }
step() { printf '\n=== %s\n' "$1"; }
unset SOURCE_DATE_EPOCH
work=${DATACARD_REPRODUCIBLE_DIR:-${TMPDIR:-/tmp}/datacard-reproducible}
echo "building in $work"
rm -rf "$work"
mkdir -p "$work"
git clone -q . "$work/clone"
git -C "$work/clone" checkout -q "$(git rev-parse HEAD)"

step "a release with NEWS.md changed"
echo changed >>"$work/clone/NEWS.md"
! (cd "$work/clone" && cmake -P cmake/release.cmake) >"$work/refused.log" 2>&1 ||
    fail "a release went ahead with NEWS.md changed"
grep -q 'M NEWS.md' "$work/refused.log" || fail "the refused release did not name NEWS.md"
git -C "$work/clone" checkout -q NEWS.md

step "two builders' releases"
# reprotest takes the value as a pattern to generate from, so the path must
# hold no character that means more than itself.
settings=$work/gitconfig
printf '[tar "tar.gz"]\n\tcommand = gzip -cn\n[tar]\n\tumask = 0\n[core]\n\tautocrlf = true\n' >"$settings"
reprotest --min-cpus "$(nproc)" --store-dir "$work/releases" \
    --variations=-all,+build_path,+umask,+timezone,+locales,+home,+environment --vary=locales.locale=POSIX \
    --vary="environment.variables+=GIT_CONFIG_GLOBAL=$settings" \
    -s "$work/clone" 'cmake -P cmake/release.cmake' 'build/release/*'

step "the source archive, unpacked in a folder whose path holds a blank"
release=$work/releases/control/source-root/build/release
for package in "$release"/datacard-*.tar.gz; do
    [[ $package == *-linux-* ]] || source_archive=$package
done
mkdir -p "$work/un packed"
tar -xzf "$source_archive" -C "$work/un packed"
unpacked=("$work/un packed"/datacard-*)
(cd "${unpacked[0]}" && cmake --workflow --preset default && cmake -P cmake/release.cmake)
if ! diff -u <(grep -vF " ${source_archive##*/}" "$release/SHA256SUMS") \
             "${unpacked[0]}/build/release/SHA256SUMS"; then
    for package in "${unpacked[0]}"/build/release/datacard*; do
        diffoscope "$release/${package##*/}" "$package" || true
    done
    fail "the unpacked source archive made other packages than the checkout"
fi
step "every file the same"
