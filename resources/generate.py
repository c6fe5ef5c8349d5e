#!/usr/bin/env python3
"""Draws Tockmere's pictures: the clock digits, the status discs, the icon,
the palette's banner and button glyphs, and the memory monitor's button glyph.

Each picture comes in eight sets, one per common display scale from 100 % to
300 %: the 100 % set under its own name ("T0", "BANNER") and the others under
the name, an underscore and the scale in percent ("T0_125", "BANNER_300").
Every side of a picture is its 100 % length times the scale, halves rounded
up, as MulDiv rounds a 96-dpi length for the window's dpi, so a set drawn at
its own dpi needs no stretch. The larger sets are drawn again from the same rules at the new size,
never blurred up: digits stay solid runs, discs round, glyph edges hard.

Pictures of 16 and 256 colours are stored run-length encoded (BI_RLE4,
BI_RLE8), which the platform's bitmap loading decodes; their ground and
solid runs shrink to a few bytes a row, so eight sets fit in the program.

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

# Display scales in percent beyond 100 % that get their own pictures.
SCALES = (125, 150, 175, 200, 225, 250, 300)


def scaled(length, percent):
    """A 100 % length at `percent`, a half rounded up (MulDiv's rounding)."""
    return (length * percent * 2 + 100) // 200


def scaled_name(name, percent):
    return name if percent == 100 else "%s_%d" % (name, percent)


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


BI_RLE8, BI_RLE4 = 1, 2


def run_at(row, i, bpp):
    """How many pixels from `i` one encoded run can hold: the same index for
    8 bits, two indices taking turns for 4 bits."""
    step = 1 if bpp == 8 else 2
    n = 1
    while i + n < len(row) and n < 255 and (n < step or row[i + n] == row[i + n - step]):
        n += 1
    return n


def literal_bytes(values, bpp):
    """Pixels written as they are: a run of fewer than 3 as encoded runs, a
    longer one in absolute mode, padded to a 16-bit boundary."""
    out = bytearray()
    if len(values) < 3:
        if bpp == 8:
            for v in values:
                out += bytes((1, v))
        else:
            out += bytes((len(values), values[0] << 4 | (values[1] if len(values) > 1 else 0)))
        return out
    out += bytes((0, len(values)))
    if bpp == 8:
        data = bytes(values)
    else:
        padded = list(values) + [0] * (len(values) % 2)
        data = bytes(a << 4 | b for a, b in zip(padded[::2], padded[1::2]))
    return out + data + b"\0" * (len(data) % 2)


def rle_rows(pixels, bpp):
    """Rows of palette indices (top row first) run-length encoded bottom-up:
    every row closed by an end-of-line, the last by the end-of-bitmap too."""
    # Shorter repeats cost more as runs than as written pixels; breaking into
    # a run of written pixels costs its header too.
    least, least_in_literal = (2, 3) if bpp == 8 else (4, 4)
    out = bytearray()
    for row in reversed(pixels):
        literal, i = [], 0
        while i < len(row):
            n = run_at(row, i, bpp)
            if n >= (least_in_literal if literal else least):
                while literal:
                    out += literal_bytes(literal[:255], bpp)
                    literal = literal[255:]
                second = row[i + 1] if n > 1 else 0
                out += bytes((n, row[i] if bpp == 8 else row[i] << 4 | second))
                i += n
            else:
                literal.append(row[i])
                i += 1
        while literal:
            out += literal_bytes(literal[:255], bpp)
            literal = literal[255:]
        out += b"\0\0"
    return bytes(out + b"\0\1")


def bmp_file(pixels, bpp, palette):
    """A run-length encoded .bmp file of 16 or 256 colours from rows of
    palette indices, top row first. A 256-colour picture lists only the
    colours it uses."""
    data = rle_rows(pixels, bpp)
    entries = 16 if bpp == 4 else len(palette)
    offset = 14 + 40 + 4 * entries
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, len(pixels[0]), len(pixels), 1, bpp,
                       BI_RLE4 if bpp == 4 else BI_RLE8, len(data), 0, 0, entries, 0)
    return header + info + palette_bytes(palette, entries) + data


def bmp_4bit(pixels):
    """A 16-colour .bmp file from rows of VGA indices, top row first."""
    return bmp_file(pixels, 4, VGA)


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


def digit(n, percent=100):
    # Unlit segments stay faintly visible as a checker, like an idle display.
    if percent != 100:
        return bmp_4bit(scaled_digit(n, percent))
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


