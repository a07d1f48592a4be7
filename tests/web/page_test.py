"""The page (plenoro.html) in Debian's headless chromium against the native plenoro-chart: the
charts it shows for addresses and for typing, its messages, its downloads, offline use and a
phone's width. Run: PLENORO_PAGE=... PLENORO_CHART=... python3 -m unittest page_test.<Class>"""
import collections
import os
import pathlib
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser


def chart_arguments(query):
    """plenoro-chart's arguments for the address's query: the same option names."""
    arguments = []
    for name, value in query:
        if name == "yes":
            arguments.append("--yes")
        elif name in ("focal-length", "f-numbers") or (name == "distances" and (".." not in value or " " in value)):
            arguments += [f"--{name}", *value.split()]
        else:
            arguments += [f"--{name}", value]
    return arguments


class PageCase(unittest.TestCase):
    def assert_page_shows_chart(self, driver, arguments):
        """Every cell of the page's tables is the matching cell of plenoro-chart's chart."""
        status, chart, errors = browser.run_chart(arguments)
        self.assertEqual(status, 0, errors)
        expected = chart.decode("ascii").split("\r\n")
        self.assertEqual(expected.pop(), "")  # the last line's end
        self.assertEqual(browser.chart_lines(browser.page_charts(driver)), expected)

    def assert_refused(self, driver, arguments, field):
        """No chart; the field's message is plenoro-chart's for the same options."""
        status, _, errors = browser.run_chart(arguments)
        self.assertEqual(status, 2)
        # The circle of confusion's message without its question's button.
        where = "coc-message-text" if field == "coc" else f"{field}-message"
        message = browser.wait_for(driver, lambda d: d.find_element(By.ID, where).text, f"{field}'s message")
        self.assertIn(message.splitlines()[0], errors)
        self.assertEqual(browser.page_charts(driver), [])
        self.assertFalse(driver.find_element(By.ID, "download-text").is_enabled())


class Addresses(PageCase):
    """Addresses with the command line's option names show plenoro-chart's charts."""

    CHARTS = [
        [],  # the dialog's defaults: the example chart
        [("focal-length", "24 35 85"), ("coc", "0.03"), ("distances", "1..30"),
         ("f-stops", "f/2.8..f/22"), ("units", "metres")],
        [("focal-length", "35"), ("sensor", "full-frame")],
        [("focal-length", "90"), ("sensor", "four-thirds"), ("units", "meters")],
        # the largest chart, five lenses
        [("focal-length", "24 35 50 85 135"), ("coc", "0.02"), ("distances", "0.1..1000"),
         ("f-stops", "f/1..f/128"), ("units", "metres")],
        [("focal-length", "300"), ("coc", "0.005"), ("distances", "0.1..1000"),
         ("f-stops", "1..128")],
        [("focal-length", "50 50"), ("distances", "7..7"), ("f-stops", "f/8..f/8")],
        [("focal-length", "150"), ("coc", "0.15"), ("yes", "")],
        # third stops between two marks; typed f-numbers and typed distances, in the order typed
        [("focal-length", "35"), ("stops", "third"), ("f-stops", "f/2.8..f/8"), ("units", "metres")],
        [("focal-length", "24 50"), ("f-numbers", "1.8 3.5 7.1 5.6"), ("distances", "1.2 4.2 0.8 12.5")],
        # distances from the sensor mark: the columns, cells and hyperfocal distances, and the line that says so
        [("focal-length", "35 85"), ("from", "sensor"), ("distances", "1..30"), ("units", "metres")],
    ]
    REFUSED = [
        ([("distances", "50..2")], "distances"),  # an empty range
        ([("distances", "2..50 100")], "distances"),  # a range among typed distances
        ([("f-stops", "f/32..f/4")], "f-stops"),
        ([("focal-length", "35,55")], "focal-length"),
        ([("focal-length", "24 0 50")], "focal-length"),
        ([("coc", "0.02"), ("sensor", "aps-c")], "coc"),
        ([("focal-length", "100"), ("from", "sensor"), ("distances", "0.3 1 3"), ("units", "metres")], "distances"),
        ([("from", "film")], "from"),
    ]

    def test_charts_and_refusals(self):
        with browser.driver() as driver:  # the engine that PLENORO_BROWSER names
            for query in self.CHARTS:
                with self.subTest(query=query):
                    browser.open_page(driver, query)
                    self.assertEqual(driver.execute_script("return document.body.dataset.state"), "chart")
                    self.assert_page_shows_chart(driver, chart_arguments(query))
            for query, field in self.REFUSED:
                with self.subTest(query=query):
                    browser.open_page(driver, query)
                    self.assert_refused(driver, chart_arguments(query), field)

    # The address's distances as the chart reads them: one range goes to the lists (a decimal
    # comma stays in its word: "1,5..20" is one range, refused as such), anything else (a range
    # among other words too) shows as typed in the field, with its message.
    DISTANCES = [("2..50", ""), ("\u00a02..50 ", ""), ("1.2 4.2", "1.2 4.2"), ("2..50 100", "2..50 100"),
                 ("1,5..20", "")]

    def test_distances_shown(self):
        with browser.driver() as driver:
            for text, typed in self.DISTANCES:
                with self.subTest(distances=text):
                    browser.open_page(driver, [("distances", text)])
                    self.assertEqual(driver.execute_script("return document.getElementById('typed-distances').value"),
                                     typed)


