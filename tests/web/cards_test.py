"""The pocket cards, printed: headless chromium prints the page's cards view to PDF (the DevTools
protocol's print-to-PDF, on A4 and on US Letter) and poppler's tools read the PDF back: every
cell of every lens's chart (plenoro-chart's CSV) on that lens's cards, every word inside its
card's box, no type under 6 points, the cards and sheets the page announced, cut marks at the
cards' corners. Run: PLENORO_PAGE=... PLENORO_CHART=... python3 -m unittest cards_test"""
import base64
import collections
import csv
import io
import os
import pathlib
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.by import By

import browser
from page_test import chart_arguments

PT_PER_MM = 72 / 25.4
# The papers, in inches as print-to-PDF takes them.
PAPERS = {"A4": (210 / 25.4, 297 / 25.4), "Letter": (8.5, 11.0)}
CELL = re.compile(r"^[0-9.]+-([0-9.]+|inf)$")
# Where poppler's word boxes may stick out of a card's box: the rounding of pt and mm.
SLACK_PT = 0.3

# The cards as the page laid them out: per card its sheet, lens, part, title and box (mm, from
# the sheet's corner); the page margin of the print (mm); what the page announced.
CARDS_SCRIPT = """
const mm = (px) => px * 25.4 / 96;
const rule = [...document.styleSheets].flatMap((s) => [...s.cssRules])
  .findLast((r) => r instanceof CSSPageRule && r.style.marginLeft);
const probe = document.createElement('div');
probe.style.width = rule.style.marginLeft;
probe.style.position = 'absolute';
document.getElementById('cards').append(probe);
const margin = mm(probe.getBoundingClientRect().width);
probe.remove();
const cards = [...document.querySelectorAll('#card-sheets .sheet')].flatMap((sheet, index) => {
  const origin = sheet.getBoundingClientRect();
  return [...sheet.querySelectorAll('.card')].map((card) => {
    const box = card.getBoundingClientRect();
    return { sheet: index, lens: Number(card.dataset.lens), part: card.dataset.part,
             title: [...card.querySelector('.card-title').children].map((c) => c.textContent).join(' '),
             font: getComputedStyle(card).fontFamily,
             x: mm(box.left - origin.left), y: mm(box.top - origin.top),
             width: mm(box.width), height: mm(box.height) };
  });
});
const announced = document.getElementById('cards');
return { margin, cards, count: Number(announced.dataset.cards), sheets: Number(announced.dataset.sheets),
         summary: document.getElementById('cards-summary').textContent };
"""


def print_pdf(driver, paper, path):
    """The page as the print dialog would print it on the paper, with the page's own margins."""
    width, height = PAPERS[paper]
    pdf = driver.execute_cdp_cmd("Page.printToPDF", {"paperWidth": width, "paperHeight": height})
    path.write_bytes(base64.b64decode(pdf["data"]))


