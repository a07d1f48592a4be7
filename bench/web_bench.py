#!/usr/bin/python3
"""The web page's benchmark, in Debian's headless chromium (a benchmark, not a test):
 - the engine's time for the largest request (ten lenses, every distance and f-number), text and
   CSV: the page's module in chromium against the same glue built natively
   (build/native/bench/web_engine_bench), the fastest and the median round, and their ratios;
 - from opening plenoro.html (file://) to the default chart in the page, median of fresh loads;
 - the size of plenoro.html;
 - with chromium's CPU slowed four times as well: a keystroke's update (the default chart, and
   the largest kit where one lens changes and where every lens changes) and the long tasks
   (over 50 ms) that follow it until the charts are complete.
The machine's load average is printed before and after: compare runs under the same load.

    bench/web_bench.py [--page] [PAGE] [NATIVE_BENCH]
(defaults: build/wasm/web/plenoro.html, build/native/bench/web_engine_bench; --page: the page's
timings alone, without the engine's)"""
import os
import pathlib
import statistics
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
PAGE_ONLY = "--page" in sys.argv[1:]
ARGUMENTS = [argument for argument in sys.argv[1:] if argument != "--page"]
PAGE = pathlib.Path(ARGUMENTS[0] if len(ARGUMENTS) > 0 else ROOT / "build/wasm/web/plenoro.html")
NATIVE = pathlib.Path(ARGUMENTS[1] if len(ARGUMENTS) > 1 else ROOT / "build/native/bench/web_engine_bench")
os.environ["PLENORO_PAGE"] = str(PAGE)
import browser  # noqa: E402  (reads PLENORO_PAGE)

LENSES = "10 14 20 24 28 35 50 85 135 200"
DISTANCES, STOPS = "0.1..1000", "f/1..f/128"
# Many short rounds (chromium's clock counts in steps of 0.1 ms, 20 calls make a round long
# enough): the fastest round is the engine with a core to itself, the median what a busy
# machine gives.
ROUNDS, CALLS, LOADS = 100, 20, 15

# The same calls as web_engine_bench, on a second instance of the page's own module.
WASM_SCRIPT = """
const [lenses, distances, stops, format, rounds, calls, done] = arguments;
(async () => {
  // The page's seven-bit text of the deflated module, read as the page reads it (plenoro.js).
  const holder = document.getElementById('plenoro-engine'), text = holder.textContent;
  const deflated = new Uint8Array(Number(holder.dataset.bytes)), escaped = [0x00, 0x0D, 0x3C];
  let bits = 0, count = 0, at = 0;
  const put = (value) => {
    bits = (bits << 7) | value; count += 7;
    if (count >= 8) { count -= 8; if (at < deflated.length) deflated[at++] = bits >> count; bits &= (1 << count) - 1; }
  };
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code < 0x100) put(code); else { put(escaped[(code - 0x100) >> 7]); put((code - 0x100) & 0x7F); }
  }
  const inflated = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate'));
  const module = await WebAssembly.compile(await new Response(inflated).arrayBuffer());
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    imports[from] ??= {};
    imports[from][name] = () => 52;
  }
  const engine = (await WebAssembly.instantiate(module, imports)).exports;
  engine._initialize();
  const set = (name, text) => {
    const b = new TextEncoder().encode(name + text);
    new Uint8Array(engine.memory.buffer, engine.plenoro_input(b.length), b.length).set(b);
    engine.plenoro_set_option(0, name.length);  // the chart's
  };
  engine.plenoro_clear_options(0);
  set('focal-length', lenses); set('distances', distances); set('f-stops', stops); set('format', format);
  for (let call = 0; call < calls; ++call) engine.plenoro_make_chart();  // warm: compiled, room made
  const perCall = [];
  for (let round = 0; round < rounds; ++round) {
    const start = performance.now();
    for (let call = 0; call < calls; ++call) engine.plenoro_make_chart();
    perCall.push((performance.now() - start) * 1000 / calls);
  }
  perCall.sort((a, b) => a - b);
  done([perCall[0], perCall[Math.floor(perCall.length / 2)]]);
})();
"""


# The page as a user meets it, with chromium's CPU slowed four times (a mid-range phone):
THROTTLE = 4
KIT = [("focal-length", LENSES), ("distances", DISTANCES), ("f-stops", STOPS)]
# Typed into the focal-length field one value at a time, each change after the page is idle (the
# kit: its last lens changes); and the first distance picked in turn (every lens of the kit
# changes).
DEFAULT_VALUES = ["5", "50", "5", "50", "3", "35", "3", "35"] * 3
KIT_VALUES = [LENSES[:-1], LENSES, LENSES[:-2], LENSES[:-1], LENSES]
KIT_DISTANCES = ["0.15", "0.1", "0.2", "0.1", "0.15", "0.1"]

# Long tasks from here on, for the page's whole life.
WATCH_LONG_TASKS = """
window.benchLongTasks = [];
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.benchLongTasks.push(entry.duration);
}).observe({ type: 'longtask' });
"""

