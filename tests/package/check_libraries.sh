#!/bin/sh
# Fails unless each program given loads exactly the shared libraries allowed:
#
#   check_libraries.sh elf PROGRAM...   NEEDED entries: libc.so.6, and the
#                                       program's own dynamic loader, which
#                                       some processors' hardened programs
#                                       ask for by name
#   check_libraries.sh static PROGRAM...  no NEEDED entry and no interpreter
#   check_libraries.sh pe PROGRAM...    imported DLLs: KERNEL32.dll and
#                                       msvcrt.dll, which every Windows has
#   check_libraries.sh wasm PROGRAM...  the modules a WebAssembly program
#                                       imports from: wasi_snapshot_preview1,
#                                       the system's calls, alone (listed by
#                                       node)
kind=$1
shift
status=0
for program in "$@"; do
    case $kind in
    elf)
        loader=$(readelf -l "$program" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
        got=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
            grep -vxF "${loader##*/}" | sort | tr '\n' ' ')
        want="libc.so.6 "
        ;;
    static)
        got=$(readelf -d -l "$program" | grep -E '\(NEEDED\)|INTERP' | tr '\n' ' ')
        want=
        ;;
    pe)
        got=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/.*DLL Name: //p' | sort | tr '\n' ' ')
        want="KERNEL32.dll msvcrt.dll "
        ;;
    wasm)
        got=$(node -e 'const fs = require("node:fs");
            const module = new WebAssembly.Module(fs.readFileSync(process.argv[1]));
            for (const i of WebAssembly.Module.imports(module)) console.log(i.module);' "$program" |
            sort -u | tr '\n' ' ')
        want="wasi_snapshot_preview1 "
        ;;
    *)
        echo "usage: $0 elf|static|pe|wasm PROGRAM..." >&2
        exit 2
        ;;
    esac
    if [ "$got" != "$want" ]; then
        echo "$program loads \"$got\", expected \"$want\""
        status=1
    fi
done
exit $status
