#!/usr/bin/env bash
# How long a second start of Plenoro takes through the run command, against Wine alone: from
# the command to the main dialog on the screen, for "scripts/run.sh" and for "wine Plenoro.exe"
# in the same Wine prefix, taken in turns (each first in every other round), with the prefix's
# wine server stopped before every start (Wine starts from cold each time, as after a while
# without Plenoro). Runs on an X display of its own (Xvfb) with a throwaway home, so the user's
# own prefix is never touched; the first start, which makes the prefix, is not counted. Prints
# every time and the medians.
#
#   bench/startup.sh [ROUNDS]          default 9 rounds
#
#   PLENORO_BUILD_DIR  the Windows build tree to use (default: build/windows in the checkout)
set -euo pipefail

rounds=${1:-9}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PLENORO_BUILD_DIR:-$root/build/windows}

"$root/scripts/install-deps.sh" run desktop

# shellcheck source=SCRIPTDIR/../tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"
session_begin startup-bench
home=$work/home
mkdir -p "$home"
export WINEPREFIX=$home/.local/share/plenoro/wineprefix

# Both as a desktop starts them, in the throwaway home and with the same environment (Wine
# rewrites the prefix's regional settings when the locale changes from one start to the next).
in_home() {
    env -i PATH="$PATH" HOME="$home" LANG="${LANG:-C.UTF-8}" DISPLAY="$DISPLAY" \
        TMPDIR="${TMPDIR:-/tmp}" "$@"
}
run_command() { in_home PLENORO_BUILD_DIR="$build" "$root/scripts/run.sh"; }
wine_alone() {
    in_home WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        wine "$build/app/Plenoro.exe"
}

# Milliseconds from starting COMMAND to a visible window titled "Plenoro", looked for every
# 10 ms; the program is then stopped with everything else in the prefix. Now and then, on a busy
# machine, the X server closes the first connection of Wine's desktop process as Wine starts from
# cold, and Plenoro ends at once without a window (status 75). The run command then starts it
# once more itself (that time counts); wine alone cannot: such a start is said on stderr, not
# counted, and taken again.
# COMMAND runs in a process group of its own. Once a round is done, the prefix's wine server is
# stopped and then that whole group (the run command with whatever it started), so that nothing a
# round leaves behind can keep the benchmark waiting; should the command still not have ended
# within 30 s, the benchmark says so and stops.
time_to_dialog() {
    local start now status
    for _ in 1 2 3; do
        wineserver -k 2>/dev/null || true
        wineserver -w
        start=$(date +%s%N)
        set -m
        "$@" </dev/null >"$work/program.log" 2>&1 &
        program_pid=$!
        set +m
        now=
        until [[ -n $(xdotool search --onlyvisible --name '^Plenoro$' 2>/dev/null) ]]; do
            if program_ended; then
                wait "$program_pid" && status=0 || status=$?
                echo "($1 ended with status $status without its dialog; taken again)" >&2
                break
            fi
            (($(date +%s%N) - start < 120000000000)) || fail "$1: no dialog within 120 s"
            sleep 0.01
        done
        program_ended || now=$(date +%s%N)
        wineserver -k 2>/dev/null || true
        kill -- -"$program_pid" 2>/dev/null || true
        wait_until 30 program_ended ||
            fail "$1 did not end within 30 s of stopping its Wine session and its process group"
        wait "$program_pid" 2>/dev/null || true
        program_pid=
        if [[ -n $now ]]; then
            echo $(((now - start) / 1000000))
            return 0
        fi
    done
    fail "$1 ended three times without its dialog: $(tail -n 5 "$work/program.log")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

start_xvfb
first_ms=$(time_to_dialog run_command)
echo "first start (builds when needed, makes the prefix): $first_ms ms"
: >"$work/run" && : >"$work/wine"
printf '%-6s %14s %14s\n' round "run.sh (ms)" "wine (ms)"
for ((round = 1; round <= rounds; round++)); do
    # Each goes first in every other round: neither gains from what the other leaves behind.
    if ((round % 2)); then
        run_ms=$(time_to_dialog run_command)
        wine_ms=$(time_to_dialog wine_alone)
    else
        wine_ms=$(time_to_dialog wine_alone)
        run_ms=$(time_to_dialog run_command)
    fi
    echo "$run_ms" >>"$work/run"
    echo "$wine_ms" >>"$work/wine"
    printf '%-6s %14s %14s\n' "$round" "$run_ms" "$wine_ms"
done
run_median=$(median <"$work/run")
wine_median=$(median <"$work/wine")
printf '%-6s %14s %14s\n' median "$run_median" "$wine_median"
awk -v r="$run_median" -v w="$wine_median" \
    'BEGIN { printf "second start through the run command / wine alone: %.2f (goal: at most 1.5)\n", r / w }'
