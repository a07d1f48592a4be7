#!/usr/bin/env python3
"""Makes plenoro.html, one self-contained file: the page's styles, its script and the engine's
WebAssembly module (as base64) written into the page, so that it loads nothing from anywhere.

    inline_page.py PAGE.html MODULE.wasm OUT.html

The styles and the script are read from beside the page (the files its <link> and <script>
name). The result must stay within 200 KiB."""
import base64
import pathlib
import sys

LIMIT = 200 * 1024


def main():
    page_path, module_path, out_path = map(pathlib.Path, sys.argv[1:4])
    folder = page_path.parent
    page = page_path.read_text(encoding="utf-8")
    styles = (folder / "plenoro.css").read_text(encoding="utf-8")
    script = (folder / "plenoro.js").read_text(encoding="utf-8")
    module = base64.b64encode(module_path.read_bytes()).decode("ascii")
    for text, name in ((styles, "plenoro.css"), (script, "plenoro.js")):
        if "</" + ("style" if name.endswith("css") else "script") in text.lower():
            sys.exit(f"inline_page: {name} would end its own element early")

    link = '<link rel="stylesheet" href="plenoro.css">'
    tag = '<script type="module" src="plenoro.js"></script>'
    for piece in (link, tag):
        if page.count(piece) != 1:
            sys.exit(f"inline_page: the page must name {piece} exactly once")
    page = page.replace(link, f"<style>\n{styles}</style>")
    page = page.replace(tag, f'<script id="plenoro-engine" type="application/octet-stream">{module}</script>\n'
                             f'<script type="module">\n{script}</script>')
    data = page.encode("utf-8")
    if len(data) > LIMIT:
        sys.exit(f"inline_page: {out_path.name} is {len(data)} bytes, more than {LIMIT}")
    out_path.write_bytes(data)


if __name__ == "__main__":
    main()
