#!/usr/bin/env bash
# Plenoro's dialogs at the resolutions of common desktop scales (96, 144 and 192 DPI), with the
# settings that tools/desktop-settings gives the prefix for each: every dialog must be (DPI / 96)
# times its size at 96 DPI, within 8%, and every static and button text must fit its control.
#
#   dialog_scale.sh PROBE_EXE PLENORO_EXE
#
# Runs in the shared test prefix (tools/wine-run) and puts its 96-DPI settings back at the end,
# whatever the outcome; other tests that lay out dialogs must not run meanwhile (CTest's
# RESOURCE_LOCK).
set -euo pipefail

probe=${1:?usage: dialog_scale.sh PROBE_EXE PLENORO_EXE}
plenoro=${2:?usage: dialog_scale.sh PROBE_EXE PLENORO_EXE}
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-scale.XXXXXX")

# The prefix's settings for a resolution, as run.sh gives them on a desktop without a window
# manager. Drive Z: is the root of the Unix file system.
apply_dpi() {
    env -u DISPLAY PLENORO_DPI="$1" "$tools/desktop-settings" >"$work/settings.reg"
    env -u DISPLAY "$tools/wine-run" regedit "Z:${work//\//\\}\\settings.reg" >/dev/null 2>&1
}
cleanup() {
    local status=$?
    apply_dpi 96 || status=1
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

failures=0
failed() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

declare -A base
for dpi in 96 144 192; do
    apply_dpi "$dpi"
    report=$work/layout-$dpi.txt
    env -u DISPLAY "$tools/wine-run" "$probe" "$plenoro" "Z:${report//\//\\}" ||
        { failed "the probe did not run at $dpi DPI"; continue; }
    echo "-- $dpi DPI"
    cat "$report"
    [[ $(sed -n 's/^dpi //p' "$report") == "$dpi" ]] || failed "the probe ran at $(sed -n 's/^dpi //p' "$report") DPI, not $dpi"

    # Window and client sizes against (DPI / 96) times those at 96 DPI.
    while read -r dialog sizes; do
        [[ $dpi == 96 ]] && base[$dialog]=$sizes
        verdict=$(awk -v dpi="$dpi" -v have="$sizes" -v want="${base[$dialog]}" 'BEGIN {
            split(have, h, " "); split(want, w, " ")
            for (i = 1; i <= 4; ++i) {
                ratio = h[i] / (w[i] * dpi / 96)
                if (ratio < 0.92 || ratio > 1.08) { printf "%s is %.2f times the size it should have", h[i], ratio; exit }
            }
        }')
        [[ -z $verdict ]] || failed "$dpi DPI, $dialog dialog ($sizes against $dialog ${base[$dialog]} at 96 DPI): $verdict"
    done < <(grep -E '^(main|about) ' "$report")

    # Every text within the room its control leaves it.
    while read -r _ dialog width height room_width room_height text; do
        ((width <= room_width && height <= room_height)) ||
            failed "$dpi DPI, $dialog dialog: \"$text\" needs ${width}x$height pixels, its control leaves ${room_width}x$room_height"
    done < <(grep '^label ' "$report")
done

((failures == 0)) || exit 1
echo "PASS"
