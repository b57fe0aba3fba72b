#!/bin/sh
# Checks each manual page given with one checker, groff or mandoc, and fails
# on any warning or error. Without the checker on PATH (a build that does not
# install it) there is nothing to check: it exits 77, which the test reports
# as skipped.
#
#   check_man.sh groff|mandoc PAGE...
tool=$1
shift
case $tool in
groff | mandoc) ;;
*)
    echo "usage: $0 groff|mandoc PAGE..." >&2
    exit 2
    ;;
esac
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "no $tool on PATH: the manual page is not checked with it"
    exit 77
fi
status=0
for page in "$@"; do
    if [ "$tool" = groff ]; then
        out=$(groff -man -ww -z "$page" 2>&1)
    else
        out=$(mandoc -T lint -W warning "$page" 2>&1)
    fi
    if [ -n "$out" ]; then
        printf '%s: %s\n' "$page" "$out"
        status=1
    fi
done
exit $status
