#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the release that cmake/release.cmake leaves in build/: the release
# folder's sums, each package's files against those CMake recorded installing
# from its build, and its program through the dev build's suite. Run it after
# those two builds:
#   cmake --preset dev && cmake --build --preset dev && cmake -P cmake/release.cmake
#   bash tests/check_packages.sh
# It needs lintian, dpkg-dev, binutils, unzip, qemu-user, wine64, busybox, and
# unshare (util-linux) with user namespaces, or root, for the empty root.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_packages: $*" >&2; exit 1; }
step() { printf '\n=== %s\n' "$1"; }
# The one file a glob names, or a failure that says what was found.
one() {
    local what=$1; shift
    (($# == 1)) && [[ -f $1 ]] || fail "expected one $what, found: $*"
    echo "$1"
}
# The entries of a listing in ls -l's form whose mode is none of a package's:
# 755 for a folder or a program, 644 for any other file.
odd_modes() { awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/'; }
# Each package lies in the build folder of its preset, in the tree the
# release built from, and a copy in the release folder.
release=build/release
builds=build/release-source/build
[[ -d $builds ]] || builds=build
shopt -s nullglob
GLOBIGNORE="$release/*"
packages=("$builds"/*/datacard_*.deb "$builds"/*/datacard-*.tar.gz "$builds"/*/datacard-*.zip)
deb=$(one ".deb" "$builds"/*/datacard_*.deb)
x86_64=$(one "x86_64 archive" "$builds"/*/datacard-*-linux-x86_64.tar.gz)
aarch64=$(one "aarch64 archive" "$builds"/*/datacard-*-linux-aarch64.tar.gz)
zip=$(one "Windows zip" "$builds"/*/datacard-*-windows-x86_64.zip)
unset GLOBIGNORE
version=$(dpkg-deb -f "$deb" Version)
# One version names every package: the release's with the mark of the builds
# after it, which dpkg orders between the release and the next.
released=$(sed -n 's/^project(datacard VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
mark=$(sed -n 's/^set(DATACARD_VERSION_MARK "\(.*\)")$/\1/p' CMakeLists.txt)
expected=$released$mark
[[ $version == "$expected" ]] || fail "the packages' version is $version, not $expected"
dpkg --compare-versions "$released" le "$version" &&
    dpkg --compare-versions "$version" lt "${released%.*}.$((${released##*.} + 1))" ||
    fail "dpkg does not order $version after $released and before the next release"
[[ -x build/dev/datacard ]] || fail "build/dev holds no suite: cmake --preset dev && cmake --build --preset dev"
check=$PWD/build/check
rm -rf "$check"
mkdir -p "$check"

# The dev build's suite against another program, but for the build folder's checks.
suite() { ctest --test-dir build/dev -LE build --output-on-failure --no-tests=error "$@"; }
# The files CMake recorded installing from package $1's build folder, by the
# plain install and component $2, sorted, each as a path in the package: what
# follows the prefix that pattern $3 matches, with $4 in front. CMake ends the
# last path with no line break, and records a file at the top under the
# prefix's "./".
recorded() {
    local build
    build=$(dirname "$1")
    awk 1 "$build/install_manifest.txt" "$build/install_manifest_$2.txt" |
        sed -e 's|/\./|/|' -e "s|^$3/|$4|" | LC_ALL=C sort
}

step "the release folder's packages and SHA256SUMS"
in_release=$(find "$release" -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
diff -u <(printf '%s\n' "${packages[@]##*/}" | LC_ALL=C sort) <(echo "$in_release")
diff -u <(echo "$in_release") <(awk '{print $2}' "$release/SHA256SUMS")
(cd "$release" && sha256sum --strict -c SHA256SUMS)
for package in "${packages[@]}"; do
    cmp "$package" "$release/${package##*/}"
done

# lintian reports a program less hardened than Debian's only as information.
step "lintian on the Debian package"
report=$(lintian --fail-on error,warning --display-info "$deb") || { echo "$report"; fail "lintian failed"; }
echo "$report"
! grep -q 'hardening-' <<<"$report" || fail "the .deb's program is less hardened than Debian builds"

step "the Debian package's files and fields"
# The plain install and Debian's own files, installed here as CPack does; so
# the license is there only as Debian's copyright. dpkg-deb lists every folder too.
DESTDIR=$check/deb-install cmake --install "$(dirname "$deb")" --prefix /usr >/dev/null
DESTDIR=$check/deb-install cmake --install "$(dirname "$deb")" --prefix /usr --component debian \
    >/dev/null
diff -u <(recorded "$deb" debian /usr ./usr/ | awk -F/ '{ folder = $1 "/"
              for (i = 2; i < NF; i++) { folder = folder $i "/"; if (!seen[folder]++) print folder }
              print }' | LC_ALL=C sort) \
        <(dpkg-deb -c "$deb" | awk '{print $6}' | LC_ALL=C sort)
modes=$(dpkg-deb -c "$deb" | odd_modes)
[[ -z $modes ]] || fail "entries of the .deb of another mode than 755 or 644:"$'\n'"$modes"
dpkg-deb -f "$deb" Depends | grep -q '^libc6 ' || fail "the .deb does not depend on libc6"
dpkg-deb -x "$deb" "$check/deb"
cmp "$check/deb/usr/share/doc/datacard/copyright" LICENSE
cmp "$check/deb/usr/share/doc/datacard/NEWS.md" NEWS.md
entry=$(zcat "$check/deb/usr/share/doc/datacard/changelog.gz" | sed -n 1p)
[[ $entry == "datacard ($version) unstable; urgency=medium" ]] ||
    fail "the changelog's entry is another's: $entry"
# Debian links its programs against the system's C library.
readelf -lW "$check/deb/usr/bin/datacard" | grep -q 'Requesting program interpreter' ||
    fail "the .deb's program is not dynamically linked"

step "the Linux archives' files and programs"
for arch in x86_64 aarch64; do
    archive=${!arch}
    top=datacard-$version-linux-$arch
    # Unpacked by root, each folder it holds is everyone's to enter.
    modes=$(tar -tvzf "$archive" | odd_modes)
    [[ -z $modes ]] || fail "entries of $archive of another mode than 755 or 644:"$'\n'"$modes"
    # The files CMake recorded, and entries for the archive's own folders
    # alone, which a prefix's shared ones are not.
    diff -u <({ recorded "$archive" license ".*/archive-stage/$top" "$top/"
                printf '%s\n' "$top/" "$top/share/doc/datacard/"; } | LC_ALL=C sort) \
        <(tar -tzf "$archive" | LC_ALL=C sort)
    # Unpacked by root into a prefix, the files belong to root.
    owners=$(tar --numeric-owner -tvzf "$archive" | awk '$2 != "0/0"')
    [[ -z $owners ]] || fail "entries of $archive not owned by 0/0:"$'\n'"$owners"
    mkdir -p "$check/$arch"
    tar -xzf "$archive" -C "$check/$arch" --strip-components=1
    cmp "$check/$arch/share/doc/datacard/LICENSE" LICENSE
    cmp "$check/$arch/share/doc/datacard/NEWS.md" NEWS.md
    cmp "$check/$arch/share/man/man1/datacard.1.gz" "$check/deb/usr/share/man/man1/datacard.1.gz"
    program=$check/$arch/bin/datacard
    # A static PIE for the archive's machine, which on musl fits in 128 KiB.
    headers=$(readelf -hlW "$program")
    grep -q 'Type:.*DYN' <<<"$headers" || fail "$program is not position-independent"
    ! grep -q 'INTERP' <<<"$headers" || fail "$program asks for an interpreter"
    dynamic=$(readelf -dW "$program")
    grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not marked as a PIE"
    ! grep -q 'NEEDED' <<<"$dynamic" || fail "$program needs a shared library"
    size=$(stat -c %s "$program")
    ((size <= 128 * 1024)) || fail "$program has $size bytes, more than 128 KiB"
    case $arch in
        x86_64) machine='X86-64' ;;
        aarch64) machine='AArch64' ;;
    esac
    grep -q "Machine:.*$machine" <<<"$headers" || fail "$program is not built for $arch"
done

step "the README's install and removal of the x86_64 archive, with GNU tar and busybox tar"
bash tests/archive_check.sh "$x86_64" "$check/archive"

# Nothing in the root but the program: no C library, no loader, no /dev.
step "the x86_64 archive's program in an empty root"
mkdir -p "$check/root"
cp "$check/x86_64/bin/datacard" "$check/root/"
printf '7\nAnn\n' | unshare --map-root-user --root="$check/root" /datacard >"$check/root.out" ||
    fail "the x86_64 program failed in an empty root"
diff -u <(printf '7\nAnn\n' | build/dev/datacard) "$check/root.out"

step "the Debian package's program through the whole suite"
DATACARD_TEST_PROGRAM=$check/deb/usr/bin/datacard suite
step "the x86_64 archive's program through the whole suite"
DATACARD_TEST_PROGRAM=$check/x86_64/bin/datacard suite
step "the aarch64 archive's program through the whole suite, under qemu-aarch64"
DATACARD_TEST_PROGRAM=$check/aarch64/bin/datacard DATACARD_TEST_LAUNCHER=qemu-aarch64 suite

step "the Windows zip's files, text files and version resource"
top=datacard-$version-windows-x86_64
diff -u <(recorded "$zip" license ".*/archive-stage/$top" "$top/") \
        <(unzip -Z1 "$zip" | LC_ALL=C sort)
unzip -q "$zip" -d "$check/zip"
top=$check/zip/$top
# Its text files end lines in CR LF and tell of no man command, which Windows lacks.
for text in LICENSE NEWS.md datacard.txt; do
    [[ -s $top/$text ]] || fail "the zip holds no $text"
    ! grep -qv $'\r$' "$top/$text" || fail "$text in the zip has a line that does not end in CR LF"
    ! grep -qw man "$top/$text" || fail "$text in the zip tells a Windows user to run man"
done
for text in LICENSE NEWS.md; do
    cmp <(sed 's/$/\r/' "$text") "$top/$text"
done
exe=$top/datacard.exe
strings -el "$exe" | grep -qx "$version" || fail "no version $version in the resource of $exe"

step "the Windows zip's program through the whole suite, under Wine"
bash tests/under_wine.sh "$exe"
step "every package passed"
