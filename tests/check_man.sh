#!/bin/sh
# Checks each manual page given with groff and with mandoc, and fails on any
# warning or error of either.
status=0
for page in "$@"; do
    for out in "$(groff -man -ww -z "$page" 2>&1)" "$(mandoc -T lint -W warning "$page" 2>&1)"; do
        if [ -n "$out" ]; then
            printf '%s: %s\n' "$page" "$out"
            status=1
        fi
    done
done
exit $status