def segment_map():
    """The segment each pixel of the 13 x 23 digit belongs to, or None."""
    cells = [[None] * 13 for _ in range(23)]
    for name, segment in SEGMENTS.items():
        for y, x0, x1 in segment:
            for x in range(x0, x1 + 1):
                cells[y][x] = name
    return cells


def nearest_source(target, length, size):
    """The source pixel whose span holds the centre of target pixel `target`
    when `length` source pixels are spread over `size` target pixels."""
    return (2 * target + 1) * length // (2 * size)


def scaled_digit(n, percent):
    """The digit at a larger size: each pixel takes the segment of the 100 %
    pixel under its centre, so every segment stays one solid run of red with
    hard edges. The idle checker stays one pixel fine, as on the 100 % digit."""
    width, height = scaled(13, percent), scaled(23, percent)
    cells = segment_map()
    pixels = [[BLACK] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            name = cells[nearest_source(y, 23, height)][nearest_source(x, 13, width)]
            if name is None:
                continue
            if name in LIT[n]:
                pixels[y][x] = RED
            elif (x + y) % 2 == (0 if name in HORIZONTAL else 1):
                pixels[y][x] = DARK_RED
    return pixels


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


def disc(fill, rim, percent=100):
    # White ground: the lower-left pixel doubles as the transparent colour.
    if percent != 100:
        return bmp_4bit(scaled_disc(fill, rim, percent))
    pixels = [[WHITE] * 15 for _ in range(15)]
    for y, (rims, fills) in DISC_ROWS.items():
        for colour, spans in ((rim, rims), (fill, fills)):
            for x0, x1 in spans:
                for x in range(x0, x1 + 1):
                    pixels[y][x] = colour
    return bmp_4bit(pixels)


def disc_outline(percent):
    """Which pixels the disc covers at `percent`: a circle 11 pixels across at
    100 %, its centre at 7.5, 8.5 of the 15 x 15 picture. The centre moves to
    the nearest pixel corner or middle so the disc is symmetric on the grid,
    and the radius is a quarter pixel short of half the width, which at 100 %
    gives exactly the rows of DISC_ROWS."""
    size, across = scaled(15, percent), scaled(11, percent)

    def centre(c):
        return math.floor(c) + 0.5 if across % 2 else math.floor(c + 0.5)
    cx, cy = centre(7.5 * percent / 100), centre(8.5 * percent / 100)
    radius = across / 2 - 0.25
    return [[(x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2
             for x in range(size)] for y in range(size)]


def scaled_disc(fill, rim, percent):
    """The disc at a larger size: the rim is every disc pixel within the rim
    width (one pixel at 100 %, scaled and rounded) of the ground, counted in
    steps to a side neighbour, the rule that gives the 100 % disc its rim."""
    inside = disc_outline(percent)
    size, width = len(inside), scaled(1, percent)
    pixels = [[WHITE] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if not inside[y][x]:
                continue
            near_ground = any(
                not (0 <= x + dx < size and 0 <= y + dy < size and inside[y + dy][x + dx])
                for dy in range(-width, width + 1)
                for dx in range(-width + abs(dy), width - abs(dy) + 1))
            pixels[y][x] = rim if near_ground else fill
    return pixels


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


# ---------------------------------------------------------------- pictures

def bmp_8bit(pixels):
    """A 256-colour .bmp file from rows of RGB, top row first."""
    palette = []
    index = {}
    for row in pixels:
        for colour in row:
            if colour not in index:
                index[colour] = len(palette)
                palette.append(colour)
    if len(palette) > 256:
        raise ValueError("more than 256 colours: %d" % len(palette))
    return bmp_file([[index[c] for c in row] for row in pixels], 8, palette)


def fit_palette(pixels, count=256):
    """The picture in at most `count` colours. The larger glyphs hold more
    shades of their gradients than a 256-colour bitmap takes; neighbouring
    shades merge (median cut), and the lower-left pixel's colour, which the
    button draws transparent, stays exact and is given to no other pixel."""
    ground = pixels[-1][0]
    colours = sorted({c for row in pixels for c in row} - {ground})
    if len(colours) < count:
        return pixels
    palette = median_cut(colours, count - 1)
    if ground in palette:
        raise ValueError("a merged shade came out as the transparent colour")
    to = {c: palette[nearest(c, palette)] for c in colours}
    to[ground] = ground
    return [[to[c] for c in row] for row in pixels]


def bmp_8bit_fitted(pixels):
    """A 256-colour .bmp file of a larger glyph, its shades fitted."""
    return bmp_8bit(fit_palette(pixels))


def bmp_24bit(pixels):
    """A true-colour .bmp file from rows of RGB, top row first."""
    width = len(pixels[0])
    data = bytearray()
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        data += line.ljust(row_bytes(width, 24), b"\0")
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = info_header(width, len(pixels), 24, len(data), 0)
    return header + info + bytes(data)


def bmp_vga(pixels):
    """A 16-colour .bmp file from rows of RGB that are all VGA colours."""
    return bmp_4bit([[VGA.index(c) for c in row] for row in pixels])


class Canvas:
    """RGB pixels, top row first. Shapes are tests on a pixel's centre, so
    edges stay hard: a glyph's ground colour is its transparent colour, and a
    blended edge pixel would show as a fringe of that colour.

    Drawings are given in 100 % pixels; at a larger scale the canvas has the
    scaled size and tests the centres of its own, smaller pixels against the
    same shapes, so the picture is drawn afresh rather than stretched."""

    def __init__(self, width, height, ground, percent=100):
        self.width, self.height = scaled(width, percent), scaled(height, percent)
        self.kx, self.ky = self.width / width, self.height / height
        self.percent = percent
        self.px = [[ground] * self.width for _ in range(self.height)]

    def fill(self, inside, colour):
        """Paints every pixel whose centre passes `inside(x, y)`; `colour` may be
        a function of the pixel's top-left corner (x, y), in 100 % pixels."""
        exact = self.percent == 100
        for y in range(self.height):
            for x in range(self.width):
                u, v = (x + 0.5, y + 0.5) if exact else ((x + 0.5) / self.kx,
                                                         (y + 0.5) / self.ky)
                if inside(u, v):
                    if not callable(colour):
                        self.px[y][x] = colour
                    elif exact:
                        self.px[y][x] = colour(x, y)
                    else:
                        self.px[y][x] = colour(u - 0.5, v - 0.5)

    def cell(self, x, y):
        """The canvas pixel whose top-left corner is (x, y) in 100 % pixels, for
        textures that repeat pixel by pixel."""
        return round((x + 0.5) * self.kx - 0.5), round((y + 0.5) * self.ky - 0.5)

    def put(self, x, y, colour):
        """One 100 % pixel: the canvas pixels whose centres it holds."""
        if self.percent != 100:
            self.fill(lambda u, v: x <= u < x + 1 and y <= v < y + 1, colour)
        elif 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour


def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def segment_distance(x, y, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy)


def stroke(x0, y0, x1, y1, width):
    return lambda x, y: segment_distance(x, y, x0, y0, x1, y1) <= width / 2


def both(*tests):
    return lambda x, y: all(t(x, y) for t in tests)


def either(*tests):
    return lambda x, y: any(t(x, y) for t in tests)


def shade(light, dark, x0, y0, x1, y1):
    """A colour that runs from `light` at (x0, y0) to `dark` at (x1, y1)."""
    length = (x1 - x0) ** 2 + (y1 - y0) ** 2

    def colour(x, y):
        t = ((x + 0.5 - x0) * (x1 - x0) + (y + 0.5 - y0) * (y1 - y0)) / length
        t = max(0.0, min(1.0, t))
        return tuple(round(a + (b - a) * t) for a, b in zip(light, dark))
    return colour


MAGENTA = (255, 0, 255)
GOLD_LIGHT, GOLD, GOLD_DARK = (255, 226, 120), (222, 170, 36), (140, 96, 16)


def desk_clock(percent=100):
    """A round desk clock with a white face at ten past ten, on a gold stand."""
    c = Canvas(30, 33, MAGENTA, percent)
    cx, cy = 15, 13
    # Stand first: the bezel overlaps its neck.
    c.fill(polygon([(12, 22), (18, 22), (19, 28), (11, 28)]),
           shade(GOLD_LIGHT, GOLD_DARK, 11, 22, 19, 28))
    c.fill(polygon([(7, 28), (23, 28), (26, 32), (4, 32)]),
           shade(GOLD_LIGHT, GOLD_DARK, 6, 28, 24, 33))
    c.fill(polygon([(4, 31), (26, 31), (26, 33), (4, 33)]), GOLD_DARK)
    # Two little bells on top.
    for bx in (6.5, 23.5):
        c.fill(ellipse(bx, 3.5, 3.2, 2.8), shade(GOLD_LIGHT, GOLD_DARK,
                                                  bx - 3, 1, bx + 3, 6))
    c.fill(ellipse(cx + 0.5, cy + 0.5, 12.4), shade(GOLD_LIGHT, GOLD_DARK,
                                                   4, 2, 26, 25))
    c.fill(ellipse(cx + 0.5, cy + 0.5, 10.3), (110, 70, 10))
    c.fill(ellipse(cx + 0.5, cy + 0.5, 9.6), shade((255, 255, 255), (212, 212, 220),
                                                  8, 6, 23, 22))
    # Hour marks, the quarters longer.
    for hour in range(12):
        a = math.radians(hour * 30)
        r0 = 6.8 if hour % 3 == 0 else 8.0
        c.fill(stroke(cx + 0.5 + r0 * math.sin(a), cy + 0.5 - r0 * math.cos(a),
                      cx + 0.5 + 8.8 * math.sin(a), cy + 0.5 - 8.8 * math.cos(a),
                      1.3), (40, 40, 48))
    for angle, length, width, colour in ((-60, 5.0, 2.0, (24, 24, 32)),
                                         (60, 7.5, 1.4, (24, 24, 32)),
                                         (180, 7.5, 0.9, (210, 20, 20))):
        a = math.radians(angle)
        c.fill(stroke(cx + 0.5, cy + 0.5, cx + 0.5 + length * math.sin(a),
                      cy + 0.5 - length * math.cos(a), width), colour)
    c.fill(ellipse(cx + 0.5, cy + 0.5, 1.2), (24, 24, 32))
    return c.px


def chip_picture(width, height, body, legs, depth, top_light, percent):
    """A grey IC in perspective: the top face, its front and right sides, and
    a row of silver legs along both long sides, bent down to the board."""
    c = Canvas(width, height, MAGENTA, percent)
    (ax, ay), (bx, by), (dx, dy) = body   # back-left corner, long edge, short edge
    tl = (ax, ay)
    tr = (ax + bx, ay + by)
    br = (ax + bx + dx, ay + by + dy)
    bl = (ax + dx, ay + dy)
    down = depth
    silver, silver_dark = (214, 214, 222), (132, 132, 144)

    def leg_row(edge_from, step, out, behind):
        for i in range(legs):
            t = (i + 0.5) / legs
            x0 = edge_from[0] + bx * t
            y0 = edge_from[1] + by * t
            shoulder = (x0 + out[0], y0 + out[1])
            foot = (shoulder[0], shoulder[1] + down + 1.5)
            w = max(1.6, math.hypot(bx, by) / legs * 0.5)
            colour = silver_dark if behind else shade(silver, silver_dark, 0,
                                                      shoulder[1], 0, foot[1] + 1)
            c.fill(either(stroke(x0, y0 + down / 2, *shoulder, w),
                          stroke(*shoulder, *foot, w)), colour)

    # Legs behind the body first, then the body, then the front legs.
    leg_row(tl, 1, (-dx * 0.16, -dy * 0.16), True)
    c.fill(polygon([bl, br, (br[0], br[1] + down), (bl[0], bl[1] + down)]),
           shade((96, 96, 106), (60, 60, 70), 0, bl[1], 0, bl[1] + down))
    c.fill(polygon([tr, br, (br[0], br[1] + down), (tr[0], tr[1] + down)]),
           (78, 78, 88))
    c.fill(polygon([tl, tr, br, bl]), shade(top_light, (118, 118, 130),
                                           tl[0], tl[1], br[0], br[1]))
    # Light top edge, and the pin-1 notch on the left short side.
    c.fill(stroke(tl[0] + 0.6, tl[1] + 0.5, tr[0] - 0.6, tr[1] + 0.5, 1.0),
           (196, 196, 206))
    mx, my = (tl[0] + bl[0]) / 2, (tl[1] + bl[1]) / 2
    c.fill(both(ellipse(mx, my, abs(dx) * 0.22 + 1.2, abs(dy) * 0.22 + 1.2),
                polygon([tl, tr, br, bl])), (84, 84, 94))
    # Markings: two faint printed lines along the top.
    for t, length in ((0.42, 0.55), (0.62, 0.35)):
        sx = tl[0] + dx * t + bx * 0.25
        sy = tl[1] + dy * t + by * 0.25
        c.fill(stroke(sx, sy, sx + bx * length, sy + by * length, 0.9),
               (172, 172, 184))
    leg_row(bl, 1, (dx * 0.28, dy * 0.28), False)
    return c.px


def small_chip(percent=100):
    return chip_picture(34, 28, body=((6, 5), (24, 0), (-3, 12)), legs=6,
                        depth=4, top_light=(170, 170, 182), percent=percent)


def big_chip(percent=100):
    return chip_picture(45, 37, body=((11, 6), (28, 5), (-6, 14)), legs=7,
                        depth=5, top_light=(176, 176, 188), percent=percent)


def broom_over_disk(percent=100):
    """A hard disk seen from above, its platter swept by a straw broom."""
    ground = (0, 0, 0)
    c = Canvas(34, 32, ground, percent)
    # Drive case, rounded corners, then the platter with its rings and hub.
    case = either(polygon([(3, 9), (27, 9), (27, 31), (3, 31)]))
    c.fill(case, shade((196, 198, 206), (112, 114, 124), 3, 9, 27, 31))
    c.fill(stroke(3.5, 30.5, 26.5, 30.5, 1.0), (84, 86, 96))
    c.fill(stroke(26.5, 9.5, 26.5, 30.5, 1.0), (84, 86, 96))
    for corner in ((3, 9), (26, 9), (3, 30), (26, 30)):
        c.put(*corner, ground)
    c.fill(ellipse(14.5, 19.5, 9.2), (70, 72, 84))
    c.fill(ellipse(14.5, 19.5, 8.4), shade((236, 238, 246), (150, 154, 170),
                                         7, 12, 22, 27))
    for r in (6.2, 4.2):
        c.fill(both(ellipse(14.5, 19.5, r), lambda x, y, r=r: not ellipse(
            14.5, 19.5, r - 1.0)(x, y)), (178, 182, 196))
    c.fill(ellipse(14.5, 19.5, 2.0), (90, 92, 104))
    # Head arm from the lower right corner onto the platter.
    c.fill(stroke(24.5, 28.5, 18.5, 21.0, 2.2), (58, 60, 70))
    c.fill(ellipse(24.5, 28.5, 1.8), (40, 42, 52))
    # Broom: handle from the top right, straw fanned out over the platter.
    c.fill(stroke(32.2, 1.2, 19.5, 13.5, 2.4), shade((196, 128, 64), (112, 62, 22),
                                                   33, 0, 19, 14))
    head = polygon([(20.0, 11.0), (23.0, 14.5), (14.0, 25.0), (5.5, 20.5)])
    straw = [(250, 214, 96), (228, 182, 64), (196, 146, 40), (246, 200, 80)]
    # Straw strands one canvas pixel fine at every scale.
    def strands(x, y):
        x, y = c.cell(x, y)
        return straw[(x * 3 + y * 2) % 4 if (x - y) % 3 else 2]
    c.fill(head, strands)
    c.fill(stroke(19.0, 11.5, 22.5, 15.0, 2.0), (200, 40, 30))   # binding
    # Dust thrown up where it sweeps.
    for x, y in ((3, 24), (2, 18), (5, 27), (1, 22)):
        c.put(x, y, (170, 170, 170))
    return c.px


def cubes_and_wand(percent=100):
    """Two chequered cyan cubes stacked in isometric view, and a magic wand."""
    ground = VGA[BLACK]
    c = Canvas(32, 32, ground, percent)
    cyan, teal, white, silver = VGA[14], VGA[6], VGA[WHITE], VGA[7]
    navy, yellow = VGA[NAVY], VGA[YELLOW]

    def cube(ox, oy, s, squares):
        # Screen axes of an isometric cube of edge s, top vertex at (ox, oy).
        ex, ey = s * 0.866, s * 0.5
        faces = [
            ((ox, oy), (ex, ey), (-ex, ey), (white, cyan)),            # top
            ((ox - ex, oy + ey), (ex, ey), (0, s), (cyan, teal)),      # left
            ((ox, oy + 2 * ey), (ex, -ey), (0, s), (teal, navy)),      # right
        ]
        for (px, py), (ux, uy), (vx, vy), (a, b) in faces:
            det = ux * vy - uy * vx

            def local(x, y, px=px, py=py, ux=ux, uy=uy, vx=vx, vy=vy, det=det):
                rx, ry = x - px, y - py
                return (rx * vy - ry * vx) / det, (ux * ry - uy * rx) / det

            def inside(x, y, local=local):
                u, v = local(x, y)
                return 0 <= u < 1 and 0 <= v < 1

            def colour(x, y, local=local, a=a, b=b):
                u, v = local(x + 0.5, y + 0.5)
                return a if (int(u * squares) + int(v * squares)) % 2 == 0 else b
            c.fill(inside, colour)
        # Seams from the near corner, so the three faces read as a solid.
        near = (ox, oy + 2 * ey)
        for far in ((ox - ex, oy + ey), (ox + ex, oy + ey), (ox, oy + 2 * ey + s)):
            c.fill(stroke(*near, *far, 0.9), ground)

    cube(11.5, 1.0, 11.0, 2)
    cube(21.5, 15.0, 8.0, 2)
    # Wand rising at the right, white with a silver grip, a star where it points.
    c.fill(stroke(30.5, 30.5, 25.0, 9.5, 2.0), white)
    c.fill(stroke(30.5, 30.5, 29.6, 27.0, 2.0), silver)
    star = []
    for i in range(10):
        a = math.radians(i * 36 - 90)
        r = 4.6 if i % 2 == 0 else 1.9
        star.append((25.6 + r * math.cos(a), 6.0 + r * math.sin(a)))
    c.fill(polygon(star), yellow)
    for x, y in ((30, 2), (19, 4), (30, 11), (21, 10)):
        c.put(x, y, white if (x + y) % 2 else yellow)
    return c.px


def red_cross(percent=100):
    """A bold red X with a lit upper edge and a dark rim."""
    c = Canvas(26, 24, MAGENTA, percent)
    bars = [(4.0, 3.5, 22.0, 20.5), (22.0, 3.5, 4.0, 20.5)]
    half = 3.4

    def distance(x, y):
        return min(segment_distance(x, y, *b) for b in bars)

    def colour(x, y):
        d = distance(x + 0.5, y + 0.5)
        if d > half - 1.0:
            return (128, 0, 0)
        # Lighter towards the top, like light from above.
        t = y / 24
        return (round(255 - 50 * t), round(80 - 80 * t), round(80 - 80 * t))
    c.fill(lambda x, y: distance(x, y) <= half, colour)
    return c.px


# Strokes of the banner's letters on a grid where the baseline is y = 0, the
# x-height 1 and the cap height 1.45; arcs as (cx, cy, rx, ry, from, to) in
# degrees, counter-clockwise from the right, y up.
LETTERS = {
    "T": (0.95, [[(0.0, 1.45), (0.95, 1.45)], [(0.475, 1.45), (0.475, 0.0)]], []),
    "o": (0.86, [], [(0.43, 0.5, 0.43, 0.5, 0, 360)]),
    "c": (0.78, [], [(0.43, 0.5, 0.43, 0.5, 45, 315)]),
    "k": (0.76, [[(0.0, 1.45), (0.0, 0.0)], [(0.7, 1.0), (0.04, 0.36)],
                 [(0.3, 0.58), (0.74, 0.0)]], []),
    "m": (1.30, [[(0.0, 1.0), (0.0, 0.0)], [(0.65, 0.62), (0.65, 0.0)],
                 [(1.30, 0.62), (1.30, 0.0)]],
          [(0.325, 0.62, 0.325, 0.38, 0, 180), (0.975, 0.62, 0.325, 0.38, 0, 180)]),
    "e": (0.86, [[(0.02, 0.5), (0.84, 0.5)]], [(0.43, 0.5, 0.43, 0.5, 0, 320)]),
    "r": (0.56, [[(0.0, 1.0), (0.0, 0.0)]], [(0.42, 0.55, 0.42, 0.45, 90, 180),
                                            ]),
}


def letter_polylines(text, scale, x0, baseline, gap):
    lines, x = [], x0
    for ch in text:
        width, straight, arcs = LETTERS[ch]
        for line in straight:
            lines.append([(x + u * scale, baseline - v * scale) for u, v in line])
        for cx, cy, rx, ry, a0, a1 in arcs:
            steps = max(8, int(abs(a1 - a0) / 8))
            lines.append([(x + (cx + rx * math.cos(math.radians(a))) * scale,
                           baseline - (cy + ry * math.sin(math.radians(a))) * scale)
                          for a in (a0 + (a1 - a0) * i / steps for i in range(steps + 1))])
        x += width * scale + gap
    return lines, x - gap


def text_coverage(lines, width, height, weight, samples=4):
    """Share of each pixel within `weight / 2` of the letter strokes."""
    segments = [(p, q) for line in lines for p, q in zip(line, line[1:])]
    out = []
    for py in range(height):
        row = []
        near = [s for s in segments if min(s[0][1], s[1][1]) - weight < py + 1
                and max(s[0][1], s[1][1]) + weight > py]
        for px in range(width):
            close = [s for s in near if min(s[0][0], s[1][0]) - weight < px + 1
                     and max(s[0][0], s[1][0]) + weight > px]
            hits = 0
            if close:
                for j in range(samples):
                    for i in range(samples):
                        x = px + (i + 0.5) / samples
                        y = py + (j + 0.5) / samples
                        if any(segment_distance(x, y, *p, *q) <= weight / 2
                               for p, q in close):
                            hits += 1
            row.append(hits / samples ** 2)
        out.append(row)
    return out


def banner(percent=100):
    """200 x 40: the product name in dark letters on a grey ground, embossed.
    Larger sets draw the letters' strokes again at the larger size, so their
    edges are as sharp as at 100 %."""
    width, height = scaled(200, percent), scaled(40, percent)
    k = width / 200
    scale, gap, weight = 19.0 * k, 4.5 * k, 4.2 * k
    edge = scaled(1, percent)
    lines, right = letter_polylines("Tockmere", scale, 0, 0, gap)
    shift_x = (width - right) / 2
    baseline = 33.5 * k
    lines = [[(x + shift_x, y + baseline) for x, y in line] for line in lines]
    ink = text_coverage(lines, width, height, weight)
    glow = text_coverage([[(x + k, y + k) for x, y in line] for line in lines],
                         width, height, weight)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # Ground: a soft vertical gradient with a light top and dark bottom edge.
            g = 196 - 36 * y / (height - 1)
            ground = (g, g, g + 6)
            if y < edge:
                ground = (226, 226, 232)
            elif y >= height - edge:
                ground = (110, 110, 116)
            lit = tuple(min(255, v + 48) for v in ground)
            colour = [a + (b - a) * glow[y][x] for a, b in zip(ground, lit)]
            colour = [a + (b - a) * ink[y][x] for a, b in zip(colour, (36, 38, 48))]
            row.append(tuple(round(v) for v in colour))
        rows.append(row)
    return rows


PICTURES = {
    # name: (writer, drawing)
    # 256 colours, run-length encoded: a true-colour banner at 300 % alone
    # would take 216 KB. Its greys merge into 256 shades no eye tells apart.
    "BANNER": (bmp_8bit_fitted, banner),
    "CLOCKGLYPH": (bmp_8bit, desk_clock),
    "CHIPGLYPH": (bmp_8bit, small_chip),
    "BROOMGLYPH": (bmp_8bit, broom_over_disk),
    "CUBESGLYPH": (bmp_vga, cubes_and_wand),
    "CROSSGLYPH": (bmp_24bit, red_cross),
    "OPTIMIZE": (bmp_8bit, big_chip),
}


# ---------------------------------------------------------------- main

# The icon's sizes: the small icon (16 px at 100 %) and the large one (32 px)
# at the common scales, 28 being the small icon at 175 %.
ICON_SIZES = (64, 48, 40, 32, 28, 24, 20, 16)

def build():
    files = {}
    for percent in (100,) + SCALES:
        for n in range(10):
            files[scaled_name("T%d" % n, percent) + ".bmp"] = digit(n, percent)
        for name, (fill, rim) in DISC_COLOURS.items():
            files[scaled_name(name, percent) + ".bmp"] = disc(fill, rim, percent)
        for name, (writer, drawing) in PICTURES.items():
            if writer is bmp_8bit and percent != 100:
                writer = bmp_8bit_fitted
            files[scaled_name(name, percent) + ".bmp"] = writer(drawing(percent))
    # The icon holds its own sizes; the system picks among them.
    files["globe.ico"] = ico([im for size in ICON_SIZES
                              for im in globe_images(size)])
    return files


def main():
    for name, data in build().items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        print("wrote", name, len(data), "bytes")


if __name__ == "__main__":
    main()
