#!/bin/sh
# SPDX-License-Identifier: MIT
# The version that a configure of the source gives, copied as a packager may
# hold it: inside another git repository, as its own checkout, and with a
# packager's commit on top of a release. The version is read from the
# changelog the configure writes, and a release's date from the page.
#   sh version_check.sh SOURCE WORK CMAKE
set -eu
source=$1 work=$2 cmake=$3
command -v git >/dev/null || { echo "skipped: no git"; exit 0; }
fail() { echo "version_check: $*" >&2; exit 1; }
# The builder's git settings would sign or refuse the test's commits.
GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
GIT_AUTHOR_NAME=packager GIT_AUTHOR_EMAIL=packager@example.org
GIT_COMMITTER_NAME=packager GIT_COMMITTER_EMAIL=packager@example.org
# 2027-01-15 08:00:00 UTC.
GIT_AUTHOR_DATE='@1800000000 +0000' GIT_COMMITTER_DATE='@1800000000 +0000'
export GIT_CONFIG_NOSYSTEM GIT_CONFIG_GLOBAL GIT_AUTHOR_NAME GIT_AUTHOR_EMAIL \
       GIT_COMMITTER_NAME GIT_COMMITTER_EMAIL GIT_AUTHOR_DATE GIT_COMMITTER_DATE
named='1800000000 0123456789abcdef0123456789abcdef01234567'
rm -rf "$work"
mkdir -p "$work"

# The source's files but its build folders and its own git, with commit.txt
# holding $2: git archive's pattern, or a commit it wrote there.
copy() {
    mkdir -p "$1"
    for entry in "$source"/*; do
        [ "${entry##*/}" = build ] || cp -R "$entry" "$1/"
    done
    printf '%s\n' "$2" >"$1/cmake/commit.txt"
}
commit() { git -C "$1" init -q && git -C "$1" add -A && git -C "$1" commit -q --allow-empty -m "$2"; }
# The version a configure of $1 gives, with the options that follow.
version() {
    folder=$1
    shift
    "$cmake" -S "$folder" -B "$folder.build" -DBUILD_TESTING=OFF "$@" >"$folder.log" 2>&1 ||
        { cat "$folder.log" >&2; fail "the configure of $folder failed"; }
    sed -n '1s/^datacard (\(.*\)) .*/\1/p' "$folder.build/changelog"
}
expect() {
    [ -n "$2" ] || fail "$1: no version"
    case $2 in
        $3) ;;
        *) fail "$1: the version is \"$2\", not $3" ;;
    esac
}

outer=$work/another-repository
mkdir -p "$outer"
commit "$outer" "another project"
copy "$outer/copy" '$Format:%ct %H$'
! "$cmake" -S "$outer/copy" -B "$outer/copy.build" -DBUILD_TESTING=OFF >"$outer/copy.log" 2>&1 ||
    fail "a copy inside another repository took a version: $(version "$outer/copy")"
grep -q 'DATACARD_COMMIT' "$outer/copy.log" || { cat "$outer/copy.log"; fail "the refusal did not say how to name the commit"; }
expect "the commit named inside another repository" "$(version "$outer/copy" "-DDATACARD_COMMIT=$named")" \
    '*+git20270115080000.0123456789ab'
copy "$outer/archive" "$named"
expect "a source archive inside another repository" "$(version "$outer/archive")" \
    '*+git20270115080000.0123456789ab'

copy "$work/own" '$Format:%ct %H$'
commit "$work/own" "the tree's own checkout"
own=$(git -C "$work/own" rev-parse HEAD | cut -c1-12)
expect "its own checkout" "$(version "$work/own")" "*+git20270115080000.$own"
# gbp's import of a source archive into the packager's repository.
copy "$work/imported" "$named"
commit "$work/imported" "an imported source archive"
expect "a source archive in the packager's checkout" "$(version "$work/imported")" \
    '*+git20270115080000.0123456789ab'

# A leap day, which is last of its counted year.
release=$work/release
copy "$release" '$Format:%ct %H$'
sed -e 's/^set(DATACARD_RELEASE OFF)$/set(DATACARD_RELEASE ON)/' \
    -e 's/^set(DATACARD_RELEASE_DATE .*)$/set(DATACARD_RELEASE_DATE 2024-02-29)/' \
    "$source/CMakeLists.txt" >"$release/CMakeLists.txt"
grep -qx 'set(DATACARD_RELEASE_DATE 2024-02-29)' "$release/CMakeLists.txt" ||
    fail "CMakeLists.txt sets no DATACARD_RELEASE_DATE to change"
commit "$release" "the release"
mkdir "$release/debian"
echo 'Source: datacard' >"$release/debian/control"
git -C "$release" add debian && git -C "$release" commit -qm "the packaging"
released=$(sed -n 's/^project(datacard VERSION \([0-9.]*\)$/\1/p' "$release/CMakeLists.txt")
expect "a packager's commit on top of a release" "$(version "$release")" "$released"
grep -qx '\.Dd February 29, 2024' "$release.build/datacard.1" ||
    fail "the release's page is dated $(grep '^\.Dd' "$release.build/datacard.1"), not February 29, 2024"
tail -n 1 "$release.build/changelog" | grep -q '  Thu, 29 Feb 2024 00:00:00 +0000$' ||
    fail "the release's changelog is dated: $(tail -n 1 "$release.build/changelog")"
