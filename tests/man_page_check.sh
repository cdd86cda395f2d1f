#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the manual page with one tool: groff with every warning on, or mandoc
# linting at every level. Any message fails it, but mandoc's about the
# machine's own manuals; so does a page without the build's date, or with a
# name left unconfigured.
#   sh man_page_check.sh groff|mandoc TOOL PAGE 'Month D, YYYY'
set -u
name=$1 tool=$2 page=$3 date=$4
case $tool in
    '' | *-NOTFOUND) echo "skipped: no $name was found when the build was configured"; exit 0 ;;
esac
if [ "$name" = groff ]; then
    messages=$("$tool" -mdoc -ww -z "$page" 2>&1) || { echo "$messages"; exit 1; }
else
    # Status 1 is for messages at the lowest levels, which the ones left show.
    messages=$("$tool" -Tlint -W base "$page" 2>&1)
    [ $? -le 1 ] || { echo "$messages"; exit 1; }
    messages=$(printf '%s\n' "$messages" | grep -v -e 'mandoc\.db' -e 'referenced manual not found')
fi
[ -z "$messages" ] || { echo "$messages"; exit 1; }
grep -qxF ".Dd $date" "$page" || { echo "the .Dd line does not carry the date $date"; exit 1; }
! grep '@[A-Z_][A-Z_]*@' "$page" || { echo "left unconfigured in $page"; exit 1; }
