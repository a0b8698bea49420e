#!/bin/sh
# Every manual page renders without a single warning, and the pages name every
# key the programs answer to.
# Usage: man_pages_test.sh MAN_DIR
set -u
dir=$1
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

for page in "$dir"/*.[15]; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page:
$warnings"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page:
$warnings"
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION "SEE ALSO"; do
        printf '%s\n' "$text" | grep -qx "$section" || fail "$page has no $section section"
    done
done

# The tagged paragraphs of one section of trov(1), as man shows their tags.
tags() {
    sed -n "/^\.SH \"*$1\"*\$/,/^\.SH /p" "$dir/trov.1" |
        sed -n '/^\.TP/{n;s/^\.BR* //;s/"//g;p;}' | tr ',' '\n' | sed 's/^ *//;s/ *$//'
}

check_keys() {
    section=$1
    shift
    found=$(tags "$section")
    for key in "$@"; do
        printf '%s\n' "$found" | grep -qx -- "$key" || fail "trov(1) $section does not describe the key $key"
    done
}

check_keys "THE FILE LIST" Up Down Left Right Space Enter E 'Ctrl\\-E' C M D R L Z U V A K T W P S N X O B H Esc
check_keys "THE FILE LIST" Backspace Del Ins 'Alt\\-C' 'Alt\\-R' Home End PgUp PgDn 'Ctrl\\-L'
check_keys "THE TREE" Up Down Left Right PgUp PgDn Home End 'Ctrl\\-L' Enter T Esc
check_keys "THE VIEWER" Up Down PgUp PgDn Space Enter Home End Left Right F A B G L E 'Ctrl\\-L' Esc
check_keys OPTIONS /V /B /H '\\-\\-help' '\\-\\-version'
check_keys ENVIRONMENT TROV_DRIVES TROV_LASTDIR NO_COLOR COMSPEC SHELL

for switch in /N /T /R /D /P /Z /H PLIX_PRINTER; do
    grep -q "^\.BI* $switch\( \|\$\)" "$dir/plix.1" || fail "plix(1) does not describe $switch"
done

exit $failed
