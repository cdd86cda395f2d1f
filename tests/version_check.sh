#!/bin/sh
# SPDX-License-Identifier: MIT
# The version that a configure of the source gives, copied as a packager may
# hold it: where no commit can be known, inside another git repository, as
# its own checkout, and with a packager's commit on top of a release; that a
# new commit or checkout renames a configured build at its next build; and
# the releases refused before they build. The version is read from the
# changelog the configure writes, and a date from the page.
#   sh version_check.sh SOURCE BINARY WORK CMAKE
# BINARY is the build folder of the suite, which SOURCE may hold.
set -eu
source=$1 binary=$2 work=$3 cmake=$4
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
source=$(cd "$source" && pwd -P) binary=$(cd "$binary" && pwd -P) work=$(cd "$work" && pwd -P)
# The copies are in no git checkout but those the test makes, wherever the
# build folder is.
GIT_CEILING_DIRECTORIES=$work
export GIT_CEILING_DIRECTORIES

# The tree's own files, once: those git tracks, where the source is the top
# of its checkout; else all but git's folder, the presets' build folder and
# the folder that holds this build, which may be inside it under any name.
tree=$work/tree
mkdir "$tree"
if [ "$(git -C "$source" rev-parse --show-prefix 2>/dev/null || echo none)" = "" ]; then
    git -C "$source" -c core.quotePath=false ls-files | while IFS= read -r file; do
        # One deleted and not yet committed.
        [ -e "$source/$file" ] || continue
        mkdir -p "$tree/$(dirname "$file")"
        cp -P "$source/$file" "$tree/$file"
    done
else
    inside=${binary#"$source"/}
    for entry in "$source"/* "$source"/.[!.]* "$source"/..?*; do
        case ${entry##*/} in .git | build | "${inside%%/*}") continue ;; esac
        [ ! -e "$entry" ] || cp -R "$entry" "$tree/"
    done
fi
[ -f "$tree/CMakeLists.txt" ] || fail "the copy of $source holds no CMakeLists.txt"
# The rows are of commits between releases, even in the commit that makes one.
sed 's/^set(DATACARD_RELEASE ON)$/set(DATACARD_RELEASE OFF)/' "$tree/CMakeLists.txt" >"$work/lists" &&
    mv "$work/lists" "$tree/CMakeLists.txt"
grep -qx 'set(DATACARD_RELEASE OFF)' "$tree/CMakeLists.txt" ||
    fail "CMakeLists.txt sets no DATACARD_RELEASE to change"
