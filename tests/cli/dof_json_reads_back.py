#!/usr/bin/env python3
"""plenoro-chart dof --format json read back with Python's json module: exactly the keys of an
answer, in order; every number the double that the engine computes, recomputed here with the same
IEEE operations in the same order (Python's floats are IEEE doubles, rounded at each step as the
engine's are); and values checked by hand. Usage: dof_json_reads_back.py PATH-TO-plenoro-chart"""
import json
import math
import subprocess
import sys

PROGRAM = sys.argv[1]
KEYS = ["focal_length_mm", "coc_mm", "f_number", "units", "focus", "near", "far", "depth",
        "in_front", "behind", "hyperfocal", "hyperfocal_near", "magnification",
        "effective_f_number", "airy_mm", "diffraction"]
MM_PER_FOOT = float.fromhex("0x1.30CCCCCCCCCCCp+8")
AIRY_PER_F_NUMBER_MM = 2.44 * 0.00055
failures = []


def dof(args):
    done = subprocess.run([PROGRAM, "dof", "--format", "json"] + args, capture_output=True,
                          check=False)
    if done.returncode != 0 or done.stderr:
        raise SystemExit(f"{args}: status {done.returncode}, {done.stderr!r}")
    if not done.stdout.endswith(b"]\r\n") or b"\n" in done.stdout.replace(b"\r\n", b""):
        failures.append(f"{args}: not CR LF lines ending in ']'")
    return json.loads(done.stdout, object_pairs_hook=lambda pairs: pairs)


def divided(a, b):
    """a / b as IEEE division gives it, a division by zero included."""
    if b == 0:
        return math.copysign(math.inf, a) * math.copysign(1.0, b) if a != 0 else math.nan
    return a / b


def expected(answer):
    """The answer's numbers as the engine computes them, from its lens, f-number and focus."""
    a = dict(answer)
    per_unit = 1000.0 if a["units"] == "metres" else MM_PER_FOOT
    f = a["focal_length_mm"] / per_unit
    c = a["coc_mm"] / per_unit
    n, s = a["f_number"], a["focus"]
    f2 = f * f
    if s is None:
        # Focused at infinity: sharp from f^2 / (N c) on, where the near limit tends as the
        # focus grows; no magnification.
        effective = n * (1 + 0.0)
        airy = AIRY_PER_F_NUMBER_MM * effective
        hyperfocal = f2 / (n * c) + f
        return {"near": f2 / (n * c), "far": None, "depth": None, "in_front": None,
                "behind": None, "hyperfocal": hyperfocal, "hyperfocal_near": hyperfocal / 2,
                "magnification": 0, "effective_f_number": effective, "airy_mm": airy,
                "diffraction": airy > a["coc_mm"]}
    t = (n * c) * (s - f)
    m = (s * f) * f
    near, far = divided(m, f2 + t), divided(m, f2 - t)
    hyperfocal = f2 / (n * c) + f
    to_infinity = s >= hyperfocal or not far > 0 or math.isinf(far)
    far = None if to_infinity else far
    magnification = f / (s - f)
    effective = n * (1 + magnification)
    airy = AIRY_PER_F_NUMBER_MM * effective
    return {"near": near, "far": far, "depth": None if far is None else far - near,
            "in_front": s - near, "behind": None if far is None else far - s,
            "hyperfocal": hyperfocal, "hyperfocal_near": hyperfocal / 2,
            "magnification": magnification, "effective_f_number": effective, "airy_mm": airy,
            "diffraction": airy > a["coc_mm"]}


def check(args, count):
    answers = dof(args)
    if len(answers) != count:
        failures.append(f"{args}: {len(answers)} answers, not {count}")
    for answer in answers:
        keys = [key for key, _ in answer]
        if keys != KEYS:
            failures.append(f"{args}: keys {keys}")
            continue
        got = dict(answer)
        for key, value in expected(answer).items():
            # (a whole number is written without a fraction and reads back as an int)
            if got[key] != value or isinstance(got[key], bool) != isinstance(value, bool) \
                    or (got[key] is None) != (value is None):
                failures.append(f"{args}: {key} is {got[key]!r}, the engine's double {value!r}")
    return [dict(answer) for answer in answers]


def near(value, wanted, places):
    return round(value, places) == wanted


# Several lenses, f-numbers and focus distances, in that order; every unit; a sensor, pixels.
check(["--focal-length", "24", "85.5", "--coc", "0.03", "--f-number", "f/2.8", "11",
       "--focus", "0.3", "4.2", "300", "--units", "metres"], 12)
