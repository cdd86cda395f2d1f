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
# It needs root, git, and what the package workflow presets need.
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
work=$PWD/build/reproducible
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
# Both clones are made from this one; git clones only from a repository
# that the user cloning owns, so it is handed over after the first clone.
git clone -q --bare . "$work/origin.git"

# The release as the README makes it, in the current folder.
release='set -e
for preset in package package-linux-x86_64 package-linux-aarch64 package-windows; do
    cmake --workflow --preset "$preset"
done'
shopt -s nullglob
# Every file of the release in a tree: the packages and the programs in them.
release_files() {
    (cd "$1" && printf '%s\n' build/package/*.deb build/package/datacard-[0-9]*.tar.gz \
        build/package-linux-*/datacard-*.tar.gz build/package-windows/*.zip \
        build/package/datacard build/package-linux-*/datacard build/package-windows/datacard.exe)
}
# Compares the release files of one tree, which must number COUNT, with the
# same files of another.
compare() {
    local from=$1 to=$2 count=$3 file files
    mapfile -t files < <(release_files "$from")
    ((${#files[@]} == count)) || fail "expected $count files in $from, found: ${files[*]}"
    for file in "${files[@]}"; do
        [[ -f $to/$file ]] || fail "$to holds no $file"
        sha256sum "$from/$file" "$to/$file"
        cmp "$from/$file" "$to/$file"
    done
}

first=$work/first
second=$work/second/a/folder/further/down
step "root, umask 022, UTC, C.UTF-8, in $first"
git clone -q "$work/origin.git" "$first"
git -C "$first" checkout -q "$commit"
(cd "$first" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 bash -c "$release")

step "$user, umask 077, Asia/Tokyo, POSIX, in $second"
mkdir -p "$work/second"
chown -R "$user:" "$work/second" "$work/origin.git"
runuser -u "$user" -- env HOME="/home/$user" PATH="$PATH" TZ=Asia/Tokyo LC_ALL=POSIX \
    SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" bash -c "umask 077 && set -e
    git clone -q '$work/origin.git' '$second'
    cd '$second'
    git checkout -q '$commit'
    $release"

step "the two builders' files: five packages and the four programs in them"
compare "$first" "$second" 9

# The source archive on its own, in another folder: the README's test command
# passes there, and it builds the same programs and packages. Being no git
# checkout, it makes no source archive of its own.
step "the source archive, unpacked elsewhere"
mkdir -p "$work/unpacked"
tar -xzf "$first"/build/package/datacard-[0-9]*.tar.gz -C "$work/unpacked"
unpacked=("$work"/unpacked/datacard-*)
(cd "${unpacked[0]}" && cmake --workflow --preset default && bash -c "$release")
compare "${unpacked[0]}" "$first" 8
step "every file the same"
