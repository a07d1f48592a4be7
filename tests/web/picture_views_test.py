"""The views of how the picture will look (view=blur, view=frame, view=equivalent) in the engine
that PLENORO_BROWSER names, on a phone, against the native plenoro-chart's blur, frame and
equivalent for the same address: every figure is the text block's, the first answer lies within
the first screen, nothing scrolls sideways, and the pictures are drawn to the answers' scale.
Run: PLENORO_PAGE=... PLENORO_CHART=... python3 -m unittest picture_views_test"""
import json
import re
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
from views_test import (DOF_LABELS, address, choose, fields, figures, go_to, labelled, open_view, phone,
                        phone_browser, screenshot, wait_for_view)
from views_test import arguments as views_arguments, run as views_run


def arguments(subcommand, query):
    """plenoro-chart's arguments for the address: a field of several values (85 50) gives the
    option's values one argument each, as the page gives the engine the field's words."""
    result = [subcommand]
    for name, value in query:
        result += [f"--{name}", *value.split()] if " " in value else [f"--{name}={value}"]
    return result


def run(subcommand, query, form=None):
    status, output, errors = browser.run_chart(arguments(subcommand, query) + (["--format", form] if form else []))
    assert status == 0, errors
    return output.decode("utf-8")


def blur_figures(text):
    """The figures of a blur text block, by the page's names."""
    lines = labelled(text)
    cocs, sharp = lines["In circles of confusion"].split(", ")
    return {"blur-mm": lines["Blur on the sensor"], "blur-cocs": cocs, "sharp": sharp,
            "blur-frame-percent": lines.get("Of the frame's width", ""),
            "blur-at-subject-mm": lines["Blur at the focus"].removesuffix(" across the scene")}


def frame_figures(text):
    lines = labelled(text)
    width, height = (re.fullmatch(r"(.*) across, (.*) up", lines["Frame at the focus"]).groups()
                     if "Frame at the focus" in lines else ("infinity", "infinity"))
    return {"angle-horizontal-deg": lines["Angle across"], "angle-vertical-deg": lines["Angle up"],
            "angle-diagonal-deg": lines["Angle along the diagonal"], "magnification": lines.get("Magnification", ""),
            "frame-width": width, "frame-height": height,
            "focus": re.search(r"focused at (.*?)( from the sensor plane)?( to frame .*)?$", text.split("\r\n")[0])[1]}


def equivalent_figures(text):
    lines = labelled(text)
    f_number, mark = re.fullmatch(r"(.*), nearest third-stop mark (.*)", lines["f-number"]).groups()
    return {"ratio": lines["Ratio of the diagonals"], "equivalent-focal-length-mm": lines["Focal length"],
            "equivalent-f-number": f_number, "equivalent-f-number-mark": mark,
            "equivalent-coc-mm": lines["Circle of confusion"]}


READ = {"blur": blur_figures, "frame": frame_figures, "equivalent": equivalent_figures}

# view, address, the main answer's first figure
ADDRESSES = [
    ("blur", [("focal-length", "85"), ("f-number", "1.8"), ("focus", "3"), ("background", "10"),
              ("sensor", "full-frame"), ("units", "metres")], "blur-cocs"),
    # 85 mm f/1.8 from 3 m against 50 mm f/1.4 from 1.8 m: the first answer and the last
    ("blur", [("focal-length", "85 50"), ("f-number", "1.8 1.4"), ("focus", "3 1.8"), ("background", "10"),
              ("sensor", "full-frame"), ("units", "metres")], "blur-cocs"),
    ("blur", [("focal-length", "50"), ("f-number", "2"), ("focus", "10"), ("background", "inf"), ("coc", "0.02")],
     "blur-cocs"),  # feet, no frame's size
    ("blur", [("focal-length", "100"), ("f-number", "2.8"), ("focus", "2"), ("background", "1.5"),
              ("sensor", "aps-c"), ("units", "metres")], "blur-cocs"),  # a foreground
    ("frame", [("focal-length", "35"), ("sensor", "aps-c"), ("focus", "4"), ("units", "metres")], "frame-width"),
    ("frame", [("focal-length", "200"), ("sensor", "full-frame"), ("focus", "30"), ("units", "metres")],
     "frame-width"),  # the person small
    ("frame", [("focal-length", "35"), ("sensor-size", "36x24"), ("frame-width", "6"), ("units", "feet-inches")],
     "frame-width"),
    # infinity typed, as the empty field: the angles alone, no frame to draw
    ("frame", [("focal-length", "35"), ("sensor", "aps-c"), ("focus", "∞"), ("units", "metres")],
     "angle-horizontal-deg"),
    ("equivalent", [("focal-length", "25"), ("f-number", "1.4"), ("sensor", "four-thirds"),
                    ("to-sensor", "full-frame")], "equivalent-focal-length-mm"),
    ("equivalent", [("focal-length", "50"), ("f-number", "2.8"), ("sensor", "full-frame"),
                    ("to-sensor-size", "23.5x15.6")], "equivalent-focal-length-mm"),
]

