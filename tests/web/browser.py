"""The browsers that the page's tests and benchmark drive, and plenoro-chart, the native command
line the page is compared with:
- chromium: Debian's chromium, headless, through chromedriver (python3-selenium);
- webkit: Debian's WebKitGTK (Safari's engine) through WebKitWebDriver, its MiniBrowser on an
  X display of its own (Xvfb);
- firefox: Debian's Firefox ESR, headless, through its own Marionette protocol (marionette.py),
  which answers the part of selenium's interface that the page's tests use.
driver() gives the one that PLENORO_BROWSER names (chromium when it is not set).

The page and the program come from the environment: PLENORO_PAGE (plenoro.html) and
PLENORO_CHART (plenoro-chart)."""
import contextlib
import os
import pathlib
import subprocess
import tempfile
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.webdriver import WebDriver as RemoteWebDriver
from selenium.webdriver.support.ui import WebDriverWait
from selenium.webdriver.webkitgtk.service import Service as WebKitService

import marionette

PAGE = pathlib.Path(os.environ.get("PLENORO_PAGE", "plenoro.html")).resolve()
CHART = os.environ.get("PLENORO_CHART", "plenoro-chart")
# Generous: the machine may be busy; every wait ends as soon as its condition holds.
WAIT_SECONDS = 90


@contextlib.contextmanager
def chromium(downloads=None, width=1280, height=900):
    """A fresh headless chromium, with its own profile, that downloads into `downloads`."""
    with tempfile.TemporaryDirectory(prefix="plenoro-chromium-") as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                     f"--window-size={width},{height}"):
            options.add_argument(flag)
        if downloads:
            options.add_experimental_option("prefs", {
                "download.default_directory": str(downloads),
                "download.prompt_for_download": False,
            })
        service = Service(executable_path="/usr/bin/chromedriver")
        driver = webdriver.Chrome(service=service, options=options)
        try:
            driver.set_script_timeout(WAIT_SECONDS)
            if downloads:
                driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                       {"behavior": "allow", "downloadPath": str(downloads)})
            yield driver
        finally:
            driver.quit()


# WebKitGTK's browser for automation: Debian's build of WebKitGTK 4.1 (GTK 3) has no headless mode.
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


