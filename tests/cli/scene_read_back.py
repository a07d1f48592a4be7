#!/usr/bin/env python3
"""plenoro-chart focus and stack, their JSON and CSV read back with Python's json and csv modules:
the hand-checked answers, and plans whose CSV and JSON give the same doubles, whose frames meet
without gaps (each far limit the previous near limit to the last bit, at no overlap), the first
reaching the wanted far limit and the last the wanted near one.

    scene_read_back.py path/to/plenoro-chart
"""
import csv
import io
import json
import math
import subprocess
import sys

chart = sys.argv[1]


def run(*args):
    done = subprocess.run([chart, *args], capture_output=True, check=True)
    return done.stdout.decode("utf-8")


def close(value, expected, digits):
    assert round(value, digits) == expected, (value, expected)


# ---- where to focus
def focus(*args):
    return json.loads(run("focus", "--format", "json", *args))


closed, = focus("--focal-length", "50", "--coc", "0.03", "--near", "2", "--far", "5",
                "--units", "metres")
close(closed["focus"], 2.857, 3)
close(closed["f_number_exact"], 12.72, 2)
assert closed["f_number"] == 13 and closed["near"] <= 2 and closed["far"] >= 5
assert closed["units"] == "metres" and closed["far_wanted"] == 5

open_range, = focus("--focal-length", "50", "--coc", "0.03", "--near", "3", "--far", "inf",
                    "--units", "metres")
assert open_range["focus"] == 6 and open_range["far_wanted"] is None and open_range["far"] is None
close(open_range["f_number_exact"], 14.01, 2)
assert open_range["f_number"] == 16 and open_range["diffraction"] is False
# the f-number to set: f/22.35 effective at 6 m (m = 0.0084)
close(open_range["diffraction_limit_f_number"], 22.17, 2)

sharpest, = focus("--focal-length", "50", "--coc", "0.03", "--near", "1", "--far", "inf",
                  "--units", "metres")
close(sharpest["optimum_f_number"], 30.5, 1)
close(sharpest["optimum_blur_mm"] * 1000, 59.4, 1)

pixels = focus("--focal-length", "24", "35", "--sensor", "full-frame", "--megapixels", "45",
               "--near", "10", "--far", "inf")
assert [answer["focal_length_mm"] for answer in pixels] == [24, 35]
close(pixels[0]["coc_mm"], 0.00876, 5)
# f/6.53 effective; at 20 ft with 24 mm (m = 0.0040), f/6.50 on the lens
close(pixels[0]["diffraction_limit_f_number"], 6.50, 2)
assert pixels[0]["diffraction"] is True and pixels[0]["airy_mm"] > pixels[0]["coc_mm"]
dx, = focus("--coc", "0.02", "--near", "10", "--far", "20")
close(dx["diffraction_limit_f_number"], 14.72, 2)  # f/14.90 effective at 13.3 ft (m = 0.0125)
expected_keys = ["focal_length_mm", "coc_mm", "units", "near_wanted", "far_wanted", "focus",
                 "f_number_exact", "f_number", "near", "far", "airy_mm", "diffraction",
                 "diffraction_limit_f_number", "optimum_f_number", "optimum_blur_mm"]
assert list(dx) == expected_keys, list(dx)


# ---- plans
def plan(*args):
    csv_rows = list(csv.reader(io.StringIO(run("stack", "--format", "csv", *args), newline="")))
    document = json.loads(run("stack", "--format", "json", *args))
    assert csv_rows[0] == ["frame", "focus", "near", "far"]
    frames = document["frames"]
    assert len(csv_rows) - 1 == len(frames)
    for row, frame in zip(csv_rows[1:], frames):
        assert int(row[0]) == frame["frame"]
        for text, key in zip(row[1:], ("focus", "near", "far")):
            number = float(text)  # "inf" for infinity, null in JSON
            assert (frame[key] is None and math.isinf(number)) or number == frame[key], (row, frame)
    return document


def check_plan(document, overlap):
    frames = document["frames"]
    near_wanted, far_wanted = document["near_wanted"], document["far_wanted"]
    assert [frame["frame"] for frame in frames] == list(range(1, len(frames) + 1))
    first, last = frames[0], frames[-1]
    if far_wanted is None:
        assert first["far"] is None
    else:
        assert first["far"] >= far_wanted
    assert last["near"] <= near_wanted
    assert len(frames) == 1 or frames[-2]["near"] > near_wanted
    for before, frame in zip(frames, frames[1:]):
        if overlap == 0:
            assert frame["far"] >= before["near"] and frame["far"] == before["near"] or \
                math.isclose(frame["far"], before["near"], rel_tol=1e-12), (before, frame)
        assert frame["far"] >= before["near"] and frame["near"] < before["near"]
    return len(frames)


wide = plan("--focal-length", "24", "--f-number", "8", "--coc", "0.03", "--near", "0.5",
            "--far", "inf", "--units", "metres")
assert check_plan(wide, 0) == 3
for frame, expected in zip(wide["frames"], (2424, 813.4, 492.6)):
    close(frame["focus"] * 1000, expected, 1)
assert list(wide) == ["focal_length_mm", "coc_mm", "f_number", "units", "near_wanted",
                      "far_wanted", "overlap_percent", "frames"]

macro = ("--focal-length", "150", "--f-number", "8", "--coc", "0.019", "--near", "0.45",
         "--far", "inf", "--units", "metres")
assert check_plan(plan(*macro), 0) == 201
for overlap in ("10", "30", "90"):
    document = plan(*macro, "--overlap", overlap)
    assert document["overlap_percent"] == float(overlap)
    assert check_plan(document, float(overlap)) >= 201

closed_plan = plan("--focal-length", "50", "--f-number", "16", "--coc", "0.03", "--near", "2",
                   "--far", "5", "--units", "metres")
assert check_plan(closed_plan, 0) == 1
feet = plan("--focal-length", "100", "--f-number", "2", "--coc", "0.016", "--near", "0.35",
            "--far", "1", "--units", "feet-inches")
assert feet["units"] == "feet" and check_plan(feet, 0) > 100
print("focus and stack: JSON and CSV read back")
