"""Every view of the page checked by axe-core (PLENORO_AXE: its axe.min.js, from npm at the
version of package-lock.json) in headless chromium, on a phone's screen and on a desktop's: no
violation of any rule axe runs by default (WCAG 2.x A and AA, and its best practices).
Run: PLENORO_PAGE=... PLENORO_AXE=... python3 -m unittest axe_test"""
import os
import pathlib
import unittest

import browser

AXE = pathlib.Path(os.environ.get("PLENORO_AXE", "axe.min.js"))

# The page's views: a name, the address's query, and a script that is true once the view is
# complete. A new view is one more line.
VIEWS = [
    ("charts", [("focal-length", "24 35")], "return document.body.dataset.state === 'chart'"),
    ("refused", [("focal-length", "35,55")], "return document.body.dataset.state === 'problems'"),
    ("large circle of confusion", [("coc", "0.15")],
     "return !document.getElementById('confirm').hidden"),
    ("cards", [("focal-length", "24 35"), ("view", "cards")],
     "return document.getElementById('cards').dataset.sheets > 0"),
    ("cards of a refused request", [("focal-length", "35,55"), ("view", "cards")],
     "return !document.getElementById('cards-problems').hidden"),
    ("cards asking about a large circle of confusion", [("coc", "0.15"), ("view", "cards")],
     "return !document.getElementById('cards-confirm').hidden"),
    ("calculator", [("view", "calculator"), ("focus", "4.2")],
     "return document.getElementById('calculator').dataset.state === 'answer'"),
    ("calculator refused", [("view", "calculator"), ("focus", "0.1")],
     "return document.getElementById('calculator').dataset.state === 'problems'"),
    ("where to focus", [("view", "focus"), ("near", "2"), ("far", "5")],
     "return document.getElementById('focus').dataset.state === 'answer'"),
    ("focus stacking", [("view", "stack"), ("near", "1.5"), ("far", "inf")],
     "return document.getElementById('stack').dataset.state === 'answer'"),
    ("background blur, two lenses compared", [("view", "blur"), ("focal-length", "85 50"), ("f-number", "1.8 1.4")],
     "return !!document.querySelector('#blur-picture svg')"),
    ("background blur refused", [("view", "blur"), ("background", "0")],
     "return document.getElementById('blur').dataset.state === 'problems'"),
    ("framing", [("view", "frame"), ("focus", "3")], "return !!document.querySelector('#frame-picture svg')"),
    ("framing at infinity", [("view", "frame"), ("focus", "")],
     "return !document.getElementById('frame-infinity').hidden"),
    ("other camera", [("view", "equivalent")], "return !!document.querySelector('#equivalent-picture svg')"),
]
SCREENS = [(360, 740), (1280, 900)]

# axe's findings, one line each: the rule, its impact and the elements it points at.
RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, { resultTypes: ['violations'] }).then(
  (results) => done(results.violations.map((v) =>
    `${v.id} (${v.impact}): ${v.help}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)),
  (error) => done([`axe failed: ${error}`]));
"""


class Accessibility(unittest.TestCase):
    def test_no_violations_in_any_view(self):
        if not AXE.is_file():
            self.fail(f"no axe-core at {AXE}: cmake --build build/wasm --target web_test_tools")
        axe = AXE.read_text(encoding="utf-8")
        for width, height in SCREENS:
            with browser.driver("chromium", width=width, height=height) as driver:
                for name, query, ready in VIEWS:
                    with self.subTest(view=name, screen=f"{width}x{height}"):
                        browser.open_page(driver, query)
                        browser.wait_for(driver, lambda d: d.execute_script(ready), f"the {name} view")
                        driver.execute_script(axe)
                        self.assertEqual(driver.execute_async_script(RUN_AXE), [])


if __name__ == "__main__":
    unittest.main()
