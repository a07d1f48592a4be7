"""The page's views beside the chart in Debian's headless chromium, against the native
plenoro-chart: the calculator (view=calculator) against `plenoro-chart dof`, where to focus
(view=focus) against `plenoro-chart focus`, the focus-stacking plan (view=stack) against
`plenoro-chart stack`, their pictures, and a phone's screen.
Run: PLENORO_PAGE=... PLENORO_CHART=... python3 -m unittest views_test.<Class>"""
import contextlib
import json
import math
import os
import pathlib
import re
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
from page_test import LAYOUT_SCRIPT, chart_arguments

SHOTS = pathlib.Path(os.environ.get("PLENORO_SCREENSHOTS", "."))
# The address's fields that the command line has no option for in a subcommand.
PAGE_ONLY = {"view", "stops"}


def arguments(subcommand, query, keep=()):
    """plenoro-chart's arguments for the view's address: the same option names."""
    result = [subcommand]
    for name, value in query:
        if name in PAGE_ONLY and name not in keep:
            continue
        result += ["--yes"] if name == "yes" else [f"--{name}={value}"]
    return result


def run(subcommand, query, keep=(), form=None):
    """plenoro-chart's output for the view's address (format `form`), which must succeed."""
    extra = ["--format", form] if form else []
    status, output, errors = browser.run_chart(arguments(subcommand, query, keep) + extra)
    assert status == 0, errors
    return output.decode("utf-8")


def labelled(text):
    """The labelled lines of a text block: label -> value ("Near limit:  2.96 m")."""
    values = {}
    for line in text.split("\r\n"):
        match = re.match(r"^([A-Za-z][^:]*):\s+(.*)$", line)
        if match:
            values[match[1]] = match[2]
    return values


def figures(driver, view):
    """The view's figures: data-result -> text."""
    return driver.execute_script(
        "return Object.fromEntries([...document.querySelectorAll(`#${arguments[0]} [data-result]`)]"
        ".map((e) => [e.dataset.result, e.textContent]))", view)


def open_view(driver, view, query):
    browser.open_page(driver, [("view", view), *query])
    return browser.wait_for(driver, lambda d: d.execute_script(
        "return document.getElementById(arguments[0]).dataset.state", view), f"the {view} view's answer")


# The picture's scale, read from two of its ticks (value, x): a distance's x on it.
PICTURE_SCRIPT = """
const svg = document.querySelector(`#${arguments[0]}-picture svg`);
if (!svg) return null;
const ticks = [...svg.querySelectorAll('.tick')].map((t) => [Number(t.dataset.value), Number(t.dataset.x)]);
const bands = [...svg.querySelectorAll('.band')].map((b) => [b.x.baseVal.value, b.x.baseVal.value + b.width.baseVal.value]);
const box = svg.getBoundingClientRect();
return { ticks, bands, width: box.width, right: box.right, left: box.left,
         label: svg.getAttribute('role') === 'img' ? svg.querySelector('title').textContent : '',
         infinity: Number(svg.querySelector('.infinity').getAttribute('x')) };
"""


class PictureCase(unittest.TestCase):
    def picture(self, driver, view):
        return driver.execute_script(PICTURE_SCRIPT, view)

    def assert_band(self, picture, band, near, far):
        """The band runs from the near distance to the far one (None: infinity) on the axis."""
        (v1, x1), (v2, x2) = picture["ticks"][0], picture["ticks"][-1]
        scale = (x2 - x1) / (math.log(v2) - math.log(v1))
        at = lambda value: picture["infinity"] if value is None else x1 + scale * (math.log(value) - math.log(v1))
        self.assertAlmostEqual(band[0], at(near), delta=0.6)
        # (A band narrower than a pixel is drawn a pixel wide.)
        self.assertAlmostEqual(band[1], max(at(far), band[0] + 1), delta=0.6)


# The text block's labels and the calculator's figures.
DOF_LABELS = {"Near limit": "near", "Far limit": "far", "Depth of field": "depth",
              "In front of focus": "in-front", "Behind focus": "behind",
              "Hyperfocal distance": "hyperfocal", "Near limit at hyperfocal": "hyperfocal-near"}


