#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Plenoro need, when missing.
#
#   scripts/install-deps.sh [native|windows|desktop|fuzz|all]...
#
# native:  the engine, its tests and benchmarks     windows: the cross build and Wine
# desktop: Xvfb and the tools that drive the program from outside (tests, screenshots)
# fuzz:    clang with libFuzzer and the sanitizers, GMP for the fuzz targets' exact arbiters
set -euo pipefail

native=(cmake ninja-build g++ make googletest libgtest-dev libbenchmark-dev
        libdouble-conversion-dev)
windows=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
         wine wine64 fonts-wine procps util-linux)
desktop=(xvfb xauth xdotool imagemagick x11-utils)
fuzz=(clang libclang-rt-14-dev libgmp-dev)

wanted=()
for group in "${@:-all}"; do
    case $group in
        native) wanted+=("${native[@]}") ;;
        windows) wanted+=("${windows[@]}") ;;
        desktop) wanted+=("${desktop[@]}") ;;
        fuzz) wanted+=("${fuzz[@]}") ;;
        all) wanted+=("${native[@]}" "${windows[@]}" "${desktop[@]}" "${fuzz[@]}") ;;
        *) echo "install-deps: unknown group '$group' (native, windows, desktop, fuzz, all)" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "Plenoro needs these Debian packages, and this system has no apt-get: ${missing[*]}" >&2
    exit 1
fi
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "Plenoro needs these Debian packages; install them as root and run this again:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q >/dev/null
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
