#!/bin/sh
# Checks a package of a build without installing anything: unpacks it into a
# temporary folder, checks what it holds, and runs the table of cases against
# the programs found there, through the build's emulator if any.
#
#   check_package.sh deb|tgz|zip|rpm|npm DIR "PROGRAM..." DEB_ARCH- TABLE RUNNER [EMULATOR...]
#
# DIR is the build's packages/ folder, which holds one package of the kind;
# DEB_ARCH, followed by a "-" so that an empty one stays an argument, is the
# Debian architecture of a .deb. The npm package is installed, as its users
# install it, into a temporary prefix: offline, with a cache of its own, by
# the npm and node first on PATH (the wasi build's tests put the project's
# first: cmake/node.cmake).
set -eu
kind=$1 dir=$2 programs=$3 deb_arch=${4%-} table=$5 runner=$6
shift 6
here=$(dirname "$0")
name=*.$kind
[ "$kind" = tgz ] && name=*.tar.gz
[ "$kind" = npm ] && name=*-npm.tgz
package=$(find "$dir" -maxdepth 1 -name "$name" | head -n 1)
if [ ! -f "$package" ]; then
    echo "no .$kind package in $dir: run cpack in its build first" >&2
    exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
    echo "$package: $*"
    status=1
}
cases() { # PLATFORM DIR [EMULATOR...]: the table against the programs in DIR, all at once
    platform=$1 dir=$2 suffix= runs=
    shift 2
    [ "$platform" = windows ] && suffix=.exe
    for program in $programs; do
        "$runner" "$table" "$program" "$platform" "$@" "$dir/$program$suffix" >"$scratch/$program.out" &
        runs="$runs $!"
    done
    for run in $runs; do
        wait "$run" || status=1
    done
    for program in $programs; do
        cat "$scratch/$program.out"
    done
}
# The package's name without its suffix: the folder an archive unpacks into.
top=$(basename "$package")
top=${top%.*}
top=${top%.tar}