@contextlib.contextmanager
def xvfb():
    """An X display of its own (Xvfb on the first free display number): its DISPLAY value.
    -noreset: the server stays as it is when its last client leaves, instead of resetting and
    closing a connection that arrives meanwhile (a browser started just after another ended)."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0",
                               "1920x1200x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        with os.fdopen(read) as announced:
            number = announced.readline().strip()  # written once the display takes clients
        if not number:
            raise RuntimeError(f"Xvfb ended with status {server.wait()} before it took clients")
        yield f":{number}"
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def webkit(width=1280, height=900):
    """A fresh MiniBrowser (WebKitGTK) under WebKitWebDriver, on an X display of its own, its
    window width x height."""
    with xvfb() as display:
        service = WebKitService(executable_path="/usr/bin/WebKitWebDriver",
                                log_path=os.devnull, env={**os.environ, "DISPLAY": display})
        service.start()
        try:
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            driver = RemoteWebDriver(command_executor=service.service_url, options=options)
            try:
                driver.set_script_timeout(WAIT_SECONDS)
                driver.set_window_size(width, height)
                yield driver
            finally:
                driver.quit()
        finally:
            service.stop()


@contextlib.contextmanager
def firefox(width=1280, height=900):
    """A fresh headless Firefox ESR with a profile of its own, through Marionette, its window
    width x height."""
    with marionette.firefox(WAIT_SECONDS) as driver:
        driver.set_window_size(width, height)
        yield driver


def set_page_size(driver, width, height):
    """Sizes the window so that the page itself (the viewport) is width x height: the window's
    size corrected by what its frame and toolbars take, measured again until the page has the
    size (a window manager-less X server may apply a resize after the command returns, and a
    browser's toolbars may still be taking their room). A browser whose window has a smaller
    limit (WebKit's MiniBrowser is at least 447 px wide) keeps its own size: an error, once the
    wait is over."""
    page = lambda: driver.execute_script("return [innerWidth, innerHeight]")
    # The size as the page has it once two frames have been drawn (WebDriver waits for the
    # promise): a resize still on its way has come by then.
    settled = lambda: driver.execute_script(
        "return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame("
        "() => done([innerWidth, innerHeight]))))")
    window = [width, height]
    driver.set_window_size(*window)
    inner = settled()
    for _ in range(10):
        if inner == [width, height]:
            return
        window = [window[0] + width - inner[0], window[1] + height - inner[1]]
        driver.set_window_size(*window)
        try:
            WebDriverWait(driver, WAIT_SECONDS / 10).until(lambda d: page() == [width, height])
        except TimeoutException:
            pass
        inner = settled()
    raise ValueError(f"this browser's page cannot be {width} x {height}: it is {inner[0]} x {inner[1]}")


ENGINES = {"chromium": chromium, "webkit": webkit, "firefox": firefox}


def engine():
    """The browser engine that PLENORO_BROWSER names: chromium, webkit or firefox."""
    name = os.environ.get("PLENORO_BROWSER", "chromium")
    if name not in ENGINES:
        raise ValueError(f"PLENORO_BROWSER={name!r}: not one of {', '.join(ENGINES)}")
    return name


@contextlib.contextmanager
def driver(name=None, width=1280, height=900):
    """A fresh browser of the engine named (else PLENORO_BROWSER's), its page (the viewport)
    width x height CSS pixels in every engine."""
    with ENGINES[name or engine()](width=width, height=height) as browser:
        set_page_size(browser, width, height)
        yield browser


def page_address(query=None):
    """The page's file:// address with the query (a list of pairs) in the address."""
    address = PAGE.as_uri()
    if query:
        address += "?" + urllib.parse.urlencode(query)
    return address


def wait_for(driver, condition, what):
    """Waits until condition(driver) is true (or a value), and returns it."""
    return WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.05).until(
        condition, message=f"waited {WAIT_SECONDS} s for {what}")


def open_page(driver, query=None):
    """Opens the page and waits for its first answer: a chart, or the problems."""
    open_page_at(driver, page_address(query))


def open_page_at(driver, address):
    """Opens the page at the address and waits for its first answer."""
    driver.get(address)
    wait_for(driver, lambda d: d.execute_script("return document.body.dataset.state"),
             "the page's first chart or problems")


# The charts on the page: per lens the engine's header texts, the headings and the rows' cells.
CHARTS_SCRIPT = """
return [...document.querySelectorAll('figure.chart')].map((figure) => ({
  focalLength: figure.dataset.focalLength, coc: figure.dataset.coc, units: figure.dataset.units,
  from: figure.dataset.from,
  headings: [...figure.querySelectorAll('thead th:not(.corner)')].map((c) => c.textContent),
  rows: [...figure.querySelectorAll('tbody tr')].map((r) => [...r.children].map((c) => c.textContent)),
}));
"""


def page_charts(driver):
    return driver.execute_script(CHARTS_SCRIPT)


def run_chart(arguments):
    """plenoro-chart with the arguments: (status, stdout bytes, stderr text)."""
    done = subprocess.run([CHART, *arguments], capture_output=True, timeout=WAIT_SECONDS)
    return done.returncode, done.stdout, done.stderr.decode()


def chart_lines(charts):
    """The text chart that the page's charts stand for, laid out as the chart file lays out its
    fields (right-aligned in columns of 9, 3 for the f-number and 6 for the hyperfocal distance;
    a longer text written whole), lens after lens with an empty line between them."""
    lines = []
    for i, chart in enumerate(charts):
        if i:
            lines.append("")
        lines.append(f"Focal length: {chart['focalLength']} mm")
        if chart["units"] == "metres":
            lines += [f"Circle of confusion: {chart['coc']} mm", "Distances in metres"]
        else:
            lines.append(f"Circle of confustion: {chart['coc']} mm")
        if chart["from"]:  # the engine's line for distances from the sensor plane
            lines.append(chart["from"])
        lines.append("")
        lines.append("".join(heading.rjust(9) for heading in chart["headings"]))
        for row in chart["rows"]:
            lines.append(row[0].rjust(3) + "".join(cell.rjust(9) for cell in row[1:-1])
                         + row[-1].rjust(6))
    return lines


def wait_for_file(folder, name):
    """The bytes of a finished download."""
    path = pathlib.Path(folder) / name

    def finished(_):
        if not path.exists() or any(pathlib.Path(folder).glob("*.crdownload")):
            return False
        return True
    WebDriverWait(None, WAIT_SECONDS, poll_frequency=0.05).until(
        finished, message=f"waited {WAIT_SECONDS} s for the download {name}")
    # Chromium renames the finished file into place: once it is there, it is whole.
    return path.read_bytes()