class Calculator(PictureCase):
    """Each figure is plenoro-chart dof's text for the same request; typing and the slider update
    the figures and the address; the picture's band runs from the near to the far limit."""

    ADDRESSES = [
        [("focal-length", "85"), ("coc", "0.0166"), ("f-number", "2"), ("focus", "3"), ("units", "metres")],
        [("focal-length", "50"), ("coc", "0.02"), ("f-number", "8"), ("focus", "10")],  # the defaults
        [("focal-length", "50"), ("sensor", "full-frame"), ("f-number", "f/8"), ("focus", "50")],  # to infinity
        [("focal-length", "24"), ("coc", "0.019"), ("f-number", "3.5"), ("focus", "4.2"), ("units", "feet-inches")],
        [("focal-length", "100"), ("coc", "0.03"), ("f-number", "22"), ("focus", "0.15"), ("units", "metres")],  # macro: enlarged
        [("focal-length", "600"), ("coc", "0.03"), ("f-number", "4"), ("focus", "900"), ("units", "metres")],
    ]
    REFUSED = [
        ([("focal-length", "50"), ("f-number", "8"), ("focus", "0.04"), ("units", "metres")], "focus"),
        ([("focal-length", "35.5.5"), ("f-number", "8"), ("focus", "3")], "focal-length"),
        ([("focal-length", "50"), ("f-number", "0"), ("focus", "3")], "f-number"),
    ]

    def assert_figures(self, driver, query):
        expected = labelled(run("dof", query))
        shown = figures(driver, "calculator")
        self.assertEqual({name: shown[name] for name in DOF_LABELS.values()},
                         {DOF_LABELS[label]: value for label, value in expected.items() if label in DOF_LABELS})

    def test_addresses(self):
        with browser.chromium() as driver:
            for query in self.ADDRESSES:
                with self.subTest(query=query):
                    self.assertEqual(open_view(driver, "calculator", query), "answer")
                    self.assert_figures(driver, query)
                    answer = json.loads(run("dof", query, form="json"))[0]
                    picture = self.picture(driver, "calculator")
                    self.assertEqual(len(picture["bands"]), 1)
                    self.assert_band(picture, picture["bands"][0], answer["near"], answer["far"])
                    self.assertIn(figures(driver, "calculator")["near"], picture["label"])
                    # A zone too thin to see on the axis is enlarged beneath it, with the engine's texts.
                    zoom, focus = driver.execute_script(
                        "return [[...document.querySelectorAll('#calculator-picture .zoom text')].map((t) => t.textContent),"
                        " document.querySelector('#calculator-picture .mark.focus text').textContent]")
                    band = picture["bands"][0]
                    depth = figures(driver, "calculator")["depth"]
                    self.assertEqual(zoom, [f"depth of field {depth}", focus] if band[1] - band[0] < 6 else [])
            for query, field in self.REFUSED:
                with self.subTest(query=query):
                    self.assertEqual(open_view(driver, "calculator", query), "problems")
                    status, _, errors = browser.run_chart(arguments("dof", query))
                    self.assertEqual(status, 2)
                    message = driver.find_element(By.ID, f"calculator-{field}-message").text
                    self.assertTrue(message)
                    self.assertIn(message, errors)
                    self.assertIsNone(self.picture(driver, "calculator"))
                    self.assertEqual(figures(driver, "calculator")["near"], "")

    def test_typing_and_slider(self):
        with browser.chromium() as driver:
            query = [("focal-length", "35"), ("coc", "0.03"), ("f-number", "5.6"), ("focus", "3"), ("units", "metres")]
            open_view(driver, "calculator", query)
            focus = driver.find_element(By.ID, "calculator-focus")
            focus.send_keys(Keys.CONTROL, "a")
            focus.send_keys("4.2")
            query[3] = ("focus", "4.2")
            browser.wait_for(driver, lambda d: "focus=4.2" in d.current_url, "the typed focus in the address")
            self.assert_figures(driver, query)

            # A mark of the series: the field and the address follow.
            marks = driver.find_element(By.ID, "calculator-f-mark")
            marks.send_keys("f/7.1")
            browser.wait_for(driver, lambda d: "f-number=7.1" in d.current_url, "the mark in the address")
            self.assertEqual(driver.find_element(By.ID, "calculator-f-number").get_attribute("value"), "7.1")
            query[2] = ("f-number", "7.1")
            self.assert_figures(driver, query)

            # The slider moves the focus to the engine's next step.
            slider = driver.find_element(By.ID, "calculator-focus-slider")
            slider.send_keys(Keys.ARROW_RIGHT)
            typed = browser.wait_for(driver, lambda d: (lambda v: v != "4.2" and v)(focus.get_attribute("value")),
                                     "the slider's focus")
            self.assertEqual(typed, "4.5")
            browser.wait_for(driver, lambda d: "focus=4.5" in d.current_url, "the slider's focus in the address")
            query[3] = ("focus", "4.5")
            self.assert_figures(driver, query)
            answer = json.loads(run("dof", query, form="json"))[0]
            picture = self.picture(driver, "calculator")
            self.assert_band(picture, picture["bands"][0], answer["near"], answer["far"])

    # A typed f-number and the series' mark that shows it: the mark whose f-number the engine
    # reads as the same (none for a text that is not one).
    MARKS = [("F/8", "8"), ("8.0", "8"), ("f/ 5.6", "5.6"), ("5,6", "5.6"), ("\u00a0f/11", "11"), ("7", ""),
             ("f8", "")]

    def test_typed_f_number_marks(self):
        with browser.chromium() as driver:
            for typed, mark in self.MARKS:
                with self.subTest(f_number=typed):
                    open_view(driver, "calculator", [("f-number", typed), ("stops", "third")])
                    self.assertEqual(driver.find_element(By.ID, "calculator-f-mark").get_attribute("value"), mark)


def phone(driver, height=740):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 360, "height": height, "deviceScaleFactor": 2, "mobile": True})


def screenshot(driver, name, bottom_selector):
    """The view on a phone as tall as its answer, for the README."""
    height = driver.execute_script(
        "return Math.ceil(document.querySelector(arguments[0]).getBoundingClientRect().bottom + scrollY) + 12",
        bottom_selector)
    phone(driver, height)
    browser.wait_for(driver, lambda d: d.execute_script("return innerHeight") == height, "the taller screen")
    driver.save_screenshot(str(SHOTS / name))
    phone(driver)


class Phone(PictureCase):
    """At 360 x 740: every view within the screen's width, thumb-sized controls, the picture as
    wide as the view; the pictures for the README."""

    VIEWS = [
        ("calculator", [("focal-length", "35"), ("sensor", "full-frame"), ("f-number", "5.6"), ("focus", "4.2"),
                        ("units", "metres")], "#calculator .picture-key", "web-calculator.png"),
        ("focus", [("focal-length", "24"), ("sensor", "full-frame"), ("near", "1.5"), ("far", "inf"),
                   ("units", "metres")], "#focus [data-result='diffraction']", "web-focus.png"),
        ("stack", [("focal-length", "100"), ("sensor", "full-frame"), ("f-number", "8"), ("near", "0.5"),
                   ("far", "0.7"), ("units", "metres")], "#stack .downloads", "web-stack.png"),
    ]

    def test_views_on_a_phone(self):
        with browser.chromium() as driver:
            phone(driver)
            for view, query, bottom, shot in self.VIEWS:
                with self.subTest(view=view):
                    self.assertEqual(open_view(driver, view, query), "answer")
                    layout = driver.execute_script(LAYOUT_SCRIPT)
                    self.assertLessEqual(layout["page"], 360)
                    self.assertEqual(layout["short"], [])
                    short_links = driver.execute_script(
                        "return [...document.querySelectorAll('.views-nav a')]"
                        ".filter((a) => a.getBoundingClientRect().height < 44).map((a) => a.textContent)")
                    self.assertEqual(short_links, [])
                    picture = self.picture(driver, view)
                    self.assertGreaterEqual(picture["left"], 0)
                    self.assertLessEqual(picture["right"], 360)
                    self.assertGreater(picture["width"], 300)
                    self.assertTrue(picture["label"])
                    if view != "stack":  # 0.3 m and 300 m both on the axis, apart
                        ticks = dict(picture["ticks"])
                        self.assertGreater(ticks[300] - ticks[0.3], 150)
                    screenshot(driver, shot, bottom)


