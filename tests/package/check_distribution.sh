#!/usr/bin/env bash
# Builds an unpacked source release the way distributions build, each build
# as a packager types it, and fails when one does not work:
#
#   plain     CMake with its default generator, no preset, Debian's flags
#             (dpkg-buildflags, every hardening feature, CPPFLAGS folded into
#             CFLAGS and CXXFLAGS as debhelper does) in the environment; every
#             test; DESTDIR=... cmake --install
#   no-tests  the same with -DBUILD_TESTING=OFF, GoogleTest and the benchmark
#             library kept from being found
#   debian    Debian's own tools, dh with its cmake build system, with the
#             debian/ folder of tests/package/debian (a test fixture, not packaging of
#             the project); lintian finds nothing
#
#   tests/package/check_distribution.sh SOURCE_DIR [STEP...]
#
# SOURCE_DIR is the unpacked release, plom-VERSION/ (a git archive of the
# commit, as dist/plom-VERSION.tar.gz holds it); every step runs when none is
# named. The checks never change it: each works on a copy, which the two CMake
# builds make read-only and compare, file by file, before and after. Every
# build runs without network (unshare) and with an empty HOME that must stay
# empty; the programs and manual pages must be installed in their places and
# nothing else; each compiler command of the programs' sources must hold the
# distribution's flags with none of the project's after them that would
# override one; the installed programs must have each hardening feature
# dpkg-buildflags enables; no test may need an emulator (Wine, qemu); a test
# whose tool is missing (the manual page's checkers) must be skipped.
#
# The exhaustive check covers PLOM_EXHAUSTIVE_RANGE, "first last" (0 1048575
# unless set; set but empty: every n). CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL (this machine's cores unless set) are the jobs.
set -euo pipefail
usage() {
    echo "usage: $0 SOURCE_DIR [plain|no-tests|debian]..." >&2
    exit 2
}
[ $# -ge 1 ] && [ -d "$1" ] || usage
source_dir=$(cd "$1" && pwd)
shift
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(plain no-tests debian)
for step in "${steps[@]}"; do
    case $step in plain | no-tests | debian) ;; *) usage ;; esac
done
name=${source_dir##*/}
version=${name#plom-}
if ! [[ $name =~ ^plom-[0-9]+(\.[0-9]+)*$ ]]; then
    echo "$0: $source_dir is not a source release: its folder is plom-VERSION" >&2
    exit 2
fi

export PLOM_EXHAUSTIVE_RANGE=${PLOM_EXHAUSTIVE_RANGE-0 1048575}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export LC_ALL=C.UTF-8

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
status=0
fail() {
    echo "$0: $*" >&2
    status=1
}

# Without network: a network namespace of its own, with no interface up.
# Not as root, the user namespace that allows it maps the user to itself.
isolate=(unshare --net)
[ "$(id -u)" = 0 ] || isolate+=(--map-current-user)
if ! "${isolate[@]}" true 2>/dev/null; then
    echo "$0: '${isolate[*]}' fails here: the builds cannot be kept from the network" >&2
    exit 1
fi
mkdir "$scratch/home"
export HOME=$scratch/home

# The programs, as the table of programs/programs.hpp names them, and the
# manual page, of which the other programs' pages are links.
mapfile -t programs < <(sed -n 's/^ *\.name = "\([a-z0-9]*\)",$/\1/p' "$source_dir/programs/programs.hpp")
page=$(cd "$source_dir/man" && ls -- *.1.in)
page=${page%.in}

# Every file and link under DIR, with its permissions, and a link's target.
listing() {
    (cd "$1" && find . -mindepth 1 -printf '%y %m %P -> %l\n' | sed 's/ -> $//' | LC_ALL=C sort)
}

# DEST holds the programs and manual pages where PREFIX (/usr) puts them, and
# nothing else; MAN_SUFFIX is .gz when the pages are compressed.
check_installed() { # DEST MAN_SUFFIX
    local dest=$1 gz=$2 p
    {
        for p in "${programs[@]}"; do
            echo "f 755 usr/bin/$p"
            if [ "$p.1" = "$page" ]; then
                echo "f 644 usr/share/man/man1/$p.1$gz"
            else
                echo "l 777 usr/share/man/man1/$p.1$gz -> $page$gz"
            fi
        done
    } | LC_ALL=C sort >"$scratch/expected"
    listing "$dest" | grep -v '^d ' | grep -v "^. [0-7]* usr/share/doc/" >"$scratch/installed"
    diff -u "$scratch/expected" "$scratch/installed" >&2 || fail "$dest: not what was expected in it"
}

# Each hardening feature that dpkg-buildflags enables is in each PROGRAM.
check_hardening() { # PROGRAM...
    local program feature
    for feature in $(dpkg-buildflags --query-features hardening |
        awk '/^Feature:/ { f = $2 } /^Enabled: yes/ { print f }'); do
        for program in "$@"; do
            case $feature in
            pie) readelf -hW "$program" | grep -q 'Type: *DYN' ;;
            relro) readelf -lW "$program" | grep -q GNU_RELRO ;;
            bindnow) readelf -dW "$program" | grep -Eq 'BIND_NOW|Flags:.* NOW' ;;
            stackprotector*) readelf --dyn-syms -W "$program" | grep -q __stack_chk_fail ;;
            branch) readelf -nW "$program" | grep -Eq 'IBT|BTI' ;;
            *) true ;; # visible in the compiler's command only (format, fortify)
            esac || fail "$program: built without the hardening feature $feature"
        done
    done
}

