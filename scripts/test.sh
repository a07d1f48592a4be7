#!/usr/bin/env bash
# Builds Plenoro and runs every test: the engine natively (with the number-text comparison
# against double-conversion), the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target, the web page (the engine in
# WebAssembly against plenoro-chart, the page in chromium, WebKit and Firefox, its folder for a web
# host, its accessibility), then the engine, the program's dialogs and the end-to-end runs of
# Plenoro.exe under Wine, and the release checks (two clean builds of the Windows programs and
# zip compared, the zip's contents), and the Debian package made from the three trees (its
# contents, an installation into a throwaway root, lintian). Installs the Debian packages it needs
# first. The last line of output is "N passed, N failed" over every test it
# ran; the exit status is non-zero when any test failed or a step stopped the run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

# ---- Counting: each stage adds its tests; the summary line is printed however the script ends.
passed=0 failed=0
failed_tests=()  # "tree: test" of every failed test, listed before the summary line
at_exit=()  # commands run before the summary line, e.g. stopping a server
finish() {
    local status=$? command
    for command in "${at_exit[@]}"; do eval "$command" >/dev/null 2>&1 || true; done
    ((${#failed_tests[@]} == 0)) || printf 'failed: %s\n' "${failed_tests[@]}"
    ((status == 0 || failed > 0)) || failed=1  # a build or set-up step stopped the run
    echo "$passed passed, $failed failed"
    ((failed == 0)) || exit 1
}
trap finish EXIT

junit_count() { grep -m 1 -o "$1=\"[0-9]*\"" "$2" | tr -dc 0-9; }
# Runs CTest in a build tree (further arguments go to CTest) and adds its tests to the counts,
# read from CTest's JUnit report. A run that fails without a failed test counts as one failure.
ctest_stage() {
    local tree=$1 report status=0 tests=0 failures=0 skipped=0 disabled=0
    shift
    report=$(cd "$tree" && pwd)/ctest-junit.xml
    rm -f "$report"
    (cd "$tree" && ctest --output-on-failure -j "$jobs" --output-junit "$report" "$@") || status=$?
    if [[ -f $report ]]; then  # the counts are attributes of its first element, <testsuite>
        tests=$(junit_count tests "$report") failures=$(junit_count failures "$report")
        skipped=$(junit_count skipped "$report") disabled=$(junit_count disabled "$report")
        local name
        while IFS= read -r name; do failed_tests+=("$tree: $name"); done < <(
            grep -o '<testcase name="[^"]*"[^>]*status="fail"' "$report" | sed 's/<testcase name="\([^"]*\)".*/\1/')
    fi
    ((status == 0 || failures > 0)) || failures=1
    passed=$((passed + tests - failures - skipped - disabled))
    failed=$((failed + failures))
}
# ----

scripts/install-deps.sh all

echo "== Native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=ON -DPLENORO_BUILD_CLI=ON >/dev/null
cmake --build build/native
ctest_stage build/native -LE package  # the Debian package's tests come last: they need every tree

echo "== Native tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_SANITIZE=ON >/dev/null
cmake --build build/sanitize
UBSAN_OPTIONS=print_stacktrace=1 ctest_stage build/sanitize

echo "== Fuzz targets, a short run each (fixed seeds; README: longer runs)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz
ctest_stage build/fuzz

echo "== The web page: the engine in WebAssembly against plenoro-chart, the page in chromium, WebKit and Firefox"
cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake \
      -DPLENORO_NATIVE_CHART="$root/build/native/cli/plenoro-chart" >/dev/null
cmake --build build/wasm
cmake --build build/wasm --target web_test_tools  # axe-core from npm, checked against its lock file
ctest_stage build/wasm

echo "== Windows build and tests under Wine"
# A tree configured before the build took mingw-w64's Win32 thread model keeps its old compiler
# for good: configure it anew.
if grep -qs 'CMAKE_CXX_COMPILER ".*-posix"' build/windows/CMakeFiles/*/CMakeCXXCompiler.cmake; then
    rm -rf build/windows/CMakeCache.txt build/windows/CMakeFiles
fi
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=ON -DPLENORO_BUILD_CLI=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build/windows

# One prefix for the whole run, made once and kept; a warm wine server spares every test the
# few seconds of starting one. The server is stopped whatever the outcome.
export PLENORO_TEST_WINEPREFIX=$root/build/wine-test-prefix
tools/make-wine-prefix "$PLENORO_TEST_WINEPREFIX"
export WINEPREFIX=$PLENORO_TEST_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
at_exit+=("WINEPREFIX=$(printf %q "$PLENORO_TEST_WINEPREFIX") wineserver -k")
wineserver -p 2>/dev/null || true  # fails when a server already runs for the prefix: that one serves
env -u DISPLAY wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# Dialog tests run headless (Wine's null display) so that nothing appears on the desktop of the
# person running them; the end-to-end test brings an X display of its own.
unset DISPLAY
ctest_stage build/windows

echo "== The Debian package: made from the three trees, its contents, installed into a throwaway root, lintian"
ctest_stage build/native -L package