class Typing(PageCase):
    """Typing updates the chart and the address; refusals and the large circle's question (in
    the engine that PLENORO_BROWSER names)."""

    def test_typing(self):
        with browser.driver() as driver:
            browser.open_page(driver)
            history = driver.execute_script("return history.length")
            focal = driver.find_element(By.ID, "focal-length")
            focal.send_keys(Keys.CONTROL, "a")
            focal.send_keys("24 35")
            browser.wait_for(driver, lambda d: len(browser.page_charts(d)) == 2, "two charts")
            # The address follows once the typing pauses.
            browser.wait_for(driver, lambda d: "focal-length=24+35" in d.current_url, "the address")
            self.assert_page_shows_chart(driver, ["--focal-length", "24", "35"])
            self.assertEqual(driver.execute_script("return history.length"), history)

            focal.send_keys(Keys.CONTROL, "a")
            focal.send_keys("35,55")
            browser.wait_for(driver, lambda d: not browser.page_charts(d), "the charts to go")
            self.assert_refused(driver, ["--focal-length", "35,55"], "focal-length")
            self.assertEqual(focal.get_attribute("aria-invalid"), "true")

            # A field left empty is left out of the address: a shared link carries no empty field.
            focal.send_keys(Keys.CONTROL, "a")
            focal.send_keys(Keys.DELETE)
            browser.wait_for(driver, lambda d: "focal-length" not in d.current_url, "no empty focal length")
            self.assertNotIn("=&", driver.current_url + "&")

            focal.send_keys(Keys.CONTROL, "a")
            focal.send_keys("85")
            sensor = driver.find_element(By.ID, "sensor")
            sensor.send_keys("full")  # picks "full-frame" from the list
            browser.wait_for(driver, lambda d: "sensor=full-frame" in d.current_url, "the preset")
            self.assertEqual(driver.find_element(By.ID, "coc").get_attribute("value"), "0.03")
            self.assert_page_shows_chart(driver, ["--focal-length", "85", "--sensor", "full-frame"])

            units = driver.find_element(By.ID, "units")
            units.send_keys("m")
            browser.wait_for(driver, lambda d: "units=metres" in d.current_url, "metres")
            self.assert_page_shows_chart(driver, ["--focal-length", "85", "--sensor", "full-frame",
                                                  "--units", "metres"])

    def test_large_circle_of_confusion_asks_first(self):
        with browser.driver() as driver:
            browser.open_page(driver, [("focal-length", "150")])
            coc = driver.find_element(By.ID, "coc")
            coc.send_keys(Keys.CONTROL, "a")
            coc.send_keys("0.15")
            confirm = driver.find_element(By.ID, "confirm")
            browser.wait_for(driver, lambda d: confirm.is_displayed(), "the question")
            self.assert_refused(driver, ["--focal-length", "150", "--coc", "0.15"], "coc")
            confirm.click()
            browser.wait_for(driver, lambda d: browser.page_charts(d), "the confirmed chart")
            self.assertIn("yes=", driver.current_url)
            self.assert_page_shows_chart(driver, ["--focal-length", "150", "--coc", "0.15", "--yes"])


