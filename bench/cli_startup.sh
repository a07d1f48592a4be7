#!/usr/bin/env bash
# Whole-process cost of `plenoro-chart -o FILE` for the largest chart (all 26 distances, all 15
# f-numbers) against a floor: coreutils' printf, started as a shell starts a command, writing the
# same bytes into the same file through the shell's redirection. Both are started by hyperfine
# through the shell, whose own start it measures and subtracts; they run side by side, in rounds
# whose order alternates, so that a change of the machine's load touches both alike. Both empty
# an existing file and write it anew, which on ext4 costs a flush when the file is closed: the
# floor pays it as plenoro-chart does.
# Goal: plenoro-chart within 2 times the floor.
#
#   bench/cli_startup.sh [ROUNDS]      (default 5; builds build/native in Release first)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
build=$root/build/native

"$root/scripts/install-deps.sh" native
command -v hyperfine >/dev/null || { echo "cli_startup: needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target plenoro-chart >/dev/null
chart=$build/cli/plenoro-chart

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
largest=(--distances 0.1..1000 --f-stops f/1..f/128)
"$chart" "${largest[@]}" -o "$work/expected.txt"

# printf's format is the chart itself, each CR LF written as the escapes \r\n; the chart holds no
# %, \ or ' that printf or the command line would read otherwise.
if grep -q "[%\\\\']" "$work/expected.txt"; then
    echo "cli_startup: the chart holds a character that printf's format would change" >&2
    exit 1
fi
format=$(sed 's/\r$/\\r\\n/' "$work/expected.txt" | tr -d '\n')
/usr/bin/printf "$format" | cmp -s - "$work/expected.txt" ||
    { echo "cli_startup: the floor does not write the chart's bytes" >&2; exit 1; }

# "exec": the shell becomes the program, as a shell does with a script's last command; without it
# a shell forks for a command with a redirection and the floor would pay for one more process.
chart_command="exec '$chart' -o '$work/chart.txt' ${largest[*]}"
floor_command="exec /usr/bin/printf '$format' > '$work/floor.txt'"
for ((round = 1; round <= rounds; ++round)); do
    if ((round % 2)); then
        order=(-n plenoro-chart "$chart_command" -n printf "$floor_command")
    else
        order=(-n printf "$floor_command" -n plenoro-chart "$chart_command")
    fi
    hyperfine --style basic --warmup 50 --runs 500 --export-json "$work/round-$round.json" "${order[@]}" >/dev/null
done
for written in chart.txt floor.txt; do
    cmp -s "$work/$written" "$work/expected.txt" ||
        { echo "cli_startup: $written does not hold the chart's bytes" >&2; exit 1; }
done

python3 - "$work" "$rounds" <<'EOF'
import json, statistics, sys
# Medians of wall time, the shell's start subtracted; user+system CPU time as a cross-check.

work, rounds = sys.argv[1], int(sys.argv[2])
print(f"{'round':>5} {'plenoro-chart':>14} {'printf':>9} {'ratio':>6} {'CPU ratio':>10}")
ratios, cpu_ratios = [], []
for r in range(1, rounds + 1):
    with open(f"{work}/round-{r}.json") as f:
        results = {res["command"]: res for res in json.load(f)["results"]}
    chart, floor = results["plenoro-chart"], results["printf"]
    ratios.append(chart["median"] / floor["median"])
    cpu_ratios.append((chart["user"] + chart["system"]) / (floor["user"] + floor["system"]))
    print(f"{r:>5} {chart['median'] * 1e3:>11.3f} ms {floor['median'] * 1e3:>6.3f} ms "
          f"{ratios[-1]:>6.2f} {cpu_ratios[-1]:>10.2f}")
print(f"plenoro-chart / printf, wall time: median {statistics.median(ratios):.2f}, range "
      f"{min(ratios):.2f} to {max(ratios):.2f}; CPU time: median {statistics.median(cpu_ratios):.2f} "
      f"(goal: at most 2)")
EOF
