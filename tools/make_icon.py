# Usage: `python3 tools/make_icon.py` regenerates app/resources/plenoro.ico (add --list to print its entries);
# `python3 tools/make_icon.py --png DIR` writes the same picture as PNG files for a Linux desktop;
# `python3 tools/make_icon.py --web DIR` writes the web page's app icons (WEB_ICONS).
"""Draws the Plenoro program icon and writes it as a Windows .ico file, or as PNG files.

The picture is a camera lens seen from the front: a dark barrel ring with an
orange accent line around a six-blade iris whose hexagonal opening shows blue
glass with a highlight. Every image is drawn at its own size with supersampling,
so small sizes are not just shrunken copies of the large one.

The file holds 13 images: 48, 32, 24 and 16 px at 4 and at 8 bits per pixel
(palettes built from the drawn picture), then 256, 48, 32, 24 and 16 px at
32 bits per pixel. The 256 px image is a PNG; all others are DIBs with an AND
mask. Only the standard library is used and the output is byte-for-byte
reproducible.

With --png DIR it writes DIR/plenoro-N.png instead, for N in PNG_SIZES: the
same 32-bit pictures, for the icon theme of a Linux desktop's menu.

With --web DIR it writes the installable web page's icons (WEB_ICONS): the
round lens on a clear ground, and on a square ground of the page's theme
colour with the lens inside the middle 80 % circle that a phone's icon
shapes (circle, squircle, rounded square) never cut: the "maskable" icon of
the web app manifest, and the home-screen icon of an iPhone, which shows no
transparency.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, os.pardir, "app", "resources", "plenoro.ico")

# (size, bits per pixel) in file order.
ENTRIES = [
    (48, 4), (48, 8), (32, 4), (32, 8), (24, 4), (24, 8), (16, 4), (16, 8),
    (256, 32), (48, 32), (32, 32), (24, 32), (16, 32),
]

# Sizes of the PNG files for a desktop's icon theme (hicolor).
PNG_SIZES = [16, 24, 32, 48, 256]

# The web page's icons: file name, size, and the colour of a square ground (None: clear).
THEME = "0b5cad"  # the page's accent colour, also the manifest's theme_color
WEB_ICONS = [
    ("plenoro-192.png", 192, None),
    ("plenoro-512.png", 512, None),
    ("plenoro-maskable-512.png", 512, THEME),
    ("plenoro-touch-180.png", 180, THEME),
]


# ---------------------------------------------------------------------------
# Drawing
# ---------------------------------------------------------------------------

def mix(a, b, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return (a[0] + (b[0] - a[0]) * t,
            a[1] + (b[1] - a[1]) * t,
            a[2] + (b[2] - a[2]) * t)


def hexrgb(h):
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16))


RIM_LIGHT = hexrgb("868d97")
RIM_DARK = hexrgb("2b2e34")
BARREL_TOP = hexrgb("3a3e46")
BARREL_BOTTOM = hexrgb("1c1e22")
ACCENT = hexrgb("f06a24")
ACCENT_LIGHT = hexrgb("ffb27a")
GROOVE = hexrgb("0e0f11")
BLADE_LIGHT = hexrgb("c4cad3")
BLADE_DARK = hexrgb("5a6069")
SEAM = hexrgb("1f2226")
GLASS_CENTRE = hexrgb("2f74c8")
GLASS_EDGE = hexrgb("0a1630")
HIGHLIGHT = hexrgb("ffffff")
COATING = hexrgb("7a4fd0")


class Lens:
    """Geometry of the picture for one image size, in units of the barrel radius."""

    def __init__(self, size):
        self.size = size
        # Empty margin around the barrel, in pixels: large images get some air,
        # small ones use nearly every pixel. The margins also keep the single pixels at the top, bottom, left and
        # right of the circle under half coverage, so the mask of the palette
        # images has no notches or nubs there.
        margin = {256: 8.0, 48: 1.25, 32: 0.75, 24: 0.7}.get(size, 0.3)
        self.radius = size / 2.0 - margin
        px = 1.0 / self.radius  # one pixel in picture units
        self.px = px
        small = size <= 24
        # Below 20 px the seams between blades only blur into grey unless the
        # blades get more room: a thinner barrel and a smaller opening.
        self.tiny = size < 20
        # Bevel at the outer edge; at the smallest size it would only look
        # like a blurred border.
        self.r_rim = 1.0 if self.tiny else 1.0 - max(0.045, 1.2 * px)
        self.r_iris = 0.78 if self.tiny else 0.70 if small else 0.74  # blades start here
        self.r_groove = self.r_iris + max(0.03, 0.9 * px)  # dark groove round the blades
        self.accent = None if size < 32 else (
            (0.855, 0.855 + max(0.028, 1.3 * px)))
        self.r_hex = 0.38 if small and not self.tiny else 0.36  # opening: corner radius
        self.seam = max(0.018, (0.6 if self.tiny else 0.8) * px)
        # Hexagonal opening, counter-clockwise, turned so no side is level.
        turn = math.radians(100.0)
        self.verts = [(self.r_hex * math.cos(turn + i * math.pi / 3),
                       self.r_hex * math.sin(turn + i * math.pi / 3))
                      for i in range(6)]
        self.dirs = []
        for i in range(6):
            x0, y0 = self.verts[i]
            x1, y1 = self.verts[(i + 1) % 6]
            d = math.hypot(x1 - x0, y1 - y0)
            self.dirs.append(((x1 - x0) / d, (y1 - y0) / d))
        # Each blade is the part of the iris disc inside the 60 degree wedge at
        # one corner of the opening, between the extensions of the two sides
        # that meet there. Its brightness follows light from the upper left.
        self.blade_tone = []
        for i in range(6):
            vx, vy = self.verts[i]
            dx, dy = self.dirs[i]
            cx, cy = vx + dx * 0.3, vy + dy * 0.3
            a = math.atan2(cy, cx)
            tone = 0.5 + 0.42 * math.cos(a - math.radians(125.0))
            if self.tiny:
                tone = 0.75 + 0.25 * math.cos(a - math.radians(125.0))
            self.blade_tone.append(tone)

    def colour(self, x, y):
        """RGB at picture point (x, y), y up, or None outside the lens."""
        r = math.hypot(x, y)
        if r > 1.0:
            return None
        light = (-x + y) * 0.7071  # +1 towards the upper left
        if r > self.r_rim:
            return mix(RIM_DARK, RIM_LIGHT, 0.5 + 0.6 * light)
        if r > self.r_groove:
            c = mix(BARREL_BOTTOM, BARREL_TOP, 0.5 + 0.5 * y)
            if self.accent and self.accent[0] < r < self.accent[1]:
                c = mix(ACCENT, ACCENT_LIGHT, 0.35 * light)
            return c
        if r > self.r_iris:
            return GROOVE
        # Inside the iris: find the blade wedge, or the opening.
        for i in range(6):
            vx, vy = self.verts[i]
            px_, py_ = x - vx, y - vy
            din = self.dirs[i - 1]     # side arriving at this corner
            dout = self.dirs[i]        # side leaving it
            # Signed distances, positive on the left (the opening's side).
            a = din[0] * py_ - din[1] * px_
            b = dout[0] * py_ - dout[1] * px_
            if a >= 0.0 and b < 0.0:
                return self.blade(i, r, a)
        return self.glass(x, y, r)

    def blade(self, i, r, a):
        # a: distance from the seam that bounds this blade on one side (the
        # extension of the arriving side). The neighbouring blade overlaps
        # there, so draw a dark seam and a short shadow.
        t = self.blade_tone[i]
        # Lighter towards the opening, darker towards the barrel.
        t += 0.18 * (1.0 - (r - self.r_hex) / (self.r_iris - self.r_hex)) - 0.09
        c = mix(BLADE_DARK, BLADE_LIGHT, t)
        if a < self.seam:
            return SEAM
        if a < self.seam * 3.0 and not self.tiny:
            c = mix(SEAM, c, 0.55 + 0.45 * (a - self.seam) / (self.seam * 2.0))
        return c

    def glass(self, x, y, r):
        t = r / self.r_hex
        c = mix(GLASS_CENTRE, GLASS_EDGE, t * t * 1.1)
        # Coloured coating reflection towards the lower right.
        d = math.hypot(x - 0.13, y + 0.13) / self.r_hex
        if d < 0.45:
            c = mix(c, COATING, 0.55 * (1.0 - d / 0.45))
        # Window reflection towards the upper left: a short streak lying along
        # the curve of the glass, soft at its ends.
        hx, hy = x + 0.14, y - 0.14
        along = (hx + hy) * 0.7071
        across = (hx - hy) * 0.7071
        la = max(0.13, (1.3 if self.tiny else 1.0) * self.px)
        lc = max(0.045, (0.9 if self.tiny else 0.6) * self.px)
        d = math.hypot(along / la, across / lc)
        if d < 1.0:
            return mix(HIGHLIGHT, c, max(0.0, d - 0.55) / 0.45 * 0.6)
        return c


def render(size):
    """Returns size*size pixels (r, g, b, a) as bytes 0..255, top row first."""
    lens = Lens(size)
    n = 4 if size >= 128 else 8  # samples per pixel edge
    cx = size / 2.0
    scale = 1.0 / lens.radius
    pixels = []
    for row in range(size):
        for col in range(size):
            sr = sg = sb = 0.0
            hits = 0
            for j in range(n):
                y = (cx - (row + (j + 0.5) / n)) * scale
                for i in range(n):
                    x = ((col + (i + 0.5) / n) - cx) * scale
                    c = lens.colour(x, y)
                    if c is not None:
                        sr += c[0]
                        sg += c[1]
                        sb += c[2]
                        hits += 1
            if hits == 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append((int(sr / hits + 0.5), int(sg / hits + 0.5),
                               int(sb / hits + 0.5),
                               int(255.0 * hits / (n * n) + 0.5)))
    return pixels


# ---------------------------------------------------------------------------
# Palette images
# ---------------------------------------------------------------------------

OPAQUE = 128  # palette images show a pixel when its coverage is at least half


def median_cut(colours, count):
    """Deterministic median cut of a list of RGB tuples into at most count colours."""
    boxes = [sorted(colours)]
    while len(boxes) < count:
        best = None
        for k, box in enumerate(boxes):
            if len(set(box)) < 2:
                continue
            spans = [max(c[ch] for c in box) - min(c[ch] for c in box) for ch in range(3)]
            span = max(spans)
            score = span * span * len(box)
            if best is None or score > best[0]:
                best = (score, k, spans.index(span))
        if best is None:
            break
        _, k, ch = best
        box = sorted(boxes[k], key=lambda c: (c[ch], c))
        mid = len(box) // 2
        # Move the cut so equal colours stay in one box.
        while 0 < mid < len(box) and box[mid - 1] == box[mid]:
            mid += 1
        if mid >= len(box):
            mid = len(box) // 2
            while mid > 0 and box[mid - 1] == box[mid]:
                mid -= 1
        boxes[k:k + 1] = [box[:mid], box[mid:]]
    palette = []
    for box in boxes:
        palette.append(tuple(int(sum(c[ch] for c in box) / len(box) + 0.5) for ch in range(3)))
    return palette


def nearest(palette, c):
    best, best_d = 0, None
    for k, p in enumerate(palette):
        d = (2 * (p[0] - c[0]) ** 2 + 4 * (p[1] - c[1]) ** 2 + 3 * (p[2] - c[2]) ** 2)
        if best_d is None or d < best_d:
            best, best_d = k, d
    return best


def quantise(pixels, bpp):
    """Returns (palette, indices, transparent flags) for a 4 or 8 bpp image.

    Index 0 is black: transparent pixels use it so that drawing through the
    AND mask leaves the background untouched. The rest of the palette comes
    from a median cut of the opaque pixels, refined by a few k-means passes.
    """
    slots = (1 << bpp) - 1
    opaque = [p[:3] for p in pixels if p[3] >= OPAQUE]
    palette = median_cut(opaque, slots)
    for _ in range(6):
        sums = [[0, 0, 0, 0] for _ in palette]
        for c in opaque:
            s = sums[nearest(palette, c)]
            s[0] += c[0]
            s[1] += c[1]
            s[2] += c[2]
            s[3] += 1
        palette = [tuple(int(s[ch] / s[3] + 0.5) for ch in range(3)) if s[3] else p
                   for s, p in zip(sums, palette)]
    palette = [(0, 0, 0)] + sorted(set(palette))
    palette += [(0, 0, 0)] * ((1 << bpp) - len(palette))
    cache = {}
    indices, clear = [], []
    for p in pixels:
        if p[3] < OPAQUE:
            indices.append(0)
            clear.append(True)
            continue
        c = p[:3]
        if c not in cache:
            cache[c] = nearest(palette, c)
        indices.append(cache[c])
        clear.append(False)
    return palette, indices, clear


# ---------------------------------------------------------------------------
# Encoding
# ---------------------------------------------------------------------------

def pad4(row):
    return row + b"\0" * (-len(row) % 4)


def and_mask(size, clear):
    out = bytearray()
    for row in range(size - 1, -1, -1):
        bits = bytearray((size + 7) // 8)
        for col in range(size):
            if clear[row * size + col]:
                bits[col // 8] |= 0x80 >> (col % 8)
        out += pad4(bytes(bits))
    return bytes(out)


def dib(size, bpp, pixels):
    """A DIB icon image: header (height doubled), palette, XOR bitmap, AND mask."""
    if bpp == 32:
        xor = bytearray()
        for row in range(size - 1, -1, -1):
            for col in range(size):
                r, g, b, a = pixels[row * size + col]
                xor += bytes((b, g, r, a)) if a else b"\0\0\0\0"
        palette = b""
        clear = [p[3] < OPAQUE for p in pixels]
    else:
        colours, indices, clear = quantise(pixels, bpp)
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        xor = bytearray()
        for row in range(size - 1, -1, -1):
            line = indices[row * size:(row + 1) * size]
            if bpp == 8:
                packed = bytes(line)
            else:
                packed = bytes((line[k] << 4) | (line[k + 1] if k + 1 < size else 0)
                               for k in range(0, size, 2))
            xor += pad4(packed)
    mask = and_mask(size, clear)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0,
                         (1 << bpp) if bpp < 32 else 0, 0)
    return header + palette + bytes(xor) + mask


def png(size, pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = bytearray()
    for row in range(size):
        raw.append(0)
        for p in pixels[row * size:(row + 1) * size]:
            raw += bytes(p) if p[3] else b"\0\0\0\0"
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def build_ico():
    drawn = {}
    images = []
    for size, bpp in ENTRIES:
        if size not in drawn:
            drawn[size] = render(size)
        pixels = drawn[size]
        data = png(size, pixels) if size == 256 else dib(size, bpp, pixels)
        images.append((size, bpp, data))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, bpp, data in images:
        dim = 0 if size == 256 else size
        colours = 16 if bpp == 4 else 0
        out += struct.pack("<BBBBHHII", dim, dim, colours, 0, 1, bpp, len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data
    return bytes(out)


def describe(blob):
    """One line per image: index, size, bits per pixel, storage format."""
    reserved, kind, count = struct.unpack_from("<HHH", blob, 0)
    assert reserved == 0 and kind == 1, "not an icon file"
    lines = []
    for k in range(count):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack_from(
            "<BBBBHHII", blob, 6 + 16 * k)
        w, h = w or 256, h or 256
        data = blob[offset:offset + length]
        if data.startswith(b"\x89PNG"):
            pw, ph, depth, ctype = struct.unpack_from(">IIBB", data, 16)
            assert (pw, ph, depth, ctype) == (w, h, 8, 6)
            fmt = "PNG RGBA"
        else:
            size_, dw, dh, _, dbpp = struct.unpack_from("<IiiHH", data, 0)
            assert size_ == 40 and dw == w and dh == 2 * h and dbpp == bpp
            stride = lambda bits: ((w * bits + 31) // 32) * 4
            pal = 4 * (1 << bpp) if bpp < 32 else 0
            assert length == 40 + pal + (stride(bpp) + stride(1)) * h
            fmt = "DIB + AND mask"
        lines.append("%2d: %3dx%-3d %2d bpp  %-15s %6d bytes" % (k, w, h, bpp, fmt, length))
    return lines


def write_pngs(folder):
    """Writes folder/plenoro-N.png for every size in PNG_SIZES; returns their paths."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for size in PNG_SIZES:
        path = os.path.join(folder, "plenoro-%d.png" % size)
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        paths.append(path)
    return paths


