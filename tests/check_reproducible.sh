#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A release refuses a changed tree. reprotest builds the commit's release by
# two builders of other folders, umasks, time zones, locales and homes, the
# second with git settings that would change a source archive, and compares
# them with diffoscope. The source archive, unpacked in a folder whose path
# holds a blank, passes the README's test command and makes the same packages;
# where the path holds a pattern, the .deb is refused rather than packed empty.
#   bash tests/check_reproducible.sh
# It builds in DATACARD_REPRODUCIBLE_DIR (default: datacard-reproducible in
# the temporary folder) and needs reprotest and diffoscope-minimal.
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
printf '%s\n' '[tar "tar.gz"]' 'command = gzip -cn' '[tar]' 'umask = 0' \
    '[core]' 'autocrlf = true' >"$settings"
reprotest --min-cpus "$(nproc)" --store-dir "$work/releases" \
    --variations=-all,+build_path,+umask,+timezone,+locales,+home,+environment \
    --vary=locales.locale=POSIX --vary="environment.variables+=GIT_CONFIG_GLOBAL=$settings" \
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
step "a .deb refused in a folder whose path holds a pattern"
cmake --preset package -B "$work/pattern [1]" >/dev/null
! cmake --build "$work/pattern [1]" --target release >"$work/pattern.log" 2>&1 ||
    fail "a .deb was packed in a folder whose path holds a pattern"
grep -q 'holds no \[' "$work/pattern.log" || fail "the refused .deb did not say why"
step "every file the same"
