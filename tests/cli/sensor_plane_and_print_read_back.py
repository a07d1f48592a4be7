#!/usr/bin/env python3
"""plenoro-chart with distances from the sensor plane and a circle of confusion from a print, its
JSON read back with Python's json module: where-to-focus answers fed back to the depth of field
hold the wanted limits from the sensor, plans from the sensor whose frames meet, and the print's
circle of confusion checked by hand.

    sensor_plane_and_print_read_back.py path/to/plenoro-chart
"""
import json
import math
import subprocess
import sys

chart = sys.argv[1]


def run(*args):
    done = subprocess.run([chart, *args], capture_output=True, check=True)
    return done.stdout.decode("utf-8")


def answers(*args):
    return json.loads(run(*args, "--format", "json"))


def close(value, expected, digits):
    assert round(value, digits) == expected, (value, expected)


# ---- 50 mm, f/8, 0.03 mm, focused 0.3 m from the sensor: 236.6 mm from the lens (the
# magnification 50 / 186.6), sharp from 295.8 to 304.3 mm from the sensor
macro, = answers("dof", "--focal-length", "50", "--f-number", "8", "--coc", "0.03", "--focus",
                 "0.3", "--units", "metres", "--from", "sensor")
assert macro["from"] == "sensor" and macro["focus"] == 0.3
close(50 / macro["magnification"] + 50, 236.6, 1)
close(macro["near"] * 1000, 295.8, 1)
close(macro["far"] * 1000, 304.3, 1)
lens, = answers("dof", "--focal-length", "50", "--f-number", "8", "--coc", "0.03", "--focus",
                "0.3", "--units", "metres")
assert "from" not in lens and lens["depth"] > macro["depth"]


# ---- where to focus, from the sensor, fed back to the depth of field from the sensor: the
# mark holds the wanted limits; an f-number a little below the exact one does not
def far(answer):
    return math.inf if answer["far"] is None else answer["far"]


def dof_from_sensor(focal_length, f_number, focus, units):
    answer, = answers("dof", "--focal-length", str(focal_length), "--f-number", repr(f_number),
                      "--focus", repr(focus), "--units", units, "--coc", "0.03", "--from",
                      "sensor")
    return answer


ranges = [(50, 0.29, 0.31, "metres"), (100, 0.5, 0.52, "metres"), (24, 1.5, 40, "metres"),
          (35, 3, 12, "feet"), (200, 5, 8, "metres"), (50, 3, math.inf, "metres")]
for focal_length, near, far_wanted, units in ranges:
    wanted, = answers("focus", "--focal-length", str(focal_length), "--coc", "0.03", "--near",
                      str(near), "--far", str(far_wanted), "--units", units, "--from", "sensor")
    assert wanted["from"] == "sensor", wanted
    held = dof_from_sensor(focal_length, wanted["f_number"], wanted["focus"], units)
    assert held["near"] <= near * (1 + 1e-12), (wanted, held)
    assert far(held) >= far_wanted * (1 - 1e-12), (wanted, held)
    exact = dof_from_sensor(focal_length, wanted["f_number_exact"], wanted["focus"], units)
    assert math.isclose(exact["near"], near, rel_tol=1e-9), (wanted, exact)
    # to infinity: focused at the hyperfocal setting, whose far limit may come out as a huge
    # finite number by the last bit of the focus
    assert (far(exact) > 1e9 if math.isinf(far_wanted)
            else math.isclose(far(exact), far_wanted, rel_tol=1e-9)), (wanted, exact)
    short = dof_from_sensor(focal_length, wanted["f_number_exact"] * 0.97, wanted["focus"], units)
    assert short["near"] > near or far(short) < far_wanted, (wanted, short)


# ---- plans from the sensor: the frames meet, the first reaching the wanted far limit and the
# last the wanted near one; never fewer frames than the same range typed from the lens needs
def plan(*args):
    return json.loads(run("stack", "--format", "json", *args))


for focal_length, f_number, near, far in [("50", "8", "0.29", "0.31"), ("100", "4", "0.45", "0.6"),
                                          ("24", "5.6", "0.3", "2")]:
    common = ("--focal-length", focal_length, "--f-number", f_number, "--coc", "0.03", "--near",
              near, "--far", far, "--units", "metres")
    sensor = plan(*common, "--from", "sensor")
    frames = sensor["frames"]
    assert sensor["from"] == "sensor", sensor
    assert math.isclose(frames[0]["far"], float(far), rel_tol=1e-12), frames[0]
    assert frames[-1]["near"] <= float(near), frames[-1]
    for before, after in zip(frames, frames[1:]):
        assert math.isclose(after["far"], before["near"], rel_tol=1e-12), (before, after)
        assert before["near"] <= before["focus"] <= before["far"], before
    assert len(frames) >= len(plan(*common)["frames"]), focal_length