class FocusView(PictureCase):
    """Where to focus: the figures of plenoro-chart focus's text block for the same request; the
    range held as the band, the wanted range beneath it; a range no mark holds, said why."""

    ADDRESSES = [
        [("focal-length", "50"), ("coc", "0.03"), ("near", "2"), ("far", "5"), ("units", "metres")],
        [("focal-length", "50"), ("coc", "0.03"), ("near", "3"), ("far", "inf"), ("units", "metres")],
        [("focal-length", "24"), ("sensor", "full-frame"), ("megapixels", "45"), ("near", "1.5"), ("far", "inf"),
         ("units", "metres"), ("stops", "full")],
        [("focal-length", "35"), ("pixel-pitch", "3.76"), ("near", "6"), ("far", "40")],  # feet
    ]

    def test_addresses(self):
        with browser.chromium() as driver:
            for query in self.ADDRESSES:
                with self.subTest(query=query):
                    self.assertEqual(open_view(driver, "focus", query), "answer")
                    lines = labelled(run("focus", query, keep={"stops"}))
                    shown = figures(driver, "focus")
                    self.assertEqual(shown["focus"], lines["Focus at"])
                    self.assertEqual(shown["near"], lines["Near limit"])
                    self.assertEqual(shown["far"], lines["Far limit"])
                    self.assertEqual(shown["diffraction"], lines["Diffraction"])
                    self.assertTrue(lines["f-number"].startswith(f"{shown['f-number']}, the first "))
                    self.assertIn(f" from {shown['f-number-exact']} that holds it", lines["f-number"])
                    self.assertTrue(lines["Diffraction limit"].startswith(f"{shown['diffraction-limit']}:"))
                    self.assertTrue(lines["Sharpest f-number"].startswith(
                        f"{shown['optimum-mark']} (exactly {shown['optimum-f-number']})"))
                    self.assertTrue(lines["Sharpest f-number"].endswith(f" {shown['optimum-blur']}"))
                    answer = json.loads(run("focus", query, keep={"stops"}, form="json"))[0]
                    picture = self.picture(driver, "focus")
                    self.assert_band(picture, picture["bands"][0], answer["near"], answer["far"])
                    self.assertIn(shown["focus"], picture["label"])

    def test_range_no_mark_holds(self):
        query = [("focal-length", "200"), ("coc", "0.01"), ("near", "0.5"), ("far", "inf"), ("units", "metres")]
        with browser.chromium() as driver:
            open_view(driver, "focus", query)
            refusal = driver.find_element(By.ID, "focus-refusal")
            browser.wait_for(driver, lambda d: refusal.is_displayed(), "the reason no mark holds the range")
            status, _, errors = browser.run_chart(arguments("focus", query))
            self.assertEqual(status, 2)
            self.assertIn(refusal.text, errors)
            self.assertEqual(self.picture(driver, "focus")["bands"], [])
            # No box of the mark's figures stands empty.
            self.assertEqual(driver.execute_script(
                "return [...document.querySelectorAll('#focus .figures dd')]"
                ".filter((d) => d.getClientRects().length && !d.textContent).length"), 0)
            # A stack of frames holds it: the link opens the stacking plan for the same range, its
            # address that plan's (a new tab too).
            link = driver.find_element(By.CSS_SELECTOR, "#focus-to-stack a")
            self.assertIn("view=stack", link.get_attribute("href"))
            self.assertIn("near=0.5&far=inf", link.get_attribute("href"))
            link.click()
            wait_for_view(driver, "stack")
            wanted = dict(query)
            self.assertEqual({name: fields(driver, "stack")[name] for name in ("near", "far")},
                             {"near": wanted["near"], "far": wanted["far"]})
            self.assertEqual(driver.find_element(By.ID, "stack").get_attribute("data-state"), "answer")


