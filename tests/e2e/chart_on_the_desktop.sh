#!/usr/bin/env bash
# Plenoro as a user meets it, from outside: the real Plenoro.exe under Wine on an X display of
# its own (Xvfb), driven with the keyboard through xdotool.
#
#   chart_on_the_desktop.sh PLENORO_EXE HELPER_EXE
#
# Enter makes the default chart, which must land in the Documents folder with the exact bytes of
# the example chart and be handed to the ".txt" viewer (here e2e_helper's recorder, never a real
# viewer); "abc" as the focal length must bring up the message box "Invalid value for focal
# length." titled "Plenoro" and leave the chart as it was; Esc must delete the chart and end the
# program. Runs in a fresh Wine prefix with its own Documents folder, and stops every process it
# started, whatever the outcome.
set -euo pipefail

plenoro=${1:?usage: chart_on_the_desktop.sh PLENORO_EXE HELPER_EXE}
helper=${2:?usage: chart_on_the_desktop.sh PLENORO_EXE HELPER_EXE}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools

# The X display, the fresh prefix, the program and stopping them all on exit.
# shellcheck source=SCRIPTDIR/../../tools/xvfb-session.sh
source "$tools/xvfb-session.sh"

# A failed step says so on the test's output, with a picture of what the screen showed; this
# takes the place of the session's own fail.
fail() {
    echo "FAIL: $*"
    if [[ -n ${DISPLAY:-} ]] && command -v import >/dev/null; then
        import -window root "$PWD/chart_on_the_desktop-failure.png" 2>/dev/null &&
            echo "screen: $PWD/chart_on_the_desktop-failure.png"
    fi
    exit 1
}

session_begin e2e
documents=$work/Documents
chart=$documents/DepthOfFieldChart.txt

step() { echo "-- $*"; }
file_exists() { [[ -f $1 ]]; }
one_plenoro_window() { [[ $(windows_named Plenoro | wc -l) -eq 1 ]]; }

step "X display"
start_xvfb

step "fresh Wine prefix, Documents folder and .txt viewer of the test's own"
make_prefix
set_shell "$documents" \
    "\"$(winepath -w "$helper")\" record \"$(winepath -w "$work/opened")\" \"%1\""

# The example chart (50 mm, 0.02 mm, 2 to 50 ft, f/4 to f/32), every line ending in CR LF.
sed 's/$/\r/' "$here/example_chart.txt" >"$work/expected.txt"

step "start Plenoro.exe"
start_program "$plenoro"
wait_until 30 one_plenoro_window || fail "no window named Plenoro appeared"
dialog=$(window_named Plenoro)

step "Enter: the default chart, opened in the .txt viewer"
focus "$dialog" "the dialog"
xdotool key Return
wait_until 20 file_exists "$work/opened" || fail "the .txt viewer was not started"
file_exists "$chart" || fail "no DepthOfFieldChart.txt in the Documents folder"
cmp "$work/expected.txt" "$chart" || fail "the chart differs from the example chart"
cmp "$work/expected.txt" "$work/opened.content" ||
    fail "the viewer did not find the whole chart when it started"
# The prefix reaches the Documents folder through a link of its own: the viewer's path must lead
# to the chart in the real folder.
opened=$(tr -d '\r\n' <"$work/opened")
[[ $(readlink -f "$(winepath -u "$opened" 2>/dev/null)") == "$(readlink -f "$chart")" ]] ||
    fail "the viewer was given '$opened', not the chart in the Documents folder"
one_plenoro_window || fail "the dialog did not stay open after the chart"

step "an invalid focal length: the message box"
# From "Create chart" six tabs reach the focal length; its text is then selected, all of it.
focus "$dialog" "the dialog"
xdotool key Tab Tab Tab Tab Tab Tab ctrl+a
xdotool type abc
xdotool key Return
wine "$helper" message-box "$(winepath -w "$work/box")" 15000 ||
    fail "no message box appeared"
box_caption=$(sed -n 1p "$work/box")
box_text=$(sed -n 2p "$work/box")
[[ $box_caption == Plenoro ]] || fail "the message box is titled '$box_caption'"
[[ $box_text == "Invalid value for focal length." ]] || fail "the message box says '$box_text'"
box=$(windows_named Plenoro | grep -vx "$dialog" | head -n 1 || true)
[[ -n $box ]] || fail "the message box has no window on the display"
focus "$box" "the message box"
xdotool key Return
wait_until 10 one_plenoro_window || fail "Enter did not close the message box"
cmp "$work/expected.txt" "$chart" || fail "a refused chart changed the chart file"

step "Esc: the chart goes, the program ends"
focus "$dialog" "the dialog"
xdotool key Escape
wait_for_program_end 15 || fail "Plenoro did not end on Esc"
[[ ! -e $chart ]] || fail "the chart file is still there after Exit"
# Nothing of the session outlives the program: the prefix's wine server ends by itself.
timeout 20 wineserver -w || fail "Wine processes were left running after Plenoro ended"

echo "PASS"
