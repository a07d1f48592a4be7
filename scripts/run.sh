#!/usr/bin/env bash
# Starts Plenoro on this Linux desktop: builds Plenoro.exe when needed and runs it under Wine,
# in a Wine prefix of its own that is made on the first start and kept (never the default
# ~/.wine). In that prefix the dialogs use Wine's Windows fonts at the desktop's resolution and
# draw their own title bars, the window manager (when there is one) stacks and focuses them like
# any other program's windows, the Documents folder is the user's own, and a chart opens in the
# desktop's text viewer.
# Returns when Plenoro ends, with its exit status. Several copies may run at once.
#
#   scripts/run.sh
#
#   PLENORO_BUILD_DIR  the Windows build tree to use (default: build/windows in the checkout)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Without a display Wine would fail slowly and noisily: say so in one line and stop.
display_reachable() {
    [[ -n ${DISPLAY:-} ]] || return 1
    if command -v xdpyinfo >/dev/null 2>&1; then
        timeout 10 xdpyinfo >/dev/null 2>&1
        return
    fi
    # Without the X utilities: a local display is reachable when its server's socket exists.
    local number
    case $DISPLAY in
        :* | unix:*)
            number=${DISPLAY#*:}
            number=${number%%.*}
            [[ -S /tmp/.X11-unix/X$number ]] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix
            ;;
        *) return 0 ;;
    esac
}
if ! display_reachable; then
    if [[ -z ${DISPLAY:-} ]]; then
        echo "Plenoro needs a graphical desktop, and none is set here (DISPLAY is empty)." >&2
    else
        echo "Plenoro needs a graphical desktop, and the display '$DISPLAY' cannot be reached." >&2
    fi
    exit 1
fi

"$root/scripts/install-deps.sh" native windows

build=${PLENORO_BUILD_DIR:-$root/build/windows}
exe=$build/app/Plenoro.exe
[[ -f $exe ]] || echo "Building Plenoro.exe (the first time takes a minute or two)..."
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
fi
if ! build_log=$(cmake --build "$build" --target Plenoro 2>&1); then
    echo "$build_log" >&2
    echo "Plenoro.exe could not be built (see above)." >&2
    exit 1
fi

prefix=${XDG_DATA_HOME:-$HOME/.local/share}/plenoro/wineprefix
[[ -f $prefix/.plenoro-ready ]] || echo "Preparing Plenoro's Wine prefix in $prefix (once)..."
"$root/tools/make-wine-prefix" "$prefix"

# The user's Documents folder: the desktop's own (xdg-user-dirs) when it has one of its own,
# else ~/Documents.
documents=${XDG_DOCUMENTS_DIR:-}
if [[ -z $documents ]] && command -v xdg-user-dir >/dev/null 2>&1; then
    documents=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
fi
if [[ -z $documents || $documents == "$HOME" || $documents == "$HOME/" ]]; then
    documents=$HOME/Documents
fi

# Charts open through winebrowser, which hands them to the desktop's default viewer (xdg-open).
"$root/tools/set-wine-shell" "$prefix" "$documents" \
    '"C:\windows\system32\winebrowser.exe" "%1"'

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# On the desktop only the real display: should it fail, Wine reports it and Plenoro ends, instead
# of running unseen on the headless driver.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1 </dev/null

# What this desktop calls for, decided at each start (tools/desktop-settings): windows handed to
# the window manager when one runs, the desktop's resolution, and the dialog font for it.
apply_desktop_settings() {
    local settings
    settings=$(mktemp "${TMPDIR:-/tmp}/plenoro-desktop.XXXXXX.reg")
    "$root/tools/desktop-settings" >"$settings"
    # Drive Z: is the root of the Unix file system in every Wine prefix.
    wine regedit "Z:${settings//\//\\}" >/dev/null 2>&1 </dev/null
    rm -f "$settings"
}
apply_desktop_settings

exec wine "$exe"