def pdf_pages(path):
    """Per page of the PDF its size and its words with their boxes, in pt (pdftotext -bbox-layout)."""
    done = subprocess.run(["pdftotext", "-bbox-layout", str(path), "-"], capture_output=True,
                          text=True, check=True, timeout=browser.WAIT_SECONDS)
    space = "{http://www.w3.org/1999/xhtml}"
    pages = []
    for page in ElementTree.fromstring(done.stdout).iter(f"{space}page"):
        words = [(word.text, *(float(word.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")))
                 for word in page.iter(f"{space}word")]
        pages.append({"width": float(page.get("width")), "height": float(page.get("height")),
                      "words": words})
    return pages


def lens_charts(arguments):
    """plenoro-chart's charts for the arguments, per lens: the near-far cells, the distances,
    the f-numbers and the hyperfocal distances, as the chart writes them. A lens's rows start
    at its first f-number and distance, so two lenses of one focal length stay apart."""
    status, output, errors = browser.run_chart([*arguments, "--format", "csv"])
    assert status == 0, errors
    lenses = []
    for row in csv.DictReader(io.StringIO(output.decode("ascii"), newline="")):
        position = (row["f_number"], row["distance"])
        if not lenses or row["focal_length_mm"] != lenses[-1]["focal"] or position == lenses[-1]["first"]:
            lenses.append({"focal": row["focal_length_mm"], "first": position,
                           "cells": collections.Counter(), "labels": set()})
        lenses[-1]["cells"][f"{row['near']}-{row['far']}"] += 1
        lenses[-1]["labels"] |= {row["distance"], row["f_number"], row["hyperfocal"]}
    return lenses


def six_point_height(driver, font, folder):
    """The height of a poppler word box of 6-point type in the cards' font (regular and bold):
    the smallest that type of 6 points or more gives."""
    page = pathlib.Path(folder) / "six-points.html"
    page.write_text(f"<!DOCTYPE html><p style='font: 6pt {font}'>0.10-0.10 inf<b> hyper</b></p>",
                    encoding="utf-8")
    driver.get(page.as_uri())
    print_pdf(driver, "A4", pathlib.Path(folder) / "six-points.pdf")
    words = pdf_pages(pathlib.Path(folder) / "six-points.pdf")[0]["words"]
    return min(bottom - top for _, _, top, _, bottom in words)


def darkest(gray, width, x, y, reach=2):
    """The darkest pixel of an 8-bit grey image within `reach` pixels of (x, y)."""
    return min(gray[(y + dy) * width + x + dx]
               for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1))


class PrintedCards(unittest.TestCase):
    """Requests opened with view=cards and printed on A4 and US Letter."""

    REQUESTS = [
        # a kit in metres with a sensor preset: three cards to a sheet (the README's picture)
        ([("focal-length", "24 35 85"), ("sensor", "full-frame"), ("distances", "0.5..30"),
          ("f-stops", "f/2.8..f/22"), ("units", "metres")], False),
        # the dialog's example chart, twice: two lenses of one focal length, each on its card
        ([("focal-length", "50 50")], False),
        # third stops, and typed f-numbers and distances, print like any other chart
        ([("focal-length", "35 85"), ("stops", "third"), ("f-stops", "f/2.8..f/8"), ("units", "metres")], False),
        ([("focal-length", "24"), ("f-numbers", "1.8 3.5 7.1"), ("distances", "1.2 4.2 0.8 12.5")], False),
        # the largest ranges: too large for one card at 6 points, so split into titled parts
        ([("focal-length", "24 50 135"), ("distances", "0.1..1000"), ("f-stops", "f/1..f/128")], True),
    ]

    def test_printed_cards(self):
        with tempfile.TemporaryDirectory(prefix="plenoro-cards-") as folder, \
                browser.chromium() as driver:
            folder = pathlib.Path(folder)
            font = None
            for number, (query, split) in enumerate(self.REQUESTS):
                with self.subTest(query=query):
                    browser.open_page(driver, [*query, ("view", "cards")])
                    layout = driver.execute_script(CARDS_SCRIPT)
                    font = font or layout["cards"][0]["font"]
                    lenses = lens_charts(chart_arguments(query))
                    self.assert_layout(layout, lenses, split)
                    for paper in PAPERS:
                        path = folder / f"cards-{number}-{paper}.pdf"
                        print_pdf(driver, paper, path)
                        self.assert_printed(layout, lenses, pdf_pages(path), paper)
                    if number == 0:
                        self.assert_cut_marks(layout, folder / f"cards-{number}-A4.pdf")
            # Every word of every print is at least as tall as 6-point type makes it.
            limit = six_point_height(driver, font, folder)
            for path in sorted(folder.glob("cards-*.pdf")):
                for page in pdf_pages(path):
                    for text, _, top, _, bottom in page["words"]:
                        self.assertGreaterEqual(bottom - top, limit - 0.01, f"{text} in {path.name}")

    def assert_layout(self, layout, lenses, split):
        """The announcement, the cards' sizes (at most A6, either way round) and their parts."""
        cards = layout["cards"]
        self.assertEqual(layout["count"], len(cards))
        sheets = layout["sheets"]
        self.assertIn(f"{len(cards)} card{'s' if len(cards) > 1 else ''} on {sheets} "
                      f"sheet{'s' if sheets > 1 else ''} of A4 or US Letter", layout["summary"])
        for card in cards:
            long, short = max(card["width"], card["height"]), min(card["width"], card["height"])
            self.assertLessEqual(long, 148.05, card["title"])
            self.assertLessEqual(short, 105.05, card["title"])
            for other in cards:  # apart, with room for both cards' cut marks between them
                if other is not card and other["sheet"] == card["sheet"]:
                    self.assertTrue(other["x"] >= card["x"] + card["width"] + 7.9
                                    or other["y"] >= card["y"] + card["height"] + 7.9
                                    or card["x"] >= other["x"] + other["width"] + 7.9
                                    or card["y"] >= other["y"] + other["height"] + 7.9,
                                    f"{card['title']} and {other['title']}")
        for index in range(len(lenses)):
            parts = [card["part"] for card in cards if card["lens"] == index]
            if split:
                self.assertGreater(len(parts), 1)
                self.assertEqual(parts, [f"{i}/{len(parts)}" for i in range(1, len(parts) + 1)])
            else:
                self.assertEqual(parts, [""])

    def assert_printed(self, layout, lenses, pages, paper):
        """The sheets as announced; each word inside one card's box; each lens's cells on its
        cards, each exactly once; each card's title (and part) on its card."""
        self.assertEqual(len(pages), layout["sheets"], paper)
        width, height = PAPERS[paper]
        margin = layout["margin"] * PT_PER_MM
        on_cards = collections.defaultdict(list)
        for sheet, page in enumerate(pages):
            self.assertAlmostEqual(page["width"], width * 72, delta=1)
            self.assertAlmostEqual(page["height"], height * 72, delta=1)
            boxes = []
            for card in (card for card in layout["cards"] if card["sheet"] == sheet):
                left, top = margin + card["x"] * PT_PER_MM, margin + card["y"] * PT_PER_MM
                right = left + card["width"] * PT_PER_MM
                bottom = top + card["height"] * PT_PER_MM
                self.assertLessEqual(right, page["width"] - margin + SLACK_PT)
                self.assertLessEqual(bottom, page["height"] - margin + SLACK_PT)
                boxes.append((card, (left, top, right, bottom)))
            for text, x0, y0, x1, y1 in page["words"]:
                inside = [card for card, (left, top, right, bottom) in boxes
                          if x0 >= left - SLACK_PT and x1 <= right + SLACK_PT
                          and y0 >= top - SLACK_PT and y1 <= bottom + SLACK_PT]
                self.assertEqual(len(inside), 1, f"'{text}' at {x0:.1f},{y0:.1f} on sheet {sheet + 1} ({paper})")
                on_cards[id(inside[0])].append(text)
            for card, _ in boxes:  # its title, and part, on it
                missing = collections.Counter(card["title"].split()) - collections.Counter(on_cards[id(card)])
                self.assertFalse(missing, f"{card['title']} on sheet {sheet + 1} ({paper})")
        for index, lens in enumerate(lenses):
            words = [word for card in layout["cards"] if card["lens"] == index
                     for word in on_cards[id(card)]]
            self.assertEqual(collections.Counter(w for w in words if CELL.match(w)), lens["cells"],
                             f"{lens['focal']} mm on {paper}")
            self.assertLessEqual(lens["labels"], set(words), f"{lens['focal']} mm on {paper}")

    def assert_cut_marks(self, layout, pdf):
        """Cut marks in the printed sheet's gutters, 2.5 mm out from each corner of each card on
        it; the picture of the sheet for the README."""
        with tempfile.TemporaryDirectory(prefix="plenoro-sheet-") as folder:
            base = pathlib.Path(folder) / "sheet"
            dpi = 150
            subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-f", "1", "-l", "1", "-singlefile",
                            str(pdf), str(base)], check=True, timeout=browser.WAIT_SECONDS)
            data = base.with_suffix(".pgm").read_bytes()
            header = re.match(rb"P5\s+(\d+)\s+\d+\s+255\s", data)
            width, gray = int(header[1]), data[header.end():]
            px = lambda mm: round((layout["margin"] + mm) * dpi / 25.4)
            for card in (card for card in layout["cards"] if card["sheet"] == 0):
                x, y, w, h = card["x"], card["y"], card["width"], card["height"]
                for cx, cy, out_x, out_y in ((x, y, -1, -1), (x + w, y, 1, -1),
                                             (x, y + h, -1, 1), (x + w, y + h, 1, 1)):
                    for mark_x, mark_y in ((cx + 2.5 * out_x, cy), (cx, cy + 2.5 * out_y)):
                        self.assertLess(darkest(gray, width, px(mark_x), px(mark_y)), 160,
                                        f"the cut mark at {mark_x:.1f}, {mark_y:.1f} mm")
                    # outside the marks the corner is blank
                    self.assertGreater(darkest(gray, width, px(cx + 2.5 * out_x), px(cy + 2.5 * out_y)), 240)
            shots = os.environ.get("PLENORO_SCREENSHOTS")
            if shots:
                subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile",
                                str(pdf), str(pathlib.Path(shots) / "web-cards")],
                               check=True, timeout=browser.WAIT_SECONDS)


