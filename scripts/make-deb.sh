#!/usr/bin/env bash
# Makes Plenoro's Debian package, build/native/plenoro_<version>_<arch>.deb: builds what it
# holds in the three build trees (plenoro-chart natively, the web page in build/wasm, Plenoro.exe
# in build/windows; a tree already configured, as the test command configures it, is built as
# it is) and packs them (the native tree's "deb" target, tools/make-deb). Installs the Debian
# packages it needs first.
#
#   scripts/make-deb.sh
#   sudo apt install ./build/native/plenoro_1.0.0.1_amd64.deb
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/install-deps.sh native run web package

# A tree is configured only when it has never been: one that the test command configured keeps
# its tests.
configure() {
    local tree=$1
    shift
    [[ -f $tree/CMakeCache.txt ]] || cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
configure build/wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DPLENORO_BUILD_TESTS=OFF
cmake --build build/wasm --target plenoro_page plenoro_site
configure build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPLENORO_BUILD_TESTS=OFF \
          -DPLENORO_BUILD_CLI=OFF
cmake --build build/windows --target Plenoro
configure build/native -DPLENORO_BUILD_TESTS=OFF -DPLENORO_BUILD_CLI=ON
cmake --build build/native --target deb
