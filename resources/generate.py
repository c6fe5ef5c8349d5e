#!/usr/bin/env python3
"""Draws Tockmere's pictures: the clock digits, the status discs and the icon.

The output is committed; the build only links it. Run this again after
changing a picture, then `python3 check.py` to confirm the files.
Standard library only, and deterministic: the same bytes on every run.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours in the order Windows uses for 4-bit bitmaps.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, GREEN, OLIVE, NAVY = 0, 1, 2, 3, 4
RED, LIME, YELLOW, BLUE, WHITE = 9, 10, 11, 12, 15


# ---------------------------------------------------------------- writers

def row_bytes(width, bpp):
    """Bytes in one stored row: bitmap rows are padded to 4 bytes."""
    return (width * bpp + 31) // 32 * 4


def pack_rows(pixels, bpp):
    """Packs rows of palette indices (top row first) bottom-up, padded."""
    width = len(pixels[0])
    out = bytearray()
    for row in reversed(pixels):
        bits = bytearray()
        acc, n = 0, 0
        for value in row:
            acc = (acc << bpp) | value
            n += bpp
            if n == 8:
                bits.append(acc)
                acc, n = 0, 0
        if n:
            bits.append(acc << (8 - n))
        out += bits.ljust(row_bytes(width, bpp), b"\0")
    return bytes(out)


def palette_bytes(colours, entries):
    """RGBQUAD table, filled up with black to the given number of entries."""
    colours = list(colours) + [(0, 0, 0)] * (entries - len(colours))
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)


def info_header(width, height, bpp, image_size, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0,
                       image_size, 0, 0, colours_used, 0)


def bmp_4bit(pixels):
    """A 16-colour .bmp file from rows of VGA indices, top row first."""
    data = pack_rows(pixels, 4)
    offset = 14 + 40 + 16 * 4
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = info_header(len(pixels[0]), len(pixels), 4, len(data), 16)
    return header + info + palette_bytes(VGA, 16) + data


def ico(images):
    """An .ico file from (size, bpp, bitmap-in-icon-form) triples."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bpp, blob in images:
        colour_count = 16 if bpp == 4 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count,
                           0, 1, bpp, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blob for _, _, blob in images)


def icon_image(size, bpp, xor_data, palette, transparent):
    """One icon image: header of twice the height, colours, XOR then AND."""
    mask = pack_rows([[1 if t else 0 for t in row] for row in transparent], 1)
    info = info_header(size, size * 2, bpp, len(xor_data) + len(mask), 0)
    table = palette_bytes(palette, 1 << bpp) if bpp <= 8 else b""
    return info + table + xor_data + mask


# ---------------------------------------------------------------- digits

def runs(*rows):
    """(y, x_from, x_to) runs, rows given as (y_from, y_to, x_from, x_to)."""
    return [(y, x0, x1) for y0, y1, x0, x1 in rows for y in range(y0, y1 + 1)]


