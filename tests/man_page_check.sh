#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the manual page with one tool: groff with every warning on, or mandoc
# linting at every level. Any message fails it, but mandoc's about the
# machine's own manuals and the page's named .Os; so does a page without the
# build's date, or with a name left unconfigured, or with its footer garbled,
# as man shows it at 80 columns.
#   sh man_page_check.sh groff|mandoc TOOL PAGE 'Month D, YYYY'
set -u
name=$1 tool=$2 page=$3 date=$4
case $tool in
    '' | *-NOTFOUND) echo "skipped: no $name was found when the build was configured"; exit 0 ;;
esac
if [ "$name" = groff ]; then
    messages=$("$tool" -mdoc -ww -z "$page" 2>&1) || { echo "$messages"; exit 1; }
    # man at 80 columns sets groff's line length to 78.
    shown=$("$tool" -mdoc -Tutf8 -rLL=78n -rLT=78n "$page")
    # The footer prints the .Os text at both ends of one line, where a long
    # one runs over the date.
    os=$(sed -n 's/^\.Os //p' "$page") footer=$(printf '%s\n' "$shown" | tail -n 1)
    case $footer in
        "$os "*" $os") ;;
        *) echo "the footer at 80 columns is \"$footer\", not \"$os\" at both ends"; exit 1 ;;
    esac
else
    # Status 1 is for messages at the lowest levels, which the ones left show.
    messages=$("$tool" -Tlint -W base "$page" 2>&1)
    [ $? -le 1 ] || { echo "$messages"; exit 1; }
    # Its note on a named .Os is for a system's own manuals; a package's page
    # names itself there, and groff would print "BSD" for an empty one.
    messages=$(printf '%s\n' "$messages" | grep -v -e 'mandoc\.db' -e 'referenced manual not found' \
        -e 'STYLE: operating system explicitly specified: Os datacard ')
fi
[ -z "$messages" ] || { echo "$messages"; exit 1; }
grep -qxF ".Dd $date" "$page" || { echo "the .Dd line does not carry the date $date"; exit 1; }
! grep '@[A-Z_][A-Z_]*@' "$page" || { echo "left unconfigured in $page"; exit 1; }
