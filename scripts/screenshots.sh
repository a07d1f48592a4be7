#!/usr/bin/env bash
# Takes the pictures of Plenoro for the README, as a user sees it under Wine on a desktop with a
# window manager: the main dialog and the About box, each cropped to its window with the title
# bar that Wine draws, active. Runs the real Plenoro.exe on an X display of its own (Xvfb) with
# openbox, in a fresh Wine prefix set up as scripts/run.sh sets up the user's, and stops
# everything it started.
#
#   scripts/screenshots.sh
#       writes docs/screenshots/main-dialog.png and docs/screenshots/about-box.png
#
#   PLENORO_BUILD_DIR  the Windows build tree to use (default: build/windows in the checkout)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/docs/screenshots

"$root/scripts/install-deps.sh" native windows desktop

build=${PLENORO_BUILD_DIR:-$root/build/windows}
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
fi
cmake --build "$build" --target Plenoro >/dev/null
exe=$build/app/Plenoro.exe

# The X display, the fresh prefix, the program and stopping them all on exit.
# shellcheck source=SCRIPTDIR/../tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"
session_begin screenshots

# The whole screen, cut to the window's frame: Wine draws the title bar and borders inside the
# window's X window.
shoot() {
    # shellcheck disable=SC2034  # WINDOW and SCREEN: set by the eval, kept local with the rest
    local window=$1 file=$2 WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$work/screen.png"
    # No time stamps in the file: taking the pictures again changes nothing that looks the same.
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip \
            -define png:exclude-chunk=date,time "$file"
    echo "$file: ${WIDTH}x${HEIGHT}"
}

# Wine paints a title bar active once the window manager has given the window the focus: the
# colour of a point of the bar, right of its text and left of its buttons, tells.
title_bar_active() {
    # shellcheck disable=SC2034  # WINDOW and SCREEN: set by the eval, kept local with the rest
    local WINDOW X Y WIDTH HEIGHT SCREEN colour
    eval "$(xdotool getwindowgeometry --shell "$1")"
    colour=$(import -window root -crop "1x1+$((X + WIDTH * 2 / 3))+$((Y + 10))" -depth 8 txt:- 2>/dev/null | tail -n 1)
    [[ $colour == *"#3296FA"* ]]
}

start_xvfb
start_window_manager
make_prefix
set_shell "$work/Documents"
desktop_settings

start_program "$exe"
wait_until 30 shown Plenoro || fail "no window named Plenoro appeared"
dialog=$(window_named Plenoro)
# shellcheck disable=SC2016  # expanded by eval, at each try
wait_until 10 eval '[[ $(xprop -root _NET_ACTIVE_WINDOW) == *"$(printf "0x%x" "$dialog")" ]]' ||
    fail "the dialog did not become the active window"
mkdir -p "$out"

# The About box through the window menu, whose last item is "About Plenoro...": a click on the
# icon at the left of the title bar opens it.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
sleep 0.5
xdotool key Up Return
wait_until 10 shown "About Plenoro" || fail "the About box did not open from the window menu"
about=$(window_named "About Plenoro")
wait_until 10 title_bar_active "$about" || fail "the About box's title bar is not drawn active"
shoot "$about" "$out/about-box.png"

# Back in the main dialog, which the window manager activates again.
xdotool key Escape
wait_until 10 gone "About Plenoro" || fail "Esc did not close the About box"
wait_until 10 title_bar_active "$dialog" || fail "the dialog's title bar is not drawn active"
shoot "$dialog" "$out/main-dialog.png"

xdotool key Escape
wait_for_program_end 15 || fail "Plenoro did not end on Esc"