case $kind in
deb)
    dpkg-deb -c "$package" |
        awk '{ printf "%s %s", substr($1, 1, 1), $6; if ($7 == "->") printf " -> %s", $8; print "" }' \
            >"$scratch/contents"
    {
        printf 'd ./usr/%s\n' '' bin/ share/ share/doc/ share/doc/plom/ share/man/ share/man/man1/
        echo "- ./usr/share/doc/plom/changelog.gz"
        echo "- ./usr/share/doc/plom/copyright"
        for program in $programs; do
            echo "- ./usr/bin/$program"
            if [ "$program" = plomit ]; then
                echo "- ./usr/share/man/man1/plomit.1.gz"
            else
                echo "l ./usr/share/man/man1/$program.1.gz -> plomit.1.gz"
            fi
        done
    } | LC_ALL=C sort >"$scratch/expected"
    LC_ALL=C sort -o "$scratch/contents" "$scratch/contents"
    diff -u "$scratch/expected" "$scratch/contents" || fail "not the expected contents"
    [ "$(dpkg-deb -f "$package" Architecture)" = "$deb_arch" ] || fail "Architecture is not $deb_arch"
    lintian --fail-on error,warning "$package" || fail "lintian finds fault with it"
    depends=$(dpkg-deb -f "$package" Depends)
    echo "$depends" | grep -Eqx 'libc6 \(>= [0-9]+\.[0-9]+\)' ||
        fail "depends on \"$depends\", not on the C library alone"
    # README.md says which Debian and Ubuntu releases have a C library new
    # enough: Debian 12 (glibc 2.36) and Ubuntu 22.04 (2.35) or later, not
    # Debian 11 or Ubuntu 20.04 (2.31). When this fails, change it there.
    glibc=${depends#*>= }
    glibc=${glibc%)}
    dpkg --compare-versions "$glibc" gt 2.31 && dpkg --compare-versions "$glibc" le 2.35 ||
        fail "needs glibc $glibc: the releases README.md names for the .deb no longer hold"
    dpkg-deb -x "$package" "$scratch/deb"
    # The changelog, made from CHANGELOG.md, begins with this version's entry.
    version=$(dpkg-deb -f "$package" Version)
    logged=$(gzip -dc "$scratch/deb/usr/share/doc/plom/changelog.gz" | dpkg-parsechangelog -l - -S Version)
    [ "$logged" = "$version" ] || fail "the changelog's newest entry is $logged's, not $version's"
    cases linux "$scratch/deb/usr/bin" "$@"
    sh "$here/check_libraries.sh" elf "$scratch"/deb/usr/bin/* || status=1
    ;;
tgz)
    tar -xzf "$package" -C "$scratch"
    for file in README LICENSE $(for p in $programs; do echo "bin/$p share/man/man1/$p.1"; done); do
        [ -e "$scratch/$top/$file" ] || fail "no $file"
    done
    cases linux "$scratch/$top/bin" "$@"
    sh "$here/check_libraries.sh" static "$scratch/$top"/bin/* || status=1
    ;;
rpm)
    # The static programs in /usr/bin and the manual pages, owned by root,
    # and no folder of the system's; they need nothing.
    rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}:%{FILEGROUPNAME} %{FILENAMES} %{FILELINKTOS}\n]' \
        "$package" | sed 's/ $//' | LC_ALL=C sort >"$scratch/contents"
    for program in $programs; do
        echo "-rwxr-xr-x root:root /usr/bin/$program"
        if [ "$program" = plomit ]; then
            echo "-rw-r--r-- root:root /usr/share/man/man1/plomit.1"
        else
            echo "lrwxrwxrwx root:root /usr/share/man/man1/$program.1 plomit.1"
        fi
    done | LC_ALL=C sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/contents" || fail "not the expected contents"
    # Its name is RPM's: NAME-VERSION-RELEASE.ARCH.rpm.
    name=$(rpm -qp --qf '%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm' "$package")
    [ "$name" = "$(basename "$package")" ] || fail "its header names it $name"
    rpm -qp --qf '%{RELEASE} %{LICENSE} %{BUILDHOST}\n' "$package" | grep -qx '1 MIT reproducible' ||
        fail "not release 1, licence MIT, built on the host \"reproducible\": $(rpm -qp --info "$package")"
    requires=$(rpm -qp --requires "$package" | grep -v '^rpmlib(' || true)
    [ -z "$requires" ] || fail "requires more than rpm's own features: $requires"
    # The newest changelog entry is of this version.
    rpm -qp --changelog "$package" | head -n 1 |
        grep -q -- " - $(rpm -qp --qf '%{VERSION}-%{RELEASE}' "$package")\$" ||
        fail "its newest changelog entry is not of its version: $(rpm -qp --changelog "$package" | head -n 1)"
    mkdir "$scratch/rpm"
    rpm2cpio "$package" | (cd "$scratch/rpm" && cpio -idm --quiet)
    cases linux "$scratch/rpm/usr/bin" "$@"
    sh "$here/check_libraries.sh" static "$scratch"/rpm/usr/bin/* || status=1
    ;;
zip)
    unzip -q "$package" -d "$scratch"
    cases windows "$scratch/$top" "$@"
    sh "$here/check_libraries.sh" pe "$scratch/$top"/*.exe || status=1
    for text in README.txt LICENSE.txt plomit.txt; do
        [ -f "$scratch/$top/$text" ] || fail "no $text"
        awk '!/\r$/ { bad = 1 } END { exit bad }' "$scratch/$top/$text" ||
            fail "$text has lines without CR LF"
    done
    # The manual, which the programs' usage text names, rendered whole.
    grep -q '^EXIT STATUS' "$scratch/$top/plomit.txt" || fail "plomit.txt is not the manual page"
    grep -qF "\\$top>" "$scratch/$top/README.txt" || fail "README.txt does not name the folder $top"
    ;;
npm)
    # Each program's command, WebAssembly program and manual page, the
    # launcher, and what npm wants of a package.
    tar -tzf "$package" | LC_ALL=C sort >"$scratch/contents"
    {
        echo package/LICENSE package/README.md package/lib/node-run.js package/package.json
        for program in $programs; do
            echo "package/bin/$program.js package/lib/$program.wasm package/man/$program.1"
        done
    } | tr ' ' '\n' | LC_ALL=C sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/contents" || fail "not the expected contents"
    prefix=$scratch/prefix
    npm_config_cache=$scratch/npm-cache npm install --global --prefix "$prefix" --offline \
        --no-audit --no-fund --loglevel=error "$(realpath "$package")" >/dev/null ||
        fail "npm install failed"
    for program in $programs; do
        [ -f "$prefix/share/man/man1/$program.1" ] || fail "npm installed no manual page $program.1"
    done
    cases wasi "$prefix/bin"
    sh "$here/check_libraries.sh" wasm "$prefix"/lib/node_modules/plom/lib/*.wasm || status=1
    ;;
*)
    echo "usage: $0 deb|tgz|zip|rpm|npm DIR \"PROGRAM...\" DEB_ARCH TABLE RUNNER [EMULATOR...]" >&2
    exit 2
    ;;
esac
exit $status
