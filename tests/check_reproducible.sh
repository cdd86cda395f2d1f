#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the commit checked out here twice, by two builders as
# unlike as one machine allows, and compares every file byte for byte:
#   - root, umask 022, TZ=UTC, LC_ALL=C.UTF-8, in one fresh clone;
#   - another user (made if missing), umask 077, TZ=Asia/Tokyo, LC_ALL=POSIX,
#     in a clone of its own, under a longer path;
# both with SOURCE_DATE_EPOCH at the commit's time. Then the source archive,
# unpacked in a third folder, passes the README's test command and builds
# the same programs and packages again.
#   sudo bash tests/check_reproducible.sh
# The other user must reach the folders it builds in, which a checkout in a
# folder of mode 0700 (a home folder, say) would not let it: so all three
# builds are made in DATACARD_REPRODUCIBLE_DIR, by default
# datacard-reproducible in the system's temporary folder, and the script says
# where. It needs root, git, and what the release needs.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_reproducible: $*" >&2; exit 1; }
step() { printf '\n=== %s\n' "$1"; }
((EUID == 0)) || fail "run as root: the second build is made as another user"
user=datacard-builder
id "$user" >/dev/null 2>&1 || useradd --create-home --user-group "$user"

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=${DATACARD_REPRODUCIBLE_DIR:-${TMPDIR:-/tmp}/datacard-reproducible}
echo "building in $work"
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
runuser -u "$user" -- test -x "$work" ||
    fail "$user cannot reach $work: set DATACARD_REPRODUCIBLE_DIR to a folder it can"
# Both clones are made from this one; git clones only from a repository
# that the user cloning owns, so it is handed over after the first clone.
git clone -q --bare . "$work/origin.git"

release='cmake -P cmake/release.cmake'
# Every file of the release in a tree: the packages and the programs in them.
release_files() {
    (cd "$1" && find build -mindepth 2 -maxdepth 2 -path 'build/package*' -type f \
        \( -name '*.deb' -o -name 'datacard-*.tar.gz' -o -name '*.zip' \
           -o -name datacard -o -name datacard.exe \) | LC_ALL=C sort)
}
# Compares the release files of tree $2 with the same files of tree $1, which
# must be exactly those of $1 but any named after them.
compare() {
    local from=$1 to=$2 file
    shift 2
    local files
    mapfile -t files < <(release_files "$from" | grep -vxF -f <(printf '%s\n' "$@" ''))
    ((${#files[@]})) || fail "no release files in $from"
    diff -u <(printf '%s\n' "${files[@]}") <(release_files "$to") ||
        fail "$to holds other release files than $from"
    for file in "${files[@]}"; do
        sha256sum "$from/$file" "$to/$file"
        cmp "$from/$file" "$to/$file"
    done
}

first=$work/first
second=$work/second/a/folder/further/down
step "root, umask 022, UTC, C.UTF-8, in $first"
git clone -q "$work/origin.git" "$first"
git -C "$first" checkout -q "$commit"
(cd "$first" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 $release)

step "$user, umask 077, Asia/Tokyo, POSIX, in $second"
mkdir -p "$work/second"
chown -R "$user:" "$work/second" "$work/origin.git"
runuser -u "$user" -- env HOME="/home/$user" PATH="$PATH" TZ=Asia/Tokyo LC_ALL=POSIX \
    SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" bash -c "umask 077 && set -e
    git clone -q '$work/origin.git' '$second'
    cd '$second'
    git checkout -q '$commit'
    $release"

step "the two builders' files: every package and the programs in them"
compare "$first" "$second"

# The source archive on its own, in another folder: the README's test command
# passes there, and it builds the same programs and packages. Being no git
# checkout, it makes no source archive of its own.
step "the source archive, unpacked elsewhere"
mkdir -p "$work/unpacked"
source_archive=$(cd "$first" && echo build/package/datacard-[0-9]*.tar.gz)
tar -xzf "$first/$source_archive" -C "$work/unpacked"
unpacked=("$work"/unpacked/datacard-*)
(cd "${unpacked[0]}" && cmake --workflow --preset default && $release)
compare "$first" "${unpacked[0]}" "$source_archive"
step "every file the same"