class StackView(PictureCase):
    """Focus stacking: the count and the table of plenoro-chart stack's text, the frames as
    adjoining bands from the wanted far to the wanted near, the downloads byte for byte, and the
    plan printed as one pocket card."""

    PLANS = [
        [("focal-length", "24"), ("coc", "0.03"), ("f-number", "8"), ("near", "0.5"), ("far", "inf"),
         ("units", "metres")],
        [("focal-length", "150"), ("coc", "0.019"), ("f-number", "8"), ("near", "0.45"), ("far", "inf"),
         ("units", "metres")],  # about 200 frames
        [("focal-length", "50"), ("coc", "0.03"), ("f-number", "8"), ("near", "2"), ("far", "5"), ("overlap", "30"),
         ("units", "metres")],
    ]

    def assert_plan(self, driver, query):
        text = run("stack", query).split("\r\n")
        title, table = text[0], [line.split() for line in text[3:] if line]
        self.assertEqual(driver.find_element(By.CSS_SELECTOR, "#stack [data-result='plan']").text, title)
        rows = driver.execute_script("return [...document.querySelectorAll('#stack-table tbody tr')]"
                                     ".map((r) => [...r.cells].map((c) => c.textContent))")
        self.assertEqual([" ".join(row).split() for row in rows], table)
        plan = json.loads(run("stack", query, form="json"))
        picture = self.picture(driver, "stack")
        self.assertEqual(len(picture["bands"]), len(plan["frames"]))
        for band, frame in zip(picture["bands"], plan["frames"]):
            self.assert_band(picture, band, frame["near"], frame["far"])
        # Each frame's band reaches the one before: adjoining without an overlap, into it with one.
        for farther, nearer in zip(picture["bands"], picture["bands"][1:]):
            if plan["overlap_percent"]:
                self.assertGreater(nearer[1], farther[0])
                self.assertLess(nearer[1], farther[1])
            elif nearer[1] - nearer[0] > 1.001:
                self.assertAlmostEqual(nearer[1], farther[0], delta=0.02)
        return plan

    def test_plans_and_downloads(self):
        with tempfile.TemporaryDirectory(prefix="plenoro-stack-") as folder, \
                browser.chromium(downloads=folder) as driver:
            for number, query in enumerate(self.PLANS):
                with self.subTest(query=query):
                    self.assertEqual(open_view(driver, "stack", query), "answer")
                    self.assert_plan(driver, query)
            for form in ("csv", "json"):
                driver.find_element(By.ID, f"stack-download-{form}").click()
                got = browser.wait_for_file(folder, f"FocusStack.{form}")
                self.assertEqual(got, run("stack", self.PLANS[-1], form=form).encode("utf-8"))
            # Typing changes the plan and the address.
            near = driver.find_element(By.ID, "stack-near")
            near.send_keys(Keys.CONTROL, "a")
            near.send_keys("1.5")
            browser.wait_for(driver, lambda d: "near=1.5" in d.current_url, "the typed near limit in the address")
            self.assert_plan(driver, [("near", "1.5") if name == "near" else (name, value)
                                      for name, value in self.PLANS[-1]])

    def test_refusals(self):
        with browser.chromium() as driver:
            for query, field in (([("near", "5"), ("far", "2"), ("f-number", "8")], "near"),
                                 ([("near", "2"), ("far", "5"), ("f-number", "8"), ("overlap", "95")], "overlap")):
                with self.subTest(query=query):
                    self.assertEqual(open_view(driver, "stack", query), "problems")
                    status, _, errors = browser.run_chart(arguments("stack", query))
                    self.assertEqual(status, 2)
                    shown = driver.execute_script(
                        "return [...document.querySelectorAll('#stack .field .message, #stack .scene-problems')]"
                        ".map((e) => e.textContent).filter((t) => t).join(' ')")
                    self.assertTrue(shown)
                    self.assertIn(shown, errors)
                    self.assertFalse(driver.find_element(By.ID, "stack-download-csv").is_enabled())

    def test_printed_card(self):
        import cards_test  # the PDF's words, read back with poppler
        query = self.PLANS[1]
        with tempfile.TemporaryDirectory(prefix="plenoro-stack-card-") as folder, browser.chromium() as driver:
            open_view(driver, "stack", query)
            plan = self.assert_plan(driver, query)
            focus = driver.execute_script("return [...document.querySelectorAll('#stack-table tbody tr')]"
                                          ".map((r) => r.cells[1].textContent)")
            path = pathlib.Path(folder) / "stack.pdf"
            cards_test.print_pdf(driver, "A4", path)
            pages = cards_test.pdf_pages(path)
            self.assertEqual(len(pages), 1)
            words = pages[0]["words"]
            lefts = [w[1] for w in words]
            rights = [w[3] for w in words]
            # One card of A6's width (148 mm) with its frames: each frame's number and focus text.
            self.assertLessEqual(max(rights) - min(lefts), 148 * cards_test.PT_PER_MM + 1)
            texts = [w[0] for w in words]
            numbers = [str(frame["frame"]) for frame in plan["frames"]]
            self.assertLessEqual(set(numbers), set(texts))
            joined = " ".join(texts)
            for text in focus:
                self.assertIn(text, joined)
            title = driver.find_element(By.CSS_SELECTOR, "#stack [data-result='plan']").text
            self.assertIn(" ".join(title.split()[:4]), joined)
            # The card's title never breaks between a number and its unit.
            card_title = driver.execute_script("return document.querySelector('#stack-card .card-title').textContent")
            self.assertEqual(card_title.replace("\u00a0", " "), title)
            self.assertNotRegex(card_title, r"\d (mm|m)\b")


class Diffraction(unittest.TestCase):
    """Rows past the diffraction limit marked in the chart view (plenoro-chart --mark-diffraction's
    rows), with the legend; the calculator says so beside its figures when dof's JSON does."""

    def test_marked_rows_and_calculator(self):
        query = [("focal-length", "50"), ("coc", "0.02"), ("f-stops", "f/4..f/32")]
        with browser.chromium() as driver:
            browser.open_page(driver, query)
            marked = driver.execute_script(
                "return [...document.querySelectorAll('#charts tr.past-diffraction th')].map((t) => t.textContent)")
            chart = run("--mark-diffraction", [*query]).split("\r\n")
            expected = [line.split()[0].rstrip("*") for line in chart if re.match(r"^\s*[0-9.]+\*\s", line)]
            self.assertEqual(marked, expected)
            self.assertTrue(expected)
            self.assertTrue(driver.find_element(By.ID, "diffraction-legend").is_displayed())
            for f_number in ("8", "22"):
                calculator = [("focal-length", "50"), ("coc", "0.02"), ("f-number", f_number), ("focus", "10")]
                open_view(driver, "calculator", calculator)
                answer = json.loads(run("dof", calculator, form="json"))[0]
                self.assertEqual(driver.find_element(By.ID, "calculator-diffraction").is_displayed(),
                                 answer["diffraction"], f_number)


