#!/usr/bin/env bash
# lintian on the Debian package: no error (an override needs its reason in the package's
# lintian-overrides). Its warnings and notes are shown, not failed on.
#
#   lintian.sh PACKAGE.deb
set -euo pipefail

deb=${1:?usage: lintian.sh PACKAGE.deb}
command -v lintian >/dev/null || { echo "FAIL: lintian is missing (scripts/install-deps.sh package)"; exit 1; }
status=0
report=$(lintian --fail-on error --display-info --show-overrides "$deb" 2>&1) || status=$?
printf '%s\n' "$report"
errors=$(grep -c '^E: ' <<<"$report" || true)
echo "lintian: $errors errors, $(grep -c '^W: ' <<<"$report" || true) warnings, $(grep -c '^I: ' <<<"$report" || true) notes, $(grep -c '^O: ' <<<"$report" || true) overridden"
((status == 0 && errors == 0)) || { echo "FAIL: lintian reports errors"; exit 1; }
echo "PASS"
