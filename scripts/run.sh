#!/usr/bin/env bash
# Starts Plenoro on this Linux desktop: builds Plenoro.exe when needed and runs it under Wine,
# in a Wine prefix of its own that is made on the first start and kept (never the default
# ~/.wine). In that prefix the dialogs use Wine's Windows fonts at the desktop's resolution and
# draw their own title bars, the window manager (when there is one) stacks and focuses them like
# any other program's windows, the Documents folder is the user's own, and a chart opens in the
# desktop's text viewer.
# Returns when Plenoro ends, with its exit status. Several copies may run at once.
#
#   scripts/run.sh                starts Plenoro
#   scripts/run.sh --install      adds Plenoro to this user's applications menu
#   scripts/run.sh --uninstall    takes it out of the menu again
#   scripts/run.sh --web          builds the web page, plenoro.html, and opens it in the browser
#
#   PLENORO_BUILD_DIR  the Windows build tree to use (default: build/windows in the checkout)
#
# The Debian package installs this script with the tools it runs and a built Plenoro.exe beside
# them, in /usr/lib/plenoro, and links /usr/bin/plenoro to it: installed so, it builds and
# installs nothing (Wine is the package's recommendation), its menu entry is the package's, and
# --web opens the installed page.
#
# A second start sets up again only what changed since the first: nothing is rebuilt, and the
# prefix's registry is written only when a setting differs from the one applied last.
set -euo pipefail
shopt -s inherit_errexit

# Started through a link to this script (the package's /usr/bin/plenoro): the script's own folder.
# A checkout reached through a linked folder keeps the path it was started by.
script=${BASH_SOURCE[0]}
[[ -L $script ]] && script=$(readlink -f "$script")
root=$(cd "$(dirname "$script")/.." && pwd)
installed=false
[[ -f $root/Plenoro.exe ]] && installed=true

case ${1:-} in
    "") ;;
    --install | --uninstall | --web) if $installed; then
        if [[ $1 == --web ]]; then
            page=$(readlink -f "$root/../../share/plenoro/plenoro.html")
            echo "Opening $page"
            exec xdg-open "$page"
        fi
        echo "Plenoro's package puts it in the applications menu, and takes it out when it is removed."
        exit 0
    fi ;;&
    --install | --uninstall)
        "$root/scripts/install-deps.sh" run
        exec "$root/tools/menu-entry" "${1#--}" "$root/scripts/run.sh" ;;
    --web)
        "$root/scripts/install-deps.sh" web
        cmake -S "$root" -B "$root/build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$root/cmake/wasm32-wasi.cmake" -DPLENORO_BUILD_TESTS=OFF >/dev/null
        cmake --build "$root/build/wasm" --target plenoro_page
        echo "Opening $root/build/wasm/web/plenoro.html"
        exec xdg-open "$root/build/wasm/web/plenoro.html" ;;
    *) echo "usage: scripts/run.sh [--install | --uninstall | --web]" >&2; exit 2 ;;
esac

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

# "Starting Plenoro..." once, when the start takes noticeably long: when the set-up below takes
# more than a second, or when Wine has to start from cold. A line "now" asks for it at once;
# "quiet" stops the clock while a long step says what it does; the end of the input means the
# dialog is about to show, and nothing more is said.
starting_notice() {
    local line timeout=1
    while true; do
        if read -r -t "$timeout" line; then
            [[ $line == now ]] && break
            timeout=86400
        elif (($? > 128)); then
            break
        else
            return 0
        fi
    done
    echo "Starting Plenoro..."
    cat >/dev/null
}
exec {notice}> >(starting_notice)

# Builds Plenoro.exe of the checkout when needed (after the packages that takes): sets exe.
build_plenoro() {
    "$root/scripts/install-deps.sh" run

    build=${PLENORO_BUILD_DIR:-$root/build/windows}
    exe=$build/app/Plenoro.exe
    if [[ ! -f $exe ]]; then
        echo "Building Plenoro.exe (the first time takes a minute or two)..."
        echo quiet >&"$notice"
    fi
    # One start at a time configures and builds the tree: copies started together (or tests
    # that share the tree) would otherwise run CMake and Ninja in it at once, and Ninja keeps
    # its logs there unlocked. The others wait, then find it up to date.
    mkdir -p "$build"
    exec {build_lock}>"$build/.plenoro-run.lock"
    flock "$build_lock"
    # Only the program: the tests and benchmarks, and the libraries they need, are the test
    # command's (a tree that it configured keeps its tests).
    # A tree configured before the build took mingw-w64's Win32 thread model keeps its old compiler
    # for good (CMake settles it once): such a tree is configured anew, its build files replaced.
    if grep -qs 'CMAKE_CXX_COMPILER ".*-posix"' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    if [[ ! -f $build/CMakeCache.txt ]]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=OFF \
              -DPLENORO_BUILD_CLI=OFF \
              -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
    fi
    # Ninja itself when the tree is Ninja's (it reruns CMake when a CMakeLists.txt changed): where
    # nothing changed, it only looks at the files' times.
    if [[ -f $build/build.ninja ]]; then
        build_command=(ninja -C "$build" Plenoro)
    else
        build_command=(cmake --build "$build" --target Plenoro)
    fi
    if ! build_log=$("${build_command[@]}" 2>&1); then
        echo "$build_log" >&2
        echo "Plenoro.exe could not be built (see above)." >&2
        exit 1
    fi
    exec {build_lock}>&-
}
if $installed; then
    if ! command -v wine >/dev/null 2>&1; then
        echo "Plenoro runs under Wine, which is not installed here: install it (sudo apt install wine) and start Plenoro again." >&2
        exit 1
    fi
    exe=$root/Plenoro.exe
