#!/bin/sh
# Renders each manual page given and fails on any warning or error.
status=0
for page in "$@"; do
    out=$(groff -man -ww -z "$page" 2>&1) || status=1
    if [ -n "$out" ]; then
        printf '%s: %s\n' "$page" "$out"
        status=1
    fi
done
exit $status
