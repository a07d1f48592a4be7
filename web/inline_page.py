#!/usr/bin/env python3
"""Makes plenoro.html, one self-contained file: the page's styles, its script and the engine's
WebAssembly module (as base64) written into the page, so that it loads nothing from anywhere.

    inline_page.py PAGE.html MODULE.wasm OUT.html

The styles and the scripts are read from beside the page (the files its <link> and <script>
elements name: the page's, the pocket cards', the views' and their picture's). The result must
stay within 384 KiB."""
import base64
import pathlib
import sys

LIMIT = 384 * 1024


def main():
    page_path, module_path, out_path = map(pathlib.Path, sys.argv[1:4])
    folder = page_path.parent
    page = page_path.read_text(encoding="utf-8")
    module = base64.b64encode(module_path.read_bytes()).decode("ascii")
    engine = f'<script id="plenoro-engine" type="application/octet-stream">{module}</script>\n'
    for name in ("plenoro.css", "cards.css", "views.css", "cards.js", "picture.js", "views.js", "plenoro.js"):
        text = (folder / name).read_text(encoding="utf-8")
        element = "style" if name.endswith(".css") else "script"
        if "</" + element in text.lower():
            sys.exit(f"inline_page: {name} would end its own element early")
        if element == "style":
            tag, inline = f'<link rel="stylesheet" href="{name}">', f"<style>\n{text}</style>"
        else:
            tag, inline = f'<script type="module" src="{name}"></script>', f'<script type="module">\n{text}</script>'
        if page.count(tag) != 1:
            sys.exit(f"inline_page: the page must name {tag} exactly once")
        # The engine's module goes before the first script, which finds it there.
        page = page.replace(tag, (engine if element == "script" else "") + inline)
        if element == "script":
            engine = ""
    data = page.encode("utf-8")
    if len(data) > LIMIT:
        sys.exit(f"inline_page: {out_path.name} is {len(data)} bytes, more than {LIMIT}")
    out_path.write_bytes(data)


if __name__ == "__main__":
    main()