# One keystroke's update: the field's new value, its input event and the page's style and layout
# that follow, in the page's own clock; then a pause until the charts are complete and the page
# is idle.
TYPE_SCRIPT = """
const [id, values, done] = arguments;
const field = document.getElementById(id);
const complete = () => new Promise((resolve) => {
  const check = () => (document.body.dataset.state ? resolve() : setTimeout(check, 10));
  check();
});
const idle = () => complete().then(() => new Promise((resolve) =>
  setTimeout(() => requestAnimationFrame(() => setTimeout(resolve, 200)), 50)));
(async () => {
  await idle();
  window.benchLongTasks = [];
  const times = [];
  for (const value of values) {
    const start = performance.now();
    field.value = value;
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
    document.body.getBoundingClientRect();
    times.push(performance.now() - start);
    await idle();
  }
  done({ times, longTasks: window.benchLongTasks });
})();
"""


def first_chart_times(driver, query=None):
    """Per fresh load: the first chart's time from the navigation's start (the page's mark)."""
    times = []
    for _ in range(LOADS):
        driver.get("about:blank")
        browser.open_page(driver, query)
        times.append(browser.wait_for(driver, lambda d: d.execute_script(
            "const m = performance.getEntriesByName('plenoro-chart-shown')[0]; return m && m.startTime"),
            "the page's mark of its first chart"))
    return times


def typing(driver, query, values, field="focal-length"):
    browser.open_page(driver, query)
    driver.execute_script(WATCH_LONG_TASKS)
    return driver.execute_async_script(TYPE_SCRIPT, field, values)


def print_typing(slowed, what, typed):
    print(f"[{slowed}] a keystroke's update, {what}: median {statistics.median(typed['times']):.1f} ms "
          f"(max {max(typed['times']):.1f}, {len(typed['times'])} changes); "
          f"long tasks over 50 ms: {sum(t > 50 for t in typed['longTasks'])}, "
          f"longest {max(typed['longTasks'], default=0):.0f} ms")


# The views beside the chart: a keystroke's update is the engine's answer, the figures and the
# picture redrawn. The calculator's focus distance, where-to-focus's near limit and a field of
# each view of how the picture will look, typed.
VIEW_TYPING = [
    ("calculator, focus distance typed", [("view", "calculator"), ("focal-length", "35"), ("units", "metres")],
     "calculator-focus", ["4", "4.2", "4", "4.5", "4", "3", "3.5", "30", "3", "0.5"] * 2),
    ("where to focus, near limit typed", [("view", "focus"), ("far", "inf"), ("units", "metres")],
     "focus-near", ["1", "1.5", "1", "2", "2.5", "2", "0.5", "0.8", "3", "1.2"] * 2),
    # How the picture will look: the blur's picture draws its curve from 65 of the engine's answers.
    ("background blur, background typed", [("view", "blur"), ("units", "metres")],
     "blur-background", ["1", "10", "1", "15", "5", "50", "5", "2", "20", "2"] * 2),
    ("framing, focus typed", [("view", "frame"), ("units", "metres")],
     "frame-focus", ["1", "10", "1", "15", "5", "50", "5", "2", "20", "2"] * 2),
    ("other camera, focal length typed", [("view", "equivalent")],
     "equivalent-focal-length", ["2", "25", "3", "35", "5", "50", "8", "85", "1", "12"] * 2),
]


def page_timings(driver):
    for rate in (1, THROTTLE):
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
        slowed = f"CPU slowed {rate}x" if rate > 1 else "CPU at full speed"
        loads = first_chart_times(driver)
        print(f"[{slowed}] first chart from navigation start: median {statistics.median(loads):.0f} ms "
              f"(min {min(loads):.0f}, max {max(loads):.0f}, {LOADS} loads)")
        print_typing(slowed, "default chart", typing(driver, None, DEFAULT_VALUES))
        print_typing(slowed, "largest kit (ten lenses, every distance and f-number), a lens typed",
                     typing(driver, KIT, KIT_VALUES))
        print_typing(slowed, "largest kit, the first distance picked (every lens changes)",
                     typing(driver, KIT, KIT_DISTANCES, "first-distance"))
        for name, query, field, values in VIEW_TYPING:
            print_typing(slowed, name, typing(driver, query, values, field))
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})


def load_average():
    return " ".join(f"{load:.1f}" for load in os.getloadavg())


def main():
    print(f"plenoro.html: {PAGE.stat().st_size} bytes ({PAGE.stat().st_size / 1024:.1f} KiB)")
    print(f"load average before: {load_average()}")
    with browser.chromium() as driver:
        page_timings(driver)
        for form in () if PAGE_ONLY else ("text", "csv"):
            wasm = driver.execute_async_script(WASM_SCRIPT, LENSES, DISTANCES, STOPS, form, ROUNDS, CALLS)
            native = [float(x) for x in subprocess.run(
                [str(NATIVE), LENSES, DISTANCES, STOPS, form, str(ROUNDS), str(CALLS)],
                capture_output=True, text=True, check=True).stdout.split()]
            for which, w, n in (("fastest round", wasm[0], native[0]), ("median", wasm[1], native[1])):
                print(f"largest request (ten charts), {form}, {which}: {w:.0f} us in WebAssembly, "
                      f"{n:.0f} us natively; per chart {w / 10:.1f} and {n / 10:.1f} us; ratio {w / n:.2f}")
    print(f"load average after: {load_average()}")


if __name__ == "__main__":
    main()
