#!/usr/bin/env bash
# plenoro-chart.exe's messages in a console, under Wine: a terminal stands in for the console
# (script(1) gives the program one), and a file name in Cyrillic must read whole there, as it
# does in a pipe (UTF-8 bytes). Wine's console passes the UTF-16 that plenoro-chart writes on to
# the terminal in its locale's UTF-8.
#
#   console_messages.sh WINE_RUN PLENORO_CHART_EXE
set -euo pipefail

wine_run=$1 program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/plenoro-console.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
name='Нет папки/график.txt'
expected="cannot open '$name' for writing"

# In a console. "script" runs the command line through a shell: the names are quoted for it.
command=$(printf '%q ' "$wine_run" "$program" -o "$name")
in_console=$(timeout 300 script -qec "$command" /dev/null </dev/null || true)
if [[ $in_console != *"$expected"* ]]; then
    echo "FAIL: in a console the message reads: $in_console"
    exit 1
fi
# In a pipe.
in_pipe=$("$wine_run" "$program" -o "$name" 2>&1 </dev/null | cat || true)
if [[ $in_pipe != *"$expected"* ]]; then
    echo "FAIL: in a pipe the message reads: $in_pipe"
    exit 1
fi
echo "PASS: the message names '$name' in a console and in a pipe"
