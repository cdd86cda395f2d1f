#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the source in a folder of its own, as an install writes its record,
# install_manifest.txt, in the folder it is installed from, and the user's
# must stay as it is. Installed into an empty prefix, that build puts there
# exactly the files CMake records, and no license, which each distribution
# places by its own rule; the installed program runs; the uninstall names and
# removes each, and leaves the folders. Then each row installs, each file
# where CMake's record and DESTDIR say, and uninstalls: the uninstall removes
# every file the install wrote and no other, the folders stay, and a second
# finds nothing to remove; or the install is refused and writes nothing. All
# run under umask 077, and every folder an install makes is 755, its files
# 644 or 755, and a folder that was there keeps its mode.
#   sh install_check.sh SOURCE_DIR WORK_DIR GENERATOR COMPILER TOOLCHAIN
#      CROSSCOMPILING [EMULATOR...]
set -eu
# The builds here are make's own, not jobs of a make that runs the suite,
# whose jobserver's descriptors they do not have.
unset CDPATH MAKEFLAGS MFLAGS MAKELEVEL
# The installs here go where the test says, as files, whatever the caller's
# DESTDIR and CMake's install mode (symbolic links into the build) say.
unset DESTDIR CMAKE_INSTALL_MODE
umask 077
source=$1 work=$2 generator=$3 compiler=$4 toolchain=$5 cross=$6
shift 6
build=$work/build
configure() {
    cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_TESTING=OFF "$@" >/dev/null
}
tree() { (cd -- "$root" && find . | LC_ALL=C sort); }
# A line break in a name is read as a "?".
folders() { (cd -- "$root" && find . -type d -printf '%M %p\0' | tr '\n\0' '?\n' | LC_ALL=C sort); }
# The folders listed in $1 keep their modes, any other is 755, and each file
# the install recorded, under $destdir, is 644 or 755.
modes() {
    folders | LC_ALL=C comm -23 "$1" - | sed 's/^/changed or gone: /' >"$work/modes"
    folders | LC_ALL=C comm -13 "$1" - | grep -v '^drwxr-xr-x ' | sed 's/^/made: /' >>"$work/modes"
    while IFS= read -r path || [ -n "$path" ]; do
        case $(stat -c %a -- "$destdir$path") in
            644 | 755) ;;
            *) ls -l -- "$destdir$path" ;;
        esac
    done <"$manifest" >>"$work/modes"
    [ ! -s "$work/modes" ] || { cat "$work/modes"; exit 1; }
}
rm -rf -- "$work"
mkdir -p -- "$work"
configure
cmake --build "$build" >/dev/null

root=$work/prefix destdir=
manifest=$build/install_manifest.txt
cmake --install "$build" --prefix "$root" >/dev/null
modes /dev/null
# CMake ends the last path with no line break, and records a file at the
# top under the prefix's "./".
awk 1 "$manifest" | LC_ALL=C sort >"$work/recorded"
[ -s "$work/recorded" ]
find "$root" ! -type d | LC_ALL=C sort >"$work/found"
sed 's|/\./|/|' "$work/recorded" | LC_ALL=C sort | diff -u - "$work/found"
if grep -q '/LICENSE$' "$work/recorded"; then
    echo "the install put the license in place, which is each distribution's to place"
    exit 1
