#!/usr/bin/env bash
# The Debian package's contents: every file where Debian's conventions put it, root's, with its
# mode (programs and folders 755, the rest 644, /usr/bin/plenoro a link to the run command), and
# nothing else; the page's folder for a web host whole; the manual page compressed and the same
# page that the native tree's tests read, the bash completion the same and loading in bash; the
# menu entry valid; wine recommended, never required.
#
#   contents.sh PACKAGE.deb NATIVE_TREE WEB_TREE
set -euo pipefail

usage="usage: contents.sh PACKAGE.deb NATIVE_TREE WEB_TREE"
deb=${1:?$usage} native=${2:?$usage} web=${3:?$usage}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-deb-contents.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Mode, owner and path (with a link's target) of every entry, as dpkg-deb lists them.
dpkg-deb -c "$deb" | awk '{ $3 = $4 = $5 = ""; print }' | sed 's/   */ /g; s| \./| /|; s|/$||' |
    awk 'NF >= 3' | LC_ALL=C sort -k 3 >"$work/listing"
echo "-- contents"
cat "$work/listing"

# What the package must hold, exactly: mode, owner, path.
{
    for folder in /usr /usr/bin /usr/lib /usr/lib/plenoro /usr/lib/plenoro/scripts \
        /usr/lib/plenoro/tools /usr/share /usr/share/applications /usr/share/bash-completion \
        /usr/share/bash-completion/completions /usr/share/doc /usr/share/doc/plenoro \
        /usr/share/icons /usr/share/icons/hicolor /usr/share/lintian /usr/share/lintian/overrides \
        /usr/share/man /usr/share/man/man1 /usr/share/plenoro; do
        echo "drwxr-xr-x root/root $folder"
    done
    for size in 16 24 32 48 256; do
        echo "drwxr-xr-x root/root /usr/share/icons/hicolor/${size}x$size"
        echo "drwxr-xr-x root/root /usr/share/icons/hicolor/${size}x$size/apps"
        echo "-rw-r--r-- root/root /usr/share/icons/hicolor/${size}x$size/apps/plenoro.png"
    done
    echo "lrwxrwxrwx root/root /usr/bin/plenoro -> ../lib/plenoro/scripts/run.sh"
    echo "-rwxr-xr-x root/root /usr/bin/plenoro-chart"
    echo "-rw-r--r-- root/root /usr/lib/plenoro/Plenoro.exe"
    echo "-rwxr-xr-x root/root /usr/lib/plenoro/scripts/run.sh"
    for tool in apply-wine-settings desktop-settings make-wine-prefix open-in-viewer set-wine-shell; do
        echo "-rwxr-xr-x root/root /usr/lib/plenoro/tools/$tool"
    done
    echo "-rw-r--r-- root/root /usr/share/applications/plenoro.desktop"
    echo "-rw-r--r-- root/root /usr/share/bash-completion/completions/plenoro-chart"
    echo "-rw-r--r-- root/root /usr/share/doc/plenoro/changelog.gz"
    echo "-rw-r--r-- root/root /usr/share/doc/plenoro/copyright"
    echo "-rw-r--r-- root/root /usr/share/lintian/overrides/plenoro"
    echo "-rw-r--r-- root/root /usr/share/man/man1/plenoro-chart.1.gz"
    echo "-rw-r--r-- root/root /usr/share/man/man1/plenoro.1.gz"
    echo "-rw-r--r-- root/root /usr/share/plenoro/plenoro.html"
    # The folder for a web host, as the WebAssembly tree made it.
    (cd "$web/web" && find site -type d -printf 'drwxr-xr-x root/root /usr/share/plenoro/%p\n' &&
        find site -type f -printf '-rw-r--r-- root/root /usr/share/plenoro/%p\n')
} | LC_ALL=C sort -k 3 >"$work/expected"
if ! diff -u "$work/expected" "$work/listing" >"$work/diff"; then
    fail "the contents differ from what is expected (- expected, + in the package):"
    grep '^[-+][^-+]' "$work/diff"
fi

dpkg-deb -x "$deb" "$work/root"
files=$work/root/usr
# The manual page and the completion: those that the native tree's tests read.
gzip -t "$files/share/man/man1/plenoro-chart.1.gz" || fail "the manual page is not gzip"
zcat "$files/share/man/man1/plenoro-chart.1.gz" | cmp -s - "$native/cli/plenoro-chart.1" ||
    fail "the manual page is not the one the native tree made"
[[ $(lexgrog "$files/share/man/man1/plenoro-chart.1.gz" 2>&1) == *'"plenoro-chart - '* ]] ||
    fail "lexgrog reads no name line from the manual page: $(lexgrog "$files/share/man/man1/plenoro-chart.1.gz" 2>&1)"
[[ $(lexgrog "$files/share/man/man1/plenoro.1.gz" 2>&1) == *'"plenoro - '* ]] ||
    fail "lexgrog reads no name line from plenoro's manual page"
problems=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$files/share/man/man1/plenoro.1.gz" 2>&1 >/dev/null) ||
    fail "man cannot show plenoro's manual page: $problems"
[[ -z $problems ]] || fail "plenoro's manual page has problems: $problems"
completion=$files/share/bash-completion/completions/plenoro-chart
cmp -s "$completion" "$native/cli/plenoro-chart.bash" || fail "the completion is not the one the native tree made"
registered=$(bash --norc -c 'source "$1" && complete -p plenoro-chart' bash "$completion" 2>&1) ||
    fail "the completion does not load in bash: $registered"
echo "completion: $registered"
[[ $(readlink "$files/bin/plenoro") == ../lib/plenoro/scripts/run.sh && -x $files/bin/plenoro ]] ||
    fail "/usr/bin/plenoro does not lead to the run command"

entry=$files/share/applications/plenoro.desktop
if command -v desktop-file-validate >/dev/null; then
    problems=$(desktop-file-validate "$entry" 2>&1) || fail "the menu entry is not valid: $problems"
fi
grep -qx 'Exec=plenoro' "$entry" || fail "the menu entry does not start plenoro: $(grep ^Exec= "$entry")"
grep -qx 'Icon=plenoro' "$entry" || fail "the menu entry names another icon: $(grep ^Icon= "$entry")"

# Wine and the desktop's tools recommended: the command line installs without them.
recommends=$(dpkg-deb -f "$deb" Recommends) depends=$(dpkg-deb -f "$deb" Depends Pre-Depends)
[[ ", $recommends," == *", wine,"* ]] || fail "wine is not recommended: Recommends: $recommends"
[[ $depends != *wine* && $depends != *x11* && $depends != *xdg* ]] ||
    fail "the package requires what only the desktop program needs: $depends"
echo "Depends: ${depends:-(none)}; Recommends: $recommends"

((failures == 0)) || exit 1
echo "PASS"
