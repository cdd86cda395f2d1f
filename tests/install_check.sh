#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix: exactly the files of the build's
# list land there (all but the packages' own), each as the build made it, and
# the installed program runs. Then each row below installs and uninstalls
# twice: the first leaves the folder as if no install had been, the second
# finds nothing to remove.
#   sh install_check.sh BUILD_DIR WORK_DIR LIST CROSSCOMPILING [EMULATOR...]
unset CDPATH
build=$1 work=$2 list=$3 cross=$4
shift 4
fail() { printf 'install_check: %s\n' "$*" >&2; exit 1; }
tree() { (cd -- "$1" && find . | LC_ALL=C sort); }

# The installs here write over the lists that the user's own install left in
# the build folder, and to its log, which the uninstall reads: they go back.
rm -rf -- "$work"
mkdir -p -- "$work/saved"
for kept in "$build"/install_manifest*.txt "$build/install_log.txt"; do
    [ ! -e "$kept" ] || mv -- "$kept" "$work/saved/"
done
restore() {
    rm -f -- "$build"/install_manifest*.txt "$build/install_log.txt"
    for kept in "$work/saved"/*; do
        [ ! -e "$kept" ] || mv -- "$kept" "$build/"
    done
}
trap restore EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/out" 2>&1 || fail "cmake --install failed: $(cat "$work/out")"
awk -F'|' '$1 !~ /^(debian|archive)$/ { print "./" $2 }' "$list" | LC_ALL=C sort >"$work/listed"
[ -s "$work/listed" ] || fail "$list lists no file"
(cd "$prefix" && find . ! -type d | LC_ALL=C sort) | diff -u "$work/listed" - || fail "installed other files than listed"
while IFS='|' read -r component installed built; do
    case $component in debian | archive) continue ;; esac
    cmp -- "$built" "$prefix/$installed" || fail "$installed differs from $built"
    case $installed in datacard | */datacard | datacard.exe | */datacard.exe) program=$prefix/$installed ;; esac
done <"$list"
# A program built for another machine runs only through its emulator.
if [ "$cross" = 1 ] && [ $# -eq 0 ]; then
    echo "cross-built with no emulator: the installed program is not started"
else
    card=$("$@" "$program" </dev/null) || fail "the installed program failed: $card"
    case $(printf '%s\n' "$card" | tr -d '\r') in
        *"Your No. 0
Your Name : "*) ;;
        *) fail "the installed program wrote: $card" ;;
    esac
fi

# Each item of a comma-separated list, as the last argument of the command,
# with "\n" in it read as a line break.
each() {
    printf '%s\n' "$1" | tr , '\n' | while IFS= read -r item; do
        [ -n "$item" ] || continue
        item=$(printf '%bx' "$item")
        "$2" "$3" "${item%x}" || exit
    done
}
# Makes the item under the folder: "STAGE:PATH" is PATH of the folder staged
# under DESTDIR=STAGE; a folder's path ends in "/"; a file holds a line;
# "+PREFIX" is an install that is not logged, as a distribution's is.
put() {
    case $2 in
        +*) install_from "$1" "${2#+}" && rm -f -- "$build/install_log.txt"; return ;;
        *:*) path=$1/${2%%:*}$1/${2#*:} ;;
        *) path=$1/$2 ;;
    esac
    mkdir -p -- "${path%/*}" && { [ "${path%/}" != "$path" ] || echo other >"$path"; }
}
# Installs this build from the folder, into PREFIX under it, or the relative
# ./PREFIX, under DESTDIR=STAGE for "STAGE:PREFIX"; "!" before it, one that
# must fail.
install_from() {
    spec=${2#!} stage=
    case $spec in *:*) stage=${spec%%:*} spec=${spec#*:} ;; esac
    case $spec in ./*) ;; *) spec=$1/$spec ;; esac
    (cd -- "$1" && DESTDIR=$stage cmake --install "$build" --prefix "$spec" \
        ${component:+--component "$component"}) >>"$work/out" 2>&1 </dev/null
    status=$?
    case $2 in
        !*) [ "$status" -ne 0 ] ;;
        *) [ "$status" -eq 0 ] ;;
    esac
}
root=$work/root
failures=0
# A name; what is made before; the installs; what is made after them, as
# another program's; and the one component installed, if not all. Paths are
# under the row's own folder, which is first made with what is made before
# and after and no install, for the uninstall to match.
while IFS='|' read -r name before installs after component; do
    : >"$work/out"
    {
        rm -rf -- "$root" && mkdir -- "$root" && each "$before" put "$root" && each "$after" put "$root" &&
            tree "$root" >"$work/expected" && rm -rf -- "$root" && mkdir -- "$root" &&
            each "$before" put "$root" && rm -f -- "$build/install_log.txt" &&
            each "$installs" install_from "$root" && each "$after" put "$root" &&
            cmake --build "$build" --target uninstall >>"$work/out" 2>&1 &&
            tree "$root" >"$work/left" && diff -u "$work/expected" "$work/left" &&
            cmake --build "$build" --target uninstall >"$work/again" 2>&1 && grep -q 'Nothing to remove' "$work/again" &&
            tree "$root" | diff -u "$work/left" -
    } </dev/null >>"$work/out" 2>&1 || {
        printf '%s\n' "FAILED: $name" "$(cat "$work/out" "$work/again" 2>/dev/null)"
        failures=$((failures + 1))
    }
done <<'EOF'
an empty share/man, as /usr/local has, stays|share/man/|.||
a prefix that the install made goes||opt/datacard||
a second install keeps the first's folders for the uninstall|share/man/|.,.||
a folder that another program's file went into stays||.|bin/other|
a packager's install of all but the license goes too|share/man/|.||Unspecified
a staged install leaves the installed files at its prefix|+usr|stage:usr||
a staged install and one at the same prefix both go||usr,stage:usr||
the stage's folders that were there stay|stage:usr/share/man/|stage:usr||
installs into two prefixes both go||one,two||
a prefix that reads as a pattern leaves the files beside it|My Apps [2024]/|My Apps [2024]|My Apps [2024]/bin/foo,My Apps [2024]/share/man/man1/foo.1|
a prefix with a ; leaves the file its first half names|semi/notes;old/,semi/notes|semi/notes;old||
a prefix with a line break leaves the file its first line names|new\nline/,new|new\nline|new\nline/bin/foo|
an install that fails half-way is taken back|f1/share|!f1||
folders made by hand after an install of the license alone stay||p|p/bin/,p/share/man/man1/|license
a relative prefix under DESTDIR goes||d3:./rp3||
EOF
[ "$failures" -eq 0 ] || fail "$failures of the rows failed"
