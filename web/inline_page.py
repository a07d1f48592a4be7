#!/usr/bin/env python3
"""Makes plenoro.html, one self-contained file: the page's styles and script (each bundled and
minified by esbuild) and the engine's WebAssembly module (deflated, as seven-bit text) written
into the page, so that it loads nothing from anywhere.

    inline_page.py PAGE.html MODULE.wasm SCRIPT.js STYLES.css OUT.html [ZOPFLI]

The page names the styles with <link rel="stylesheet" href="page.css"> and the script with
<script type="module" src="page.js"></script>, once each. The module is deflated in zlib's
format, which the page inflates with the browser's DecompressionStream("deflate"): by zopfli
(ZOPFLI, the program), whose deflate is a twentieth smaller than zlib's best, and the same bytes
each time. The deflated bytes are written as seven-bit text (seven_bit_text): 8 bytes of the page
for 7 of the module, where base64 takes 4 for 3. The result must stay within 200 KiB: a phone
on a slow network waits for every byte."""
import pathlib
import re
import subprocess
import sys
import zlib

LIMIT = 200 * 1024

# The seven-bit values that cannot stand for themselves in a <script> element's text: NUL (the
# parser makes it U+FFFD), CR (the parser makes it LF) and "<" (which could start "</script").
# The page's sevenBitBytes holds the same list in the same order.
SEVEN_BIT_ESCAPED = (0x00, 0x0D, 0x3C)


def seven_bit_text(data):
    """The bytes as a text of seven-bit values, most significant bits first, the last one padded
    with zero bits: each value is the character of that code, except an escaped one, which
    joins the value after it (0 at the end) in one character, U+0100 + 128 * its index in
    SEVEN_BIT_ESCAPED + that next value: two bytes of UTF-8 for two values, as two plain
    characters take."""
    values, bits, count = [], 0, 0
    for byte in data:
        bits, count = (bits << 8) | byte, count + 8
        while count >= 7:
            count -= 7
            values.append((bits >> count) & 0x7F)
        bits &= (1 << count) - 1
    if count:
        values.append((bits << (7 - count)) & 0x7F)
    out, i = [], 0
    while i < len(values):
        value = values[i]
        if value in SEVEN_BIT_ESCAPED:
            after = values[i + 1] if i + 1 < len(values) else 0
            out.append(chr(0x100 + 128 * SEVEN_BIT_ESCAPED.index(value) + after))
            i += 2
        else:
            out.append(chr(value))
            i += 1
    return "".join(out)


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
    module = seven_bit_text(deflated)
    script = script_path.read_text(encoding="utf-8").strip()
    styles = styles_path.read_text(encoding="utf-8").strip()
    page = inline(page, '<link rel="stylesheet" href="page.css">', "<style>", styles, styles_path.name)
    # The engine's module goes before the script, which finds it there.
    page = inline(page, '<script type="module" src="page.js"></script>', "<script type=\"module\">", script,
                  script_path.name,
                  f'<script id="plenoro-engine" type="application/octet-stream" '
                  f'data-bytes="{len(deflated)}">{module}</script>\n')
    data = page.encode("utf-8")
    if len(data) > LIMIT:
        sys.exit(f"inline_page: {out_path.name} would be {len(data)} bytes, more than the page's "
                 f"limit of {LIMIT} (200 KiB)")
    out_path.write_bytes(data)


if __name__ == "__main__":
    main()
