#!/usr/bin/env bash
# Builds Plenoro and runs every test: the engine natively (with the number-text comparison
# against double-conversion), then the engine, the program's dialogs and the end-to-end run of
# Plenoro.exe under Wine, and the release checks (two clean builds of Plenoro.exe compared, the
# Windows zip's contents). Installs the Debian packages it needs first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh all

echo "== Native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=ON -DPLENORO_BUILD_CLI=ON >/dev/null
cmake --build build/native
(cd build/native && ctest --output-on-failure -j "$jobs")

echo "== Windows build and tests under Wine"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=ON -DPLENORO_BUILD_CLI=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build/windows

# One prefix for the whole run, made once and kept; a warm wine server spares every test the
# few seconds of starting one. The server is stopped whatever the outcome.
export PLENORO_TEST_WINEPREFIX=$root/build/wine-test-prefix
tools/make-wine-prefix "$PLENORO_TEST_WINEPREFIX"
export WINEPREFIX=$PLENORO_TEST_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'WINEPREFIX=$PLENORO_TEST_WINEPREFIX wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p || true  # a server already running for the prefix serves as well
env -u DISPLAY wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# Dialog tests run headless (Wine's null display) so that nothing appears on the desktop of the
# person running them; the end-to-end test brings an X display of its own.
(cd build/windows && env -u DISPLAY ctest --output-on-failure -j "$jobs")