else
    build_plenoro
fi

prefix=${XDG_DATA_HOME:-$HOME/.local/share}/plenoro/wineprefix
if [[ ! -f $prefix/.plenoro-ready ]]; then
    echo "Preparing Plenoro's Wine prefix in $prefix (once)..."
    echo quiet >&"$notice"
    "$root/tools/make-wine-prefix" "$prefix"
fi

# The user's Documents folder: the desktop's own (xdg-user-dirs) when it has one of its own,
# else ~/Documents. The desktop's list is read, not run (xdg-user-dir would run it, and garbles
# names with quotes, "$" or "&"): a quoted path, "$HOME/..." or absolute, with backslash escapes.
documents=${XDG_DOCUMENTS_DIR:-}
user_dirs=${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs
if [[ -z $documents && -f $user_dirs ]]; then
    line='^[[:space:]]*XDG_DOCUMENTS_DIR[[:space:]]*=[[:space:]]*"\(.*\)"[[:space:]]*$'
    documents=$(sed -n "s/$line/\\1/p" "$user_dirs" | tail -n 1 | sed 's/\\\(.\)/\1/g')
    # shellcheck disable=SC2016  # the text "$HOME" as the list writes it
    case $documents in
        '$HOME' | '$HOME/'*) documents=$HOME${documents#'$HOME'} ;;
        /*) ;;
        *) documents= ;;
    esac
fi
if [[ -z $documents || $documents == "$HOME" || $documents == "$HOME/" ]]; then
    documents=$HOME/Documents
fi

# Charts open in the desktop's default viewer (xdg-open), given by tools/open-in-viewer under
# their real path in the Documents folder. Where the checkout's own path is more than plain ASCII
# (which REGEDIT4 text and a Windows command line cannot always carry), Wine's winebrowser does
# it, with a path through the prefix's link.
if [[ $root =~ ^[-A-Za-z0-9_./\ +,=@~]+$ ]]; then
    open_command="\"Z:${root//\//\\}\\tools\\open-in-viewer\" \"%1\""
else
    open_command='"C:\windows\system32\winebrowser.exe" "%1"'
fi

# Every registry setting of this start, as one REGEDIT4 text, written only when it differs from
# what the last start wrote.
settings=$(
    echo REGEDIT4
    "$root/tools/set-wine-shell" --print "$prefix" "$documents" "$open_command" |
        sed '/^REGEDIT4$/d'
    # On the desktop only the real display: should it fail, Wine reports it and Plenoro ends,
    # instead of running unseen on the headless driver.
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="x11"\n'
    # The desktop's own settings (its window manager, its resolution) join here.
    if [[ -x $root/tools/desktop-settings ]]; then
        "$root/tools/desktop-settings" | sed '/^REGEDIT4$/d'
    fi
)
# The copy that tools/apply-wine-settings keeps of what it applied last: when nothing changed,
# not even that script has to start.
applied=$prefix/.plenoro-settings.reg
if [[ ! -f $applied || $(<"$applied") != "$settings" ]]; then
    "$root/tools/apply-wine-settings" "$prefix" <<<"$settings"
fi

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Wine starts from cold when the prefix's wine server is not running: a few seconds more.
# Its socket is in a folder named after the prefix's device and inode numbers, below /tmp.
wine_server_running() {
    local server
    server=server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")
    compgen -G "/tmp/.wine-$(id -u)/$server/socket" >/dev/null ||
        compgen -G "${TMPDIR:-/tmp}/wine-*/$server/socket" >/dev/null
}
wine_server_running || echo now >&"$notice"
exec {notice}>&-

# Plenoro ends at once with a status of its own, 75, when its window could not be shown at all:
# under Wine, when Wine's desktop process could not open the display. An X server that resets
# when its last client leaves (Xvfb, unless started with -noreset) closes a connection that
# arrives meanwhile: Wine's first one, when the display's other clients have just ended (about
# one cold start in twenty was seen under such an Xvfb); once that Wine session has ended (its
# desktop process with it), a second start opens the display as usual. Only that status is taken
# again: any other, such as the 0 or 1 that Wine gives a program whose session was ended from
# outside (wineserver -k), ends this command at once with it. Should the second start fail as well, the
# reason is said in one line: without a word it would look as if Plenoro had not been started.
window_not_shown=75
status=0
wine "$exe" || status=$?
if ((status == window_not_shown)) && display_reachable; then
    timeout 60 wineserver -w || true
    status=0
    wine "$exe" || status=$?
fi
if ((status == window_not_shown)); then
    if display_reachable; then
        echo "Plenoro's window could not be shown: Wine could not open the display '$DISPLAY'." >&2
    else
        echo "Plenoro's window could not be shown: the display '$DISPLAY' cannot be reached." >&2
    fi
fi
exit "$status"
