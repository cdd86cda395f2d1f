#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix: exactly the files of the build's
# list land there (all but the packages' own), each as the build made it, and
# the installed program runs. Then each row below installs and uninstalls
# twice: the first leaves the folder as if no install had been, the second
# finds nothing to remove.
#   sh install_check.sh BUILD_DIR WORK_DIR LIST CROSSCOMPILING [EMULATOR...]
set -eu
unset CDPATH
build=$1 work=$2 list=$3 cross=$4
shift 4
tree() { (cd -- "$root" && find . | LC_ALL=C sort); }

# The installs here write over the lists that the user's own install left in
# the build folder, and to its log, which the uninstall reads: they go back.
rm -rf -- "$work"
mkdir -p -- "$work/saved"
mv -- "$build"/install_manifest*.txt "$build/install_log.txt" "$work/saved/" 2>/dev/null || true
trap 'rm -f -- "$build"/install_manifest*.txt "$build/install_log.txt"
      mv -- "$work/saved"/* "$build/" 2>/dev/null || :' EXIT

root=$work/prefix
cmake --install "$build" --prefix "$root"
awk -F'|' '$1 !~ /^(debian|archive)$/ { print "./" $2 }' "$list" | LC_ALL=C sort >"$work/listed"
[ -s "$work/listed" ]
(cd "$root" && find . ! -type d | LC_ALL=C sort) | diff -u "$work/listed" -
while IFS='|' read -r component installed built; do
    case $component in debian | archive) continue ;; esac
    cmp -- "$built" "$root/$installed"
    case $installed in datacard | */datacard | datacard.exe | */datacard.exe) program=$root/$installed ;; esac
done <"$list"
# A program built for another machine runs only through its emulator.
if [ "$cross" = 1 ] && [ $# -eq 0 ]; then
    echo "cross-built with no emulator: the installed program is not started"
else
    "$@" "$program" </dev/null >"$work/card"
    tr -d '\r' <"$work/card" | grep -A1 -x 'Your No. 0' | grep -qx 'Your Name : '
fi

# Each item of a comma-separated list given to the command, with "\n" in it
# read as a line break.
each() {
    printf '%s\n' "$1" | tr , '\n' | while IFS= read -r item; do
        [ -n "$item" ] || continue
        item=$(printf '%bx' "$item")
        "$2" "${item%x}" || exit
    done
}
# Makes the item in the row's folder: a folder's path ends in "/", a file
# holds a line, and "STAGE:PATH" is PATH of that folder staged under
# DESTDIR=STAGE; "+PREFIX" is an install not logged, as a distribution's is.
put() {
    case $1 in
        +*) install_from "${1#+}" && rm -f -- "$build/install_log.txt"
            return ;;
        *:*) path=$root/${1%%:*}$root/${1#*:} ;;
        *) path=$root/$1 ;;
    esac
    mkdir -p -- "${path%/*}" && { [ "${path%/}" != "$path" ] || echo other >"$path"; }
}
# Installs this build from the row's folder into PREFIX there, or into the
# relative ./PREFIX, under DESTDIR=STAGE for "STAGE:PREFIX"; "!PREFIX" must
# fail.
install_from() {
    spec=${1#!} stage= status=0
    case $spec in *:*) stage=${spec%%:*} spec=${spec#*:} ;; esac
    case $spec in ./*) ;; *) spec=$root/$spec ;; esac
    (cd -- "$root" && DESTDIR=$stage cmake --install "$build" --prefix "$spec" \
        ${component:+--component "$component"}) </dev/null || status=$?
    case $1 in
        !*) [ "$status" -ne 0 ] ;;
        *) [ "$status" -eq 0 ] ;;
    esac
}
# A name; what is made before; the installs; what is made after them, as
# another program's; and the one component installed, if not all. Paths are
# under the row's own folder, which is first made with what is made before
# and after and no install, for the uninstall to match.
root=$work/root
while IFS='|' read -r name before installs after component; do
    echo "--- $name"
    rm -rf -- "$root" && mkdir -- "$root"
    each "$before" put
    each "$after" put
    tree >"$work/expected"
    rm -rf -- "$root" && mkdir -- "$root"
    each "$before" put
    rm -f -- "$build/install_log.txt"
    each "$installs" install_from
    each "$after" put
    cmake --build "$build" --target uninstall
    tree | diff -u "$work/expected" -
    cmake --build "$build" --target uninstall >"$work/again"
    grep 'Nothing to remove' "$work/again"
    tree | diff -u "$work/expected" -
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