class Downloads(PageCase):
    """Download gives plenoro-chart's bytes, as text and as CSV."""

    def test_downloads(self):
        query = [("focal-length", "24 50"), ("sensor", "aps-c"), ("distances", "0.5..100"),
                 ("units", "metres")]
        with tempfile.TemporaryDirectory(prefix="plenoro-downloads-") as folder:
            with browser.chromium(downloads=folder) as driver:
                browser.open_page(driver, query)
                for button, name, form in (("download-text", "DepthOfFieldChart.txt", "text"),
                                           ("download-csv", "DepthOfFieldChart.csv", "csv")):
                    with self.subTest(form=form):
                        driver.find_element(By.ID, button).click()
                        got = browser.wait_for_file(folder, name)
                        status, expected, errors = browser.run_chart(
                            chart_arguments(query) + ["--format", form])
                        self.assertEqual(status, 0, errors)
                        self.assertEqual(got, expected)


class Offline(PageCase):
    """From disk with the network cut: the default chart, and nothing fetched from anywhere."""

    def test_offline(self):
        text = browser.PAGE.read_text(encoding="utf-8")
        for scheme in ("http:", "https:"):
            self.assertNotIn(scheme, text, "the page names a remote address")
        with browser.chromium() as driver:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            browser.open_page(driver)
            self.assert_page_shows_chart(driver, [])
            fetched = driver.execute_script(
                "return performance.getEntriesByType('resource').map((e) => e.name)")
            self.assertEqual(fetched, [])


class Phone(PageCase):
    """At 360 x 740 CSS pixels: nothing wider than the screen, the wide chart in its own box,
    inputs of 16 px and labelled; a screenshot for the README."""

    def test_phone_width(self):
        with browser.chromium() as driver:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
            browser.open_page(driver, [("focal-length", "24 35 50 85 135"),
                                       ("distances", "0.1..1000"), ("f-stops", "f/1..f/128")])
            layout = driver.execute_script("""
                const box = document.querySelector('.chart-box');
                return { page: document.documentElement.scrollWidth, viewport: innerWidth,
                         box: box.clientWidth, chart: box.scrollWidth };""")
            self.assertEqual(layout["viewport"], 360)
            self.assertLessEqual(layout["page"], layout["viewport"])
            self.assertGreater(layout["chart"], layout["box"])  # it scrolls in its box
            controls = driver.execute_script("""
                return [...document.querySelectorAll('input, select')].map((c) => ({
                  id: c.id, size: parseFloat(getComputedStyle(c).fontSize),
                  labelled: c.labels.length > 0 }));""")
            for control in controls:
                self.assertGreaterEqual(control["size"], 16, control["id"])
                self.assertTrue(control["labelled"], control["id"])
            shots = pathlib.Path(os.environ.get("PLENORO_SCREENSHOTS", "."))
            browser.open_page(driver, [("focal-length", "35"), ("sensor", "full-frame"),
                                       ("units", "metres")])
            # The form and the first chart, as tall as they are.
            height = driver.execute_script(
                "return Math.ceil(document.querySelector('figure.chart').getBoundingClientRect().bottom) + 16")
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": height, "deviceScaleFactor": 2, "mobile": True})
            browser.wait_for(driver, lambda d: d.execute_script("return innerHeight") == height,
                             "the taller screen")
            driver.save_screenshot(str(shots / "web-phone.png"))

    def test_print_gives_the_charts_alone(self):
        with browser.chromium() as driver:
            browser.open_page(driver, [("focal-length", "24 35")])
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
            shown = driver.execute_script("""
                const visible = (e) => getComputedStyle(e).display !== 'none';
                return { charts: [...document.querySelectorAll('figure.chart')].filter(visible).length,
                         other: [...document.querySelectorAll('header, form, .downloads')].filter(visible).length };""")
            self.assertEqual(shown, {"charts": 2, "other": 0})


FULL_LISTS = [("focal-length", "24 35 50 85 135"), ("distances", "0.1..1000"), ("f-stops", "f/1..f/128")]

