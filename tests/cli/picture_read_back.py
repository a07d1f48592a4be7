#!/usr/bin/env python3
"""plenoro-chart blur, frame and equivalent, their JSON read back with Python's json module: the
keys exactly, the worked values, infinity as null, and a framing answer's width the one asked.

    picture_read_back.py path/to/plenoro-chart
"""
import json
import subprocess
import sys

chart = sys.argv[1]


def answers(*args):
    done = subprocess.run([chart, *args, "--format", "json"], capture_output=True, check=True)
    return json.loads(done.stdout.decode("utf-8"))


def close(value, expected, digits):
    assert round(value, digits) == expected, (value, expected)


# ---- blur: 85 mm f/1.4 at 3 m, a point at 5 m and one at infinity
near_point, far_point = answers("blur", "--focal-length", "85", "--f-number", "1.4", "--focus",
                                "3", "--background", "5", "inf", "--sensor", "full-frame",
                                "--units", "metres")
assert list(near_point) == ["focal_length_mm", "coc_mm", "f_number", "units", "focus",
                            "background", "blur_mm", "blur_cocs", "blur_frame_percent",
                            "blur_at_subject_mm", "sharp"], list(near_point)
close(near_point["blur_mm"], 0.708, 3)
assert near_point["units"] == "metres" and near_point["background"] == 5
assert near_point["blur_cocs"] == near_point["blur_mm"] / 0.03 and near_point["sharp"] is False
close(near_point["blur_frame_percent"], 1.97, 2)
assert far_point["background"] is None
# at infinity the disc is f^2 / (N (s - f)) and covers the aperture f / N at the focus
assert far_point["blur_mm"] == 85 * 85 / (1.4 * (3000 - 85))
assert far_point["blur_at_subject_mm"] == 85 / 1.4
# without a sensor size no share of the frame; a point at the focus is sharp
on_focus, = answers("blur", "--coc", "0.03", "--f-number", "2", "--focus", "3",
                    "--background", "3")
assert on_focus["blur_frame_percent"] is None and on_focus["blur_mm"] == 0
assert on_focus["sharp"] is True

# ---- frame: 50 mm on full-frame at infinity
infinity, = answers("frame", "--focal-length", "50", "--sensor", "full-frame")
assert list(infinity) == ["focal_length_mm", "sensor_width_mm", "sensor_height_mm", "units",
                          "focus", "magnification", "angle_horizontal_deg",
                          "angle_vertical_deg", "angle_diagonal_deg", "frame_width",
                          "frame_height"], list(infinity)
close(infinity["angle_horizontal_deg"], 39.6, 1)
close(infinity["angle_vertical_deg"], 27.0, 1)
close(infinity["angle_diagonal_deg"], 46.8, 1)
assert infinity["focus"] is None and infinity["magnification"] is None
assert infinity["frame_width"] is None and infinity["frame_height"] is None
# a width asked is the answer's width, in any unit and with any lens
for units in ("metres", "feet", "feet-inches"):
    for width in ("6", "0.37", "123.4"):
        for answer in answers("frame", "--focal-length", "35", "85", "--sensor-size", "23.5x15.6",
                              "--frame-width", width, "--units", units):
            assert answer["frame_width"] == float(width), (answer, width)
            assert answer["frame_height"] == float(width) * 15.6 / 23.5
tall, = answers("frame", "--focal-length", "50", "--sensor", "6x7", "--frame-height", "1.7",
                "--units", "metres")
assert tall["frame_height"] == 1.7 and tall["sensor_width_mm"] == 70

# ---- from the sensor plane: the keys gain "from" after "units"; the distances as typed
import math
lens_place_point, = answers("blur", "--focal-length", "50", "--coc", "0.03", "--f-number", "8",
                            "--focus", "0.3", "--background", "0.5", "--units", "metres",
                            "--from", "sensor")
assert list(lens_place_point)[3:6] == ["units", "from", "focus"], list(lens_place_point)
assert lens_place_point["from"] == "sensor" and lens_place_point["focus"] == 0.3
assert lens_place_point["background"] == 0.5
# 236.6 mm from the lens, which stands 63.4 mm in front of the sensor
u = (0.3 + math.sqrt(0.3 * 0.3 - 4 * 0.3 * (50 / 1000))) / 2
v = u * (50 / 1000) / (u - 50 / 1000)
close(u * 1000, 236.6, 1)
off_focus = abs((0.5 - v) - u) / (0.5 - v)
assert lens_place_point["blur_mm"] == off_focus * (50 * 50 / (8 * (u * 1000 - 50)))
framed, at_infinity = answers("frame", "--focal-length", "50", "--sensor", "full-frame",
                              "--frame-width", "0.3", "--units", "metres", "--from", "sensor"), \
    answers("frame", "--focal-length", "50", "--sensor", "full-frame", "--from", "sensor")
framed, = framed
s = (50 / 1000) * (1 + 0.3 / (36 / 1000))
assert framed["from"] == "sensor" and framed["focus"] == s + s * (50 / 1000) / (s - 50 / 1000)
assert framed["frame_width"] == 0.3
assert at_infinity[0]["focus"] is None and at_infinity[0]["from"] == "sensor"

# ---- equivalent: 25 mm f/1.4 on four-thirds is about 50 mm f/2.8 on full-frame
same, = answers("equivalent", "--focal-length", "25", "--f-number", "1.4", "--sensor",
                "four-thirds", "--to-sensor", "full-frame")
assert list(same) == ["focal_length_mm", "f_number", "coc_mm", "sensor", "to_sensor", "ratio",
                      "equivalent_focal_length_mm", "equivalent_f_number",
                      "equivalent_coc_mm"], list(same)
assert same["sensor"] == "four-thirds" and same["to_sensor"] == "full-frame"
close(same["equivalent_focal_length_mm"], 50, 0)
close(same["equivalent_f_number"], 2.8, 1)
assert same["equivalent_focal_length_mm"] == 25 * same["ratio"]
typed, = answers("equivalent", "--focal-length", "50", "--f-number", "2", "--sensor-size",
                 " 36 x 24 ", "--coc", "0.03", "--to-sensor-size", "23.5x15.6")
assert typed["sensor"] == "36 x 24" and typed["to_sensor"] == "23.5x15.6"
assert typed["equivalent_coc_mm"] == 0.03 * typed["ratio"]
print("ok")
