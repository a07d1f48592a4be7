#!/usr/bin/env bash
# Plenoro on a desktop with a window manager, started as a user starts it: scripts/run.sh in a
# throwaway home folder, on an X display of its own (Xvfb) run by openbox, with a stand-in text
# viewer (an xmessage window) registered as the home's default application for text/plain.
#
#   managed_window.sh HELPER_EXE BUILD_DIR
#
# run.sh must give the prefix the desktop's resolution (Xft.dpi) and hand the dialog to the
# window manager: the dialog must be one of its clients (in _NET_CLIENT_LIST, not
# override-redirect); the viewer that "Create chart" opens must come above it; after the message
# box of an invalid focal length is closed with Enter, the dialog must be the active window
# again, as after the About box that the title bar's icon offers; Esc must end the program and
# delete the chart. Stops every process it started,
# whatever the outcome.
set -euo pipefail

helper=${1:?usage: managed_window.sh HELPER_EXE BUILD_DIR}
build=${2:?usage: managed_window.sh HELPER_EXE BUILD_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# shellcheck source=SCRIPTDIR/../../tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"

fail() {
    echo "FAIL: $*"
    if [[ -n ${DISPLAY:-} ]] && command -v import >/dev/null; then
        import -window root "$PWD/managed_window-failure.png" 2>/dev/null &&
            echo "screen: $PWD/managed_window-failure.png"
    fi
    [[ -f $work/plenoro.log ]] && sed 's/^/run.sh: /' "$work/plenoro.log"
    exit 1
}

for tool in xprop xwininfo xrdb xmessage xdg-open; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh all)"
done

session_begin managed
home=$work/home
documents=$home/Documents
chart=$documents/DepthOfFieldChart.txt
# run.sh keeps its prefix in the home folder: the session's cleanup stops that prefix's server.
export WINEPREFIX=$home/.local/share/plenoro/wineprefix

# The stand-in viewer goes first, then what the session started.
stop_viewer() {
    local status=$?
    set +e
    [[ -f $work/viewer.pid ]] && kill "$(cat "$work/viewer.pid")" 2>/dev/null
    (exit "$status")
    session_cleanup
}
trap stop_viewer EXIT

step() { echo "-- $*"; }
one_plenoro_window() { [[ $(windows_named Plenoro | wc -l) -eq 1 ]]; }
root_window_list() { xprop -root -notype 32x ' $0+\n' "$1" 2>/dev/null | sed 's/^[^ ]* //; s/, /\n/g'; }
# X ids in xprop's form (0x...) for the ids xdotool gives (decimal).
hex() { printf '0x%x\n' "$1"; }
active_window_is() { [[ $(root_window_list _NET_ACTIVE_WINDOW) == "$(hex "$1")" ]]; }
viewer_window() { xdotool search --onlyvisible --name '^Chart viewer$' 2>/dev/null | head -n 1; }
viewer_shown() { [[ -n $(viewer_window) ]]; }
# Wine's menus are windows of the program's class without a title.
menu_shown() { [[ $(xdotool search --onlyvisible --classname '^plenoro\.exe$' 2>/dev/null | wc -l) -gt 1 ]]; }

step "X display with openbox, a throwaway home with a stand-in text viewer"
start_xvfb
start_window_manager
mkdir -p "$home/.config" "$home/.local/share/applications" "$documents"

cat >"$work/viewer" <<EOF
#!/bin/sh
# Stands in for the desktop's text viewer: shows the file in a window titled "Chart viewer".
echo \$\$ >"$work/viewer.pid"
exec xmessage -title "Chart viewer" -file "\$1"
EOF
chmod +x "$work/viewer"
default_text_viewer "$home" "$work/viewer"

step "scripts/run.sh at a desktop scale of 150% (the first start makes the home's Wine prefix)"
# The scale as desktops publish it, the X resource Xft.dpi; the environment's scales must not
# count then.
echo 'Xft.dpi: 144' | xrdb -merge || fail "could not set Xft.dpi"
HOME=$home XDG_DOCUMENTS_DIR=$documents PLENORO_BUILD_DIR=$build \
    env -u GDK_SCALE -u QT_SCALE_FACTOR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CURRENT_DESKTOP \
    "$root/scripts/run.sh" >"$work/plenoro.log" 2>&1 &