# The layout at the screen's size: the page's width, every visible control's height, and the
# first chart's first row and hyperfocal cell.
# The first row's f-number cell and its hyperfocal cell as shown: the copy over the box's right
# side where the table scrolls on that way.
LAYOUT_SCRIPT = """
const rect = (e) => e && e.getBoundingClientRect().toJSON();
const figure = document.querySelector('figure.chart');
const row = figure && figure.querySelector('tbody tr');
const end = figure && figure.querySelector('.fixed-column.end');
const shown = end && getComputedStyle(end).visibility === 'visible';
return { page: document.documentElement.scrollWidth, width: innerWidth, height: innerHeight,
         scrolled: scrollY, row: rect(row && row.querySelector('th')),
         hyper: rect(row && (shown ? end.children[1] : row.querySelector('.hyper'))),
         short: [...document.querySelectorAll('input, select, button')]
           .filter((c) => c.getClientRects().length && c.getBoundingClientRect().height < 44)
           .map((c) => c.id) };
"""

# Once the page has learned whether the first chart scrolls sideways: true when it does.
SCROLL_CUE_SCRIPT = """
const box = document.querySelector('.chart-box');
if (box.scrollWidth <= box.clientWidth) return 'fits';
return box.classList.contains('more-right') || box.classList.contains('more-left');
"""

# The fixed columns' copies against the table's own columns: per row (the head's included) the
# copy's cell and the table's, left, right, top and bottom; the box's inner sides.
FIXED_COLUMNS_SCRIPT = """
const figure = document.querySelector('figure.chart');
const box = figure.querySelector('.chart-box').getBoundingClientRect();
const table = figure.querySelector('table.chart');
const rows = [...table.rows];
const side = (name, cell) => [...figure.querySelector(`.fixed-column.${name}`).children].map((copy, i) => {
  const [a, b] = [copy.getBoundingClientRect(), cell(rows[i]).getBoundingClientRect()];
  return { copy: [a.left, a.width, a.top, a.bottom], cell: [b.width, b.top, b.bottom], text: [copy.textContent, cell(rows[i]).textContent] };
});
return { start: side('start', (r) => r.cells[0]), end: side('end', (r) => r.cells[r.cells.length - 1]),
         boxLeft: box.left + 1, boxRight: box.right - 1,
         visible: [...figure.querySelectorAll('.fixed-column')].map((c) => getComputedStyle(c).visibility),
         cue: figure.querySelector('.chart-box').className };
"""


class PhoneFirst(PageCase):
    """At 360 x 740: the answer on the first screen, thumb-sized controls, nothing wider than the
    screen, the fixed columns of a chart that scrolls sideways."""

    def test_first_screen(self):
        with browser.chromium() as driver:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
            for query in ([], FULL_LISTS, [("focal-length", "24 35"), ("view", "cards")]):
                with self.subTest(query=query):
                    browser.open_page(driver, query)
                    layout = driver.execute_script(LAYOUT_SCRIPT)
                    self.assertEqual((layout["width"], layout["height"]), (360, 740))
                    self.assertLessEqual(layout["page"], 360)
                    self.assertEqual(layout["short"], [])
                    if ("view", "cards") in query:
                        continue
                    self.assertEqual(layout["scrolled"], 0)
                    browser.wait_for(driver, lambda d: d.execute_script(SCROLL_CUE_SCRIPT), "the scroll cue")
                    layout = driver.execute_script(LAYOUT_SCRIPT)
                    for cell in ("row", "hyper"):
                        self.assertLessEqual(layout[cell]["bottom"], 740, cell)
                        self.assertGreaterEqual(layout[cell]["left"], 0, cell)
                        self.assertLessEqual(layout[cell]["right"], 360, cell)


