#!/usr/bin/env bash
# Shows that the Windows release is reproducible: builds Plenoro.exe, plenoro-chart.exe and the
# download's zip twice from scratch, from two copies of this checkout at different paths into
# build folders of different names, one after the other (so at different times), the second in
# another time zone and with another umask, and compares the results byte for byte. Also checks
# what the programs must not carry: a symbol table, debug sections, any path of either build, a
# size beyond their limits (256 KiB for Plenoro.exe, 2 MiB for plenoro-chart.exe).
#
#   scripts/check-reproducible.sh        exit status 0 when every check holds
#
# Configures and builds the programs alone (no tests), twice: a few minutes on two busy cores.
# Takes the working tree as it is, uncommitted changes included, and dates the zip's entries
# with the time of the last commit (or $SOURCE_DATE_EPOCH); needs the Windows build's packages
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

# The copies are no git checkouts: both date the zip's entries with this commit's time.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
fi
export SOURCE_DATE_EPOCH

build() {
    local source=$1 tree=$2
    cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=OFF \
          -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" >/dev/null
    cmake --build "$tree" --target package -j "$jobs" >/dev/null
}

copy_sources "$work/first/plenoro"
copy_sources "$work/second-copy/src/Plenoro source"
build "$work/first/plenoro" "$work/first/plenoro/build/windows"
(umask 077 && TZ=Pacific/Kiritimati build "$work/second-copy/src/Plenoro source" \
                                         "$work/second-copy/windows-release")
first_tree=$work/first/plenoro/build/windows
second_tree=$work/second-copy/windows-release

# A program of the release: the same bytes from both builds, nothing of the build in it.
check_program() {
    local name=$1 limit=$2 first=$first_tree/$3 second=$second_tree/$3 size
    if ! cmp -s "$first" "$second"; then
        echo "The two builds of $name differ (offset, then the octal bytes of each):" >&2
        cmp -l "$first" "$second" | head -20 >&2 || true
        fail "$name is not reproducible"
    fi
    local objdump=x86_64-w64-mingw32-objdump
    if "$objdump" -h "$first" | grep -q ' \.debug'; then
        fail "$name has debug sections"
    fi
    if "$objdump" -f "$first" | grep -q 'HAS_SYMS'; then
        fail "$name has a symbol table"
    fi
    if strings -a "$first" | grep -Fq -e "$work" -e "$root"; then
        fail "$name holds the path of its build"
    fi
    # The size that the program's own code, its resources and the run-time library's parts it
    # uses come to, with room to grow; a jump beyond it means that something large came in
    # unasked (a linker map shows what: -Wl,-Map,program.map).
    size=$(stat -c %s "$first")
    if ((size > limit)); then
        fail "$name is $size bytes, more than $((limit / 1024)) KiB"
    fi
    echo "$name: two builds identical, $size bytes, sha256 $(sha256sum "$first" | cut -c1-16)"
}

check_program Plenoro.exe $((256 * 1024)) app/Plenoro.exe
check_program plenoro-chart.exe $((2048 * 1024)) cli/plenoro-chart.exe

zip=$(cd "$first_tree" && ls Plenoro-*-win64.zip)
if ! cmp -s "$first_tree/$zip" "$second_tree/$zip"; then
    fail "the two builds of $zip differ"
fi
echo "$zip: two builds identical, sha256 $(sha256sum "$first_tree/$zip" | cut -c1-16)"