program_pid=$!
wait_until 300 one_plenoro_window || fail "no window named Plenoro appeared"
dialog=$(window_named Plenoro)

step "the dialog is a client of the window manager"
# shellcheck disable=SC2016  # expanded by eval, at each try
wait_until 10 eval 'root_window_list _NET_CLIENT_LIST | grep -qx "$(hex "$dialog")"' ||
    fail "the dialog is not in the window manager's client list"
xwininfo -id "$dialog" | grep -q 'Override Redirect State: no' || fail "the dialog is override-redirect"

logpixels=$(wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null | tr -d '\r' |
            awk '$1 == "LogPixels" { print $3 }')
[[ $logpixels == 0x90 ]] || fail "the prefix's resolution is '$logpixels', not 144 DPI (0x90)"

step "Enter: the chart opens in the viewer, above the dialog"
wait_until 10 active_window_is "$dialog" || fail "the dialog did not become the active window"
xdotool key Return
wait_until 30 viewer_shown || fail "the text viewer did not show the chart"
viewer=$(viewer_window)
[[ -f $chart ]] || fail "no DepthOfFieldChart.txt in the Documents folder"
stacking=$(root_window_list _NET_CLIENT_LIST_STACKING)
dialog_at=$(grep -nx "$(hex "$dialog")" <<<"$stacking" | cut -d: -f1)
viewer_at=$(grep -nx "$(hex "$viewer")" <<<"$stacking" | cut -d: -f1)
[[ -n $dialog_at && -n $viewer_at ]] || fail "the dialog or the viewer is missing from the stacking order"
((viewer_at > dialog_at)) || fail "the viewer opened underneath the dialog"

step "an invalid focal length: the message box, closed with Enter"
# A click on the dialog brings it forward, as a user would; six tabs from "Create chart" reach
# the focal length, whose text is then selected, all of it.
xdotool windowactivate --sync "$dialog" 2>/dev/null || fail "could not bring the dialog forward"
wait_until 10 active_window_is "$dialog" || fail "the dialog did not become the active window"
xdotool key Tab Tab Tab Tab Tab Tab ctrl+a
xdotool type abc
xdotool key Return
wine "$helper" message-box "$(winepath -w "$work/box")" 15000 || fail "no message box appeared"
[[ $(sed -n 2p "$work/box") == "Invalid value for focal length." ]] || fail "the message box says '$(sed -n 2p "$work/box")'"
box=$(windows_named Plenoro | grep -vx "$dialog" | head -n 1 || true)
[[ -n $box ]] || fail "the message box has no window on the display"
wait_until 10 active_window_is "$box" || fail "the message box did not become the active window"
xdotool key Return
wait_until 10 one_plenoro_window || fail "Enter did not close the message box"
wait_until 10 active_window_is "$dialog" ||
    fail "after the message box, the active window is $(root_window_list _NET_ACTIVE_WINDOW), not the dialog"

step "the About box from the window menu of the title bar's icon, closed with Esc"
# shellcheck disable=SC2034  # WINDOW and SCREEN: set by the eval
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
wait_until 10 menu_shown || fail "a click on the title bar's icon did not open the window menu"
xdotool key Up Return
wait_until 10 shown "About Plenoro" || fail "the window menu's last item did not open the About box"
wait_until 10 active_window_is "$(window_named "About Plenoro")" || fail "the About box is not the active window"
xdotool key Escape
wait_until 10 gone "About Plenoro" || fail "Esc did not close the About box"
wait_until 10 active_window_is "$dialog" ||
    fail "after the About box, the active window is $(root_window_list _NET_ACTIVE_WINDOW), not the dialog"

step "Esc: the chart goes, the program ends"
xdotool key Escape
wait_for_program_end 20 || fail "Plenoro did not end on Esc"
[[ ! -e $chart ]] || fail "the chart file is still there after Exit"

echo "PASS"
