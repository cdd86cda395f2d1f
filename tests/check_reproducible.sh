#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# reprotest builds the commit's release by two builders of other folders,
# umasks, time zones, locales, homes and environments, the second with git
# settings that would change a source archive, and compares them with
# diffoscope. Each builder of the table below, whose git settings or GIT_DIR,
# folder, working tree, replace objects, compiler flags or shell settings once
# changed or broke the release, makes the control's; a path that CMake cannot
# hold is refused before anything is built. The source archive, unpacked in a
# folder whose path holds a blank, passes the README's test command and makes
# the same packages, leaving its own build folders; where the path holds a
# pattern, the .deb is refused rather than packed empty.
#   bash tests/check_reproducible.sh
# It builds in a folder of its own in DATACARD_REPRODUCIBLE_DIR (default: the
# temporary folder), which it removes when it passes and names when it fails,
# and needs reprotest and diffoscope-minimal.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_reproducible: $*" >&2; exit 1; }
step() { printf '\n=== %s\n' "$1"; }
unset SOURCE_DATE_EPOCH
# Its own, so that two runs at once, from two clones, keep to theirs.
parent=${DATACARD_REPRODUCIBLE_DIR:-${TMPDIR:-/tmp}}
mkdir -p "$parent"
work=$(mktemp -d "$parent/datacard-reproducible.XXXXXX")
echo "building in $work"
finish() {
    if (($? == 0)); then
        rm -rf "$work"
    else
        echo "check_reproducible: what it built is in $work" >&2
    fi
}
trap finish EXIT
head=$(git rev-parse HEAD)
git clone -q . "$work/clone"
git -C "$work/clone" checkout -q "$head"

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

release=$work/releases/control/source-root/build/release
# The release in folder $1 holds the packages that SHA256SUMS file $2 lists, or
# diffoscope shows how each differs; $3 names who made it.
same() {
    if ! diff -u "$2" "$1/SHA256SUMS"; then
        for package in "$1"/datacard*; do
            diffoscope "$release/${package##*/}" "$package" || true
        done
        fail "$3 made other packages than the control"
    fi
}

# A builder's release, from a fresh clone in $tree with $home for the settings
# and env for the environment that shell code $2 gives.
tree=$work/builder home=$work/builder-home
clone() { env "${env[@]}" git clone -q "$@" . "$tree" && git -C "$tree" checkout -q "$head"; }
builder() {
    step "the control's release from a builder with $1"
    rm -rf "$tree" "$home"
    mkdir -p "$home"
    env=()
    eval "$2"
    (cd "$tree" && env "${env[@]}" cmake -P cmake/release.cmake) >"$work/builder.log" 2>&1 ||
        { cat "$work/builder.log"; fail "the release of a builder with $1 failed"; }
    same "$tree/build/release" "$release/SHA256SUMS" "a builder with $1"
}
builder "a global attributes file that leaves every file out" '
    echo "* export-ignore" >"$home/attributes"
    git config --file "$home/.gitconfig" core.attributesFile "$home/attributes"
    env=(HOME="$home") && clone'
builder "global attributes, where git looks by default, that end lines in CR LF" '
    mkdir "$home/git" && echo "* text eol=crlf" >"$home/git/attributes"
    env=(XDG_CONFIG_HOME="$home") && clone'
builder "system-wide git settings whose attributes end lines in CR LF" '
    echo "* text eol=crlf" >"$home/attributes"
    git config --file "$home/gitconfig" core.attributesFile "$home/attributes"
    env=(GIT_CONFIG_SYSTEM="$home/gitconfig") && clone'
builder "the checkout's own attributes, which leave every file out" '
    clone && echo "* export-ignore" >"$tree/.git/info/attributes"'
builder "a change to NEWS.md, not committed" '
    clone && echo changed >>"$tree/NEWS.md"'
builder "a clone that ignores stat, with NEWS.md changed" '
    clone -c core.ignoreStat=true && echo changed >>"$tree/NEWS.md"'
builder "compiler and linker flags in the environment" '
    env=(CXXFLAGS=-fno-omit-frame-pointer LDFLAGS=-Wl,--build-id=sha1) && clone'
builder "settings of ls, grep, gzip and tar in the environment" '
    env=(QUOTING_STYLE=c LS_COLORS="*.deb=01;31:*.gz=01;31" CLICOLOR_FORCE=1
         GREP_OPTIONS=--color=always GZIP=-1 TAR_OPTIONS=--owner=nobody) && clone'
builder "a replace object for HEAD, of another time and files, and a graft" '
    clone && other=$(cd "$tree" && GIT_AUTHOR_NAME=other GIT_AUTHOR_EMAIL=other@example.org \
        GIT_COMMITTER_NAME=other GIT_COMMITTER_EMAIL=other@example.org \
        GIT_COMMITTER_DATE="@1700000000 +0000" git commit-tree -m other "HEAD~1^{tree}") &&
    git -C "$tree" replace HEAD "$other" && echo "$head" >"$tree/.git/info/grafts"'
# Last, for it moves the builder's tree; GIT_DIR, which would redirect the
# clone, is set after it.
builder "a folder whose path holds a blank and a non-ASCII byte, and GIT_DIR of another clone" '
    tree="$work/dir ü" && clone && git clone -q . "$work/other" &&
    git -C "$work/other" checkout -q "$head~1" && env=(GIT_DIR="$work/other/.git")'

step "a release refused where its path holds a ;, before it builds"
mkdir -p "$work/se;mi/cmake"
cp cmake/release.cmake "$work/se;mi/cmake/"
! cmake -P "$work/se;mi/cmake/release.cmake" >"$work/semi.log" 2>&1 ||
    fail "a release ran in a folder whose path holds a ;"
grep -q 'refused: .* holds a ";"' "$work/semi.log" || fail "the refused release did not say why"
[[ ! -e "$work/se;mi/build" ]] || fail "the refused release made $work/se;mi/build"

step "the source archive, unpacked in a folder whose path holds a blank"
for package in "$release"/datacard-*.tar.gz; do
    [[ $package == *-linux-* ]] || source_archive=$package
done
mkdir -p "$work/un packed"
tar -xzf "$source_archive" -C "$work/un packed"
unpacked=("$work/un packed"/datacard-*)
# A build folder of its own that the release leaves as it is.
(cd "${unpacked[0]}" && cmake --workflow --preset default && mkdir build/package &&
    : >build/package/kept && cmake -P cmake/release.cmake)
[[ -e ${unpacked[0]}/build/package/kept ]] || fail "the release removed the tree's own build/package"
# It makes no source archive of itself.
grep -vF " ${source_archive##*/}" "$release/SHA256SUMS" >"$work/binary-sums"
same "${unpacked[0]}/build/release" "$work/binary-sums" "the unpacked source archive"
step "a .deb refused in a folder whose path holds a pattern"
cmake --preset package -B "$work/pattern [1]" >/dev/null
! cmake --build "$work/pattern [1]" --target release >"$work/pattern.log" 2>&1 ||
    fail "a .deb was packed in a folder whose path holds a pattern"
grep -q 'holds no \[' "$work/pattern.log" || fail "the refused .deb did not say why"
step "every file the same"
