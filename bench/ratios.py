#!/usr/bin/env python3
"""Prints each benchmark's time as a multiple of its floor, from plenoro_bench's JSON output,
and the time of one whole chart.

    build/native/bench/plenoro_bench --benchmark_enable_random_interleaving=true \
        --benchmark_repetitions=20 --benchmark_min_time=0.1 \
        --benchmark_report_aggregates_only=true --benchmark_out=bench.json
    python3 bench/ratios.py bench.json

Uses the medians when repetitions were run, else the single result. Interleaving the
repetitions of all benchmarks at random spreads any drift of the machine over both sides of a
ratio. Goals: WriteChart at most 1.5 times its floor, FormatDistance at most 1.0 times snprintf,
the largest lens-kit CSV at most 1.2 times the largest text chart per cell.
"""
import json
import sys

PAIRS = [
    ("BM_WriteChart", "BM_WriteChartFloor", 1.5),
    ("BM_FormatDistance_All", "BM_Snprintf_All", 1.0),
    ("BM_FormatDistance_OneDecimal", "BM_Snprintf_OneDecimal", 1.0),
    ("BM_CsvKit", "BM_TextChart", 1.2),  # per cell
]


def times(report):
    found = {}
    for entry in report["benchmarks"]:
        name = entry.get("run_name", entry["name"])
        if entry.get("aggregate_name", "median") != "median":
            continue
        # Benchmarks with a "cells" counter are compared per cell.
        cells = entry.get("cells", 1.0)
        found[name] = (entry["real_time"] / cells, entry["cpu_time"] / cells, entry["time_unit"])
    return found


def main(path):
    with open(path) as source:
        found = times(json.load(source))
    print(f"{'benchmark / floor':<56} {'real':>11} {'cpu':>11}  goal")
    for measured, floor, goal in PAIRS:
        if measured not in found or floor not in found:
            continue
        cells = []
        for column in (0, 1):
            ratio = found[measured][column] / found[floor][column]
            cells.append(f"{ratio:5.2f} {'ok' if ratio <= goal else 'over':>4}")
        print(f"{measured + ' / ' + floor:<56} {cells[0]:>11} {cells[1]:>11}  <= {goal}")
    if "BM_WriteChart" in found:
        real, cpu, unit = found["BM_WriteChart"]
        to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]
        print(f"one whole chart: {real * to_ms:.3f} ms wall, {cpu * to_ms:.3f} ms CPU")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/dev/stdin")
