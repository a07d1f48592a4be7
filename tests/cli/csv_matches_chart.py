#!/usr/bin/env python3
"""plenoro-chart --format csv read back with Python's csv module: every row's near, far and
hyperfocal texts equal the matching cell of the text chart of the same command line, rows come
in chart order, and the bytes follow RFC 4180 (CR LF after every record, nothing that needs
quoting). Usage: csv_matches_chart.py PATH-TO-plenoro-chart"""
import csv
import io
import subprocess
import sys

PROGRAM = sys.argv[1]
LENSES = ["14", "20", "24", "35", "50", "85", "105", "135", "200", "400"]
HEADER = ["focal_length_mm", "coc_mm", "units", "f_number", "distance", "near", "far",
          "hyperfocal"]
failures = []


def run(args):
    done = subprocess.run([PROGRAM] + args, capture_output=True, check=False)
    if done.returncode != 0 or done.stderr:
        raise SystemExit(f"{args}: status {done.returncode}, {done.stderr!r}")
    return done.stdout


def text_charts(data):
    """The text charts as (focal length, coc, {(f-number, distance): cell}, {f-number: hyper},
    distance order, f-number order)."""
    charts = []
    lines = data.decode("ascii").split("\r\n")
    i = 0
    while i < len(lines) and lines[i]:
        focal = lines[i].removeprefix("Focal length: ").removesuffix(" mm")
        coc = lines[i + 1].split(": ")[1].removesuffix(" mm")
        i += 2
        if lines[i] == "Distances in metres":
            i += 1
        i += 1  # the empty line
        distances = lines[i].split()[:-1]  # the last heading is "hyper"
        i += 1
        cells, hyper, stops = {}, {}, []
        while i < len(lines) and lines[i]:
            fields = lines[i].split()
            stops.append(fields[0])
            hyper[fields[0]] = fields[-1]
            for distance, cell in zip(distances, fields[1:-1]):
                cells[(fields[0], distance)] = cell
            i += 1
        charts.append((focal, coc, cells, hyper, distances, stops))
        i += 1  # the empty line between two charts
    return charts


def check(args, units):
    csv_bytes = run(args + ["--format", "csv"])
    charts = text_charts(run(args))
    records = csv_bytes.split(b"\r\n")
    if records[-1] != b"" or any(b"\r" in r or b"\n" in r for r in records):
        failures.append(f"{args}: a record not ended by CR LF")
    if b'"' in csv_bytes:
        failures.append(f"{args}: a quoted field where none needs quoting")
    rows = list(csv.reader(io.StringIO(csv_bytes.decode("ascii"), newline=""), strict=True))
    if rows[0] != HEADER:
        failures.append(f"{args}: header {rows[0]}")
    expected = []
    for focal, coc, cells, hyper, distances, stops in charts:
        for stop in stops:
            for distance in distances:
                near, far = cells[(stop, distance)].split("-")
                expected.append([focal, coc, units, stop, distance, near, far, hyper[stop]])
    if rows[1:] != expected:
        first = next((n for n, (a, b) in enumerate(zip(rows[1:], expected)) if a != b), None)
        failures.append(f"{args}: {len(rows) - 1} rows against {len(expected)} cells; "
                        f"first difference at row {first}")
    return len(expected)


everything = ["--distances", "0.1..1000", "--f-stops", "1..128", "--focal-length"] + LENSES
count = check(everything, "feet")
count += check(everything + ["--units", "metres", "--sensor", "full-frame"], "metres")
count += check(["--focal-length", "50", "--coc", "0.1"], "feet")
# an empty range cannot be asked for; one cell can
count += check(["--distances", "1000..1000", "--f-stops", "f/128..f/128", "--units", "meters"],
               "metres")
for failure in failures:
    print(failure)
print(f"{count} rows compared, {len(failures)} failures")
sys.exit(1 if failures else 0)
