#!/usr/bin/env python3
"""Makes the folder for a static web host: the page that opens the folder's address, installable
on a phone's home screen and usable offline once visited.

    make_site.py PAGE.html SOURCES SITE

PAGE.html is the one-file page (plenoro.html); SOURCES is this folder (the manifest and the
service worker); SITE the folder made, whose icons/ already holds the icons (tools/make_icon.py
--web). It writes SITE/index.html (the page with its icons, and, when served over http or https,
its manifest and service worker), SITE/manifest.webmanifest and SITE/sw.js, whose
cache is named after a digest of the files it keeps. Every icon the manifest names must be in
icons/ at its stated size."""
import hashlib
import json
import pathlib
import struct
import sys

# The page as the site serves it, its icons and offline parts named, stays within 200 KiB as
# plenoro.html does.
PAGE_LIMIT = 200 * 1024

# What the page gains in its head. The manifest and the service worker only work from a web
# server: a page opened from disk (file:) names neither, so it loads nothing it cannot have.
HEAD = """<meta name="theme-color" content="{theme}">
<link rel="icon" type="image/png" sizes="192x192" href="icons/plenoro-192.png">
<link rel="apple-touch-icon" href="icons/plenoro-touch-180.png">
<script>
if (['http:', 'https:'].includes(location.protocol)) {{
  document.head.append(Object.assign(document.createElement('link'),
                                     {{ rel: 'manifest', href: 'manifest.webmanifest' }}));
  if ('serviceWorker' in navigator) {{
    addEventListener('load', () => {{
      navigator.serviceWorker.register('sw.js').catch((error) => {{
        console.warn('Plenoro will not open offline:', error);
      }});
    }});
  }}
}}
</script>
</head>"""


def png_size(path):
    data = path.read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"make_site: {path} is not a PNG file")
    return struct.unpack(">II", data[16:24])


def main():
    page_path, sources, site = map(pathlib.Path, sys.argv[1:4])
    manifest = (sources / "manifest.webmanifest").read_text(encoding="utf-8")
    page = page_path.read_text(encoding="utf-8")
    head = HEAD.format(theme=json.loads(manifest)["theme_color"])
    if page.count("</head>") != 1:
        sys.exit("make_site: the page must have </head> exactly once")
    page = page.replace("</head>", head)
    data = page.encode("utf-8")
    if len(data) > PAGE_LIMIT:
        sys.exit(f"make_site: index.html would be {len(data)} bytes, more than the page's limit of "
                 f"{PAGE_LIMIT} (200 KiB)")
    (site / "index.html").write_bytes(data)

    for icon in json.loads(manifest)["icons"]:
        width, height = png_size(site / icon["src"])
        if icon["sizes"] != f"{width}x{height}":
            sys.exit(f"make_site: {icon['src']} is {width}x{height}, the manifest says {icon['sizes']}")
    (site / "manifest.webmanifest").write_text(manifest, encoding="utf-8")

    files = ["index.html", "manifest.webmanifest"] + sorted(
        path.relative_to(site).as_posix() for path in (site / "icons").glob("*.png"))
    digest = hashlib.sha256()
    for name in files:
        data = (site / name).read_bytes()
        digest.update(f"{name}\0{len(data)}\0".encode() + data)
    worker = (sources / "sw.js").read_text(encoding="utf-8")
    for placeholder, value in (("@VERSION@", digest.hexdigest()[:16]), ("@FILES@", json.dumps(files))):
        if worker.count(placeholder) != 1:
            sys.exit(f"make_site: sw.js must name {placeholder} exactly once")
        worker = worker.replace(placeholder, value)
    (site / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
