"""The folder for a static web host (PLENORO_SITE: the page, its web app manifest, its icons and
its service worker), served on the loopback by a web server of the test's own and opened in
headless chromium: installable as an app, and usable with the server gone once visited.
Run: PLENORO_SITE=... PLENORO_CHART=... python3 -m unittest install_test"""
import contextlib
import functools
import http.server
import json
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse

import browser
from page_test import PageCase, chart_arguments

SITE = pathlib.Path(os.environ.get("PLENORO_SITE", "site")).resolve()
MAKE_SITE = pathlib.Path(__file__).resolve().parents[2] / "web" / "site" / "make_site.py"
CACHES_SCRIPT = "caches.keys().then(arguments[arguments.length - 1])"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *_):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs is no fault.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


@contextlib.contextmanager
def web_server(folder):
    """A web server for the folder on 127.0.0.1 and a free port: its address. Stop it with the
    function it gives; it is stopped at the end whatever happens."""
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = QuietServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    stopped = []

    def stop():
        if not stopped:
            server.shutdown()
            server.server_close()
            thread.join()
            stopped.append(True)
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/", stop
    finally:
        stop()


def png_size(path):
    data = path.read_bytes()[:24]
    return struct.unpack(">II", data[16:24]) if data[:8] == b"\x89PNG\r\n\x1a\n" else None


class Installable(PageCase):
    def test_manifest(self):
        """The manifest names the app, opens it standalone at the folder, with icons for every
        use that are there at their stated sizes."""
        manifest = json.loads((SITE / "manifest.webmanifest").read_text(encoding="utf-8"))
        self.assertEqual(manifest["name"], "Plenoro")
        self.assertEqual((manifest["display"], manifest["start_url"]), ("standalone", "./"))
        self.assertRegex(manifest["theme_color"], r"^#[0-9a-f]{6}$")
        found = set()
        for icon in manifest["icons"]:
            width, height = png_size(SITE / icon["src"]) or (0, 0)
            self.assertEqual(f"{width}x{height}", icon["sizes"], icon["src"])
            found |= {(purpose, width) for purpose in icon["purpose"].split()}
        self.assertLessEqual({("any", 192), ("any", 512), ("maskable", 512)}, found)
        page = (SITE / "index.html").read_text(encoding="utf-8")
        self.assertIn(f'<meta name="theme-color" content="{manifest["theme_color"]}">', page)

    def test_installable_and_offline_after_the_first_visit(self):
        query = [("focal-length", "24 35"), ("sensor", "full-frame"), ("units", "metres")]
        with web_server(SITE) as (address, stop_server), browser.chromium() as driver:
            browser.open_page_at(driver, address + "?" + urllib.parse.urlencode(query))
            self.assert_page_shows_chart(driver, chart_arguments(query))
            # The service worker has kept the site and answers for the page.
            browser.wait_for(driver, lambda d: d.execute_script(
                "return navigator.serviceWorker.controller !== null"), "the service worker")
            errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            self.assertEqual(errors["installabilityErrors"], [])

            stop_server()
            with self.assertRaises(OSError):
                parts = urllib.parse.urlsplit(address)
                socket.create_connection((parts.hostname, parts.port), timeout=5).close()
            driver.refresh()
            browser.wait_for(driver, lambda d: d.execute_script("return document.body.dataset.state"),
                             "the page's chart with the server gone")
            self.assert_page_shows_chart(driver, chart_arguments(query))
            # An address never visited: the same page, its chart from the new request.
            other = [("focal-length", "85"), ("distances", "5..100"), ("f-stops", "f/1.4..f/16")]
            browser.open_page_at(driver, address + "?" + urllib.parse.urlencode(other))
            self.assert_page_shows_chart(driver, chart_arguments(other))
            browser.open_page_at(driver, address + "index.html")
            self.assert_page_shows_chart(driver, [])

    def test_a_new_version_takes_over(self):
        """A site made anew from a changed page: the next visit online installs it, the old
        version's cache goes, and the page then opens in its new version."""
        with tempfile.TemporaryDirectory(prefix="plenoro-site-") as folder:
            site = pathlib.Path(folder, "site")
            shutil.copytree(SITE, site)
            with web_server(site) as (address, _), browser.chromium() as driver:
                browser.open_page_at(driver, address)
                browser.wait_for(driver, lambda d: d.execute_script(
                    "return navigator.serviceWorker.controller !== null"), "the service worker")
                first = driver.execute_async_script(CACHES_SCRIPT)
                self.assertEqual(len(first), 1)

                page = pathlib.Path(folder, "plenoro.html")
                page.write_text(browser.PAGE.read_text(encoding="utf-8").replace(
                    "<title>", '<meta name="plenoro-version" content="next">\n<title>', 1),
                    encoding="utf-8")
                subprocess.run([sys.executable, str(MAKE_SITE), str(page), str(MAKE_SITE.parent),
                                str(site)], check=True, timeout=browser.WAIT_SECONDS)
                driver.refresh()  # served by the old version, which looks for a new one
                browser.wait_for(driver, lambda d: (
                    lambda names: len(names) == 1 and names != first)(
                        d.execute_async_script(CACHES_SCRIPT)), "the new version's cache alone")
                driver.refresh()
                browser.wait_for(driver, lambda d: d.execute_script(
                    "return document.querySelector('meta[name=plenoro-version]') !== null"),
                    "the page's new version")
                self.assert_page_shows_chart(driver, [])

    def test_from_disk_no_service_worker(self):
        """Opened from disk the page works as the one-file page does, with no service worker."""
        with browser.chromium() as driver:
            browser.open_page_at(driver, (SITE / "index.html").as_uri())
            self.assert_page_shows_chart(driver, [])
            registrations = driver.execute_script(
                "return navigator.serviceWorker ? "
                "navigator.serviceWorker.getRegistrations().then((r) => r.length, () => 0) : 0")
            self.assertEqual(registrations, 0)
            # Nothing it names fails to load (a manifest cannot be read from disk).
            self.assertEqual([entry["message"] for entry in driver.get_log("browser")], [])


if __name__ == "__main__":
    unittest.main()
