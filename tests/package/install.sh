#!/usr/bin/env bash
# The Debian package installed by dpkg into a throwaway root (dpkg --root, no chroot, no
# maintainer scripts to run): the installed plenoro-chart tells its version and writes the
# example chart, the installed plenoro command finds its layout (it knows it is the package's,
# and stops with one line without a display); purged, it leaves nothing behind but dpkg's own
# records.
#
#   install.sh PACKAGE.deb VERSION EXAMPLE_CHART
set -euo pipefail

usage="usage: install.sh PACKAGE.deb VERSION EXAMPLE_CHART"
deb=${1:?$usage} version=${2:?$usage} example=${3:?$usage}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-deb-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root

# An empty dpkg database in the throwaway root; dpkg's log stays outside it.
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
: >"$root/var/lib/dpkg/status"
dpkg_in_root=(dpkg --root="$root" --log="$work/dpkg.log")
((EUID == 0)) || dpkg_in_root+=(--force-not-root)
"${dpkg_in_root[@]}" --install "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: dpkg could not install the package"; exit 1; }
status=$("${dpkg_in_root[@]}" --status plenoro | sed -n 's/^Status: //p')
[[ $status == "install ok installed" ]] || fail "dpkg says the package is '$status'"
echo "installed: $status"

bin=$root/usr/bin
said=$("$bin/plenoro-chart" --version | head -n 1)
[[ $said == "plenoro-chart $version" ]] || fail "the installed plenoro-chart --version says '$said'"
echo "$said"
"$bin/plenoro-chart" -o "$work/chart.txt" || fail "the installed plenoro-chart wrote no chart"
tr -d '\r' <"$work/chart.txt" | cmp -s - "$example" ||
    fail "the installed plenoro-chart's chart is not the example chart"
"$bin/plenoro-chart" --sensor full-frame --units metres --focal-length 35 --format csv | head -n 2

# The plenoro command: the package's layout (no build, no packages to install), without a display.
said=$(env -i PATH="$PATH" HOME="$work/home" "$bin/plenoro" --install 2>&1) ||
    fail "plenoro --install failed: $said"
[[ $said == *"package puts it in the applications menu"* ]] ||
    fail "the installed plenoro does not know it is the package's: $said"
status=0
said=$(env -i PATH="$PATH" HOME="$work/home" "$bin/plenoro" 2>&1) || status=$?
[[ $status == 1 && $said == *"needs a graphical desktop"* ]] ||
    fail "the installed plenoro without a display: status $status, '$said'"
[[ ! -e $work/home ]] || fail "the installed plenoro without a display made files in the home folder"

"${dpkg_in_root[@]}" --purge plenoro >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; fail "dpkg could not purge the package"; }
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' \
                                         ! -path './var/lib/dpkg/*')
[[ -z $left ]] || fail "purged, the package left: $left"
echo "purged: nothing left"

((failures == 0)) || exit 1
echo "PASS"
