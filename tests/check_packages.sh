#!/bin/sh
# Checks the three packages of a build without installing anything: unpacks
# each into a temporary folder and runs the table of cases against the
# programs found there, the Windows ones through the command given.
#
#   check_packages.sh BUILD VERSION TABLE RUNNER WINDOWS_COMMAND...
set -eu
build=$1 version=$2 table=$3 runner=$4
shift 4
here=$(dirname "$0")
deb=$build/plom_${version}_amd64.deb
tgz=$build/plom-$version-linux-x86_64.tar.gz
zip=$build/plom-$version-windows-x86_64.zip
for package in "$deb" "$tgz" "$zip"; do
    if [ ! -f "$package" ]; then
        echo "no $package: run cpack in $build (the package step of the workflow) first" >&2
        exit 1
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
    echo "$*"
    status=1
}
cases() { # PLATFORM DIR [COMMAND...]: the table against the programs in DIR
    platform=$1 dir=$2 suffix=
    shift 2
    [ "$platform" = windows ] && suffix=.exe
    for program in plomit plomvar plomsen; do
        "$runner" "$table" $program "$platform" "$@" "$dir/$program$suffix" || status=1
    done
}

# The Debian package: what it holds, what it depends on, and its programs.
dpkg-deb -c "$deb" |
    awk '{ printf "%s %s", substr($1, 1, 1), $6; if ($7 == "->") printf " -> %s", $8; print "" }' \
        >"$scratch/contents"
cat >"$scratch/expected" <<'LIST'
d ./usr/
d ./usr/bin/
- ./usr/bin/plomit
- ./usr/bin/plomsen
- ./usr/bin/plomvar
d ./usr/share/
d ./usr/share/doc/
d ./usr/share/doc/plom/
- ./usr/share/doc/plom/changelog.gz
- ./usr/share/doc/plom/copyright
d ./usr/share/man/
d ./usr/share/man/man1/
- ./usr/share/man/man1/plomit.1.gz
l ./usr/share/man/man1/plomsen.1.gz -> plomit.1.gz
l ./usr/share/man/man1/plomvar.1.gz -> plomit.1.gz
LIST
diff -u "$scratch/expected" "$scratch/contents" || fail "$deb: not the expected contents"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
"libc6 (>= "*) ;;
*) fail "$deb: depends on \"$depends\", not on the C library alone" ;;
esac
dpkg-deb -x "$deb" "$scratch/deb"
cases linux "$scratch/deb/usr/bin"
sh "$here/check_libraries.sh" elf "$scratch"/deb/usr/bin/* || status=1

# The static archive.
tar -xzf "$tgz" -C "$scratch"
static=$scratch/plom-$version-linux-x86_64
for file in bin/plomit bin/plomvar bin/plomsen share/man/man1/plomit.1 share/man/man1/plomvar.1 \
    share/man/man1/plomsen.1 README LICENSE; do
    [ -e "$static/$file" ] || fail "$tgz: no $file"
done
cases linux "$static/bin"
sh "$here/check_libraries.sh" static "$static"/bin/* || status=1

# The Windows zip: the programs under the command given, text in CR LF lines.
unzip -q "$zip" -d "$scratch"
windows=$scratch/plom-$version-windows-x86_64
cases windows "$windows" "$@"
sh "$here/check_libraries.sh" pe "$windows"/*.exe || status=1
for text in README.txt LICENSE.txt; do
    awk '!/\r$/ { bad = 1 } END { exit bad }' "$windows/$text" || fail "$zip: $text has lines without CR LF"
done
exit $status