class FixedColumns(PageCase):
    """Scrolled sideways, the corner heading stays over the f-numbers and the hyperfocal column at
    the right: their copies lie exactly over the table's rows, as wide as the table's columns, at
    the box's sides; shadows show the table goes on to both sides (in the engine that
    PLENORO_BROWSER names)."""

    def test_copies_lie_over_the_columns(self):
        with browser.driver() as driver:
            browser.open_page(driver, FULL_LISTS)
            driver.execute_script("const box = document.querySelector('.chart-box');"
                                  "box.scrollLeft = (box.scrollWidth - box.clientWidth) / 2;")
            browser.wait_for(driver, lambda d: d.execute_script(
                "return document.querySelector('.chart-box').classList.contains('more-left')"), "the scroll cue")
            fixed = driver.execute_script(FIXED_COLUMNS_SCRIPT)
            self.assertEqual(fixed["visible"], ["visible", "visible"])
            self.assertIn("more-right", fixed["cue"])
            for name, side in (("start", "boxLeft"), ("end", "boxRight")):
                self.assertEqual(len(fixed[name]), 1 + 15)  # the head and f/1 to f/128
                for row in fixed[name]:
                    with self.subTest(column=name, row=row["text"]):
                        self.assertEqual(row["text"][0], row["text"][1])
                        left, width, top, bottom = row["copy"]
                        for copy, cell in zip((width, top, bottom), row["cell"]):
                            self.assertAlmostEqual(copy, cell, delta=0.5)
                        edge = left if name == "start" else left + width
                        self.assertAlmostEqual(edge, fixed[side], delta=0.5)


# Picks the first distances in turn, each a frame after the one before (the tables of the one
# before still being built), then changes the last lens from 200 to 205 mm. Returns the page's
# state just before each change: none, while tables are being built.
CHANGES_WHILE_BUILDING = """
const [distances, lenses, done] = arguments;
const change = (id, value) => {
  const field = document.getElementById(id);
  field.value = value;
  field.dispatchEvent(new Event('input', { bubbles: true }));
};
const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
(async () => {
  const states = [];
  for (const distance of distances) {
    change('first-distance', distance);
    await frame();
    states.push(document.body.dataset.state ?? null);
  }
  change('focal-length', lenses.slice(0, -1) + '5');
  done(states);
})();
"""


# Changes the address until the browser refuses: WebKit throws a SecurityError after 100 changes
# within 10 s, chromium ignores changes beyond its own limit. Returns how it refused.
EXHAUST_ADDRESS_CHANGES = """
for (let i = 0; i < 1000; ++i) {
  try {
    history.replaceState(history.state, '', `${location.pathname}${location.search}#change-${i}`);
    if (location.hash !== `#change-${i}`) return 'ignored';
  } catch (error) {
    return error.name;
  }
}
return null;
"""