class Units(unittest.TestCase):
    """Units typed into the address in any case (?units=Metres, ?units=METRES) are the engine's
    metres in every view (the chart's f-numbers in capitals too), in the engine that PLENORO_BROWSER names: the figures in metres, the
    views' captions saying "metres" and the units list showing metres, before and after an edit
    of another field (which keeps the units: it once switched the chart to feet)."""

    SPELLINGS = ["Metres", "METRES"]
    # Per view: the address beside the units, and the command line's answer to compare with.
    SCENES = {
        "calculator": ([("focal-length", "50"), ("coc", "0.03"), ("f-number", "8"), ("focus", "3")], "dof"),
        "focus": ([("focal-length", "50"), ("coc", "0.03"), ("near", "2"), ("far", "5")], "focus"),
        "stack": ([("focal-length", "50"), ("coc", "0.03"), ("f-number", "8"), ("near", "2"), ("far", "5")], "stack"),
    }

    def edit_focal_length(self, driver, field_id):
        """Types 35 as the focal length and waits for the address to hold it."""
        field = driver.find_element(By.ID, field_id)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("35")
        browser.wait_for(driver, lambda d: "focal-length=35" in d.current_url, "the edit in the address")

    def assert_scene_in_metres(self, driver, view, query, subcommand):
        """The view shows the command line's answer in metres (the near limit; for a stack the
        title, which holds the wanted range), its captions say metres, its list shows metres."""
        expected = run(subcommand, [*query, ("units", "metres")])
        key = "plan" if view == "stack" else "near"
        wanted = expected.split("\r\n")[0] if view == "stack" else labelled(expected)["Near limit"]
        self.assertIn(" m", wanted)
        browser.wait_for(driver, lambda d: figures(d, view)[key] == wanted, f"the {view} view's answer in metres")
        self.assertEqual({e.text for e in driver.find_elements(By.CSS_SELECTOR, f"#{view} .unit-words")}, {"metres"})
        self.assertEqual(driver.find_element(By.ID, f"{view}-units").get_attribute("value"), "metres")

    def test_units_in_any_case(self):
        with browser.driver() as driver:
            for spelling in self.SPELLINGS:
                with self.subTest(view="chart", units=spelling):
                    # and f-numbers typed in capitals, which the lists show as the engine reads them
                    query = [("focal-length", "50"), ("coc", "0.03"), ("distances", "2..50"), ("f-stops", "F/2.8..F/16")]
                    browser.open_page(driver, [*query, ("units", spelling)])
                    for lens in ("50", "35"):
                        if lens == "35":
                            self.edit_focal_length(driver, "focal-length")
                            query[0] = ("focal-length", "35")
                        browser.wait_for(driver, lambda d: d.execute_script("return document.body.dataset.state")
                                         == "chart" and browser.page_charts(d)[0]["focalLength"] == lens,
                                         f"the {lens} mm chart")
                        self.assertEqual(driver.find_element(By.ID, "units").get_attribute("value"), "metres")
                        status, chart, errors = browser.run_chart([*chart_arguments(query), "--units", "metres"])
                        self.assertEqual(status, 0, errors)
                        self.assertEqual(browser.chart_lines(browser.page_charts(driver)),
                                         chart.decode("ascii").split("\r\n")[:-1])
                for view, (query, subcommand) in self.SCENES.items():
                    with self.subTest(view=view, units=spelling):
                        open_view(driver, view, [*query, ("units", spelling)])
                        self.assert_scene_in_metres(driver, view, query, subcommand)
                        self.edit_focal_length(driver, f"{view}-focal-length")
                        self.assert_scene_in_metres(driver, view, [("focal-length", "35"), *query[1:]], subcommand)


@contextlib.contextmanager
def phone_browser():
    """The browser PLENORO_BROWSER names, as a 360 x 740 phone where it can be one (chromium's
    emulation; WebKit's MiniBrowser keeps a window at least 447 px wide: its own size)."""
    with browser.driver() as driver:
        if browser.engine() == "chromium":
            phone(driver)
        else:
            driver.set_window_size(360, 740)
            height = driver.execute_script("return innerHeight")
            driver.set_window_size(360, 740 + 740 - height)
        yield driver


def address(driver):
    """The page's address from its query on, decoded: ?view=focus&near=1.5..."""
    return driver.execute_script("return decodeURIComponent(location.search.replace(/\\+/g, ' '))")


def wait_for_view(driver, view):
    """Waits until the view is shown with its answer or problems (the chart: its chart)."""
    def shown(d):
        return d.execute_script(
            "const v = arguments[0]; return document.body.dataset.view === v &&"
            " (v === 'chart' ? document.body.dataset.state : document.getElementById(v).dataset.state)", view)
    browser.wait_for(driver, shown, f"the {view} view")


def go_to(driver, view):
    """Taps the view's link, as a user does."""
    driver.find_element(By.CSS_SELECTOR, f".views-nav a[data-view='{view}']").click()
    wait_for_view(driver, view)


def fields(driver, view):
    """The view's fields: name -> text."""
    return driver.execute_script(
        "return Object.fromEntries([...document.querySelectorAll(`#${arguments[0]} .scene-fields [name]`)]"
        ".map((e) => [e.name, e.value]))", view)


def choose(driver, list_id, value):
    """A choice in a list announced by its 'change' event alone, as some browsers send it."""
    driver.execute_script("const list = document.getElementById(arguments[0]); list.value = arguments[1];"
                          "list.dispatchEvent(new Event('change', { bubbles: true }))", list_id, value)


