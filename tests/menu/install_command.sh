#!/usr/bin/env bash
# The install command in a throwaway home: scripts/run.sh --install, run from a checkout whose
# path holds spaces, quotes, "$", "&", "%", a backslash and a backquote, adds a desktop entry that
# desktop-file-validate accepts and that GLib's launcher (gio launch) turns back into that
# checkout's run command, and the icon as real PNG files of 16, 24, 32, 48 and 256 px in the
# user's hicolor theme, the largest the very picture in Plenoro.exe's icon; --uninstall then
# leaves the home exactly as it was, files of the user's own in the same folders included.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-menu.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

home=$work/home
data=$home/.local/share
entry=$data/applications/plenoro.desktop
# The checkout, reached through a link that the test points elsewhere later.
checkout="$work/Ann's \"charts\" \$HOME & 100% \\ \`x\`"
mkdir -p "$checkout" "$data/applications" "$data/icons/hicolor/48x48/apps"
ln -s "$root" "$checkout/plenoro"
run_command=$checkout/plenoro/scripts/run.sh
# Things of the user's own, in folders that the entry also uses.
echo "[Desktop Entry]" >"$data/applications/other.desktop"
echo "not ours" >"$data/icons/hicolor/48x48/apps/other.png"

snapshot() { (cd "$home" && find . -printf '%y %p %s\n' | LC_ALL=C sort); }
in_home() { env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 "$@"; }
snapshot >"$work/before"

echo "-- install"
in_home "$run_command" --install || fail "the install command failed"
[[ -f $entry ]] || fail "no $entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"
grep -qx 'Categories=Graphics;Photography;' "$entry" || fail "not in Graphics and Photography"
grep -qx 'Icon=plenoro' "$entry" || fail "the entry does not name the icon plenoro"

echo "-- icons"
for size in 16 24 32 48 256; do
    png=$data/icons/hicolor/${size}x$size/apps/plenoro.png
    [[ -f $png ]] || fail "no ${size}x$size icon"
    # The PNG signature, then the IHDR chunk: width, height, 8 bits, RGBA.
    python3 - "$png" "$size" <<'EOF' || fail "$png is not a ${size}x$size RGBA PNG"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
size = int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n"
length, kind = struct.unpack(">I4s", data[8:16])
assert kind == b"IHDR" and length == 13
assert struct.unpack(">IIBB", data[16:26]) == (size, size, 8, 6)
assert zlib.crc32(data[12:29]) == struct.unpack(">I", data[29:33])[0]
EOF
done
# The program's icon holds its 256 px picture as a PNG: the menu's must be the same bytes.
python3 - "$root/app/resources/plenoro.ico" "$data/icons/hicolor/256x256/apps/plenoro.png" <<'EOF' ||
import struct, sys
ico, png = (open(path, "rb").read() for path in sys.argv[1:])
count = struct.unpack_from("<H", ico, 4)[0]
entries = [struct.unpack_from("<BBBBHHII", ico, 6 + 16 * k) for k in range(count)]
length, offset = next((e[6], e[7]) for e in entries if e[0] == 0)
assert ico[offset:offset + length] == png
EOF
    fail "the 256 px icon is not the picture of Plenoro.exe's icon"

echo "-- the entry starts the run command"
# The checkout's run command is now a recorder: launching the entry must reach it by its path.
mkdir -p "$work/recorder/scripts"
cat >"$work/recorder/scripts/run.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$0" "\$#" >"$work/launched.part" && mv "$work/launched.part" "$work/launched"
EOF
chmod +x "$work/recorder/scripts/run.sh"
ln -sfn "$work/recorder" "$checkout/plenoro"
# GLib keeps a cache of its own: outside the home, whose tree is compared at the end.
in_home XDG_CACHE_HOME="$work/cache" gio launch "$entry" || fail "gio could not launch the entry"
for _ in $(seq 300); do
    [[ -f $work/launched ]] && break
    sleep 0.1
done
[[ -f $work/launched ]] || fail "launching the entry did not start the run command"
[[ $(sed -n 1p "$work/launched") == "$run_command" ]] ||
    fail "the entry started '$(sed -n 1p "$work/launched")', not '$run_command'"
[[ $(sed -n 2p "$work/launched") == 0 ]] || fail "the entry gave the run command arguments"
ln -sfn "$root" "$checkout/plenoro"

echo "-- install again, then uninstall"
in_home "$run_command" --install >/dev/null || fail "the second install failed"
in_home "$run_command" --uninstall || fail "the uninstall command failed"
snapshot >"$work/after"
diff -u "$work/before" "$work/after" || fail "uninstall did not leave the home as it was"

echo "PASS"