class PrintButton(unittest.TestCase):
    """An address with view=cards opens to the cards; Print cards opens the cards view (view=cards
    in the address) after announcing the cards; Back returns to the form."""

    def test_print_cards_button(self):
        with browser.chromium() as driver:
            # A shared link opens to the cards, and keeps saying so once the page has read it.
            browser.open_page(driver, [("focal-length", "24 35"), ("view", "cards")])
            self.assertIn("view=cards", driver.current_url)
            self.assertTrue(driver.find_element(By.ID, "cards").is_displayed())
            self.assertFalse(driver.find_element(By.ID, "request").is_displayed())

            browser.open_page(driver, [("focal-length", "24 35")])
            # Nothing is laid out behind the form: the cards wait until they are shown.
            self.assertEqual(driver.find_element(By.ID, "card-sheets").get_attribute("childElementCount"), "0")
            driver.find_element(By.ID, "print-cards").click()
            browser.wait_for(driver, lambda d: "view=cards" in d.current_url, "the cards view")
            self.assertTrue(driver.find_element(By.ID, "cards").is_displayed())
            self.assertFalse(driver.find_element(By.ID, "request").is_displayed())
            self.assertEqual(driver.find_element(By.ID, "cards-summary").text,
                             "2 cards on 1 sheet of A4 or US Letter.")
            # The view has the page's main landmark and its level-one heading.
            self.assertTrue(driver.execute_script(
                "const h = document.querySelector('h1'); return !!h.offsetParent &&"
                " !!document.querySelector('main #cards') && !document.querySelector('#cards').hidden"))
            driver.find_element(By.ID, "cards-back").click()
            browser.wait_for(driver, lambda d: "view=cards" not in d.current_url, "the form")
            self.assertTrue(driver.find_element(By.ID, "request").is_displayed())
            self.assertFalse(driver.find_element(By.ID, "cards").is_displayed())
            # The keyboard goes on from the button that left the chart view.
            browser.wait_for(driver, lambda d: d.execute_script("return document.activeElement.id") == "print-cards",
                             "the focus on Print cards")