def on_ground(size, ground):
    """The lens drawn within the middle 80 % circle of an opaque square of colour ground."""
    inner = int(size * 0.78) // 2 * 2 + size % 2  # centred to the pixel
    offset = (size - inner) // 2
    lens = render(inner)
    background = hexrgb(ground)
    pixels = [background + (255,)] * (size * size)
    for row in range(inner):
        for col in range(inner):
            r, g, b, a = lens[row * inner + col]
            pixels[(row + offset) * size + col + offset] = tuple(
                (c * a + g_ * (255 - a) + 127) // 255 for c, g_ in zip((r, g, b), background)) + (255,)
    return pixels


def write_web_icons(folder):
    """Writes the files of WEB_ICONS into folder; returns their paths."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for name, size, ground in WEB_ICONS:
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(png(size, on_ground(size, ground) if ground else render(size)))
        paths.append(path)
    return paths


def main():
    args = sys.argv[1:]
    writers = {"--png": write_pngs, "--web": write_web_icons}
    if args[:1] and args[0] in writers:
        if len(args) != 2:
            sys.exit("usage: make_icon.py %s DIR" % args[0])
        for path in writers[args[0]](args[1]):
            print(path)
        return
    blob = build_ico()
    path = os.path.normpath(OUTPUT)
    with open(path, "wb") as f:
        f.write(blob)
    if "--list" in args:
        print("\n".join(describe(blob)))
    print("wrote %s (%d bytes)" % (path, len(blob)))


if __name__ == "__main__":
    main()
