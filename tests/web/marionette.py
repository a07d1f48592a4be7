"""Firefox driven through Marionette, the remote protocol built into Firefox, for the page's tests:
Debian packages Firefox ESR without a WebDriver server (geckodriver), so this speaks the protocol
itself over its TCP socket.

A message is its length in bytes, a colon and a JSON array: [0, id, name, parameters] for a
command, [1, id, error, result] for its answer. On connecting Firefox first sends one object that
names the protocol's level. The commands are WebDriver's, named "WebDriver:Navigate" and so on.

The driver offers the part of selenium's WebDriver that the page's tests use (get,
execute_script, find_element by id or CSS selector, current_url, set_window_size, quit), so
that the same test code drives every engine."""
import contextlib
import json
import os
import pathlib
import socket
import subprocess
import tempfile
import time

from selenium.common.exceptions import (JavascriptException, NoSuchElementException,
                                        TimeoutException, WebDriverException)
from selenium.webdriver.common.by import By

FIREFOX = "/usr/bin/firefox-esr"
# W3C WebDriver's key for an element reference in a command's parameters and results.
ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"
ERRORS = {"no such element": NoSuchElementException, "javascript error": JavascriptException,
          "script timeout": TimeoutException, "timeout": TimeoutException}
# The profile's settings: Marionette on a port of the system's choosing, which Firefox then writes
# into the profile's MarionetteActivePort; nothing that would ask a question at the start.
PREFERENCES = {"marionette.port": 0, "browser.shell.checkDefaultBrowser": False,
               "datareporting.policy.dataSubmissionEnabled": False,
               "toolkit.telemetry.reportingpolicy.firstRun": False}


class Element:
    def __init__(self, driver, reference):
        self._driver, self._id = driver, reference

    def _command(self, name):
        return self._driver.command(name, {"id": self._id})["value"]

    @property
    def text(self):
        return self._command("WebDriver:GetElementText")

    def is_enabled(self):
        return self._command("WebDriver:IsElementEnabled")

    def is_displayed(self):
        return self._command("WebDriver:IsElementDisplayed")

    def get_attribute(self, name):
        return self._driver.command("WebDriver:GetElementAttribute",
                                    {"id": self._id, "name": name})["value"]


class Marionette:
    """One session on Firefox's Marionette socket; commands wait for their answers in turn."""

    def __init__(self, port, timeout):
        self._socket = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self._stream = self._socket.makefile("rb")
        self._last_id = 0
        hello = self._receive()
        if hello.get("marionetteProtocol") != 3:
            raise WebDriverException(f"Marionette speaks a protocol this client does not: {hello}")
        self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {
            "timeouts": {"script": timeout * 1000, "pageLoad": timeout * 1000}}}})

    def _receive(self):
        length = b""
        while (byte := self._stream.read(1)) != b":":
            if not byte or not byte.isdigit():
                raise WebDriverException(f"Marionette's socket sent {length + byte!r}")
            length += byte
        return json.loads(self._stream.read(int(length)))

    def command(self, name, parameters=None):
        self._last_id += 1
        data = json.dumps([0, self._last_id, name, parameters or {}]).encode()
        self._socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            kind, message_id, error, result = self._receive()
            if kind == 1 and message_id == self._last_id:
                break
        if error:
            raise ERRORS.get(error.get("error"), WebDriverException)(
                f"{name}: {error.get('error')}: {error.get('message')}")
        return result

    def close(self):
        self._stream.close()
        self._socket.close()

    # selenium's interface, as far as the page's tests use it
    def get(self, address):
        self.command("WebDriver:Navigate", {"url": address})

    def execute_script(self, script, *arguments):
        return self._unwrap(self.command("WebDriver:ExecuteScript",
                                         {"script": script, "args": list(arguments)})["value"])

    def _unwrap(self, value):
        if isinstance(value, dict) and ELEMENT_KEY in value:
            return Element(self, value[ELEMENT_KEY])
        if isinstance(value, list):
            return [self._unwrap(item) for item in value]
        return value

    def find_element(self, by, value):
        selectors = {By.ID: lambda v: f'[id="{v}"]', By.CSS_SELECTOR: lambda v: v}
        result = self.command("WebDriver:FindElement",
                              {"using": "css selector", "value": selectors[by](value)})
        return Element(self, result["value"][ELEMENT_KEY])

    @property
    def current_url(self):
        return self.command("WebDriver:GetCurrentURL")["value"]

    def set_window_size(self, width, height):
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})


def _wait(condition, seconds, what):
    """Polls condition() until it gives a true value, which it returns."""
    deadline = time.monotonic() + seconds
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise TimeoutException(f"waited {seconds} s for {what}")
        time.sleep(0.05)
    return value


@contextlib.contextmanager
def firefox(timeout):
    """A fresh headless Firefox with a profile of its own and a Marionette session on it; gone,
    profile and all, at the end."""
    with tempfile.TemporaryDirectory(prefix="plenoro-firefox-") as profile:
        pathlib.Path(profile, "user.js").write_text("".join(
            f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"
            for name, value in PREFERENCES.items()))
        environment = {**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1", "HOME": profile}
        environment.pop("DISPLAY", None)
        browser = subprocess.Popen(
            [FIREFOX, "--headless", "--marionette", "--no-remote", "--profile", profile,
             "about:blank"], env=environment, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            announced = pathlib.Path(profile, "MarionetteActivePort")

            def port():
                if browser.poll() is not None:
                    raise WebDriverException(f"Firefox ended with status {browser.returncode}")
                text = announced.read_text() if announced.exists() else ""
                return int(text) if text.strip().isdigit() else None
            session = Marionette(_wait(port, timeout, "Firefox's Marionette port"), timeout)
            try:
                yield session
            finally:
                with contextlib.suppress(OSError, WebDriverException):
                    session.command("Marionette:Quit")
                session.close()
            with contextlib.suppress(subprocess.TimeoutExpired):
                browser.wait(timeout)  # Firefox ends itself once it has quit
        finally:
            if browser.poll() is None:
                browser.kill()
                browser.wait()
