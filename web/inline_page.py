#!/usr/bin/env python3
"""Makes plenoro.html, one self-contained file: the page's styles and script (each bundled and
minified by esbuild) and the engine's WebAssembly module (deflated, as base64) written into the
page, so that it loads nothing from anywhere.

    inline_page.py PAGE.html MODULE.wasm SCRIPT.js STYLES.css OUT.html

The page names the styles with <link rel="stylesheet" href="page.css"> and the script with
<script type="module" src="page.js"></script>, once each. The module is deflated in zlib's
format, which the page inflates with the browser's DecompressionStream("deflate"). The result
must stay within 200 KiB: a phone on a slow network waits for every byte."""
import base64
import pathlib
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
    module = base64.b64encode(zlib.compress(module_path.read_bytes(), 9)).decode("ascii")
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