class History(unittest.TestCase):
    """On a phone in the engine PLENORO_BROWSER names: every view keeps its own values in its
    own history entry (Back and Forward bring the exact address and answer again, and no entry is
    rewritten), only the lens, sensor and units go from one view to the next, the chart's address
    names no view; a change of units converts the typed distances."""

    def test_back_and_forward(self):
        with phone_browser() as driver:
            open_view(driver, "calculator", [("focal-length", "85"), ("sensor", "full-frame"), ("f-number", "1.8"),
                                             ("focus", "2"), ("units", "metres"), ("from", "sensor"),
                                             ("print-size", "a4"), ("acuity", "6")])
            visits = []  # (view, address, fields, figures) as each view was left
            for view in ["calculator", "focus", "stack", "chart"]:
                if visits:
                    go_to(driver, view)
                if view == "focus":  # a typed value of the view's own
                    field = driver.find_element(By.ID, "focus-near")
                    field.send_keys(Keys.CONTROL, "a")
                    field.send_keys("3")
                    browser.wait_for(driver, lambda d: "near=3&" in address(d), "the typed near limit in the address")
                here = address(driver)
                if view == "chart":
                    self.assertNotIn("view=", here)
                    self.assertEqual(browser.page_charts(driver)[0]["focalLength"], "85")
                else:
                    for shared in ["focal-length=85", "sensor=full-frame", "units=metres"]:
                        self.assertIn(shared, here)
                    self.assertNotIn("=&", here + "&")  # no empty fields
                state = (view, here, view != "chart" and fields(driver, view),
                         view != "chart" and figures(driver, view))
                visits.append(state)
            self.assertIn("f-number=8", visits[2][1])  # the calculator's f/1.8 stays the calculator's
            for step in [driver.back] * 3 + [driver.forward] * 3 + [driver.back] * 3:
                current = [v[1] for v in visits].index(address(driver))
                step()
                expected = visits[current - 1 if step == driver.back else current + 1]
                with self.subTest(step=step.__name__, view=expected[0]):
                    wait_for_view(driver, expected[0])
                    browser.wait_for(driver, lambda d: address(d) == expected[1], f"the address {expected[1]}")
                    if expected[0] != "chart":
                        self.assertEqual(fields(driver, expected[0]), expected[2])
                        self.assertEqual(figures(driver, expected[0]), expected[3])
            # No entry was rewritten while the views came and went.
            self.assertEqual(address(driver), visits[0][1])

    # The chart's lenses as typed, and the one lens the other views get: the first as the engine
    # splits the list, whose chart the calculator then shows (the chart keeps its list).
    LENSES = [("24, 35", "24"), ("24;35", "24"), ("24\u00a035", "24"), ("35 mm 50", "35 mm"), ("24,35,50", "24"),
              ("35,5", "35,5")]

    def test_first_lens_goes_along(self):
        with phone_browser() as driver:
            for lenses, lens in self.LENSES:
                with self.subTest(lenses=lenses):
                    browser.open_page(driver, [("focal-length", lenses), ("coc", "0.03"), ("units", "metres")])
                    go_to(driver, "calculator")
                    self.assertEqual(fields(driver, "calculator")["focal-length"], lens)
                    query = [("focal-length", lens.replace(",", ".")), ("coc", "0.03"), ("f-number", "8"),
                             ("focus", "10"), ("units", "metres")]
                    self.assertEqual(figures(driver, "calculator")["near"], labelled(run("dof", query))["Near limit"])
                    go_to(driver, "chart")
                    self.assertEqual(driver.find_element(By.ID, "focal-length").get_attribute("value"), lenses)

    # A change of units: the typed distances before and after, as the engine converts them.
    CONVERSIONS = [
        ("calculator", [("focus", "2")], "metres", "feet", {"focus": "6.56"}),
        ("focus", [("near", "10"), ("far", "inf")], "feet", "metres", {"near": "3.05", "far": "inf"}),
        ("stack", [("near", "0.5"), ("far", "0.7")], "metres", "feet", {"near": "1.64", "far": "2.30"}),
        ("calculator", [("focus", "2")], "metres", "feet-inches", {"focus": "6' 6 3/4\""}),
        ("focus", [("near", "6' 7 1/2\""), ("far", "∞")], "feet-inches", "metres", {"near": "2.02", "far": "inf"}),
    ]

    # One-number fields typed with a decimal comma: the command line's answer for the point.
    COMMAS = [
        ("focus", [("near", "1,5"), ("far", "4,5")], "focus"),
        ("stack", [("f-number", "5,6"), ("near", "0,5"), ("far", "0,7")], "stack"),
        ("calculator", [("focal-length", "35,5"), ("f-number", "2,8"), ("focus", "1,5")], "dof"),
    ]

    def test_decimal_comma(self):
        with phone_browser() as driver:
            for view, query, subcommand in self.COMMAS:
                with self.subTest(view=view):
                    camera = [("focal-length", "50"), ("coc", "0.03"), ("units", "metres")]
                    camera = [field for field in camera if field[0] not in dict(query)]
                    self.assertEqual(open_view(driver, view, [*camera, *query]), "answer")
                    expected = run(subcommand, [*camera, *((n, t.replace(",", ".")) for n, t in query)])
                    if view == "stack":
                        self.assertEqual(figures(driver, view)["plan"], expected.split("\r\n")[0])
                    elif view == "calculator":
                        self.assertEqual(figures(driver, view)["near"], labelled(expected)["Near limit"])
                    else:
                        self.assertEqual(figures(driver, view)["focus"], labelled(expected)["Focus at"])

    def test_units_convert(self):
        with phone_browser() as driver:
            for view, query, before, after, expected in self.CONVERSIONS:
                with self.subTest(view=view, units=after):
                    open_view(driver, view, [("focal-length", "50"), ("coc", "0.03"), *query, ("units", before)])
                    choose(driver, f"{view}-units", after)
                    shown = fields(driver, view)
                    self.assertEqual({name: shown[name] for name in expected}, expected)
                    browser.wait_for(driver, lambda d: f"units={after}" in address(d), "the new units in the address")
                    for name, text in expected.items():
                        self.assertIn(f"{name}={text}", address(driver))
            with self.subTest(view="chart", units="feet-inches"):
                open_view(driver, "calculator", [("focal-length", "50"), ("units", "feet-inches")])
                go_to(driver, "chart")
                self.assertEqual(driver.execute_script("return document.body.dataset.state"), "chart")
                self.assertRegex(address(driver), "units=feet(&|$)")
                self.assertEqual(driver.find_element(By.ID, "units-message").text, "")


