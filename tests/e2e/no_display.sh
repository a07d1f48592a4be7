#!/usr/bin/env bash
# Plenoro.exe where Wine cannot open the X display: with the desktop's driver only (as
# scripts/run.sh sets it, no headless fallback) and DISPLAY naming a display that no server
# serves, the main dialog cannot be shown. The program must end at once with its own status for
# that, 75, not with 0 as if the user had closed it, nor with the 1 that Wine gives a program
# ended from outside. The run command, on that display, must say in one line why it cannot start
# Plenoro.
#
#   no_display.sh PLENORO_EXE
set -euo pipefail

plenoro=${1:?usage: no_display.sh PLENORO_EXE}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The fresh prefix and stopping what runs in it on exit.
# shellcheck source=SCRIPTDIR/../../tools/xvfb-session.sh
source "$here/../../tools/xvfb-session.sh"
session_begin no-display

make_prefix
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1 </dev/null
# Wine's desktop takes its driver when it starts, and the services that the last command woke
# may have started it with the prefix's headless fallback: Plenoro must meet a desktop of its own.
wineserver -w

# A display number with no server: no lock file, no socket in the file system or the abstract
# namespace.
number=4000
while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] ||
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; do
    number=$((number + 1))
done

status=0
DISPLAY=:$number timeout 120 wine "$plenoro" >"$work/plenoro.log" 2>&1 </dev/null || status=$?
((status != 124)) || fail "Plenoro.exe did not end without a display (a window where none can be?)"
((status == 75)) || fail "Plenoro.exe ended with status $status without a display, not 75: $(tail -n 5 "$work/plenoro.log")"
echo "Plenoro.exe ended with status 75 without a display"

# The run command stops before it builds or starts anything, in a throwaway home.
status=0
env -i PATH="$PATH" HOME="$work/home" DISPLAY=:$number timeout 120 \
    "$here/../../scripts/run.sh" >"$work/run.log" 2>&1 </dev/null || status=$?
((status == 1)) || fail "the run command ended with status $status without a display, not 1: $(cat "$work/run.log")"
[[ $(wc -l <"$work/run.log") -eq 1 && $(<"$work/run.log") == *"':$number' cannot be reached"* ]] ||
    fail "the run command did not say in one line that ':$number' cannot be reached: $(cat "$work/run.log")"
echo "the run command: $(<"$work/run.log")"