check(["--sensor", "aps-c", "--f-number", "1.8", "--focus", "10", "1000000"], 2)
check(["--focal-length", "600", "--coc", "0.0005", "--f-number", "0.5", "1024", "--focus", "2.5",
       "--units", "feet-inches"], 2)
check(["--pixel-pitch", "3.76", "--f-number", "5.6", "--focus", "7", "--units", "Meters"], 1)
# Focused at infinity, in every unit: null focus, far, depth and parts, the near limit one focal
# length short of the hyperfocal distance.
check(["--focal-length", "24", "85", "--f-number", "2", "16", "--focus", "inf", "\u221e",
       "--units", "metres"], 8)
for units in ["feet", "feet-inches"]:
    [infinity] = check(["--coc", "0.03", "--f-number", "8", "--focus", "Infinity", "--units",
                        units], 1)
    if infinity["focus"] is not None or not near(infinity["near"] * MM_PER_FOOT, 10416.67, 2):
        failures.append(f"50 mm, 0.03 mm, f/8 at infinity in {units}: {infinity}")

# Values checked by hand: H = f^2 / (N c) + f; near and far D f^2 / (f^2 +- N c (D - f)).
[h] = check(["--coc", "0.03", "--f-number", "8", "--focus", "10", "--units", "metres"], 1)
if not near(h["hyperfocal"] * 1000, 10466.67, 2):
    failures.append(f"50 mm, 0.03 mm, f/8: hyperfocal {h['hyperfocal']} m, not 10,466.67 mm")
[there] = check(["--coc", "0.03", "--f-number", "8", "--focus", repr(h["hyperfocal"]),
                 "--units", "metres"], 1)
# (exactly half in exact arithmetic; the doubles may part in their last bit)
if not math.isclose(there["near"], there["hyperfocal"] / 2, rel_tol=4 * sys.float_info.epsilon) \
        or there["hyperfocal_near"] != there["hyperfocal"] / 2 or there["far"] is not None:
    failures.append(f"focused at the hyperfocal distance: near {there['near']}, far {there['far']}")
[portrait] = check(["--focal-length", "85", "--coc", "0.0166", "--f-number", "2", "--focus", "3",
                    "--units", "metres"], 1)
if not (near(portrait["near"], 2.96, 2) and near(portrait["far"], 3.04, 2)
        and near(portrait["depth"] * 100, 8.04, 2)):
    failures.append(f"85 mm f/2 at 3 m: {portrait}")
[wide] = check(["--coc", "0.018", "--f-number", "4", "--focus", "10", "--units", "metres"], 1)
if not near(wide["hyperfocal"], 34.77, 2):
    failures.append(f"50 mm, 0.018 mm, f/4: hyperfocal {wide['hyperfocal']} m, not 34.77 m")
# 45 MP full frame: a pitch of sqrt(36 * 24 / 45e6) mm, two of it 0.00876 mm
pixels, _ = check(["--sensor", "Full-Frame", "--megapixels", "45", "--f-number", "8", "11",
                  "--focus", "5"], 2)
if pixels["coc_mm"] != 2 * math.sqrt(36.0 * 24.0 / (45.0 * 1e6)) or not near(pixels["coc_mm"], 0.00876, 5):
    failures.append(f"45 MP full frame: circle of confusion {pixels['coc_mm']}")
# diffraction: 0.03 mm is reached at an effective f/22.35: far off, f/22 stays below it, f/22.4
# passes it; at 10 ft (m = 0.0167) f/22 works as f/22.37 and passes it too
below, past = check(["--coc", "0.03", "--f-number", "22", "22.4", "--focus", "1000"], 2)
if below["diffraction"] or not past["diffraction"] or not near(below["airy_mm"], 0.02953, 5):
    failures.append(f"diffraction at 0.03 mm: {below}, {past}")
[close] = check(["--coc", "0.03", "--f-number", "22", "--focus", "10"], 1)
if not close["diffraction"]:
    failures.append(f"diffraction at 0.03 mm and f/22 from 10 ft: {close}")
# 100 mm at 0.3 m from the lens: 1:2, f/8 works as f/12
[macro] = check(["--focal-length", "100", "--f-number", "8", "--focus", "0.3", "--units",
                 "metres"], 1)
if not (near(macro["magnification"], 0.5, 12) and near(macro["effective_f_number"], 12, 12)):
    failures.append(f"100 mm f/8 at 0.3 m: {macro}")

for failure in failures:
    print(failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
