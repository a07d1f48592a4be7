#!/usr/bin/env bash
# Builds the Windows download (the package target) and checks what a user unpacks from it: the
# build's own Plenoro.exe, README.txt and LICENSE.txt, the two texts with Windows line ends, and
# the web page plenoro.html.
# Packs it a second time, later and in another time zone, and expects the same bytes.
#
#   package_contents.sh BUILD_TREE PACKAGE_NAME PLENORO_EXE
set -euo pipefail

tree=$1 name=$2 exe=$3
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
expected=$(printf './%s\n' LICENSE.txt Plenoro.exe README.txt plenoro.html | sort)
[[ $listing == "$expected" ]] || fail "the zip holds"$'\n'"$listing"$'\n'"instead of"$'\n'"$expected"

cmp -s "$work/Plenoro.exe" "$exe" || fail "the zip's Plenoro.exe is not the build's"
for text in README.txt LICENSE.txt; do
    file=$work/$text
    # A line without its CR: empty, or ending in another character.
    if grep -qE $'(^|[^\r])$' "$file"; then
        fail "$text does not have Windows line ends"
    fi
done
grep -q '^MIT License' "$work/LICENSE.txt" || fail "LICENSE.txt is not the MIT license"
grep -q 'The Plenoro authors' "$work/LICENSE.txt" || fail "LICENSE.txt names no copyright holder"
grep -q '^# Plenoro' "$work/README.txt" || fail "README.txt is not the README"
echo "$name.zip: $(cd "$work" && find . -type f | sort | tr '\n' ' ')"