class NeverStale(PageCase):
    """The chart follows every change, the address follows the chart; an address the page
    cannot serve gives a message, never a dead page (in the engine that PLENORO_BROWSER names)."""

    def test_fast_changes(self):
        with browser.driver() as driver:
            browser.open_page(driver, [("focal-length", "35")])
            focal = driver.find_element(By.ID, "focal-length")
            focal.click()
            focal.send_keys(Keys.END)
            # 150 changes in one burst: a digit off, a digit on, ending at 34.
            focal.send_keys("".join(Keys.BACKSPACE + str(i % 10) for i in range(70, 145)))
            self.assertEqual(focal.get_attribute("value"), "34")
            browser.wait_for(driver, lambda d: d.execute_script("return document.body.dataset.state"), "the chart")
            self.assertEqual(driver.execute_script("return document.body.dataset.state"), "chart")
            self.assert_page_shows_chart(driver, ["--focal-length", "34"])
            browser.wait_for(driver, lambda d: "focal-length=34&" in d.current_url, "the address")
            # Leaving the page's window puts the address in place at once.
            focal.send_keys("5")
            driver.execute_script("dispatchEvent(new Event('blur'))")
            self.assertIn("focal-length=345&", driver.current_url)

    def test_changes_while_large_charts_build(self):
        """The largest kit's tables come a few rows a frame: changes that land while they are being
        built (every lens's table anew, then the last lens's alone) leave no table half built or
        of an earlier request."""
        lenses = "10 14 20 24 28 35 50 85 135 200"
        kit = [("focal-length", lenses), ("distances", "0.1..1000"), ("f-stops", "f/1..f/128")]
        with browser.driver() as driver:
            browser.open_page(driver, kit)
            states = driver.execute_async_script(CHANGES_WHILE_BUILDING, ["0.15", "0.2", "0.1", "0.15"], lenses)
            self.assertEqual(states, [None] * 4)  # each change came while tables were being built
            browser.wait_for(driver, lambda d: d.execute_script("return document.body.dataset.state"), "the charts")
            self.assert_page_shows_chart(driver, chart_arguments(
                [("focal-length", lenses[:-1] + "5"), ("distances", "0.15..1000"), ("f-stops", "f/1..f/128")]))

    def test_address_changes_refused(self):
        """The browser refuses to change the address for a while: the chart follows at once, no
        failure shows, and the address catches up once the browser takes changes again."""
        with browser.driver() as driver:
            browser.open_page(driver, [("focal-length", "35")])
            refused = driver.execute_script(EXHAUST_ADDRESS_CHANGES)
            expected = "SecurityError" if browser.engine() == "webkit" else "ignored"
            self.assertEqual(refused, expected)
            focal = driver.find_element(By.ID, "focal-length")
            focal.send_keys(Keys.CONTROL, "a")
            focal.send_keys("85")
            driver.execute_script("dispatchEvent(new Event('blur'))")  # an address wanted at once
            self.assertNotIn("focal-length=85&", driver.current_url)
            self.assertEqual(driver.execute_script("return document.body.dataset.state"), "chart")
            self.assert_page_shows_chart(driver, ["--focal-length", "85"])
            browser.wait_for(driver, lambda d: "focal-length=85&" in d.current_url, "the address, later")
            self.assertEqual(driver.execute_script("return document.body.dataset.state"), "chart")

    def test_addresses_beyond_bounds(self):
        cases = [
            ([("coc", "0." + "1" * 100000)], "coc-message-text"),
            ([("focal-length", "1" * 100000)], "focal-length-message"),
            ([("focal-length", " ".join(["50"] * 50000))], "focal-length-message"),
            ([("focal-length", " ".join(["50"] * 51))], "focal-length-message"),
        ]
        with browser.driver() as driver:
            for query, field in cases:
                with self.subTest(value=query[0][1][:20], length=len(query[0][1])):
                    browser.open_page(driver, query)
                    self.assertEqual(driver.execute_script("return document.body.dataset.state"), "problems")
                    self.assertTrue(driver.find_element(By.ID, field).text)
                    # No chart, nothing to print: only the large circle of confusion's question
                    # leads on to the cards, which ask it too.
                    for button in ("download-text", "download-csv", "print-cards"):
                        if button != "print-cards" or field != "coc-message-text":
                            self.assertFalse(driver.find_element(By.ID, button).is_enabled(), button)
                    self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"),
                                         driver.execute_script("return innerWidth"))
            self.assertIn("at most 50 lenses", driver.find_element(By.ID, "focal-length-message").text)


class PrintedCharts(PageCase):
    """Printed from the chart view (A4 and US Letter), the full lists keep every column: each
    lens's every cell and its hyperfocal distances, with the legend."""

    def test_print_keeps_every_column(self):
        import cards_test  # the PDF's words, read back with poppler
        query = [("focal-length", "24 135"), ("distances", "0.1..1000"), ("f-stops", "f/1..f/128")]
        lenses = cards_test.lens_charts(chart_arguments(query))
        with tempfile.TemporaryDirectory(prefix="plenoro-print-") as folder, browser.chromium() as driver:
            browser.open_page(driver, query)
            for paper in cards_test.PAPERS:
                path = pathlib.Path(folder) / f"charts-{paper}.pdf"
                cards_test.print_pdf(driver, paper, path)
                pages = cards_test.pdf_pages(path)
                words = [word[0] for page in pages for word in page["words"]]
                for page in pages:  # nothing beyond the paper's edge
                    for text, x0, _, x1, _ in page["words"]:
                        self.assertTrue(0 <= x0 and x1 <= page["width"], f"{text} on {paper}")
                self.assertEqual(collections.Counter(w for w in words if cards_test.CELL.match(w)),
                                 sum((lens["cells"] for lens in lenses), collections.Counter()), paper)
                for lens in lenses:
                    self.assertLessEqual(lens["labels"], set(words), paper)
                self.assertIn("hyperfocal", words)


if __name__ == "__main__":
    unittest.main()
