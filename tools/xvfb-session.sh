# shellcheck shell=bash
# Runs Plenoro.exe under Wine on an X display of its own (Xvfb), in a fresh Wine prefix, for the
# scripts that drive the program from outside or take pictures of it. Sourced, not run: the
# calling script keeps its own shell options (set -euo pipefail) and its own steps. Whatever the
# session starts (the program, the prefix's wine server and what still runs in it, Xvfb) and its
# temp folder are gone when the calling script exits, whatever the outcome.
#
#   source tools/xvfb-session.sh
#   session_begin NAME                temp folder plenoro-NAME.XXXXXX in $work, WINEPREFIX in it
#   start_xvfb                        the session's X display, exported as DISPLAY
#   make_prefix                       the Wine prefix, as tools/make-wine-prefix makes the user's
#   set_shell DOCUMENTS [TXT_OPEN_COMMAND]      the prefix's Documents folder and ".txt" viewer
#   default_text_viewer HOME PROGRAM  PROGRAM as the text/plain application of a throwaway home
#   start_window_manager              openbox on the session's display, as on a user's desktop
#   desktop_settings                  what scripts/run.sh sets for the display (tools/desktop-settings)
#   start_program EXE                 the program in the background, its output in $work/plenoro.log
#   wait_until SECONDS COMMAND...     polls COMMAND until it succeeds or the time is up
#   windows_named TITLE, window_named TITLE, shown TITLE, gone TITLE     the visible windows
#   focus WINDOW WHAT                 gives WINDOW the keyboard focus
#   program_ended, wait_for_program_end SECONDS
#   fail MESSAGE                      says "NAME: MESSAGE" on stderr and exits 1
#
# Every step that goes wrong calls fail; a script that reports failures its own way defines its
# own fail after sourcing this file.

session_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
session_name=
work=
xvfb_pid=
program_pid=
window_manager_pid=

fail() {
    echo "$session_name: $*" >&2
    exit 1
}

# Stops, in this order, the program, the prefix's wine server with whatever still runs in it (a
# viewer the program started, Wine's services), the window manager and the X server, then
# removes the temp folder with the prefix. Runs on every exit and keeps the script's exit status.
session_cleanup() {
    local status=$?
    set +e
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    [[ -d $WINEPREFIX ]] && wineserver -k 2>/dev/null
    if [[ -n $window_manager_pid ]]; then
        kill "$window_manager_pid" 2>/dev/null
        wait "$window_manager_pid" 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    [[ -n $work ]] && rm -rf "$work"
    exit "$status"
}

# Checks the tools, makes the temp folder and puts the session's Wine prefix in it. NAME tells
# this session's messages and temp folder from another's.
session_begin() {
    session_name=$1
    local tool
    for tool in Xvfb xdotool wine wineserver; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh all)"
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-$session_name.XXXXXX")
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap session_cleanup EXIT
}

# Xvfb picks a free display itself and writes its number to the given descriptor once it
# accepts clients, so two sessions never race for a display and no one guesses when it is up.
# -noreset: by default an X server resets when its last client leaves, and closes a connection
# that arrives meanwhile. Between two starts of the program the display's only clients are short
# ones (xdotool's searches, the run command's xdpyinfo), each of them the last to leave: without
# it, "the display cannot be reached" now and then, and Wine's first connection lost at a start.
start_xvfb() {
    local fifo=$work/display display_number
    mkfifo "$fifo"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 10 display_number <"$fifo" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$display_number
}

# openbox with its default settings (not the caller's own), once it has announced itself.
start_window_manager() {
    command -v openbox >/dev/null || fail "openbox is missing (scripts/install-deps.sh all)"
    mkdir -p "$work/openbox-home"
    HOME=$work/openbox-home openbox >"$work/openbox.log" 2>&1 &
    window_manager_pid=$!
    wait_until 20 window_manager_announced || fail "openbox did not start: $(cat "$work/openbox.log")"
}
window_manager_announced() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]; }

desktop_settings() { "$session_tools/desktop-settings" | "$session_tools/apply-wine-settings" "$WINEPREFIX"; }

# Makes PROGRAM (a script taking the file as its one argument) the default text/plain
# application of the home folder HOME, where xdg-open looks for the desktop's viewer. Its command
# stays unquoted in the desktop entry: xdg-mime 1.1 does not find a quoted one.
default_text_viewer() {
    local home=$1 program=$2
    mkdir -p "$home/.config" "$home/.local/share/applications"
    printf '[Desktop Entry]\nType=Application\nName=Chart viewer\nExec=%s %%f\nMimeType=text/plain;\nNoDisplay=true\n' \
        "$program" >"$home/.local/share/applications/plenoro-test-viewer.desktop"
    printf '[Default Applications]\ntext/plain=plenoro-test-viewer.desktop\n' >"$home/.config/mimeapps.list"
}

make_prefix() { "$session_tools/make-wine-prefix" "$WINEPREFIX"; }

# The Documents folder (a Unix folder, which the prefix's own Documents folder then links to)
# and, when given, the Windows command line that the "open" action runs for ".txt" files. A command that names files with winepath needs the prefix
# already made: run make_prefix first.
set_shell() { "$session_tools/set-wine-shell" "$WINEPREFIX" "$@"; }

start_program() {
    wine "$1" >"$work/plenoro.log" 2>&1 &
    program_pid=$!
}

# Polls COMMAND every 0.1 s for at most SECONDS.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The X ids of the visible windows titled TITLE exactly, one a line; none is not an error.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
window_named() { windows_named "$1" | head -n 1; }
shown() { [[ -n $(window_named "$1") ]]; }
gone() { [[ -z $(window_named "$1") ]]; }

# Keys go where the X focus is. Wine, with no window manager, does not always move the X focus to
# a window it activates (not when it activates the window before mapping it), so a script gives
# it to the window it types into, as a click would. WHAT names the window in the message.
focus() { timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || fail "could not give $2 the keyboard focus"; }

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Waits at most SECONDS for the program to end by itself; once it has, the cleanup leaves its
# process id alone (it may belong to another process by then).
wait_for_program_end() {
    wait_until "$1" program_ended || return 1
    program_pid=
}