fi
program=$(grep -E '/datacard(\.exe)?$' "$work/recorded")
# A program built for another machine runs only through its emulator.
if [ "$cross" = 1 ] && [ $# -eq 0 ]; then
    echo "cross-built with no emulator: the installed program is not started"
else
    "$@" "$program" </dev/null >"$work/card"
    tr -d '\r' <"$work/card" | grep -A1 -x 'Your No. 0' | grep -qx 'Your Name : '
fi
cmake --build "$build" --target uninstall >"$work/out"
grep '^Removed: ' "$work/out" | LC_ALL=C sort >"$work/removed"
sed 's/^/Removed: /' "$work/recorded" | diff -u - "$work/removed"
find "$root" ! -type d | diff -u /dev/null -

# A field of a row with "\\" and "\n" read as a backslash and a line break,
# and each "@" as the row's folder.
field() {
    rest=$(printf '%bx' "$1")
    rest=${rest%x} out=
    while :; do
        case $rest in
            *@*) out=$out${rest%%@*}$root rest=${rest#*@} ;;
            *) printf '%s' "$out$rest"; return ;;
        esac
    done
}
# Makes each comma-separated item in the row's folder: "PATH/" a folder,
# "PATH->TARGET" a link, any other PATH another program's file.
put() {
    printf '%s\n' "$1" | tr , '\n' | while IFS= read -r item; do
        [ -n "$item" ] || continue
        item=$(field "$item")
        path=$root/${item%%->*}
        mkdir -p -- "${path%/*}"
        case $item in
            */) ;;
            *'->'*) ln -s -- "${item#*->}" "$path" ;;
            *) echo other >"$path" ;;
        esac
    done
}
# From the row's folder, so that a relative path would be found there.
install_row() {
    (cd -- "$root" && DESTDIR=$destdir cmake --install "$build" --prefix "$prefix") >"$work/out" 2>&1
}
# A name; what is made before the install; its DESTDIR and prefix; what is
# made after it; and how it goes: refused, with an absolute man folder, or
# failing for want of space the first time.
root=$work/root configured_man=
while IFS='|' read -r name before destdir prefix after how; do
    echo "--- $name"
    rm -rf -- "$root" "$build/install_manifest.txt" && mkdir -- "$root"
    put "$before"
    put "$after"
    tree >"$work/untouched"
    (cd "$root" && find . ! -type d) >"$work/others"
    rm -rf -- "$root" && mkdir -- "$root"
    put "$before"
    folders >"$work/folders"
    destdir=$(field "$destdir") prefix=$(field "$prefix") man=
    case $how in 'man in '*) man=$(field "${how#man in }") ;; esac
    # Configured again only where the row's man folder differs from the last.
    [ "$man" = "$configured_man" ] || configure -DCMAKE_INSTALL_MANDIR="$man"
    configured_man=$man
    case $how in
        refused)
            if install_row; then
                cat "$work/out"; echo "the install was not refused"; exit 1
            fi
            grep -q '^  refused: ' "$work/out" || { cat "$work/out"; exit 1; }
            tree | diff -u "$work/untouched" -
            continue ;;
        'no space')
            # A file-size limit fails a write as a full disk does.
            if (trap '' XFSZ && ulimit -f 1 && install_row); then
                echo "the install went on past a failed write"; exit 1
            fi ;;
    esac
    install_row || { cat "$work/out"; exit 1; }
    modes "$work/folders"
    # Each file is where CMake's record says, with DESTDIR in front.
    while IFS= read -r path || [ -n "$path" ]; do
        [ -f "$destdir$path" ] || { echo "recorded, but not in place: $destdir$path"; exit 1; }
    done <"$manifest"
    put "$after"
    (cd "$root" && find . -type d) | LC_ALL=C sort - "$work/others" >"$work/expected"
    DESTDIR=$destdir cmake --build "$build" --target uninstall
    tree | diff -u "$work/expected" -
    DESTDIR=$destdir cmake --build "$build" --target uninstall >"$work/again"
    grep 'Nothing to remove' "$work/again"
    tree | diff -u "$work/expected" -
done <<'EOF'
a prefix: the folders stay, and another program's files|usr/local/share/man/,usr/local/bin/ls||@/usr/local|usr/local/share/doc/other/NEWS.md|
a prefix whose path is a pattern leaves a path it matches|My Apps 2/bin/datacard||@/My Apps [2]||
staged under DESTDIR, the files at the prefix itself stay|usr/bin/datacard|@/stage|@/usr||
staged under DESTDIR with the prefix /, which CMake records as empty||@/stage|/||
a DESTDIR reached through a link and .. is where the files went|real/sub/,link->real/sub,p/bin/datacard|@/link/..|/p||
a prefix reached through a link and .. is where the files went|real/sub/,link->real/sub,p/bin/datacard||@/link/../p||
a DESTDIR with a ;, a blank and a line break||@/semi;colon new\nline|/p||
an absolute man folder is where the page went|p@/man/man1/datacard.1.gz||@/p||man in @/man
an install that fails for want of space, run again, goes|||@/p||no space
a DESTDIR with a \ is refused, which CMake reads as a /|a/b/p/bin/datacard|@/a\\b|/p||refused
a relative DESTDIR is refused||stage|/p||refused
a prefix with a \ is refused|||@/a\\b||refused
a prefix with a ; is refused, which CMake's record splits at|||@/semi;colon||refused
a prefix with a line break is refused|||@/new\nline||refused
EOF
