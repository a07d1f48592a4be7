#!/usr/bin/env bash
# Takes the pictures of Plenoro for the README, as a user sees it under Wine: the main dialog and
# the About box, each cropped to its window with the title bar that Wine draws. Runs the real
# Plenoro.exe on an X display of its own (Xvfb), in a fresh Wine prefix set up as scripts/run.sh
# sets up the user's, and stops everything it started.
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

# The whole screen, cut to the window's frame: an unmanaged Wine window draws its own title bar
# and borders inside its X window.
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

start_xvfb
make_prefix
set_shell "$work/Documents"

start_program "$exe"
wait_until 30 shown Plenoro || fail "no window named Plenoro appeared"
dialog=$(window_named Plenoro)
sleep 0.5
mkdir -p "$out"
shoot "$dialog" "$out/main-dialog.png"

# The About box through the window menu, whose last item is "About Plenoro...".
focus "$dialog" "the dialog"
xdotool key alt+space
sleep 0.5
xdotool key Up Return
wait_until 10 shown "About Plenoro" || fail "the About box did not open from the window menu"
about=$(window_named "About Plenoro")
sleep 0.5
shoot "$about" "$out/about-box.png"

focus "$about" "the About box"
xdotool key Escape
wait_until 10 gone "About Plenoro" || fail "Esc did not close the About box"
focus "$dialog" "the dialog"
xdotool key Escape
wait_for_program_end 15 || fail "Plenoro did not end on Esc"
