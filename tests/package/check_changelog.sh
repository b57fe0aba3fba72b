#!/bin/sh
# Fails when the changelog's entry of the project's version and the release in DIST name different
# kinds of file: each file of DIST is of one kind below, and the entry names a kind, by the words
# below, exactly when DIST holds a file of it. A file of no kind below fails too: its kind, and
# the words the entry calls it by, belong in the table.
#
#   tests/package/check_changelog.sh DIST VERSION
set -eu
dist=$1 version=$2
here=$(dirname "$0")
# The entry, its lines joined by single spaces.
entry=$(awk -v heading="## $version " '
    index($0, heading) == 1 { entry = 1; next }
    entry && /^## / { exit }
    entry { printf "%s ", $0 }' "$here/../../CHANGELOG.md" | tr -s ' ')
if [ -z "$entry" ]; then
    echo "CHANGELOG.md has no entry for $version" >&2
    exit 1
fi
# Each kind: the pattern of its files' names (the first that matches counts) and its words.
kinds=$(cat <<'LIST'
*.deb                 Debian packages
*.rpm                 RPM packages
*-linux-*.tar.gz      archives of statically linked programs
*-windows-*.zip       a zip for 64-bit Windows
*-npm.tgz             an npm package
*.html                a page
plom-[0-9]*.tar.gz    the source
SHA256SUMS            SHA256SUMS
LIST
)
status=0
found=
for file in "$dist"/*; do
    name=${file##*/}
    kind=$(echo "$kinds" | while read -r pattern words; do
        # shellcheck disable=SC2254 # the pattern is the table's
        case $name in $pattern) echo "$pattern" && break ;; esac
    done)
    if [ -z "$kind" ]; then
        echo "$dist/$name: a file of no kind tests/package/check_changelog.sh knows" >&2
        status=1
    fi
    found="$found|$kind|"
done
echo "$kinds" | {
    while read -r pattern words; do
        case $found in *"|$pattern|"*) made=yes ;; *) made=no ;; esac
        case $entry in *"$words"*) named=yes ;; *) named=no ;; esac
        if [ $made = yes ] && [ $named = no ]; then
            echo "CHANGELOG.md's $version entry does not name the $words ($pattern) of $dist" >&2
            status=1
        elif [ $made = no ] && [ $named = yes ]; then
            echo "CHANGELOG.md's $version entry names $words, but $dist has no $pattern" >&2
            status=1
        fi
    done
    exit $status
}
