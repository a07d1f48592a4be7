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
from views_test import (address, choose, fields, figures, go_to, labelled, open_view, phone, phone_browser,
                        screenshot, wait_for_view)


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
            "focus": re.search(r"focused at (.*?)( to frame .*)?$", text.split("\r\n")[0])[1]}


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
            for view, before, after in (
                    ("blur", [("focus", "3 1.8"), ("background", "10")], {"focus": "9.84 5.91", "background": "32.8"}),
                    ("blur", [("focus", "3, 1.8"), ("background", "10")], {"focus": "9.84 5.91"}),
                    ("blur", [("focus", "3,1.8"), ("background", "10")], {"focus": "9.84 5.91"}),
                    ("frame", [("frame-width", "2")], {"frame-width": "6.56"})):
                with self.subTest(view=view, units="feet"):
                    open_view(driver, view, [*before, ("units", "metres")])
                    choose(driver, f"{view}-units", "feet")
                    shown = fields(driver, view)
                    self.assertEqual({name: shown[name] for name in after}, after)
                    browser.wait_for(driver, lambda d: d.find_element(By.ID, view).get_attribute("data-state") == "answer"
                                     and "units=feet" in d.current_url, "the answer in feet")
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
