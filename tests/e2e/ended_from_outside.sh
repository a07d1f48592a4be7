#!/usr/bin/env bash
# A Plenoro whose Wine session is ended from outside stays ended: scripts/run.sh, started as a
# user starts it in a throwaway home on an X display of its own (Xvfb), shows the main dialog;
# then `wineserver -k` for its prefix (what users run to clear a stuck Wine session). The run
# command must end within seconds, with the status Wine gave (never Plenoro's own status for a
# window that could not be shown, 75, on which it would start Plenoro again), and nothing of the
# prefix may run on: no Plenoro window, no wine server. Wine gives such a program 0 one time and 1
# another, so this is done a few times. Every process started is stopped, whatever the outcome.
#
#   ended_from_outside.sh BUILD_DIR      the Windows build tree with Plenoro.exe
set -euo pipefail

build=${1:?usage: ended_from_outside.sh BUILD_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# shellcheck source=SCRIPTDIR/../../tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"

fail() {
    echo "FAIL: $*"
    [[ -n $work && -f $work/run.log ]] && sed 's/^/run.sh: /' "$work/run.log"
    exit 1
}

session_begin ended-outside
home=$work/home
# The prefix that scripts/run.sh makes in this home: the session's cleanup stops its wine server.
export WINEPREFIX=$home/.local/share/plenoro/wineprefix

tries=3
one_plenoro_window() { [[ $(windows_named Plenoro | wc -l) -eq 1 ]]; }
window_or_end() { one_plenoro_window || program_ended; }
# The prefix's wine server listens on a socket in a folder named after the prefix's device and
# inode numbers: gone once the server has ended.
server_gone() {
    local server
    server=server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")
    ! compgen -G "/tmp/.wine-$(id -u)/$server/socket" >/dev/null &&
        ! compgen -G "${TMPDIR:-/tmp}/wine-*/$server/socket" >/dev/null
}

start_xvfb
mkdir -p "$home/Documents"

for ((try = 1; try <= tries; try++)); do
    echo "-- start $try of $tries$( ((try > 1)) || echo ' (makes the prefix)')"
    env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 DISPLAY="$DISPLAY" TMPDIR="${TMPDIR:-/tmp}" \
        PLENORO_BUILD_DIR="$build" "$root/scripts/run.sh" >"$work/run.log" 2>&1 &
    program_pid=$!
    wait_until 300 window_or_end || fail "start $try: no Plenoro window appeared"
    program_ended && fail "start $try: the run command ended without showing Plenoro"

    wineserver -k
    ended_at=$SECONDS
    wait_until 30 program_ended ||
        fail "start $try: the run command was still running 30 s after wineserver -k (Plenoro started again?)"
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    ((status != 75)) || fail "start $try: the run command ended with Plenoro's status for a window not shown"
    wait_until 30 server_gone || fail "start $try: the prefix's wine server still runs after the run command ended"
    gone Plenoro || fail "start $try: a Plenoro window is shown after the run command ended"
    echo "the run command ended with status $status, within $((SECONDS - ended_at)) s; nothing runs on"
done

echo "PASS"
