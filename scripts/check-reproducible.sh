#!/usr/bin/env bash
# Shows that the Release Plenoro.exe is reproducible: builds it twice from scratch, from two
# copies of this checkout at different paths into build folders of different names, one after
# the other (so at different times), the second in another time zone and with another umask, and
# compares the two files byte for byte. Also checks what the release must not carry: a symbol
# table, debug sections, any path of either build, more than 256 KiB.
#
#   scripts/check-reproducible.sh        exit status 0 when every check holds
#
# Configures and builds only the Plenoro target, twice: about a minute on two busy cores. Takes
# the working tree as it is, uncommitted changes included; needs the Windows build's packages
# (install-deps.sh windows).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-reproducible: $*" >&2
    exit 1
}

# The checkout's files without its build trees: git's list where there is one (ignored files
# left out, untracked ones kept), else everything but build/.
copy_sources() {
    local target=$1
    mkdir -p "$target"
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # (Files deleted but not yet committed are still in git's list.)
        (cd "$root" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                if [[ -e $file ]]; then printf '%s\0' "$file"; fi
            done | tar --null -T - -cf -) | tar -xf - -C "$target"
    else
        tar -C "$root" --exclude=./build -cf - . | tar -xf - -C "$target"
    fi
}

build() {
    local source=$1 tree=$2
    cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" >/dev/null
    cmake --build "$tree" --target Plenoro -j "$jobs" >/dev/null
}

copy_sources "$work/first/plenoro"
copy_sources "$work/second-copy/src/Plenoro source"
build "$work/first/plenoro" "$work/first/plenoro/build/windows"
(umask 077 && TZ=Pacific/Kiritimati build "$work/second-copy/src/Plenoro source" \
                                         "$work/second-copy/windows-release")
first=$work/first/plenoro/build/windows/app/Plenoro.exe
second=$work/second-copy/windows-release/app/Plenoro.exe

if ! cmp -s "$first" "$second"; then
    echo "The two builds of Plenoro.exe differ (offset, then the octal bytes of each):" >&2
    cmp -l "$first" "$second" | head -20 >&2 || true
    fail "Plenoro.exe is not reproducible"
fi

objdump=x86_64-w64-mingw32-objdump
if "$objdump" -h "$first" | grep -q ' \.debug'; then
    fail "Plenoro.exe has debug sections"
fi
if "$objdump" -f "$first" | grep -q 'HAS_SYMS'; then
    fail "Plenoro.exe has a symbol table"
fi
if strings -a "$first" | grep -Fq -e "$work" -e "$root"; then
    fail "Plenoro.exe holds the path of its build"
fi
# The size that the program's own code, its resources and the run-time library's parts it uses
# come to, with room to grow; a jump beyond it means that something large came in unasked (a
# linker map shows what: -Wl,-Map,Plenoro.map).
size=$(stat -c %s "$first")
if ((size > 256 * 1024)); then
    fail "Plenoro.exe is $size bytes, more than 256 KiB"
fi

echo "Plenoro.exe: two builds identical, $size bytes, sha256 $(sha256sum "$first" | cut -c1-16)"
