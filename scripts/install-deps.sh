#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Plenoro need, when missing.
#
#   scripts/install-deps.sh [run|native|windows|desktop|fuzz|bench|web|webtest|package|all]...
#
# run:     building Plenoro.exe and running it on the desktop (scripts/run.sh), nothing more:
#          the cross compiler, Wine, and what the run command asks the desktop (window manager,
#          resolution, the default viewer)
# native:  the engine, plenoro-chart with its manual page, their tests and benchmarks
# windows: the cross build with its tests, and Wine
# desktop: Xvfb, a window manager and the tools that drive the program from outside (tests,
#          screenshots), and the checkers of the menu entry
# fuzz:    clang with libFuzzer and the sanitizers, GMP for the fuzz targets' exact arbiters
# bench:   hyperfine, for bench/cli_startup.sh
# web:     the web page (scripts/run.sh --web): clang 19 for wasm32-wasi with its wasi-libc and
#          libc++ (llvm 19's archiver for link-time optimisation), binaryen's wasm-opt and esbuild
#          for the page's module and scripts, zopfli for the module's deflate, and the desktop's
#          browser
# webtest: the web page's tests and benchmark: node with npm, Debian's chromium with its
#          chromedriver and python3-selenium, WebKitGTK's WebKitWebDriver with its MiniBrowser
#          (under Xvfb), Firefox ESR, poppler's tools
# package: the Debian package (scripts/make-deb.sh) and its checks: dpkg-dev's dpkg-shlibdeps,
#          lintian, Python for the icons
set -euo pipefail

run=(cmake ninja-build g++-mingw-w64-x86-64-win32 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
     wine wine64 fonts-wine procps util-linux xdg-utils file python3 x11-utils x11-xserver-utils
     libfast-float-dev)
native=(cmake ninja-build g++ make googletest libgtest-dev libbenchmark-dev locales
        libdouble-conversion-dev libfast-float-dev help2man groff-base man-db bsdextrautils)
windows=("${run[@]}" googletest)
desktop=(xvfb xauth xdotool imagemagick x11-utils openbox desktop-file-utils libglib2.0-bin)
fuzz=(clang libclang-rt-14-dev libgmp-dev libfast-float-dev nlohmann-json3-dev)
bench=(hyperfine)
package=(dpkg-dev lintian python3 desktop-file-utils man-db)
web=(cmake ninja-build python3 xdg-utils libfast-float-dev clang-19 lld-19 llvm-19 wasi-libc
     libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32 binaryen esbuild zopfli)
webtest=("${web[@]}" nodejs chromium chromium-driver python3-selenium poppler-utils
         webkit2gtk-driver xvfb firefox-esr)
# npm comes with Node.js where Node.js is not Debian's own; with Debian's, it is a package of its own.
command -v npm >/dev/null 2>&1 || webtest+=(npm)

wanted=()
for group in "${@:-all}"; do
    case $group in
        run) wanted+=("${run[@]}") ;;
        native) wanted+=("${native[@]}") ;;
        windows) wanted+=("${windows[@]}") ;;
        desktop) wanted+=("${desktop[@]}") ;;
        fuzz) wanted+=("${fuzz[@]}") ;;
        bench) wanted+=("${bench[@]}") ;;
        web) wanted+=("${web[@]}") ;;
        webtest) wanted+=("${webtest[@]}") ;;
        package) wanted+=("${package[@]}") ;;
        all) wanted+=("${native[@]}" "${windows[@]}" "${desktop[@]}" "${fuzz[@]}" "${webtest[@]}"
                      "${package[@]}") ;;
        *) echo "install-deps: unknown group '$group' (run, native, windows, desktop, fuzz, bench, web, webtest, package, all)" >&2
           exit 2 ;;
    esac
done

# One look at the package database for all of them: this runs at every start of the program.
declare -A installed=()
while read -r package status; do
    [[ $status == ?i* ]] && installed[${package%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for package in "${wanted[@]}"; do
    [[ -n ${installed[$package]:-} || " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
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