# The picture's parts, measured: the texts outside its box, and the shapes the tests hold to
# the answers' scale.
PICTURE_SCRIPT = """
const svg = document.querySelector(`#${arguments[0]}-picture svg`);
if (!svg) return null;
const box = svg.getBoundingClientRect();
const texts = [...svg.querySelectorAll('text')].map((t) => t.getBoundingClientRect()).filter((r) => r.width);
const size = (e) => e && (({ x, y, width, height }) => ({ x, y, width, height }))(e.getBBox());
return { title: svg.querySelector('title').textContent, role: svg.getAttribute('role'),
         right: box.right, texts: texts.length,
         outside: texts.filter((r) => r.left < box.left - 0.5 || r.right > box.right + 0.5).length,
         discs: [...svg.querySelectorAll('circle.disc')].map((c) => c.r.baseVal.value),
         cocs: [...svg.querySelectorAll('circle.coc')].map((c) => c.r.baseVal.value),
         frame: size(svg.querySelector('.frame-outline')), person: size(svg.querySelector('.person')),
         sensors: [...svg.querySelectorAll('.sensor-outline')].map(size) };
"""


class PictureViews(unittest.TestCase):
    def assert_picture(self, driver, view, query, first):
        answers = json.loads(run(view, query, form="json"))
        if view == "frame" and answers[0]["frame_width"] is None:  # at infinity: the note in its place
            self.assertTrue(driver.find_element(By.ID, "frame-infinity").is_displayed())
            self.assertIsNone(driver.execute_script(PICTURE_SCRIPT, view))
            return
        picture = browser.wait_for(driver, lambda d: (lambda p: p and p["outside"] == 0 and p)(
            d.execute_script(PICTURE_SCRIPT, view)), "every label inside the picture")
        self.assertEqual(picture["role"], "img")
        self.assertIn(figures(driver, view)[first], picture["title"])  # the text alternative
        self.assertLessEqual(picture["right"], driver.execute_script("return innerWidth"))
        if view == "blur":
            # The enlarged discs (after the frame's, when there is a frame) and the circle of
            # confusion to one scale.
            first, last = answers[0], answers[-1]
            discs = picture["discs"][-2:] if len(answers) > 1 else picture["discs"][-1:]
            self.assertAlmostEqual(discs[0] / picture["cocs"][-1], first["blur_mm"] / first["coc_mm"], delta=0.02 * discs[0])
            if len(answers) > 1:
                self.assertAlmostEqual(discs[1] / discs[0], last["blur_mm"] / first["blur_mm"], delta=0.02)
        elif view == "frame":
            # The person 1.7 m tall against the frame's height, in the answer's units (cut at
            # the frame's top where taller).
            tall = 1.7 if answers[0]["units"] == "metres" else 1.7 / 0.3048
            self.assertAlmostEqual(picture["person"]["height"] / picture["frame"]["height"],
                                   tall / answers[0]["frame_height"], delta=0.02)
            self.assertAlmostEqual(picture["frame"]["width"] / picture["frame"]["height"],
                                   answers[0]["frame_width"] / answers[0]["frame_height"], delta=0.02)
        else:
            ours, other = picture["sensors"]
            text = run(view, query)  # the sizes as the title and the other's line write them
            sizes = [tuple(map(float, m)) for m in re.findall(r"\(([0-9.]+) x ([0-9.]+) mm\)", text)[:2]]
            self.assertAlmostEqual(other["width"] / ours["width"], sizes[1][0] / sizes[0][0], delta=0.01)
            self.assertAlmostEqual(other["height"] / ours["height"], sizes[1][1] / sizes[0][1], delta=0.01)

    def test_addresses(self):
        with phone_browser() as driver:
            for view, query, first in ADDRESSES:
                with self.subTest(view=view, address=query):
                    self.assertEqual(open_view(driver, view, query), "answer")
                    blocks = run(view, query).split("\r\n\r\n")
                    shown = figures(driver, view)
                    expected = READ[view](blocks[0])
                    self.assertEqual({name: shown[name] for name in expected}, expected)
                    if view == "blur" and len(blocks) > 1:  # the last answer beside the first
                        rival = driver.execute_script(
                            "return Object.fromEntries([...document.querySelectorAll('#blur [data-rival]')]"
                            ".map((e) => [e.dataset.rival, e.textContent]))")
                        last = blur_figures(blocks[-1])
                        self.assertEqual({n: rival[n] for n in ("blur-mm", "blur-cocs")},
                                         {n: last[n] for n in ("blur-mm", "blur-cocs")})
                        self.assertIn(f"focused at {rival['focus']}", blocks[-1].split("\r\n")[0])
                    # the first figure within the first screen; nothing scrolls sideways
                    bottom, height, page, width = driver.execute_script(
                        "return [document.querySelector(arguments[0]).getBoundingClientRect().bottom, innerHeight,"
                        " document.documentElement.scrollWidth, innerWidth]", f"#{view} [data-result='{first}']")
                    self.assertLessEqual(bottom, height)
                    self.assertLessEqual(page, width)
                    self.assert_picture(driver, view, query, first)

    def test_typing_and_refusals(self):
        with phone_browser() as driver:
            query = [("focal-length", "85"), ("f-number", "1.8"), ("focus", "3"), ("background", "10"),
                     ("sensor", "full-frame"), ("units", "metres")]
            open_view(driver, "blur", query)
            field = driver.find_element(By.ID, "blur-background")
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys("inf")
            query[3] = ("background", "inf")
            expected = blur_figures(run("blur", query))
            browser.wait_for(driver, lambda d: figures(d, "blur")["blur-mm"] == expected["blur-mm"], "the typed answer")
            browser.wait_for(driver, lambda d: "background=inf" in d.current_url, "the typed background in the address")
            # Units that change convert the distances typed, each of a field's several as the
            # engine splits them.
            for view, before, after, state in (
                    ("blur", [("focus", "3 1.8"), ("background", "10")], {"focus": "9.84 5.91", "background": "32.8"},
                     "answer"),
                    ("blur", [("focus", "3, 1.8"), ("background", "10")], {"focus": "9.84 5.91"}, "answer"),
                    # (no command reads it: it stays as typed, its message beside it)
                    ("blur", [("focus", "3,1.8"), ("background", "10")], {"focus": "3,1.8", "background": "32.8"},
                     "problems"),
                    ("frame", [("frame-width", "2")], {"frame-width": "6.56"}, "answer")):
                with self.subTest(view=view, units="feet", before=before):
                    open_view(driver, view, [*before, ("units", "metres")])
                    choose(driver, f"{view}-units", "feet")
                    shown = fields(driver, view)
                    self.assertEqual({name: shown[name] for name in after}, after)
                    browser.wait_for(driver, lambda d: "units=feet" in d.current_url, "the address in feet")
                    self.assertEqual(driver.find_element(By.ID, view).get_attribute("data-state"), state)
            for view, refused, field in REFUSED:
                with self.subTest(view=view, address=refused):
                    self.assertEqual(open_view(driver, view, refused), "problems")
                    status, _, errors = browser.run_chart(arguments(view, refused))
                    self.assertEqual(status, 2)
                    message = driver.find_element(By.ID, f"{view}-{field}-message").text
                    self.assertTrue(message)
                    self.assertIn(message, errors)