SEGMENTS = {
    "a": runs((1, 1, 2, 10), (2, 2, 3, 9), (3, 3, 4, 8)),
    "b": runs((2, 2, 11, 11), (3, 3, 10, 11), (4, 8, 9, 11), (9, 9, 10, 11),
              (10, 10, 11, 11)),
    "c": runs((12, 12, 11, 11), (13, 13, 10, 11), (14, 18, 9, 11),
              (19, 19, 10, 11), (20, 20, 11, 11)),
    "d": runs((19, 19, 4, 8), (20, 20, 3, 9), (21, 21, 2, 10)),
    "e": runs((12, 12, 1, 1), (13, 13, 1, 2), (14, 18, 1, 3), (19, 19, 1, 2),
              (20, 20, 1, 1)),
    "f": runs((2, 2, 1, 1), (3, 3, 1, 2), (4, 8, 1, 3), (9, 9, 1, 2),
              (10, 10, 1, 1)),
    "g": runs((10, 10, 3, 9), (11, 11, 2, 10), (12, 12, 3, 9)),
}
HORIZONTAL = "agd"
LIT = ["abcdef", "bc", "abdeg", "abcdg", "bcfg",
       "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def digit(n):
    # Unlit segments stay faintly visible as a checker, like an idle display.
    pixels = [[BLACK] * 13 for _ in range(23)]
    for name, segment in SEGMENTS.items():
        parity = 0 if name in HORIZONTAL else 1
        for y, x0, x1 in segment:
            for x in range(x0, x1 + 1):
                if name in LIT[n]:
                    pixels[y][x] = RED
                elif (x + y) % 2 == parity:
                    pixels[y][x] = DARK_RED
    return bmp_4bit(pixels)


# ---------------------------------------------------------------- discs

# Per row: rim runs and fill runs, (x_from, x_to).
DISC_ROWS = {
    3: ([(6, 8)], []),
    4: ([(4, 5), (9, 10)], [(6, 8)]),
    5: ([(3, 3), (11, 11)], [(4, 10)]),
    7: ([(2, 2), (12, 12)], [(3, 11)]),
}
for _y, _like in ((6, 5), (8, 7), (9, 7), (10, 5), (11, 5), (12, 4), (13, 3)):
    DISC_ROWS[_y] = DISC_ROWS[_like]

DISC_COLOURS = {"GREEN": (LIME, GREEN), "YELLOW": (YELLOW, OLIVE),
                "RED": (RED, DARK_RED)}


def disc(fill, rim):
    # White ground: the lower-left pixel doubles as the transparent colour.
    pixels = [[WHITE] * 15 for _ in range(15)]
    for y, (rims, fills) in DISC_ROWS.items():
        for colour, spans in ((rim, rims), (fill, fills)):
            for x0, x1 in spans:
                for x in range(x0, x1 + 1):
                    pixels[y][x] = colour
    return bmp_4bit(pixels)


# ---------------------------------------------------------------- globe

# Continents as blobs (longitude, latitude, radius in degrees), roughly the
# Americas with Europe and Africa on the rim, so the shapes read as "world"
# at a glance.
LAND = [
    (-105, 50, 22), (-85, 58, 14), (-80, 40, 12), (-100, 25, 9),
    (-88, 14, 5), (-80, 8, 4), (-62, -8, 17), (-58, -25, 13), (-68, -42, 7),
    (-42, 72, 10), (10, 50, 10), (30, 56, 12), (18, 8, 20), (25, -12, 15),
    (24, -26, 9), (45, 25, 10),
]
VIEW_LONGITUDE = -55
VIEW_TILT = 18                       # north pole leans towards the viewer
LIGHT = (-0.45, 0.55, 0.70)          # from the upper left, in front
SEA, SEA_DEEP = (60, 130, 235), (20, 55, 160)
FIELD, FIELD_DARK = (90, 190, 60), (30, 105, 30)


def _hash(i, j, k):
    h = (i * 73856093) ^ (j * 19349663) ^ (k * 83492791)
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, z):
    """Smooth value noise in 3-D, 0..1, so the coasts are not circles."""
    i, j, k = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = (t * t * (3 - 2 * t) for t in (x - i, y - j, z - k))
    total = 0.0
    for di in (0, 1):
        for dj in (0, 1):
            for dk in (0, 1):
                w = ((fx if di else 1 - fx) * (fy if dj else 1 - fy)
                     * (fz if dk else 1 - fz))
                total += w * _hash(i + di, j + dj, k + dk)
    return total


def unit(lon, lat):
    lon, lat = math.radians(lon), math.radians(lat)
    return (math.cos(lat) * math.sin(lon), math.sin(lat),
            math.cos(lat) * math.cos(lon))


LAND_CENTRES = [(unit(lon, lat), math.radians(r)) for lon, lat, r in LAND]


def is_land(p):
    def closeness(centre, radius):
        cos = sum(a * b for a, b in zip(p, centre))
        return 1 - math.acos(max(-1.0, min(1.0, cos))) / radius
    best = max(closeness(c, r) for c, r in LAND_CENTRES)
    rough = (noise(*(c * 3 + 10 for c in p))
             + noise(*(c * 8 + 20 for c in p)) / 2 - 0.75)
    return best + 0.6 * rough > 0


def globe_sample(sx, sy):
    """Colour and light at a point of the unit disc (y up), or None outside."""
    rr = sx * sx + sy * sy
    if rr >= 1:
        return None
    n = (sx, sy, math.sqrt(1 - rr))
    # Turn the view back into globe space: undo the tilt, then the longitude.
    t, v = math.radians(VIEW_TILT), math.radians(VIEW_LONGITUDE)
    y = n[1] * math.cos(t) + n[2] * math.sin(t)
    z = -n[1] * math.sin(t) + n[2] * math.cos(t)
    x = n[0] * math.cos(v) + z * math.sin(v)
    z = -n[0] * math.sin(v) + z * math.cos(v)
    land = is_land((x, y, z))
    length = math.sqrt(sum(c * c for c in LIGHT))
    diffuse = max(0.0, sum(a * b / length for a, b in zip(n, LIGHT)))
    light = 0.25 + 0.75 * diffuse
    bright, dark = (FIELD, FIELD_DARK) if land else (SEA, SEA_DEEP)
    colour = [d + (b - d) * light for b, d in zip(bright, dark)]
    if not land:
        # A soft glint on the water sells the roundness.
        half = [(a + b) / 2 for a, b in zip(LIGHT, (0, 0, length))]
        hl = math.sqrt(sum(c * c for c in half))
        glint = max(0.0, sum(a * b / hl for a, b in zip(n, half))) ** 40
        colour = [c + (255 - c) * 0.6 * glint for c in colour]
    return colour, land, light


