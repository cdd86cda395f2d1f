#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the commit checked out here twice, by two builders as
# unlike as one machine allows, and compares every file byte for byte:
#   - root, umask 022, TZ=UTC, LC_ALL=C.UTF-8, in one fresh clone;
#   - a user id that no account has, umask 077, TZ=Asia/Tokyo, LC_ALL=POSIX,
#     in a clone of its own, under a longer path;
# both with the commit's time that cmake/release.cmake takes from git. Then
# the source archive, unpacked in a third folder, passes the README's test
# command and, with SOURCE_DATE_EPOCH unset as a packager would have it,
# builds the same programs and packages again from the time the archive
# carries.
#   sudo bash tests/check_reproducible.sh
# The other user must reach the folders it builds in, which a checkout in a
# folder of mode 0700 (a home folder, say) would not let it: so all three
# builds are made in DATACARD_REPRODUCIBLE_DIR, by default
# datacard-reproducible in the system's temporary folder, and the script says
# where. It needs root, git, setpriv (util-linux), and what the release needs;
# where two files differ, diffoscope (Debian: diffoscope-minimal), if
# installed, shows why.
# It adds no account: the other user is a bare number, which the files it
# made in that folder keep as their owner.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_reproducible: $*" >&2; exit 1; }
step() { printf '\n=== %s\n' "$1"; }
((EUID == 0)) || fail "run as root: the second build is made as another user"
# Each build takes the commit's time from its source, as a user's would.
unset SOURCE_DATE_EPOCH
# The first user id from 20000 up that names no account and no group.
user=20000
while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do
    ((++user))
done
as_user() { setpriv --reuid="$user" --regid="$user" --clear-groups -- "$@"; }

commit=$(git rev-parse HEAD)
work=${DATACARD_REPRODUCIBLE_DIR:-${TMPDIR:-/tmp}/datacard-reproducible}
echo "building in $work"
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
as_user test -x "$work" ||
    fail "user $user cannot reach $work: set DATACARD_REPRODUCIBLE_DIR to a folder it can"
# Both clones are made from this one; git clones only from a repository
# that the user cloning owns, so it is handed over after the first clone.
git clone -q --bare . "$work/origin.git"

release='cmake -P cmake/release.cmake'
mapfile -t presets < <(cmake -DLIST=ON -P cmake/release.cmake)
# Every file of the release in a tree: the release folder's, the packages and
# SHA256SUMS, and the programs in the packages, in the folders of the
# release's presets.
release_files() {
    (cd "$1" && { find build/release -maxdepth 1 -type f
                  find "${presets[@]/#/build/}" -maxdepth 1 -type f \( -name datacard -o -name datacard.exe \)
                } | LC_ALL=C sort)
}
# The release files of tree $1, but for those named after it.
release_files_but() {
    local tree=$1
    shift
    release_files "$tree" | grep -vxF -f <(printf '%s\n' "$@" '')
}
# Compares the release files of tree $2 with those of tree $1, names and
# bytes, leaving out of both any named after them.
compare() {
    local from=$1 to=$2 file
    shift 2
    local files
    mapfile -t files < <(release_files_but "$from" "$@")
    ((${#files[@]})) || fail "no release files in $from"
    diff -u <(printf '%s\n' "${files[@]}") <(release_files_but "$to" "$@") ||
        fail "$to holds other release files than $from"
    for file in "${files[@]}"; do
        sha256sum "$from/$file" "$to/$file"
        if ! cmp "$from/$file" "$to/$file"; then
            if command -v diffoscope >/dev/null; then
                diffoscope "$from/$file" "$to/$file" || true
            fi
            exit 1
        fi
    done
}

first=$work/first
second=$work/second/a/folder/further/down
step "root, umask 022, UTC, C.UTF-8, in $first"
git clone -q "$work/origin.git" "$first"
git -C "$first" checkout -q "$commit"
# A tracked file that differs from the commit would go into every package but
# the source archive: the release refuses, and names it.
echo changed >>"$first/NEWS.md"
if (cd "$first" && $release) >"$work/refused.log" 2>&1; then
    fail "a release went ahead with NEWS.md changed"
fi
grep -q 'M NEWS.md' "$work/refused.log" || fail "the refused release did not name NEWS.md"
git -C "$first" checkout -q NEWS.md
(cd "$first" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 $release)

step "user $user, umask 077, Asia/Tokyo, POSIX, in $second"
mkdir -p "$work/second" "$work/home"
chown -R "$user:$user" "$work/second" "$work/home" "$work/origin.git"
as_user env HOME="$work/home" TZ=Asia/Tokyo LC_ALL=POSIX bash -c "umask 077 && set -e
    git clone -q '$work/origin.git' '$second'
    cd '$second'
    git checkout -q '$commit'
    $release"

step "the two builders' files: every package, SHA256SUMS and the programs in the packages"
compare "$first" "$second"

# The source archive on its own, in another folder: the README's test command
# passes there, and it builds the same programs and packages, with the
# commit's time that the archive carries. Being no git checkout, it makes no
# source archive of its own: its SHA256SUMS is the first's less that line.
step "the source archive, unpacked elsewhere"
mkdir -p "$work/unpacked"
source_archive=$(cd "$first" && release_files . | grep -E '/datacard-[0-9.]+\.tar\.gz$')
tar -xzf "$first/$source_archive" -C "$work/unpacked"
unpacked=("$work"/unpacked/datacard-*)
(cd "${unpacked[0]}" && cmake --workflow --preset default && $release)
compare "$first" "${unpacked[0]}" "$source_archive" build/release/SHA256SUMS
diff -u <(grep -v " ${source_archive##*/}\$" "$first/build/release/SHA256SUMS") \
        "${unpacked[0]}/build/release/SHA256SUMS" ||
    fail "the unpacked source archive's SHA256SUMS is not the first's less the source archive's line"
step "every file the same"