class RememberedCamera(unittest.TestCase):
    """The camera and lens typed come back at the next visit on this device, not into a shared
    link's request, and are forgotten on request."""

    def test_remembered_and_forgotten(self):
        with phone_browser() as driver:
            open_view(driver, "calculator", [])
            memory = driver.find_element(By.ID, "camera-memory")
            self.assertFalse(memory.is_displayed())
            field = driver.find_element(By.ID, "calculator-focal-length")
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys("85")
            choose(driver, "calculator-sensor", "full-frame")
            browser.wait_for(driver, lambda d: memory.is_displayed(), "the camera said to be kept")
            cases = [  # (the address, the fields expected in the view opened)
                ([("view", "focus")], {"focal-length": "85", "sensor": "full-frame"}),
                ([("view", "stack")], {"focal-length": "85", "sensor": "full-frame"}),
                ([("view", "calculator"), ("focal-length", "24")], {"focal-length": "24", "sensor": ""}),
            ]
            for query, expected in cases:
                with self.subTest(address=query):
                    view = query[0][1]
                    open_view(driver, view, query[1:])
                    shown = fields(driver, view)
                    self.assertEqual({name: shown[name] for name in expected}, expected)
                    self.assertIn(f"focal-length={expected['focal-length']}", address(driver))
            with self.subTest(forgotten=True):
                driver.find_element(By.ID, "forget-camera").click()
                browser.wait_for(driver, lambda d: not d.find_element(By.ID, "camera-memory").is_displayed(),
                                 "the camera forgotten")
                open_view(driver, "focus", [])
                self.assertEqual(fields(driver, "focus")["focal-length"], "50")
                self.assertEqual(fields(driver, "focus")["sensor"], "")


class SensorPlaneAndPrint(unittest.TestCase):
    """In the engine PLENORO_BROWSER names: distances from the sensor plane (from=sensor) and a
    circle of confusion from a print (print-size, viewing-distance, acuity) in every view, each
    the command line's answer for the same address; the circle of confusion used said as the
    answer's question says it; the sensor plane marked in the picture only where the distances
    start there; the print's fields folded open when the address uses them."""

    CASES = [  # view, subcommand, address
        ("calculator", "dof", [("focal-length", "50"), ("sensor", "full-frame"), ("f-number", "8"), ("focus", "3"),
                               ("units", "metres"), ("from", "sensor")]),
        ("calculator", "dof", [("focal-length", "50"), ("sensor", "full-frame"), ("print-size", "a3"),
                               ("f-number", "8"), ("focus", "3"), ("units", "metres")]),
        ("calculator", "dof", [("focal-length", "35"), ("sensor-size", "23.5x15.6"), ("print-size", "200x300"),
                               ("viewing-distance", "2"), ("f-number", "5.6"), ("focus", "2")]),  # feet
        ("focus", "focus", [("focal-length", "50"), ("sensor", "full-frame"), ("print-size", "8x10in"),
                            ("acuity", "8"), ("near", "2"), ("far", "inf"), ("units", "metres"), ("from", "sensor")]),
        ("calculator", "dof", [("focal-length", "50"), ("sensor", "full-frame"), ("f-number", "8"), ("focus", "inf"),
                               ("units", "metres")]),
        ("calculator", "dof", [("focal-length", "24"), ("coc", "0.02"), ("f-number", "11"), ("focus", "∞"),
                               ("from", "sensor")]),
        ("stack", "stack", [("focal-length", "50"), ("sensor", "aps-c"), ("print-size", "letter"),
                            ("viewing-distance", "0.5"), ("f-number", "8"), ("near", "1"), ("far", "inf"),
                            ("units", "metres"), ("from", "sensor")]),
    ]

    def assert_answer(self, driver, view, subcommand, query):
        text = run(subcommand, query, keep={"stops"} if subcommand == "focus" else ())
        question, lines = text.split("\r\n")[0], labelled(text)
        shown = figures(driver, view)
        if view == "calculator":
            self.assertEqual({name: shown[name] for name in DOF_LABELS.values()},
                             {DOF_LABELS[label]: value for label, value in lines.items() if label in DOF_LABELS})
        elif view == "focus":
            self.assertEqual([shown["focus"], shown["near"], shown["far"]],
                             [lines["Focus at"], lines["Near limit"], lines["Far limit"]])
        else:
            self.assertEqual(shown["plan"], question)
        self.assertEqual("(from a print " in question, "print-size" in dict(query))
        if view != "stack":  # (the plan's title is the question)
            coc = driver.find_element(By.CSS_SELECTOR, f"#{view} .coc-used span").text
            self.assertIn(f"circle of confusion {coc}", question)
        marked = driver.execute_script(
            "return document.querySelectorAll(`#${arguments[0]}-picture .sensor-plane circle`).length", view)
        self.assertEqual(marked, 1 if dict(query).get("from") == "sensor" else 0)
        self.assertEqual(" from the sensor plane" in question, bool(marked))

    def test_addresses(self):
        with phone_browser() as driver:
            for view, subcommand, query in self.CASES:
                with self.subTest(view=view, address=query):
                    self.assertEqual(open_view(driver, view, query), "answer")
                    self.assert_answer(driver, view, subcommand, query)
                    printed = "print-size" in dict(query)
                    self.assertEqual(driver.execute_script(
                        "return document.querySelector(`#${arguments[0]} .fold-print`).open", view), printed)
                    for name, text in query:
                        self.assertEqual(fields(driver, view)[name], text)
                    if view == "calculator":  # the slider at its end for infinity, else before it
                        slider = driver.find_element(By.ID, "calculator-focus-slider")
                        self.assertEqual(slider.get_attribute("value") == slider.get_attribute("max"),
                                         dict(query)["focus"] in ("inf", "∞"))

    def test_nearer_than_the_lens_focuses(self):
        """A range from the sensor nearer than the lens focuses: the command line's reason, and no
        figure of the mark's (none empty, none "nan")."""
        query = [("focal-length", "200"), ("coc", "0.01"), ("near", "0.5"), ("far", "inf"), ("units", "metres"),
                 ("from", "sensor")]
        with phone_browser() as driver:
            self.assertEqual(open_view(driver, "focus", query), "answer")
            refusal = driver.find_element(By.ID, "focus-refusal")
            browser.wait_for(driver, lambda d: refusal.is_displayed(), "the reason")
            status, _, errors = browser.run_chart(arguments("focus", query))
            self.assertEqual(status, 2)
            self.assertIn(refusal.text, errors)
            shown = driver.execute_script("return [...document.querySelectorAll('#focus .figures dd')]"
                                          ".filter((d) => d.getClientRects().length).map((d) => d.textContent)")
            self.assertEqual(shown, [])
            self.assertNotIn("nan", driver.find_element(By.ID, "focus").text.lower())

    def test_chosen(self):
        """The choices of the form put their fields into the address and the answer."""
        with phone_browser() as driver:
            query = [("focal-length", "50"), ("sensor", "full-frame"), ("f-number", "8"), ("focus", "3"),
                     ("units", "metres")]
            open_view(driver, "calculator", query)
            choose(driver, "calculator-from", "sensor")
            browser.wait_for(driver, lambda d: "from=sensor" in address(d), "from=sensor in the address")
            query.append(("from", "sensor"))
            self.assert_answer(driver, "calculator", "dof", query)
            driver.find_element(By.CSS_SELECTOR, "#calculator .fold-print summary").click()
            choose(driver, "calculator-print-size-choice", "a2")
            browser.wait_for(driver, lambda d: "print-size=a2" in address(d), "print-size=a2 in the address")
            self.assertEqual(fields(driver, "calculator")["print-size"], "a2")
            self.assert_answer(driver, "calculator", "dof", [*query, ("print-size", "a2")])
            choose(driver, "calculator-from", "")
            browser.wait_for(driver, lambda d: "from=" not in address(d), "no from= in the address")
            self.assert_answer(driver, "calculator", "dof", [*query[:-1], ("print-size", "a2")])