class History(unittest.TestCase):
    """Back and Forward between the new views bring each one's own values and answer again;
    the lens, sensor and units go along."""

    def test_back_and_forward(self):
        with phone_browser() as driver:
            open_view(driver, "blur", [("focal-length", "85"), ("f-number", "1.8"), ("focus", "3"), ("background", "10"),
                                       ("sensor", "full-frame"), ("units", "metres")])
            visits = []
            for view, field, text in (("blur", "background", "inf"), ("frame", "focus", "4"),
                                      ("equivalent", "f-number", "2")):
                if visits:
                    go_to(driver, view)
                typed = driver.find_element(By.ID, f"{view}-{field}")
                typed.send_keys(Keys.CONTROL, "a")
                typed.send_keys(text)
                browser.wait_for(driver, lambda d: f"{field}={text}&" in address(d) + "&", f"the typed {field}")
                here = address(driver)
                self.assertIn("focal-length=85", here)
                if view != "equivalent":
                    self.assertIn("units=metres", here)
                visits.append((view, here, fields(driver, view), figures(driver, view)))
            for step, expected in ((driver.back, visits[1]), (driver.back, visits[0]), (driver.forward, visits[1])):
                with self.subTest(step=step.__name__, view=expected[0]):
                    step()
                    wait_for_view(driver, expected[0])
                    browser.wait_for(driver, lambda d: address(d) == expected[1], f"the address {expected[1]}")
                    self.assertEqual(fields(driver, expected[0]), expected[2])
                    self.assertEqual(figures(driver, expected[0]), expected[3])


