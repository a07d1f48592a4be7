#!/usr/bin/env bash
# The tree that scripts/run.sh configures (PLENORO_BUILD_TESTS=OFF, PLENORO_BUILD_CLI=OFF) needs
# none of the test and benchmark libraries: natively and for Windows, CMake configures it with
# GoogleTest, Google Benchmark and double-conversion made unfindable, and never reads
# GoogleTest's sources nor the command line's folder. The packages stay installed: the test
# hides them from CMake instead.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-program-only.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

for tree in native windows; do
    echo "-- $tree"
    options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=OFF -DPLENORO_BUILD_CLI=OFF
             -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
             -DCMAKE_DISABLE_FIND_PACKAGE_double-conversion=ON)
    [[ $tree == windows ]] && options+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake")
    cmake -S "$root" -B "$work/$tree" "${options[@]}" --trace-expand >"$work/$tree.log" 2>&1 ||
        fail "$tree: the program-only tree does not configure: $(tail -n 20 "$work/$tree.log")"
    if grep -E '(find_package|add_subdirectory)\((.*(GTest|benchmark|double-conversion|googletest)|cli ?\))' \
            "$work/$tree.log"; then
        fail "$tree: the program-only tree looks for a test library or the command line (above)"
    fi
done
echo "PASS"