# Every text of a picture's box, and whether any lies outside it or over a line it does not
# belong to (the focus line through a tick's label).
LABELS_SCRIPT = """
const svg = document.querySelector(`#${arguments[0]}-picture svg`);
const box = svg.getBoundingClientRect();
const texts = [...svg.querySelectorAll('text')].map((t) => t.getBoundingClientRect()).filter((r) => r.width);
const lines = [...svg.querySelectorAll('.mark.focus line, .mark.hyperfocal line')].map((l) => l.getBoundingClientRect());
const crossed = [...svg.querySelectorAll('.tick text')].map((t) => t.getBoundingClientRect())
  .filter((r) => lines.some((l) => l.left < r.right && l.right > r.left && l.top < r.bottom && l.bottom > r.top));
return { outside: texts.filter((r) => r.left < box.left - 0.5 || r.right > box.right + 0.5).length,
         texts: texts.length, crossed: crossed.length };
"""


class FirstScreen(unittest.TestCase):
    """On a phone (360 x 740; WebKit's window as narrow as it goes, 740 tall) in the engine
    PLENORO_BROWSER names: each view's main answer within the first screen, no sideways scroll
    with the longest sensor chosen, every label of the picture inside it and clear of the focus
    and hyperfocal lines."""

    CASES = [  # view, address, the main answer's last box
        ("calculator", [("focal-length", "85"), ("sensor", "full-frame"), ("f-number", "1.8"), ("focus", "2"),
                        ("units", "metres")], "[data-result='depth']"),
        ("calculator", [("focal-length", "24"), ("sensor", "full-frame"), ("f-number", "8"), ("focus", "2.42"),
                        ("units", "metres")], "[data-result='depth']"),
        ("focus", [("focal-length", "24"), ("sensor", "full-frame"), ("near", "1.5"), ("far", "inf"),
                   ("units", "metres")], "[data-result='f-number']"),
        ("stack", [("focal-length", "100"), ("sensor", "full-frame"), ("f-number", "2.8"), ("near", "0.4"),
                   ("far", "0.5"), ("units", "metres")], "tbody tr:nth-child(2)"),
    ]

    def test_answer_first(self):
        with phone_browser() as driver:
            for view, query, answer in self.CASES:
                with self.subTest(view=view, address=query):
                    self.assertEqual(open_view(driver, view, query), "answer")
                    bottom, height = driver.execute_script(
                        "return [document.querySelector(arguments[0]).getBoundingClientRect().bottom, innerHeight]",
                        f"#{view} {answer}")
                    self.assertLessEqual(bottom, height)
                    # (the labels are measured and moved after the picture's first layout)
                    labels = browser.wait_for(driver, lambda d: (lambda l: l["outside"] == 0 and l)(
                        d.execute_script(LABELS_SCRIPT, view)), "every label inside the picture")
                    self.assertGreater(labels["texts"], 3)
                    self.assertEqual(labels["crossed"], 0)  # no line through a tick's label
                    # the longest sensor's name in the list
                    driver.execute_script(
                        "const list = document.getElementById(arguments[0]);"
                        "list.value = [...list.options].sort((a, b) => b.text.length - a.text.length)[0].value;"
                        "list.dispatchEvent(new Event('change', { bubbles: true }))", f"{view}-sensor")
                    self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"),
                                         driver.execute_script("return innerWidth"))


class PrintedAnswers(unittest.TestCase):
    """A printed answer is headed by its question, as the command line's text is (its first
    line), and holds the answer's figures."""

    CASES = [
        ("calculator", [("focal-length", "85"), ("sensor", "full-frame"), ("f-number", "1.8"), ("focus", "2"),
                        ("units", "metres")], "dof", "Near limit"),
        ("focus", [("focal-length", "24"), ("sensor", "full-frame"), ("near", "1.5"), ("far", "inf"),
                   ("units", "metres")], "focus", "Focus at"),
    ]

    def test_question_on_paper(self):
        import cards_test  # the PDF's words, read back with poppler
        with tempfile.TemporaryDirectory(prefix="plenoro-answer-") as folder, browser.chromium() as driver:
            for view, query, subcommand, figure in self.CASES:
                with self.subTest(view=view):
                    open_view(driver, view, query)
                    text = run(subcommand, query)
                    question = text.split("\r\n")[0]
                    path = pathlib.Path(folder) / f"{view}.pdf"
                    cards_test.print_pdf(driver, "A4", path)
                    joined = " ".join(" ".join(w[0] for w in page["words"]) for page in cards_test.pdf_pages(path))
                    self.assertIn(question, joined)
                    self.assertIn(labelled(text)[figure], joined)
