#!/usr/bin/env bash
# Documents folders whose names the Windows code page cannot spell, through the run command as a
# user starts it: scripts/run.sh on an X display of its own (Xvfb), in a throwaway home with the
# C.UTF-8 locale (Wine's narrow text then uses code page 1252), with the desktop's Documents
# folder named in Cyrillic, Greek, Chinese, Devanagari, with an emoji, and with spaces, an
# apostrophe, "$", "&" and "%". For each: the main dialog shows, Enter writes the example chart
# into that folder, the desktop's text viewer (a stand-in registered as the default for
# text/plain, reached through xdg-open) gets that file by its path there, and Esc deletes it
# and ends the program. One home, so one Wine prefix made on the first start; every process
# started is stopped, whatever the outcome.
#
#   documents_folders.sh BUILD_DIR      the Windows build tree with Plenoro.exe
set -euo pipefail

build=${1:?usage: documents_folders.sh BUILD_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# shellcheck source=SCRIPTDIR/../../tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"

fail() {
    echo "FAIL: $*"
    [[ -n $work && -f $work/run.log ]] && sed 's/^/run.sh: /' "$work/run.log"
    exit 1
}

session_begin documents
home=$work/home
# The prefix that scripts/run.sh makes in this home: the session's cleanup stops its wine server.
export WINEPREFIX=$home/.local/share/plenoro/wineprefix

folders=(
    "Документы"
    "Έγγραφα"
    "文档"
    "दस्तावेज़"
    "Charts 📷"
    "Ann's  charts \$HOME & 100%"
)

step() { echo "-- $*"; }
file_exists() { [[ -f $1 ]]; }
one_plenoro_window() { [[ $(windows_named Plenoro | wc -l) -eq 1 ]]; }
window_or_end() { one_plenoro_window || program_ended; }

step "X display, throwaway home, stand-in text viewer"
start_xvfb
mkdir -p "$home/.config" "$home/.local/share/applications"
sed 's/$/\r/' "$here/example_chart.txt" >"$work/expected.txt"

# The viewer copies the file it is given, then records its path: the record appears last.
cat >"$work/viewer" <<EOF
#!/bin/sh
cp "\$1" "$work/opened.content" && printf '%s\n' "\$1" >"$work/opened.part" &&
    mv "$work/opened.part" "$work/opened"
EOF
chmod +x "$work/viewer"
default_text_viewer "$home" "$work/viewer"

# The desktop's list of folders, as xdg-user-dirs-update writes it: quoted, "$", "\", '"' and
# '`' escaped with a backslash.
set_documents_folder() {
    local name=$1
    # shellcheck disable=SC2001  # one pass escapes all four characters
    name=$(sed 's/[$\\"`]/\\&/g' <<<"$name")
    # shellcheck disable=SC2016  # "$HOME" stands in the list as text
    printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/%s"\n' "$name" \
        >"$home/.config/user-dirs.dirs"
}

# scripts/run.sh as a desktop starts it: only the session's own variables, none of the caller's
# desktop (xdg-open would hand the file to that desktop's tools).
start_run_command() {
    env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 LC_ALL=C.UTF-8 DISPLAY="$DISPLAY" \
        TMPDIR="${TMPDIR:-/tmp}" PLENORO_BUILD_DIR="$build" \
        "$root/scripts/run.sh" >"$work/run.log" 2>&1 &
    program_pid=$!
}

for name in "${folders[@]}"; do
    documents=$home/$name
    chart=$documents/DepthOfFieldChart.txt
    step "Documents folder '$name'"
    set_documents_folder "$name"
    rm -f "$work/opened" "$work/opened.content"

    start_run_command
    # The first start makes the prefix: a few minutes on a busy machine.
    wait_until 300 window_or_end || fail "'$name': no Plenoro window appeared"
    program_ended && fail "'$name': the run command ended without showing Plenoro"
    dialog=$(window_named Plenoro)

    focus "$dialog" "the dialog"
    xdotool key Return
    wait_until 30 file_exists "$work/opened" || fail "'$name': the viewer was not started"
    file_exists "$chart" || fail "'$name': no DepthOfFieldChart.txt in the folder"
    cmp -s "$work/expected.txt" "$chart" || fail "'$name': the chart differs from the example"
    cmp -s "$work/expected.txt" "$work/opened.content" ||
        fail "'$name': the viewer did not find the whole chart"
    # The chart in the user's own folder, not through the prefix's link to it.
    opened=$(<"$work/opened")
    [[ $opened == "$chart" ]] || fail "'$name': the viewer was given '$opened', not '$chart'"
    one_plenoro_window || fail "'$name': the dialog did not stay alone after the chart"

    focus "$dialog" "the dialog"
    xdotool key Escape
    wait_until 30 program_ended || fail "'$name': Plenoro did not end on Esc"
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    ((status == 0)) || fail "'$name': the run command ended with status $status"
    [[ ! -e $chart ]] || fail "'$name': the chart is still there after Exit"
done

echo "PASS"
