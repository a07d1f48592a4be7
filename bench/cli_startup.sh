#!/usr/bin/env bash
# Whole-process cost of `plenoro-chart -o FILE` against a floor: coreutils' printf writing the same
# bytes, its standard output redirected into a file as a shell would do it. Two requests: the
# largest chart (all 26 distances, all 15 f-numbers) and the largest lens kit (ten lenses, every
# distance and f-number, as CSV). hyperfine starts both directly (no shell to
# subtract) and opens the floor's file for it, outside the measured time, while plenoro-chart
# opens, creates and closes its own: the floor is the stricter for it. They run side by side, in
# rounds whose order alternates, so that a change of the machine's load touches both alike. Both
# files are removed before every run: replacing a file's content makes ext4 flush it when it is
# closed, milliseconds of disk that would hide what the programs themselves cost.
# Goal: plenoro-chart within 2 times the floor, for both. Then the subcommands: one answer of
# `dof`, `focus`, `blur`, `frame` and `equivalent` and a three-frame `stack` plan at the process
# floor (within 1.2 times printf), and a plan of 10,162 frames (a macro lens close up, 437 KB of text) within 1.5 times printf writing
# the same bytes, each line one argument of printf's "%s".
#
#   bench/cli_startup.sh [ROUNDS [PARTS]]   (ROUNDS default 5; PARTS "all", the default, or
#                                           "scene" for the subcommands alone; builds
#                                           build/native in Release first)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
parts=${2:-all}
build=$root/build/native

"$root/scripts/install-deps.sh" native bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target plenoro-chart >/dev/null
chart=$build/cli/plenoro-chart

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
largest=(--distances 0.1..1000 --f-stops f/1..f/128)
kit=("${largest[@]}" --format csv --focal-length 14 20 24 35 50 85 105 135 200 400)
"$chart" "${largest[@]}" -o "$work/expected.txt"
"$chart" "${kit[@]}" -o "$work/expected-kit.csv"

# printf's format is the chart itself, each CR LF written as the escapes \r\n; the chart holds no
# %, \ or ' that printf or the command line would read otherwise.
if grep -q "[%\\\\']" "$work/expected.txt"; then
    echo "cli_startup: the chart holds a character that printf's format would change" >&2
    exit 1
fi
format=$(sed 's/\r$/\\r\\n/' "$work/expected.txt" | tr -d '\n')
/usr/bin/printf "$format" | cmp -s - "$work/expected.txt" ||
    { echo "cli_startup: the floor does not write the chart's bytes" >&2; exit 1; }

# The kit goes to printf whole, raw, as the argument of the format "%s": in feet it is 126 KB,
# within the 128 KiB that one argument (hyperfine's command line) may hold.
if grep -q "'" "$work/expected-kit.csv"; then
    echo "cli_startup: the kit holds a quote that the command line would read" >&2
    exit 1
fi
kit_text=$(cat "$work/expected-kit.csv"; echo .)  # the '.' keeps the last line end from $(...)
kit_floor_command="/usr/bin/printf %s '${kit_text%.}'"
/usr/bin/printf %s "${kit_text%.}" | cmp -s - "$work/expected-kit.csv" ||
    { echo "cli_startup: the floor does not write the kit's bytes" >&2; exit 1; }

# measure NAME EXPECTED CHART-COMMAND FLOOR-COMMAND: ROUNDS rounds into $work/NAME-ROUND.json
measure() {
    local name=$1 expected=$2 chart_command=$3 floor_command=$4 round order
    local clear_chart="rm -f '$work/chart.out'" clear_floor="rm -f '$work/floor.out'"
    for ((round = 1; round <= rounds; ++round)); do
        if ((round % 2)); then
            order=(--prepare "$clear_chart" --prepare "$clear_floor"
                   -n plenoro-chart "$chart_command" -n printf "$floor_command")
        else
            order=(--prepare "$clear_floor" --prepare "$clear_chart"
                   -n printf "$floor_command" -n plenoro-chart "$chart_command")
        fi
        # plenoro-chart writes nothing to standard output: the file is the floor's.
        hyperfine -N --style basic --warmup 50 --runs 500 --output "$work/floor.out" \
                  --export-json "$work/$name-$round.json" "${order[@]}" >/dev/null
    done
    cmp -s "$work/chart.out" "$expected" ||
        { echo "cli_startup: plenoro-chart -o did not write the $name's bytes" >&2; exit 1; }
}
if [[ $parts == all ]]; then
measure chart "$work/expected.txt" "'$chart' -o '$work/chart.out' ${largest[*]}" \
        "/usr/bin/printf '$format'"
measure kit "$work/expected-kit.csv" "'$chart' -o '$work/chart.out' ${kit[*]}" \
        "$kit_floor_command"
fi