# Each compiler command of the sources of what is installed (engine/,
# console/, programs/) holds the distribution's flags, CFLAGS or CXXFLAGS,
# and after them none of the project's that would override one of them: an
# optimization or debug level, a hardening option, warnings made errors.
check_flags() { # BUILD
    local commands=$1/compile_commands.json
    [ -f "$commands" ] || {
        fail "no $commands"
        return
    }
    awk -v src="$tree/" -v cflags=" $CFLAGS " -v cxxflags=" $CXXFLAGS " '
        /^ *"command": / { command = $0 }
        /^ *"file": / {
            file = $0
            sub(/^ *"file": "/, "", file)
            sub(/",?$/, "", file)
            rel = substr(file, length(src) + 1)
            if (substr(file, 1, length(src)) != src || rel !~ /^(engine|console|programs)\//)
                next
            checked++
            flags = rel ~ /\.c$/ ? cflags : cxxflags
            at = index(command, flags)
            if (at == 0) {
                print rel ": the distribution'"'"'s flags are not in \"" command "\""
                bad = 1
                next
            }
            n = split(substr(command, at + length(flags)), words, " ")
            for (i = 1; i <= n; i++)
                if (words[i] ~ /^-(O|g|w$|Werror|U|D_FORTIFY_SOURCE|fstack-|fno-stack-|fcf-protection|fPI|fpi|fno-PI|fno-pi|no-pie)/) {
                    print rel ": " words[i] " after the distribution'"'"'s flags"
                    bad = 1
                }
        }
        END {
            if (!checked)
                print "no command compiles a source of " src "engine/, console/ or programs/"
            exit bad || !checked
        }' "$commands" >&2 || fail "the programs are not built with the distribution's flags alone"
}

# The source tree, read-only, and what it holds, to compare after the build.
readonly_tree() {
    tree=$scratch/read-only/$name
    mkdir -p "${tree%/*}"
    cp -a "$source_dir" "$tree"
    chmod -R a-w "$tree"
    listing "$tree" >"$scratch/tree-before"
    find "$tree" -printf '%P %s %T@\n' | LC_ALL=C sort >>"$scratch/tree-before"
}
check_tree_unchanged() {
    listing "$tree" >"$scratch/tree-after"
    find "$tree" -printf '%P %s %T@\n' | LC_ALL=C sort >>"$scratch/tree-after"
    diff -u "$scratch/tree-before" "$scratch/tree-after" >&2 || fail "the build wrote into the source tree"
    [ -z "$(ls -A "$HOME")" ] || fail "the build wrote into HOME: $(ls -A "$HOME")"
}

# Debian's flags, as a package build exports them (in the source folder, for
# its -ffile-prefix-map), CPPFLAGS folded in as debhelper's cmake does.
distribution_flags() {
    eval "$(cd "$tree" && dpkg-buildflags --export=sh)"
    export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
}

step_plain() {
    local b=$scratch/plain dest=$scratch/plain-dest
    readonly_tree
    distribution_flags
    "${isolate[@]}" cmake -S "$tree" -B "$b" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr
    "${isolate[@]}" cmake --build "$b"
    "${isolate[@]}" ctest --test-dir "$b" --output-on-failure --no-tests=error || fail "a test failed"
    # The exhaustive check ran over the range it was given.
    if [ -n "$PLOM_EXHAUSTIVE_RANGE" ] &&
        ! grep -qF "inputs (${PLOM_EXHAUSTIVE_RANGE/ / to })" "$b/Testing/Temporary/LastTest.log"; then
        fail "the exhaustive check did not run over PLOM_EXHAUSTIVE_RANGE, $PLOM_EXHAUSTIVE_RANGE"
    fi
    # No test runs through an emulator.
    if ctest --test-dir "$b" --show-only=json-v1 | grep -Eq '"([^"]*/)?(qemu-[a-z0-9_]+|wine[a-z0-9-]*)"'; then
        fail "a test of the native build runs under Wine or qemu"
    fi
    # Without the manual page's checkers on PATH, their tests are skipped.
    mkdir -p "$scratch/bare-path"
    ln -sf "$(command -v sh)" "$scratch/bare-path/sh"
    PATH=$scratch/bare-path "$(command -v ctest)" --test-dir "$b" -R '^man_page_' >"$scratch/skipped" 2>&1 ||
        fail "without groff and mandoc, their tests fail instead of being skipped: $(cat "$scratch/skipped")"
    [ "$(grep -c 'man_page_.*\*\*\*Skipped' "$scratch/skipped")" = 2 ] ||
        fail "without groff and mandoc, their tests are not skipped: $(cat "$scratch/skipped")"
    DESTDIR=$dest "${isolate[@]}" cmake --install "$b"
    check_installed "$dest" ""
    check_flags "$b"
    check_hardening "$dest"/usr/bin/*
    check_tree_unchanged
    # The release's folder carries the project's version.
    grep -qx "CMAKE_PROJECT_VERSION:STATIC=$version" "$b/CMakeCache.txt" ||
        fail "$name is not the folder of the project's version: $(grep CMAKE_PROJECT_VERSION: "$b/CMakeCache.txt")"
}

step_no-tests() {
    local b=$scratch/no-tests dest=$scratch/no-tests-dest
    readonly_tree
    distribution_flags
    "${isolate[@]}" cmake -S "$tree" -B "$b" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
        -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    "${isolate[@]}" cmake --build "$b"
    DESTDIR=$dest "${isolate[@]}" cmake --install "$b"
    check_installed "$dest" ""
    check_flags "$b"
    check_hardening "$dest"/usr/bin/*
    check_tree_unchanged
}

step_debian() {
    local top=$scratch/debian deb
    mkdir -p "$top"
    deb=$top/$name
    cp -a "$source_dir" "$deb"
    cp -r "$source_dir/tests/package/debian" "$deb/debian"
    cp "$source_dir/packaging/copyright" "$deb/debian/copyright"
    cat >"$deb/debian/changelog" <<EOF
plom ($version) unstable; urgency=medium

  * Built from the source release.

 -- The plom project <plom@example.org>  $(date -R)
EOF
    local options="${DEB_BUILD_OPTIONS:-}"
    [[ $options == *parallel=* ]] || options="$options parallel=$CMAKE_BUILD_PARALLEL_LEVEL"
    if ! (cd "$deb" && DEB_BUILD_OPTIONS=$options "${isolate[@]}" dpkg-buildpackage -us -uc -b) \
        >"$top/build.log" 2>&1; then
        cat "$top/build.log" >&2
        fail "dpkg-buildpackage failed"
        return
    fi
    local package
    package=$(echo "$top"/plom_"${version}"_*.deb)
    [ -f "$package" ] || {
        fail "dpkg-buildpackage made no plom_${version}_ARCH.deb: $(ls "$top")"
        return
    }
    lintian --fail-on error,warning "$top"/*.deb || fail "lintian finds fault with the package"
    dpkg-deb -x "$package" "$top/unpacked"
    check_installed "$top/unpacked" .gz
    check_hardening "$top"/unpacked/usr/bin/*
}

for step in "${steps[@]}"; do
    echo "== $name: the $step build"
    started=$SECONDS
    # In a subshell of its own, which stops at the first command that fails
    # (not under ||, which would turn that off).
    set +e
    (
        set -e
        status=0
        "step_$step"
        exit $status
    )
    [ $? = 0 ] || status=1
    set -e
    echo "   ($((SECONDS - started)) s)"
done
exit $status