class KitCards(unittest.TestCase):
    """A kit's cards share one width and one type size and fill a sheet before the next; a
    refused request shows (and prints) its problem in the cards view, with the question's answer."""

    def test_five_lens_kit_on_one_sheet(self):
        query = [("focal-length", "24 35 50 85 135"), ("sensor", "4x5")]
        with tempfile.TemporaryDirectory(prefix="plenoro-kit-") as folder, browser.chromium() as driver:
            browser.open_page(driver, [*query, ("view", "cards")])
            layout = driver.execute_script(CARDS_SCRIPT)
            self.assertEqual((layout["count"], layout["sheets"]), (5, 1))
            self.assertEqual(len({round(card["width"], 1) for card in layout["cards"]}), 1)
            sizes = driver.execute_script(
                "return [...document.querySelectorAll('#card-sheets .card')].map((c) => c.dataset.typePt)")
            self.assertEqual(len(set(sizes)), 1)
            # The title names the sensor and the circle of confusion it stands for; the headings
            # are the focus distances in their unit. No number parts from its unit at a line's end.
            self.assertIn("4x5 (CoC 0.1\u00a0mm)", layout["cards"][0]["title"])
            lenses = lens_charts(chart_arguments(query))
            for paper in PAPERS:
                path = pathlib.Path(folder) / f"kit-{paper}.pdf"
                print_pdf(driver, paper, path)
                pages = pdf_pages(path)
                self.assertEqual(len(pages), 1, paper)
                words = [word[0] for word in pages[0]["words"]]
                self.assertEqual(collections.Counter(w for w in words if CELL.match(w)),
                                 sum((lens["cells"] for lens in lenses), collections.Counter()), paper)
                self.assertEqual(words.count("Focus"), 5, paper)

    def test_refused_request_prints_its_problem(self):
        with tempfile.TemporaryDirectory(prefix="plenoro-refused-") as folder, browser.chromium() as driver:
            browser.open_page(driver, [("focal-length", "24,55"), ("view", "cards")])
            problem = driver.find_element(By.ID, "cards-problems-text")
            self.assertTrue(problem.is_displayed())
            _, _, errors = browser.run_chart(["--focal-length", "24,55"])
            self.assertIn(problem.text, errors)
            path = pathlib.Path(folder) / "refused.pdf"
            print_pdf(driver, "A4", path)
            printed = " ".join(word[0] for page in pdf_pages(path) for word in page["words"])
            self.assertIn(" ".join(problem.text.split()), printed)

            # The large circle of confusion's question, answered in the cards view.
            browser.open_page(driver, [("focal-length", "150"), ("coc", "0.15"), ("view", "cards")])
            answer = driver.find_element(By.ID, "cards-confirm")
            self.assertTrue(answer.is_displayed())
            answer.click()
            browser.wait_for(driver, lambda d: d.find_element(By.ID, "cards").get_attribute("data-cards") == "1",
                             "the card once the question is answered")
            self.assertFalse(driver.find_element(By.ID, "cards-problems").is_displayed())
            browser.wait_for(driver, lambda d: "yes=" in d.current_url, "the answer in the address")


if __name__ == "__main__":
    unittest.main()