# The subcommands: printf writes their bytes from arguments, one line each, each quoted as a
# shell quotes it (a quote in the text, "the frame's width", closed, escaped and reopened), which
# hyperfine's own reading of a command line takes as the shell does.
floor_of_lines() {  # FILE: a printf command that writes its bytes
    local command="/usr/bin/printf %s" line quote="'\\''"
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%$'\r'}
        command+=" '${line//\'/$quote}"$'\r\n'"'"
    done <"$1"
    printf '%s' "$command"
}
dof=(dof --focal-length 85 --coc 0.03 --f-number 2 --focus 3 --units metres)
focus=(focus --focal-length 50 --coc 0.03 --near 2 --far 5 --units metres)
stack=(stack --focal-length 24 --f-number 8 --coc 0.03 --near 0.5 --far inf --units metres)
blur=(blur --focal-length 85 --f-number 1.4 --focus 3 --background 5 --sensor full-frame --units metres)
frame=(frame --focal-length 35 --sensor full-frame --frame-width 6 --units metres)
equivalent=(equivalent --focal-length 25 --f-number 1.4 --sensor four-thirds --to-sensor full-frame)
macro=(stack --focal-length 100 --f-number 2 --coc 0.016 --near 0.1001 --far 0.3 --units metres)
for name in dof focus stack blur frame equivalent; do
    declare -n args=$name
    "$chart" "${args[@]}" -o "$work/expected-$name.txt"
    floor=$(floor_of_lines "$work/expected-$name.txt")
    eval "$floor" | cmp -s - "$work/expected-$name.txt" ||
        { echo "cli_startup: the floor does not write the $name's bytes" >&2; exit 1; }
    measure "$name" "$work/expected-$name.txt" "'$chart' ${args[*]} -o '$work/chart.out'" "$floor"
    unset -n args
done

# The 10,162-frame plan: its printf command line (437 KB) is longer than one argument may be, so
# hyperfine cannot be handed it. Python starts both programs the same way instead (the lines are
# printf's arguments; its standard output a new file, as plenoro-chart's -o is), alternating,
# and takes the median of each round's wall times.
"$chart" "${macro[@]}" -o "$work/expected-macro.txt"
python3 - "$work" "$rounds" "$chart" "${macro[@]}" <<'EOF'
import json, os, subprocess, sys, time
work, rounds, chart, args = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
expected = open(f"{work}/expected-macro.txt", "rb").read()
lines = [line + "\r\n" for line in expected.decode().split("\r\n")[:-1]]
floor = ["/usr/bin/printf", "%s", *lines]
assert subprocess.run(floor, capture_output=True).stdout == expected
out = f"{work}/macro.out"

def timed(command, to_file):
    if os.path.exists(out):
        os.remove(out)
    with open(out if to_file else os.devnull, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(command, stdout=sink, check=True)
        return time.perf_counter() - start

chart_command = [chart, *args, "-o", out]
for _ in range(20):
    timed(chart_command, False), timed(floor, True)
for r in range(1, rounds + 1):
    times = {"plenoro-chart": [], "printf": []}
    for i in range(200):
        pair = [("plenoro-chart", chart_command, False), ("printf", floor, True)]
        for name, command, to_file in (pair if i % 2 else pair[::-1]):
            times[name].append(timed(command, to_file))
    assert open(out, "rb").read() == expected
    results = [{"command": name, "median": sorted(t)[len(t) // 2]} for name, t in times.items()]
    json.dump({"results": results}, open(f"{work}/macro-{r}.json", "w"))
EOF

python3 - "$work" "$rounds" "$parts" <<'EOF'
import json, statistics, sys
# Medians of wall time.
work, rounds, parts = sys.argv[1], int(sys.argv[2]), sys.argv[3]
goals = {"chart": 2, "kit": 2, "dof": 1.2, "focus": 1.2, "stack": 1.2, "blur": 1.2,
         "frame": 1.2, "equivalent": 1.2, "macro": 1.5}
titles = {"chart": "the largest chart", "kit": "the largest kit", "dof": "dof, one answer",
          "focus": "focus, one answer",
          "stack": "stack, three frames", "blur": "blur, one answer",
          "frame": "frame, one answer", "equivalent": "equivalent, one answer", "macro": "stack, 10,162 frames (437 KB)"}
for name, goal in goals.items():
    if parts != "all" and name in ("chart", "kit"):
        continue
    print(f"{titles[name]}:")
    print(f"{'round':>5} {'plenoro-chart':>14} {'printf':>9} {'ratio':>6}")
    ratios = []
    for r in range(1, rounds + 1):
        with open(f"{work}/{name}-{r}.json") as f:
            results = {res["command"]: res for res in json.load(f)["results"]}
        chart, floor = results["plenoro-chart"]["median"], results["printf"]["median"]
        ratios.append(chart / floor)
        print(f"{r:>5} {chart * 1e3:>11.3f} ms {floor * 1e3:>6.3f} ms {ratios[-1]:>6.2f}")
    print(f"plenoro-chart / printf: median {statistics.median(ratios):.2f}, rounds "
          f"{min(ratios):.2f} to {max(ratios):.2f} (goal: at most {goal})")
EOF