# ---- the chart from the sensor: each cell the depth of field from the sensor as the chart
# writes a distance (one decimal up to 9.95, then whole; "inf" when negative or from 9999.5 on,
# 99999.5 for the hyperfocal column), the hyperfocal column dof's focus setting H + H f / (H - f)
def chart_text(distance, ceiling=9999.5):
    if distance < 0 or distance >= ceiling:
        return "inf"
    return f"{distance:.0f}" if distance > 9.95 else f"{distance:.1f}"


for units, distances in [("metres", ["0.5", "1", "3", "10"]), ("feet", ["2", "7", "50"])]:
    rows = run("--from", "sensor", "--focal-length", "35", "85", "--coc", "0.03", "--units",
               units, "--distances", *distances, "--f-numbers", "2.8", "8", "22", "--format",
               "csv").split("\r\n")
    assert rows[0] == "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal,from"
    assert rows[-1] == "" and len(rows) == 2 + 2 * 3 * len(distances), rows
    for row in rows[1:-1]:
        focal_length, _, _, f_number, distance, near, far_text, hyperfocal, origin = row.split(",")
        assert origin == "sensor", row
        answer, = answers("dof", "--focal-length", focal_length, "--coc", "0.03", "--f-number",
                          f_number, "--focus", distance, "--units", units, "--from", "sensor")
        assert near == chart_text(answer["near"]), (row, answer)
        assert hyperfocal == chart_text(answer["hyperfocal"], 99999.5), (row, answer)
        if answer["far"] is not None and far_text != "inf":
            assert far_text == chart_text(answer["far"]), (row, answer)
# nearer than four focal lengths from the sensor: refused with the nearest a lens can focus
done = subprocess.run([chart, "--from", "sensor", "--focal-length", "24", "200", "--distances",
                       "0.1..1000"], capture_output=True, check=False)
assert done.returncode == 2 and done.stdout == b"", done
assert b"--distances: the focus 0.1 feet from the sensor plane is nearer than a 200 mm lens " \
       b"focuses: at least 2.62467 feet" in done.stderr, done.stderr


# ---- the circle of confusion from a print
def coc(*args, units="metres"):
    answer, = answers("dof", "--f-number", "8", "--focus", "3", "--units", units, *args)
    return answer["coc_mm"]


# full frame at 8 x 10 in (203.2 x 254 mm), seen at 250 mm, 5 lp/mm: 0.2 / 8.467 mm
eight_by_ten = coc("--sensor", "full-frame", "--print-size", "8x10in", "--viewing-distance",
                   "0.25")
close(eight_by_ten, 0.0236, 4)
assert eight_by_ten == coc("--sensor-size", "24x36", "--print-size", "254x203.2",
                           "--viewing-distance", "0.25", "--acuity", "5")
# the viewing distance in feet: 250 mm is 0.8202 ft
close(coc("--sensor", "full-frame", "--print-size", "8x10in", "--viewing-distance", "0.82021",
          units="feet"), 0.0236, 4)
# A2 seen at its diagonal (727.5 mm): 0.2 x 727.5 / 250 / 17.5 = 0.03326 mm
a2 = coc("--sensor", "full-frame", "--print-size", "A2")
close(a2, 0.03326, 5)
assert a2 == coc("--sensor", "full-frame", "--print-size", "420x594")
# a small print is seen from 250 mm, not nearer: a postcard's diagonal is 180 mm
assert coc("--sensor", "full-frame", "--print-size", "100x150") == coc(
    "--sensor", "full-frame", "--print-size", "100x150", "--viewing-distance", "0.25")
# twice the acuity halves the circle
close(coc("--sensor", "full-frame", "--print-size", "a2", "--acuity", "10") * 2 / a2, 1, 12)

focus_answer, = answers("focus", "--sensor", "full-frame", "--print-size", "a2", "--near", "2",
                        "--far", "5", "--units", "metres")
assert focus_answer["coc_mm"] == a2
# which circle of confusion, and from what; a typed one has no source to name
assert focus_answer["coc_from"] == "a print 420 x 594 mm of 36 x 24 mm seen from 727.486 mm, 5 lp/mm"
assert "coc_from" not in lens and "coc_from" not in wanted
assert plan("--sensor-size", "23.6x15.7", "--print-size", "a3", "--f-number", "8", "--near", "2",
            "--far", "3", "--units", "metres")["coc_from"] == (
    "a print 297 x 420 mm of 23.6 x 15.7 mm seen from 514.402 mm, 5 lp/mm")
chart_csv = run("--sensor", "full-frame", "--print-size", "a2", "--units", "metres", "--format",
                "csv")
assert chart_csv == run("--coc", repr(a2), "--units", "metres", "--format", "csv")
print("ok")
