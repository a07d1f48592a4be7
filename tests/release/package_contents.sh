#!/usr/bin/env bash
# Builds the Windows download (the package target) and checks what a user unpacks from it: the
# build's own Plenoro.exe and plenoro-chart.exe, README.txt, LICENSE.txt and the web page
# plenoro.html. The README is plain text for Windows users; plenoro-chart.exe carries the version
# record of Plenoro.exe and a manifest. Packs it a second time, later and in another time zone,
# and expects the same bytes.
#
#   package_contents.sh BUILD_TREE PACKAGE_NAME PLENORO_EXE PLENORO_CHART_EXE
set -euo pipefail

tree=$1 name=$2 exe=$3 chart_exe=$4
version=${name#Plenoro-} version=${version%-win64}
fail() {
    echo "package: $*" >&2
    exit 1
}

cmake --build "$tree" --target package >/dev/null
zip=$tree/$name.zip
[[ -f $zip ]] || fail "the package target made no $zip"

work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cp "$zip" "$work/first.zip"
touch "$tree/package/README.txt"
TZ=Pacific/Kiritimati cmake --build "$tree" --target package >/dev/null
cmp -s "$zip" "$work/first.zip" || fail "packing the same build again gave another zip"
rm "$work/first.zip"
(cd "$work" && cmake -E tar xf "$zip")

listing=$(cd "$work" && find . -type f | sort)
expected=$(printf './%s\n' LICENSE.txt Plenoro.exe README.txt plenoro-chart.exe plenoro.html | sort)
[[ $listing == "$expected" ]] || fail "the zip holds"$'\n'"$listing"$'\n'"instead of"$'\n'"$expected"

cmp -s "$work/Plenoro.exe" "$exe" || fail "the zip's Plenoro.exe is not the build's"
cmp -s "$work/plenoro-chart.exe" "$chart_exe" || fail "the zip's plenoro-chart.exe is not the build's"
for text in README.txt LICENSE.txt; do
    file=$work/$text
    # A line without its CR: empty, or ending in another character.
    if grep -qE $'(^|[^\r])$' "$file"; then
        fail "$text does not have Windows line ends"
    fi
done
grep -q '^MIT License' "$work/LICENSE.txt" || fail "LICENSE.txt is not the MIT license"
grep -q 'The Plenoro authors' "$work/LICENSE.txt" || fail "LICENSE.txt names no copyright holder"

# README.txt: for Notepad, in plain words for a Windows user.
readme=$work/README.txt
long=$(tr -d '\r' <"$readme" | awk 'length > 80 { printf "%d: %s\n", NR, $0 }')
[[ -z $long ]] || fail "README.txt has lines longer than 80 columns:"$'\n'"$long"
# shellcheck disable=SC2016 # the backticks are Markdown's, not the shell's
markup=$(grep -nE '<|\*\*|```|~~~|^#|`|@' "$readme" || true)
[[ -z $markup ]] || fail "README.txt holds markup (or an unfilled @...@):"$'\n'"$markup"
if LC_ALL=C grep -qP '[^\x09\x0a\x0d\x20-\x7e]' "$readme"; then
    fail "README.txt holds characters beyond plain ASCII"
fi
offtopic=$(grep -niwE 'linux|wine|debian|cmake|ctest|build/[a-z]*|tests?' "$readme" || true)
[[ -z $offtopic ]] || fail "README.txt talks of what a Windows user never meets:"$'\n'"$offtopic"
for topic in "Plenoro $version" 'plenoro-chart.exe' 'DepthOfFieldChart.txt' 'More info' \
             'Run anyway' 'Exit' '0.005' '0.02' '0.03' '--sensor' 'MIT license'; do
    grep -qF -- "$topic" "$readme" || fail "README.txt does not mention '$topic'"
done

# plenoro-chart.exe: the version record of Plenoro.exe, and a manifest that asks for no
# administrator's rights.
resources() { x86_64-w64-mingw32-windres -i "$1" -O rc; }
record_versions() {
    resources "$1" | grep -E 'VALUE "(File|Product)Version"|^ *(FILE|PRODUCT)VERSION ' |
        sed -E 's/^ +//'
}
chart_record=$(record_versions "$work/plenoro-chart.exe")
[[ $chart_record == "$(record_versions "$work/Plenoro.exe")" ]] ||
    fail "plenoro-chart.exe's version record differs from Plenoro.exe's:"$'\n'"$chart_record"
grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$chart_record" ||
    fail "plenoro-chart.exe's version record does not name version $version"
resources "$work/plenoro-chart.exe" | grep -q 'level=""asInvoker""' ||
    fail "plenoro-chart.exe has no manifest asking to run as the invoker"

echo "$name.zip: $(cd "$work" && find . -type f | sort | tr '\n' ' ')"