def render_globe(size, samples=6):
    """Per pixel: (coverage 0..1, straight RGB, land share, mean light)."""
    radius = size / 2 - 0.75       # gives a round mask at 16 px
    out = []
    for py in range(size):
        row = []
        for px in range(size):
            hits, rgb, land, light = 0, [0.0] * 3, 0, 0.0
            for j in range(samples):
                for i in range(samples):
                    sx = (px + (i + 0.5) / samples - size / 2) / radius
                    sy = (size / 2 - py - (j + 0.5) / samples) / radius
                    s = globe_sample(sx, sy)
                    if s:
                        hits += 1
                        rgb = [a + b for a, b in zip(rgb, s[0])]
                        land += s[1]
                        light += s[2]
            if hits:
                row.append((hits / samples ** 2,
                            tuple(min(255, round(c / hits)) for c in rgb),
                            land / hits, light / hits))
            else:
                row.append((0.0, (0, 0, 0), 0.0, 0.0))
        out.append(row)
    return out


def median_cut(colours, count):
    """Up to `count` representative colours for a list of RGB tuples."""
    boxes = [sorted(colours)]
    while len(boxes) < count:
        def spread(box):
            return max(max(c[k] for c in box) - min(c[k] for c in box)
                       for k in range(3))
        box = max(boxes, key=lambda b: (spread(b), len(b)))
        if spread(box) == 0:
            break
        channel = max(range(3), key=lambda k: max(c[k] for c in box)
                      - min(c[k] for c in box))
        box.sort(key=lambda c: (c[channel], c))
        half = len(box) // 2
        boxes.remove(box)
        boxes += [box[:half], box[half:]]
    return sorted(tuple(round(sum(c[k] for c in b) / len(b)) for k in range(3))
                  for b in boxes)


def nearest(colour, palette):
    return min(range(len(palette)), key=lambda i: sum(
        (a - b) ** 2 for a, b in zip(colour, palette[i])))


def globe_images(size):
    pixels = render_globe(size)
    # Without alpha, a pixel is shown when the globe covers most of it.
    hidden = [[p[0] < 0.5 for p in row] for row in pixels]

    # 16 colours: choose by meaning, not by distance, so the lit sea stays
    # blue and the land stays green instead of drifting to teal or grey.
    def vga(p):
        if p[2] >= 0.5:
            return LIME if p[3] > 0.45 else GREEN
        return BLUE if p[3] > 0.45 else NAVY
    four = [[BLACK if h else vga(p) for p, h in zip(row, hrow)]
            for row, hrow in zip(pixels, hidden)]

    # 256 colours: black first, for the transparent pixels.
    shown = [p[1] for row, hrow in zip(pixels, hidden)
             for p, h in zip(row, hrow) if not h]
    palette = [(0, 0, 0)] + median_cut(shown, 255)
    cache = {}
    eight = [[0 if h else cache.setdefault(p[1], nearest(p[1], palette))
              for p, h in zip(row, hrow)] for row, hrow in zip(pixels, hidden)]

    # True colour: straight alpha; fully clear pixels are zero throughout.
    argb = bytearray()
    for row in reversed(pixels):
        for cover, (r, g, b), _, _ in row:
            alpha = round(cover * 255)
            argb += bytes((b, g, r, alpha)) if alpha else bytes(4)

    return [
        (size, 4, icon_image(size, 4, pack_rows(four, 4), VGA, hidden)),
        (size, 8, icon_image(size, 8, pack_rows(eight, 8), palette, hidden)),
        (size, 32, icon_image(size, 32, bytes(argb), [], hidden)),
    ]


# ---------------------------------------------------------------- main

def build():
    files = {"T%d.bmp" % n: digit(n) for n in range(10)}
    for name, (fill, rim) in DISC_COLOURS.items():
        files[name + ".bmp"] = disc(fill, rim)
    files["globe.ico"] = ico([im for size in (48, 32, 16)
                              for im in globe_images(size)])
    return files


def main():
    for name, data in build().items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        print("wrote", name, len(data), "bytes")


if __name__ == "__main__":
    main()