# The tree's files with commit.txt holding $2: git archive's pattern, or a
# commit it wrote there.
copy() {
    cp -R "$tree" "$1"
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
# Log $2 holds pattern $3 on its lines joined, as CMake breaks a message
# where it likes; else $1 failed.
says() {
    tr '\n' ' ' <"$2" | tr -s ' ' | grep -q -- "$3" || { cat "$2" >&2; fail "$1 did not say \"$3\""; }
}
released=$(sed -n 's/^project(datacard VERSION \([0-9.]*\)$/\1/p' "$tree/CMakeLists.txt")
release_date=$(sed -n 's/^set(DATACARD_RELEASE_DATE \(.*\))$/\1/p' "$tree/CMakeLists.txt")
[ -n "$released" ] && [ -n "$release_date" ] || fail "CMakeLists.txt names no release and day"

# Where no commit can be known, each copy configures, builds and says so and
# why, and its release is refused before it builds: a plain copy, in a locale
# whose git translates the words that tell it from a refused checkout, one
# inside another project's checkout, and a checkout that git refuses to read.
outer=$work/another-repository
mkdir -p "$outer"
commit "$outer" "another project"
copy "$work/plain" '$Format:%ct %H$'
copy "$work/translated" '$Format:%ct %H$'
copy "$outer/copy" '$Format:%ct %H$'
copy "$work/refused" '$Format:%ct %H$'
commit "$work/refused" "a checkout of a later git's format"
git -C "$work/refused" config core.repositoryformatversion 99
for row in "plain||neither a git checkout nor a source archive" \
           "translated|tr_TR.UTF-8|neither a git checkout nor a source archive" \
           "another-repository/copy||inside the git checkout" \
           "refused||git refused to read its checkout:.* 99"; do
    folder=$work/${row%%|*} locale=${row#*|} why=${row##*|}
    locale=${locale%%|*}
    # In a subshell, so that the locale is this row's alone.
    (
        if [ -n "$locale" ]; then
            LC_ALL=$locale LANGUAGE=${locale%%_*}
            export LC_ALL LANGUAGE
        fi
        expect "$folder" "$(version "$folder")" "$released+git0.unknown"
        says "the configure of $folder" "$folder.log" "-DDATACARD_COMMIT=.*$why"
        "$cmake" --build "$folder.build" >"$folder.log" 2>&1 ||
            { cat "$folder.log" >&2; fail "the build of $folder failed"; }
        ! (cd "$folder" && "$cmake" -P cmake/release.cmake) >"$folder.log" 2>&1 ||
            fail "$folder made a release"
        says "the release of $folder" "$folder.log" "unknown.*$why"
        [ ! -e "$folder/build" ] || fail "the refused release of $folder built in $folder/build"
    )
done
# Dated as the release it holds at least.
page_date=$(echo "$release_date" | awk -F- '{
    split("January February March April May June July August September October November December", month, " ")
    printf "%s %d, %d\n", month[$2 + 0], $3, $1 }')
grep -qx "\\.Dd $page_date" "$work/plain.build/datacard.1" ||
    fail "a copy of no known commit is dated $(grep '^\.Dd' "$work/plain.build/datacard.1"), not $page_date"

# A commit named badly is named as malformed, wherever it is named.
for row in "-DDATACARD_COMMIT=banana|" "-DDATACARD_COMMIT=1800000000 0123456789ab|" \
           "-DDATACARD_COMMIT=$named x|" "-DDATACARD_COMMIT=-1 ${named#* }|" \
           "|1800000000 0123456789ab"; do
    option=${row%|*} text=${row#*|} folder=$work/malformed
    rm -rf "$folder" "$folder.build"
    copy "$folder" "${text:-\$Format:%ct %H\$}"
    ! "$cmake" -S "$folder" -B "$folder.build" -DBUILD_TESTING=OFF ${option:+"$option"} \
        >"$folder.log" 2>&1 || fail "$option$text: configured as $(version "$folder")"
    says "the configure with $option$text" "$folder.log" "${option:+DATACARD_COMMIT}${text:+commit.txt} is malformed"
done

expect "the commit named inside another repository" "$(version "$outer/copy" "-DDATACARD_COMMIT=$named")" \
    '*+git20270115080000.0123456789ab'
copy "$outer/archive" "$named"
expect "a source archive inside another repository" "$(version "$outer/archive")" \
    '*+git20270115080000.0123456789ab'

own=$work/own
copy "$own" '$Format:%ct %H$'
commit "$own" "the tree's own checkout"
expect "its own checkout" "$(version "$own")" "*+git20270115080000.$(git -C "$own" rev-parse --short=12 HEAD)"
# gbp's import of a source archive into the packager's repository.
copy "$work/imported" "$named"
commit "$work/imported" "an imported source archive"
expect "a source archive in the packager's checkout" "$(version "$work/imported")" \
    '*+git20270115080000.0123456789ab'

# A new commit or checkout renames a configured build at its next build, on
# a branch in its own file or only in packed-refs, at a commit with no
# branch, and in a worktree, whose HEAD git keeps apart.
"$cmake" --build "$own.build" >"$own.log" 2>&1 || { cat "$own.log" >&2; fail "the build of $own failed"; }
git -C "$own" worktree add -q "$work/worktree"
expect "a worktree" "$(version "$work/worktree")" "*.$(git -C "$own" rev-parse --short=12 HEAD)"
for row in "own|a new commit|git commit -q --allow-empty -m next" \
           "own|packing the branches|git pack-refs --all" \
           "own|a commit to a packed branch|git commit -q --allow-empty -m packed" \
           "own|a checkout of the first commit|git checkout -q HEAD~2" \
           "worktree|a new commit in a worktree|git commit -q --allow-empty -m worktree"; do
    folder=$work/${row%%|*} change=${row#*|}
    what=${change%%|*} change=${change#*|}
    (cd "$folder" && eval "$change") || fail "$what: the change failed"
    "$cmake" --build "$folder.build" >"$folder.log" 2>&1 ||
        { cat "$folder.log" >&2; fail "$what: the build failed"; }
    now=$(gzip -dc "$folder.build/changelog.gz" | sed -n '1s/^datacard (\(.*\)) .*/\1/p')
    expect "the build after $what" "$now" "*.$(git -C "$folder" rev-parse --short=12 HEAD)"
done

# A release is of the files it builds: it takes no commit named otherwise,
# and leaves the checkout's own build folders as they are.
mkdir -p "$own/build/package"
! (cd "$own" && "$cmake" "-DDATACARD_COMMIT=$named" -P cmake/release.cmake) >"$own.log" 2>&1 ||
    fail "a release took the commit named in DATACARD_COMMIT"
says "the release with DATACARD_COMMIT" "$own.log" "refused: .*DATACARD_COMMIT"
[ -d "$own/build/package" ] || fail "the refused release removed the checkout's build/package"

# A leap day, which is last of its counted year.
release=$work/release
copy "$release" '$Format:%ct %H$'
sed -e 's/^set(DATACARD_RELEASE OFF)$/set(DATACARD_RELEASE ON)/' \
    -e 's/^set(DATACARD_RELEASE_DATE .*)$/set(DATACARD_RELEASE_DATE 2024-02-29)/' \
    "$tree/CMakeLists.txt" >"$release/CMakeLists.txt"
grep -qx 'set(DATACARD_RELEASE_DATE 2024-02-29)' "$release/CMakeLists.txt" ||
    fail "CMakeLists.txt sets no DATACARD_RELEASE_DATE to change"
commit "$release" "the release"
# The packaging's own file, in a debian folder the tree may hold already.
mkdir -p "$release/debian"
echo 'Source: datacard' >"$release/debian/version-check-control"
git -C "$release" add debian && git -C "$release" commit -qm "the packaging"
expect "a packager's commit on top of a release" "$(version "$release")" "$released"
grep -qx '\.Dd February 29, 2024' "$release.build/datacard.1" ||
    fail "the release's page is dated $(grep '^\.Dd' "$release.build/datacard.1"), not February 29, 2024"
tail -n 1 "$release.build/changelog" | grep -q '  Thu, 29 Feb 2024 00:00:00 +0000$' ||
    fail "the release's changelog is dated: $(tail -n 1 "$release.build/changelog")"