class Screenshots(unittest.TestCase):
    """The views on a phone in chromium, as tall as their pictures: the README's pictures."""

    VIEWS = [
        ("blur", [("focal-length", "85 50"), ("f-number", "1.8 1.4"), ("focus", "3 1.8"), ("background", "10"),
                  ("sensor", "full-frame"), ("units", "metres")], "web-blur.png"),
        ("frame", [("focal-length", "35"), ("sensor", "full-frame"), ("focus", "4"), ("units", "metres")],
         "web-frame.png"),
        ("equivalent", [("focal-length", "25"), ("f-number", "1.4"), ("sensor", "four-thirds"),
                        ("to-sensor", "full-frame")], "web-equivalent.png"),
    ]

    def test_phone_pictures(self):
        with browser.chromium() as driver:
            phone(driver)
            for view, query, shot in self.VIEWS:
                with self.subTest(view=view):
                    self.assertEqual(open_view(driver, view, query), "answer")
                    screenshot(driver, shot, f"#{view} .picture-key")


class SameReading(unittest.TestCase):
    """On a phone in the engine PLENORO_BROWSER names, every view reads a text the same way as
    plenoro-chart's subcommand reads it: a decimal comma ("1,4", "2,5") in a field of one value,
    feet and inches typed ("6' 7 1/2\""), distances from the sensor plane (from=sensor, the field
    shown), a change of units (the typed distances converted, the units kept through the other
    camera's view); the engine's messages name the page's fields by their labels."""

    # view: its subcommand, an address of it in metres, and the figures compared
    VIEWS = {
        "calculator": ("dof", [("focal-length", "50"), ("coc", "0.03"), ("f-number", "8"), ("focus", "3")]),
        "focus": ("focus", [("focal-length", "50"), ("coc", "0.03"), ("near", "3"), ("far", "inf")]),
        "stack": ("stack", [("focal-length", "50"), ("coc", "0.03"), ("f-number", "8"), ("near", "3"), ("far", "5")]),
        "blur": ("blur", [("focal-length", "85"), ("sensor", "full-frame"), ("f-number", "1.8"), ("focus", "3"),
                          ("background", "10")]),
        "frame": ("frame", [("focal-length", "35"), ("sensor", "full-frame"), ("focus", "3")]),
        "equivalent": ("equivalent", [("focal-length", "25"), ("sensor", "four-thirds"), ("to-sensor", "full-frame"),
                                      ("f-number", "2")]),
    }

    @staticmethod
    def query(view, changed, units="metres"):
        """The view's address with the fields changed (name -> text; None: left out)."""
        base = SameReading.VIEWS[view][1]
        query = [(name, changed.get(name, text)) for name, text in base] + \
            [(name, text) for name, text in changed.items() if name not in dict(base)]
        if view != "equivalent" and units:
            query.append(("units", units))
        return [(name, text) for name, text in query if text is not None]

    @staticmethod
    def expected(view, query):
        """plenoro-chart's figures for the address, by the page's names."""
        text = views_run(SameReading.VIEWS[view][0], query)
        if view == "calculator":
            return {name: labelled(text)[label] for label, name in DOF_LABELS.items()}
        if view == "focus":
            return {"focus": labelled(text)["Focus at"], "near": labelled(text)["Near limit"]}
        if view == "stack":
            return {"plan": text.split("\r\n")[0]}
        return READ[view](text.split("\r\n\r\n")[0])

    def assert_answer(self, driver, view, query):
        expected = self.expected(view, query)
        shown = figures(driver, view)
        self.assertEqual({name: shown[name] for name in expected}, expected)

    # A field's text and the value it means: every view's field of that kind, as the command line
    # reads the same text.
    COMMAS = [
        ("calculator", "f-number", "1,4", "1.4"), ("calculator", "focus", "2,5", "2.5"),
        ("focus", "near", "2,5", "2.5"), ("stack", "f-number", "5,6", "5.6"), ("stack", "near", "2,5", "2.5"),
        ("blur", "f-number", "1,4", "1.4"), ("blur", "focus", "2,5", "2.5"), ("blur", "background", "3,5", "3.5"),
        ("blur", "focal-length", "35,5", "35.5"), ("frame", "focus", "2,5", "2.5"),
        ("frame", "focal-length", "35,5", "35.5"), ("equivalent", "f-number", "1,4", "1.4"),
    ]
    # Texts that no command reads as one value: refused at the field, with the command line's
    # message.
    REFUSED_COMMAS = [("calculator", "f-number", "8,11"), ("blur", "f-number", "8,11"), ("blur", "focus", "2,55"),
                      ("equivalent", "f-number", "8,11"), ("frame", "focus", "2,8 4")]

    def test_decimal_comma(self):
        with phone_browser() as driver:
            for view, field, typed, meant in self.COMMAS:
                with self.subTest(view=view, field=field, typed=typed):
                    self.assertEqual(open_view(driver, view, self.query(view, {field: typed})), "answer")
                    self.assertEqual(fields(driver, view)[field], typed)
                    self.assert_answer(driver, view, self.query(view, {field: meant}))
                    if view == "blur":  # one answer: no other lens, f-number or focus beside it
                        self.assertFalse(driver.find_element(By.CSS_SELECTOR, "#blur .rival").is_displayed())
            for view, field, typed in self.REFUSED_COMMAS:
                with self.subTest(view=view, field=field, typed=typed):
                    query = self.query(view, {field: typed})
                    self.assertEqual(open_view(driver, view, query), "problems")
                    # (a field's several values, one argument each)
                    status, _, errors = browser.run_chart(arguments(self.VIEWS[view][0], query))
                    self.assertEqual(status, 2)
                    message = driver.find_element(By.ID, f"{view}-{field}-message").text
                    self.assertTrue(message)
                    self.assertIn(message, errors)

    # A distance typed in feet and inches, in each view's distance fields.
    FEET_INCHES = [("calculator", "focus"), ("focus", "near"), ("stack", "near"), ("blur", "focus"),
                   ("blur", "background"), ("frame", "focus"), ("frame", "frame-width")]

    def test_feet_and_inches(self):
        with phone_browser() as driver:
            for view, field in self.FEET_INCHES:
                with self.subTest(view=view, field=field):
                    changed = {field: "6' 7 1/2\""}
                    if view == "stack":
                        changed["far"] = "20'"
                    if view == "blur" and field == "focus":
                        changed["background"] = "30'"
                    if field == "frame-width":
                        changed["focus"] = None
                    query = self.query(view, changed, units="feet-inches")
                    self.assertEqual(open_view(driver, view, query), "answer")
                    self.assert_answer(driver, view, query)

    # Distances from the sensor plane: the close-ups where it matters most (a 100 mm lens at
    # 1:2, a 50 mm lens at 1:1).
    FROM_SENSOR = [
        ("calculator", {"focal-length": "100", "focus": "0.45"}),
        ("focus", {"near": "0.45", "far": "0.5"}),
        ("stack", {"focal-length": "100", "near": "0.45", "far": "0.5"}),
        ("blur", {"focal-length": "100", "f-number": "2.8", "focus": "0.45", "background": "0.6"}),
        ("frame", {"focal-length": "50", "focus": "0.2"}),
    ]

    def test_from_the_sensor(self):
        with phone_browser() as driver:
            for view, changed in self.FROM_SENSOR:
                with self.subTest(view=view):
                    query = self.query(view, {**changed, "from": "sensor"})
                    self.assertEqual(open_view(driver, view, query), "answer")
                    self.assertEqual(fields(driver, view)["from"], "sensor")
                    self.assertTrue(driver.find_element(By.ID, f"{view}-from").is_displayed())
                    self.assert_answer(driver, view, query)
                    self.assertIn("from=sensor", address(driver))  # the view's own address keeps it
                    from_sensor = figures(driver, view)
                    open_view(driver, view, self.query(view, changed))  # from the lens: other figures
                    self.assertNotEqual(figures(driver, view), from_sensor)
            with self.subTest(view="frame", figure="magnification"):
                open_view(driver, "frame", self.query("frame", {"focal-length": "50", "focus": "0.2", "from": "sensor"}))
                self.assertEqual(figures(driver, "frame")["magnification"], "1.00")
            with self.subTest(view="blur", choice="from"):  # chosen in the view: the address follows
                open_view(driver, "blur", self.query("blur", FROM_SENSOR_BLUR))
                choose(driver, "blur-from", "sensor")
                browser.wait_for(driver, lambda d: "from=sensor" in address(d), "the choice in the address")
                self.assert_answer(driver, "blur", self.query("blur", {**FROM_SENSOR_BLUR, "from": "sensor"}))

    # A distance of 2 m in each view's distance fields, in other units: the same texts everywhere.
    CONVERSIONS = [("feet", "6.56"), ("feet-inches", "6' 6 3/4\"")]
    DISTANCE_FIELDS = [("calculator", "focus"), ("focus", "near"), ("stack", "near"), ("blur", "focus"),
                       ("blur", "background"), ("frame", "focus"), ("frame", "frame-height")]

    def test_units_change(self):
        with phone_browser() as driver:
            for view, field in self.DISTANCE_FIELDS:
                for units, text in self.CONVERSIONS:
                    with self.subTest(view=view, field=field, units=units):
                        changed = {field: "2"}
                        if view == "stack":
                            changed["far"] = "3"
                        if view == "blur" and field == "focus":
                            changed["background"] = "10"
                        if field == "frame-height":
                            changed["focus"] = None
                        open_view(driver, view, self.query(view, changed))
                        choose(driver, f"{view}-units", units)
                        self.assertEqual(fields(driver, view)[field], text)
                        browser.wait_for(driver, lambda d: f"units={units}&" in address(d) + "&", f"the address in {units}")
                        self.assertEqual(answer_state(driver, view), "answer")
                        shown = fields(driver, view)  # every distance converted
                        self.assert_answer(driver, view, [(name, shown[name]) for name, _ in
                                                          self.query(view, changed, units=units)])
            with self.subTest(list="blur's focus distances"):  # each one converted, in feet and inches too
                open_view(driver, "blur", self.query("blur", {"focus": "3 1.8"}))
                choose(driver, "blur-units", "feet-inches")
                self.assertEqual(fields(driver, "blur")["focus"], "9' 10 1/8\", 5' 10 7/8\"")
                self.assertEqual(answer_state(driver, "blur"), "answer")
                # the second focus distance beside the first
                self.assertTrue(driver.find_element(By.CSS_SELECTOR, "#blur .rival").is_displayed())
                choose(driver, "blur-units", "metres")
                self.assertEqual(fields(driver, "blur")["focus"], "3.00 1.80")
            with self.subTest(through="equivalent"):  # the units go along through a view without them
                for units in ("metres", "feet-inches"):
                    open_view(driver, "blur", self.query("blur", {}, units=units))
                    go_to(driver, "equivalent")
                    go_to(driver, "frame")
                    self.assertEqual(fields(driver, "frame")["units"], units)
                    self.assertIn(f"units={units}", address(driver))

    # Messages that name another option: the page names its field's label in its place.
    LABELLED = [
        ("frame", [("focal-length", "35"), ("sensor", ""), ("focus", "3")], "sensor",
         {"--sensor": '"Sensor or film"', "--sensor-size": "\"Sensor's size (mm)\""}),
        ("equivalent", [("focal-length", "25"), ("f-number", "2"), ("sensor", "aps-c"), ("to-sensor", "")],
         "to-sensor", {"--to-sensor": '"The other camera"', "--to-sensor-size": "\"the other's size (mm)\""}),
        ("calculator", [("focal-length", "50"), ("coc", "0.03"), ("f-number", "8"), ("focus", "3"), ("acuity", "6")],
         "acuity", {"--acuity": '"Eyesight (lp/mm)"', "--print-size": '"Print size"'}),
    ]

    def test_messages_name_fields(self):
        with phone_browser() as driver:
            for view, query, field, labels in self.LABELLED:
                with self.subTest(view=view):
                    self.assertEqual(open_view(driver, view, query), "problems")
                    # (a field left empty: the option left out)
                    status, _, errors = browser.run_chart(views_arguments(self.VIEWS[view][0],
                                                                          [(n, t) for n, t in query if t]))
                    self.assertEqual(status, 2)
                    expected = errors.strip().split(": ", 2)[2]
                    for flag in sorted(labels, key=len, reverse=True):
                        expected = expected.replace(flag, labels[flag])
                    self.assertNotIn("--", expected)
                    message = driver.find_element(By.ID, f"{view}-{field}-message").text
                    self.assertEqual(message, expected)


def answer_state(driver, view):
    """The view's state ("answer"), or its messages where it has problems."""
    return driver.execute_script(
        "const view = document.getElementById(arguments[0]); return view.dataset.state === 'answer' ? 'answer' :"
        " [...view.querySelectorAll('.message')].map((m) => m.textContent).filter((t) => t.trim()).join(' | ')", view)


# The blur of a close-up, whose distances are chosen to be from the sensor plane.
FROM_SENSOR_BLUR = {"focal-length": "100", "f-number": "2.8", "focus": "0.45", "background": "0.6"}


# Addresses the engine refuses, and the field whose message says why.
REFUSED = [
    ("blur", [("focal-length", "50"), ("f-number", "2"), ("focus", "0.01"), ("background", "10"),
              ("sensor", "full-frame"), ("units", "metres")], "focus"),
    ("frame", [("focal-length", "35"), ("sensor-size", "36x"), ("focus", "3")], "sensor-size"),
    ("equivalent", [("focal-length", "25"), ("f-number", "0"), ("sensor", "four-thirds"), ("to-sensor", "aps-c")],
     "f-number"),
]


if __name__ == "__main__":
    unittest.main()
