#!/usr/bin/env python3
"""Makes plenoro.html, one self-contained file: the page's styles and script (each bundled and
minified by esbuild) and the engine's WebAssembly module (deflated, as base64) written into the
page, so that it loads nothing from anywhere.

    inline_page.py PAGE.html MODULE.wasm SCRIPT.js STYLES.css OUT.html [ZOPFLI]

The page names the styles with <link rel="stylesheet" href="page.css"> and the script with
<script type="module" src="page.js"></script>, once each. The module is deflated in zlib's
format, which the page inflates with the browser's DecompressionStream("deflate"): by zopfli
(ZOPFLI, the program), whose deflate is a twentieth smaller than zlib's best, and the same bytes
each time. The result
must stay within 200 KiB: a phone on a slow network waits for every byte."""
import base64
import pathlib
import re
import subprocess
import sys
import zlib

LIMIT = 200 * 1024


def inline(page, tag, opening, text, name, before=""):
    """The page with `tag` replaced by the text in the element that `opening` starts (after
    `before`)."""
    element = opening[1:].split(">")[0].split()[0]
    if f"</{element}" in text.lower():
        sys.exit(f"inline_page: {name} would end its own element early")
    if page.count(tag) != 1:
        sys.exit(f"inline_page: the page must name {tag} exactly once")
    return page.replace(tag, f"{before}{opening}{text}</{element}>")


def main():
    page_path, module_path, script_path, styles_path, out_path = map(pathlib.Path, sys.argv[1:6])
    page = page_path.read_text(encoding="utf-8")
    # The page's markup without its comments and its lines' indentation (the page has no
    # preformatted text: a line's break stays, which the browser shows as the indentation was).
    page = re.sub(r"\n[ \t]+", "\n", re.sub(r"<!--.*?-->\n?", "", page, flags=re.S))
    module_bytes = module_path.read_bytes()
    if len(sys.argv) > 6:
        deflated = subprocess.run([sys.argv[6], "--zlib", "-c", str(module_path)], check=True,
                                  capture_output=True).stdout
        if zlib.decompress(deflated) != module_bytes:
            sys.exit("inline_page: zopfli's deflate does not inflate to the module")
    else:
        deflated = zlib.compress(module_bytes, 9)
    module = base64.b64encode(deflated).decode("ascii")
    script = script_path.read_text(encoding="utf-8").strip()
    styles = styles_path.read_text(encoding="utf-8").strip()
    page = inline(page, '<link rel="stylesheet" href="page.css">', "<style>", styles, styles_path.name)
    # The engine's module goes before the script, which finds it there.
    page = inline(page, '<script type="module" src="page.js"></script>', "<script type=\"module\">", script,
                  script_path.name,
                  f'<script id="plenoro-engine" type="application/octet-stream">{module}</script>\n')
    data = page.encode("utf-8")
    if len(data) > LIMIT:
        sys.exit(f"inline_page: {out_path.name} would be {len(data)} bytes, more than the page's "
                 f"limit of {LIMIT} (200 KiB)")
    out_path.write_bytes(data)


if __name__ == "__main__":
    main()
