#!/usr/bin/env python3
"""Re-reads the committed pictures and checks them against how they must look.

The expected digits and discs are drawn here a second time, as text, so a
slip in generate.py's tables cannot hide itself; the glyphs and the banner
are checked for size, depth, ground and the colours of what they show. Reads only; writes nothing.
Exits non-zero on the first mismatch.

Every picture is checked in each of its sets: 100 % under its own name, and
125, 150, 175, 200, 225, 250 and 300 % as "NAME_125" and so on, each side the
100 % side times the scale with a half rounded up (as MulDiv rounds). A larger digit must show
the text art below under each pixel's centre; a larger disc must be round,
crisp and in its place; glyphs and banner must pass the 100 % tests read at
their scale. tockmere.rc must list every set. Pictures of 16 and 256 colours
must be run-length encoded, each row decoding to exactly its width.

    check.py [--quick] [FOLDER]
--quick leaves out comparing the files with generate.py's output; FOLDER, the
resources folder by default, is where the files are read.
"""
import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

SCALES = (100, 125, 150, 175, 200, 225, 250, 300)
ICON_SIZES = (64, 48, 40, 32, 28, 24, 20, 16)
BI_RGB, BI_RLE8, BI_RLE4 = 0, 1, 2

# Where the pictures are read; the command line may name another folder.
FOLDER = HERE


def open_file(name, mode="rb", **options):
    return open(os.path.join(FOLDER, name), mode, **options)


def scaled(length, percent):
    return (length * percent * 2 + 100) // 200


def scaled_name(name, percent):
    return name if percent == 100 else "%s_%d" % (name, percent)

BLACK, DARK_RED = (0, 0, 0), (128, 0, 0)
RED, WHITE = (255, 0, 0), (255, 255, 255)
VGA16 = {(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
         (128, 0, 128), (0, 128, 128), (192, 192, 192), (128, 128, 128),
         (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
         (0, 255, 255), (255, 255, 255)}

# Which segment each pixel of a digit belongs to; '.' is always black.
DIGIT_ART = """
.............
..aaaaaaaaa..
.f.aaaaaaa.b.
.ff.aaaaa.bb.
.fff.....bbb.
.fff.....bbb.
.fff.....bbb.
.fff.....bbb.
.fff.....bbb.
.ff.......bb.
.f.ggggggg.b.
..ggggggggg..
.e.ggggggg.c.
.ee.......cc.
.eee.....ccc.
.eee.....ccc.
.eee.....ccc.
.eee.....ccc.
.eee.....ccc.
.ee.ddddd.cc.
.e.ddddddd.c.
..ddddddddd..
.............
""".split()

LIT = {0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
       5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg"}

# R rim, F fill, '.' white ground.
DISC_ART = """
...............
...............
...............
......RRR......
....RRFFFRR....
...RFFFFFFFR...
...RFFFFFFFR...
..RFFFFFFFFFR..
..RFFFFFFFFFR..
..RFFFFFFFFFR..
...RFFFFFFFR...
...RFFFFFFFR...
....RRFFFRR....
......RRR......
...............
""".split()

DISCS = {"GREEN": ((0, 255, 0), (0, 128, 0)),
         "YELLOW": ((255, 255, 0), (128, 128, 0)),
         "RED": ((255, 0, 0), (128, 0, 0))}


def fail(message):
    sys.exit("check failed: " + message)


def expect(condition, message):
    if not condition:
        fail(message)


def stride(width, bpp):
    return (width * bpp + 31) // 32 * 4


def unpack_row(data, width, bpp):
    """Palette indices (bpp <= 8) of one stored row, left to right."""
    values = []
    for x in range(width):
        bit = x * bpp
        byte = data[bit // 8]
        values.append((byte >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1))
    return values


def read_palette(data, offset, entries):
    return [(data[offset + 4 * i + 2], data[offset + 4 * i + 1],
             data[offset + 4 * i]) for i in range(entries)]


def under_centres(art, width, height):
    """Text art spread over width x height pixels: each pixel takes the
    character under its centre."""
    rows, columns = len(art), len(art[0])
    return ["".join(art[(2 * y + 1) * rows // (2 * height)]
                    [(2 * x + 1) * columns // (2 * width)] for x in range(width))
            for y in range(height)]


def read_bmp(name):
    """RGB rows, top row first, of a 16-colour run-length encoded BMP."""
    bpp, rows, palette = read_any_bmp(name)
    expect(bpp == 4, name + ": not 16 colours")
    expect(set(palette) == VGA16, name + ": palette is not the 16 VGA colours")
    return rows


def rle_decode(name, data, width, height, bpp):
    """Palette indices, top row first, of BI_RLE8 or BI_RLE4 data: every row
    must end with an end-of-line at exactly its width and the last with the
    end-of-bitmap right after, with no delta and nothing left over."""
    rows, row, i = [], [], 0
    while True:
        expect(i + 2 <= len(data), name + ": run-length data ends without end-of-bitmap")
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            for k in range(count):
                row.append(value if bpp == 8 else (value >> 4 if k % 2 == 0 else value & 15))
        elif value == 0:
            expect(len(row) == width, "%s: row %d holds %d pixels, not %d"
                   % (name, len(rows), len(row), width))
            rows.append(row)
            row = []
        elif value == 1:
            expect(not row and len(rows) == height and i == len(data),
                   "%s: end-of-bitmap after %d rows and %d bytes of %d"
                   % (name, len(rows), i, len(data)))
            return rows[::-1]
        elif value == 2:
            fail(name + ": a delta leaves pixels undefined")
        else:
            size = value if bpp == 8 else (value + 1) // 2
            expect(i + size <= len(data), name + ": absolute run beyond the data")
            for k in range(value):
                byte = data[i + (k if bpp == 8 else k // 2)]
                row.append(byte if bpp == 8 else (byte >> 4 if k % 2 == 0 else byte & 15))
            i += size + size % 2
        expect(len(row) <= width, "%s: row %d runs past its width" % (name, len(rows)))
        expect(len(rows) < height or not row, name + ": more rows than its height")


def check_digits():
    for percent in SCALES:
        width, height = scaled(13, percent), scaled(23, percent)
        # Segments as solid runs at the larger size; the idle checker stays
        # one pixel fine, counted in the picture's own pixels.
        art = under_centres(DIGIT_ART, width, height)
        expect(percent != 100 or art == DIGIT_ART, "spreading the art at 100 %")
        for n in range(10):
            name = scaled_name("T%d" % n, percent) + ".bmp"
            rows = read_bmp(name)
            expect((len(rows[0]), len(rows)) == (width, height), name + ": size")
            for y, line in enumerate(art):
                for x, seg in enumerate(line):
                    if seg == ".":
                        want = BLACK
                    elif seg in LIT[n]:
                        want = RED
                    else:
                        checker = (x + y) % 2 == (0 if seg in "agd" else 1)
                        want = DARK_RED if checker else BLACK
                    expect(rows[y][x] == want,
                           "%s: pixel %d,%d is %s, not %s" % (name, x, y,
                                                              rows[y][x], want))


def check_round_disc(name, rows, fill, rim, percent):
    """A disc 11 pixels across at 100 %, centred at 7.5, 8.5 of the picture,
    with a one-pixel rim at 100 %: at any scale it must be as wide as it is
    high, look the same turned a quarter, have no fill pixel on the ground
    and a rim of the scaled width where it crosses its middle lines."""
    size, across, band = scaled(15, percent), scaled(11, percent), scaled(1, percent)
    expect((len(rows[0]), len(rows)) == (size, size), name + ": size")
    expect(rows[-1][0] == WHITE, name + ": lower-left must be white")
    expect({c for row in rows for c in row} == {WHITE, fill, rim},
           name + ": colours other than ground, rim and fill")
    shown = [(x, y) for y in range(size) for x in range(size) if rows[y][x] != WHITE]
    left, top = min(x for x, _ in shown), min(y for _, y in shown)
    right, bottom = max(x for x, _ in shown), max(y for _, y in shown)
    expect((right - left + 1, bottom - top + 1) == (across, across),
           "%s: disc is %dx%d, not %d across" % (name, right - left + 1,
                                                 bottom - top + 1, across))
    cx, cy = (left + right + 1) / 2, (top + bottom + 1) / 2
    k = percent / 100
    expect(abs(cx - 7.5 * k) <= 0.5 and abs(cy - 8.5 * k) <= 0.5,
           "%s: disc centred at %.1f,%.1f" % (name, cx, cy))
    disc = [[rows[top + j][left + i] != WHITE for i in range(across)]
            for j in range(across)]
    turned = [list(r) for r in zip(*disc[::-1])]
    expect(disc == turned, name + ": disc changes when turned a quarter")
    expect(disc == [r[::-1] for r in disc], name + ": disc is not symmetric")
    for x, y in shown:
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        expect(d <= across / 2, "%s: %d,%d lies outside the circle" % (name, x, y))
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            expect(d > across / 2 - 0.75 or rows[y][x] != WHITE,
                   "%s: hole at %d,%d" % (name, x, y))
            if rows[y][x] == fill:
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    expect(rows[ny][nx] != WHITE,
                           "%s: fill meets the ground at %d,%d" % (name, x, y))
    # The rim's width where the middle row and column cross it.
    middle_row = rows[top + across // 2][left:right + 1]
    middle_column = [rows[y][left + across // 2] for y in range(top, bottom + 1)]
    for line in (middle_row, middle_column, middle_row[::-1], middle_column[::-1]):
        width = next(i for i, c in enumerate(line) if c != rim)
        expect(width == band and line[width] == fill,
               "%s: rim %d pixels wide, not %d" % (name, width, band))


def check_discs():
    for colour, (fill, rim) in DISCS.items():
        name = colour + ".bmp"
        rows = read_bmp(name)
        expect((len(rows[0]), len(rows)) == (15, 15), name + ": size")
        for y, line in enumerate(DISC_ART):
            for x, part in enumerate(line):
                want = {"R": rim, "F": fill, ".": WHITE}[part]
                expect(rows[y][x] == want, "%s: pixel %d,%d" % (name, x, y))
        expect(rows[-1][0] == WHITE, name + ": lower-left must be white")
        for percent in SCALES:
            name = scaled_name(colour, percent) + ".bmp"
            check_round_disc(name, read_bmp(name), fill, rim, percent)


def read_icon_image(data, offset, length, size, bpp):
    """RGBA rows, top first; alpha 0 where the AND mask says transparent."""
    where = "globe.ico %dpx %d-bit" % (size, bpp)
    (hsize, width, height, planes, depth, compression, _, _, _, _,
     _) = struct.unpack_from("<IiiHHIIiiII", data, offset)
    expect(hsize == 40, where + ": not a BITMAPINFOHEADER")
    expect((width, height) == (size, 2 * size), where + ": header size")
    expect((planes, depth, compression) == (1, bpp, 0), where + ": format")
    entries = 1 << bpp if bpp <= 8 else 0
    palette = read_palette(data, offset + 40, entries)
    xor_at = offset + 40 + 4 * entries
    and_at = xor_at + stride(size, bpp) * size
    expect(and_at + stride(size, 1) * size == offset + length,
           where + ": XOR + AND mask do not fill the entry exactly")
    rows = []
    for y in range(size):
        up = size - 1 - y
        xor_row = data[xor_at + up * stride(size, bpp):]
        mask = unpack_row(data[and_at + up * stride(size, 1):], size, 1)
        row = []
        for x in range(size):
            if bpp == 32:
                b, g, r, a = xor_row[4 * x:4 * x + 4]
                expect(mask[x] == (a < 128), where + ": mask disagrees "
                       "with alpha at %d,%d" % (x, y))
            else:
                r, g, b = palette[unpack_row(xor_row, size, bpp)[x]]
                a = 0 if mask[x] else 255
            # Hidden pixels must not tint the screen where alpha is ignored;
            # in 32-bit ones the partly clear edge keeps its colour.
            if a == 0:
                expect((r, g, b) == BLACK, where + ": transparent pixel "
                       "%d,%d is not black in the XOR image" % (x, y))
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def check_icon():
    with open_file("globe.ico") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    expect((reserved, kind, count) == (0, 1, 3 * len(ICON_SIZES)), "globe.ico: header")
    wanted = {(s, b) for s in ICON_SIZES for b in (4, 8, 32)}
    seen, end, masks = set(), 6 + 16 * count, {}
    for i in range(count):
        w, h, colours, zero, planes, bpp, length, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        where = "globe.ico entry %d" % i
        expect(w == h and zero == 0 and planes == 1, where + ": fields")
        expect(colours == (16 if bpp == 4 else 0), where + ": colour count")
        expect(offset == end, where + ": images must follow each other")
        end = offset + length
        seen.add((w, bpp))
        rows = read_icon_image(data, offset, length, w, bpp)

        mid, land, sea = w / 2, 0, 0
        for y, row in enumerate(rows):
            for x, (r, g, b, a) in enumerate(row):
                dist = ((x + 0.5 - mid) ** 2 + (y + 0.5 - mid) ** 2) ** 0.5
                if dist > mid:
                    expect(a == 0, where + ": corner %d,%d not clear" % (x, y))
                if dist < mid - 2:
                    expect(a == 255, where + ": hole at %d,%d" % (x, y))
                if a >= 128:
                    # Every visible pixel is sea or land: blue or green.
                    expect(r < max(g, b), where + ": odd colour at %d,%d %s"
                           % (x, y, (r, g, b)))
                    land += g > b
                    sea += b >= g
        share = land / (land + sea)
        expect(0.15 < share < 0.6, where + ": land share %.2f" % share)
        masks.setdefault(w, set()).add(
            tuple(tuple(p[3] >= 128 for p in row) for row in rows))
    expect(seen == wanted, "globe.ico: sizes and depths %s" % sorted(seen))
    expect(end == len(data), "globe.ico: trailing bytes")
    expect(all(len(m) == 1 for m in masks.values()),
           "globe.ico: the depths of one size have different outlines")


def read_any_bmp(name):
    """(bits per pixel, RGB rows top first, palette) of a bottom-up BMP: 16 and
    256 colours run-length encoded, true colour plain."""
    with open_file(name) as f:
        data = f.read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    expect(magic == b"BM" and size == len(data), name + ": file header")
    (hsize, width, height, planes, bpp, compression, image_size, _, _, used,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    expect(hsize == 40 and height > 0 and planes == 1,
           name + ": not a bottom-up BITMAPINFOHEADER bitmap")
    expect(bpp in (4, 8, 24), name + ": %d bits per pixel" % bpp)
    wanted = {4: BI_RLE4, 8: BI_RLE8, 24: BI_RGB}[bpp]
    expect(compression == wanted, "%s: compression %d, not %d (%s)" % (
        name, compression, wanted, "plain" if bpp == 24 else "run-length encoded"))
    entries = 0
    if bpp == 4:
        expect(used in (0, 16), name + ": palette size")
        entries = 16
    elif bpp == 8:
        expect(1 <= used <= 256, name + ": palette size")
        entries = used
    palette = read_palette(data, 14 + 40, entries)
    expect(offset == 14 + 40 + 4 * entries, name + ": pixel offset")
    pixels = data[offset:]
    if bpp == 24:
        row = stride(width, bpp)
        expect(len(pixels) == row * height, name + ": pixel data length")
        rows = []
        for y in range(height):
            line = pixels[(height - 1 - y) * row:]
            rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x])
                         for x in range(width)])
        return bpp, rows, palette
    expect(image_size == len(pixels), name + ": image size is not the data's")
    indices = rle_decode(name, pixels, width, height, bpp)
    expect(all(i < entries for row in indices for i in row),
           name + ": a pixel beyond the palette")
    return bpp, [[palette[i] for i in row] for row in indices], palette


MAGENTA = (255, 0, 255)


def greyish(c, spread=16):
    return max(c) - min(c) <= spread


def is_gold(c):
    r, g, b = c
    return r > 130 and r > g > b and g > 0.55 * r and b < 0.6 * g


def is_straw(c):
    r, g, b = c
    return r > 180 and 120 < g < r and b < 120


# name: (width, height, bits per pixel, ground)
GLYPHS = {
    "CLOCKGLYPH": (30, 33, 8, MAGENTA),
    "CHIPGLYPH": (34, 28, 8, MAGENTA),
    "BROOMGLYPH": (34, 32, 8, BLACK),
    "CUBESGLYPH": (32, 32, 4, BLACK),
    "CROSSGLYPH": (26, 24, 24, MAGENTA),
    "OPTIMIZE": (45, 37, 8, MAGENTA),
}


def subject(rows, ground):
    return [(x, y, c) for y, row in enumerate(rows) for x, c in enumerate(row)
            if c != ground]


class View:
    """A picture of any set read in 100 % pixels: `at` gives the pixel under
    the centre of a 100 % pixel, `box` the pixels whose centres lie in a
    rectangle of 100 % pixels, `area` how many pixels one 100 % pixel became."""

    def __init__(self, rows, width, height):
        self.rows = rows
        self.kx, self.ky = len(rows[0]) / width, len(rows) / height
        self.area = self.kx * self.ky

    def at(self, x, y):
        return self.rows[int((y + 0.5) * self.ky)][int((x + 0.5) * self.kx)]

    def box(self, x0, y0, x1, y1):
        return [(x, y, c) for y, row in enumerate(self.rows)
                if y0 <= (y + 0.5) / self.ky < y1
                for x, c in enumerate(row) if x0 <= (x + 0.5) / self.kx < x1]


def check_glyph_frame(name, percent):
    width, height, bpp, ground = GLYPHS[name]
    where = scaled_name(name, percent) + ".bmp"
    depth, rows, palette = read_any_bmp(where)
    width, height = scaled(width, percent), scaled(height, percent)
    expect((len(rows[0]), len(rows), depth) == (width, height, bpp),
           "%s: %dx%d %d-bit" % (where, len(rows[0]), len(rows), depth))
    if bpp == 4:
        expect(set(palette) == VGA16, where + ": not the 16 VGA colours")
    # The button draws the lower-left pixel's colour transparent: the
    # picture stands free of its ground on every side.
    expect(rows[-1][0] == ground, where + ": lower-left pixel is not the ground")
    for x, y in ((0, 0), (width - 1, 0), (width - 1, height - 1)):
        expect(rows[y][x] == ground, "%s: corner %d,%d" % (where, x, y))
    if ground == MAGENTA:
        # A blended edge would show as a pink fringe on the palette.
        for x, y, c in subject(rows, ground):
            expect(not (c[0] > 150 and c[2] > 150 and c[1] < 100),
                   "%s: magenta fringe at %d,%d %s" % (where, x, y, c))
    shown = subject(rows, ground)
    expect(len(shown) > width * height // 4,
           "%s: only %d pixels drawn" % (where, len(shown)))
    return rows


def check_glyphs():
    for percent in SCALES:
        check_glyphs_at(percent)


def check_glyphs_at(percent):
    rows = {name: check_glyph_frame(name, percent) for name in GLYPHS}

    def view(name):
        width, height, _, _ = GLYPHS[name]
        return View(rows[name], width, height)

    def named(name):
        return scaled_name(name, percent)

    clock = view("CLOCKGLYPH")
    shown = subject(clock.rows, MAGENTA)
    gold = [p for p in shown if is_gold(p[2])]
    expect(len(gold) > len(shown) // 4, named("CLOCKGLYPH") + ": not mostly gold")
    expect(any(is_gold(c) for _, _, c in clock.box(0, 31, 30, 32)),
           named("CLOCKGLYPH") + ": no gold stand at the bottom")
    face = [c for _, _, c in clock.box(10, 8, 21, 19)]
    expect(sum(min(c) > 200 for c in face) > len(face) // 2,
           named("CLOCKGLYPH") + ": no light face in the middle")
    expect(any(not greyish(c, 40) and c[0] > 150 and c[1] < 60 for c in face),
           named("CLOCKGLYPH") + ": no red second hand")

    for name in ("CHIPGLYPH", "OPTIMIZE"):
        shown = subject(rows[name], MAGENTA)
        expect(all(greyish(c) for _, _, c in shown), named(name) + ": not all grey")
        # Silver legs below the body, on the lowest drawn rows.
        bottom = max(y for _, y, _ in shown)
        legs = [c for x, y, c in shown if y >= bottom - 2]
        expect(len(legs) >= 6 and all(c[0] > 110 for c in legs),
               named(name) + ": no light legs at the bottom")

    broom = view("BROOMGLYPH")
    shown = subject(broom.rows, BLACK)
    expect(sum(is_straw(c) for _, _, c in shown) >= 40 * broom.area,
           named("BROOMGLYPH") + ": no straw")
    expect(sum(greyish(c) and min(c) > 100 for _, _, c in shown) >= 150 * broom.area,
           named("BROOMGLYPH") + ": no grey disk")
    expect(any(c[0] > 100 and c[1] < c[0] * 0.75 and c[2] < c[1]
               for x, y, c in broom.box(27, 0, 34, 6)),
           named("BROOMGLYPH") + ": no brown handle at the top right")

    cubes = view("CUBESGLYPH")
    shown = subject(cubes.rows, BLACK)
    for colour, least, what in (((0, 255, 255), 60, "little cyan"),
                                ((0, 128, 128), 30, "no teal chequer"),
                                ((255, 255, 0), 10, "no star")):
        expect(sum(c == colour for _, _, c in shown) >= least * cubes.area,
               named("CUBESGLYPH") + ": " + what)

    cross = view("CROSSGLYPH")
    for t in range(5, 19):
        for x in (4 + t * 18 // 17 - 1, 21 - t * 18 // 17 + 1):
            c = cross.at(x, t)
            expect(c[0] > 100 and c[1] < 100 and c[2] < 100,
                   "%s: %d,%d on a bar is %s, not red" % (named("CROSSGLYPH"), x, t, c))
    width = len(cross.rows[0])
    for y, row in enumerate(cross.rows):
        for x, c in enumerate(row):
            mirror = row[width - 1 - x]
            expect((c == MAGENTA) == (mirror == MAGENTA),
                   "%s: not symmetric at %d,%d" % (named("CROSSGLYPH"), x, y))
    for x, y in ((12, 2), (12, 21), (2, 11), (23, 11)):
        expect(cross.at(x, y) == MAGENTA,
               "%s: %d,%d between the arms" % (named("CROSSGLYPH"), x, y))


def check_banner():
    for percent in SCALES:
        name = scaled_name("BANNER", percent)
        depth, rows, _ = read_any_bmp(name + ".bmp")
        width, height = scaled(200, percent), scaled(40, percent)
        expect((len(rows[0]), len(rows)) == (width, height), name + ": size")
        expect(depth == 8, name + ": not 256 colours")
        expect(all(greyish(c, 14) for row in rows for c in row), name + ": not grey")
        view = View(rows, 200, 40)
        for x, y in ((0, 0), (199, 0), (0, 39), (199, 39), (100, 1), (3, 20)):
            expect(70 < view.at(x, y)[0] < 240, "%s: ground at %d,%d" % (name, x, y))
        dark = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row)
                if c[0] < 80]
        share = len(dark) / (width * height)
        expect(0.08 < share < 0.35, "%s: %d dark pixels" % (name, len(dark)))
        # Where the ink lies, in 100 % pixels.
        xs = [(x + 0.5) / view.kx for x, _ in dark]
        ys = [(y + 0.5) / view.ky for _, y in dark]
        expect(min(xs) < 40 and max(xs) > 160, name + ": the name does not span it")
        expect(min(ys) >= 2 and max(ys) < 38, name + ": letters touch the edge")
        # Eight letters: runs of columns with ink, split by columns without.
        columns = [any(rows[y][x][0] < 80 for y in range(height)) for x in range(width)]
        letters = sum(1 for x in range(width)
                      if columns[x] and (x == 0 or not columns[x - 1]))
        expect(letters == 8, "%s: %d separate letters, not 8" % (name, letters))
        # Sharp at every scale: the letters' strokes are as solid inside and
        # their edges as narrow as at 100 %, not a blurred stretch.
        solid = sum(1 for row in rows for c in row if c[0] < 50)
        expect(solid > 0.88 * len(dark), "%s: soft letters, %d of %d dark pixels "
               "solid" % (name, solid, len(dark)))


def check_rc():
    """tockmere.rc links every set of every picture under its file's name."""
    with open_file("tockmere.rc", "r", encoding="ascii") as f:
        listed = dict(re.findall(r'^(\w+)\s+BITMAP\s+"([^"]+)"', f.read(), re.M))
    names = (["T%d" % n for n in range(10)] + list(DISCS) + ["BANNER"]
             + list(GLYPHS))
    wanted = {scaled_name(n, p): scaled_name(n, p) + ".bmp"
              for n in names for p in SCALES}
    expect(listed == wanted, "tockmere.rc: bitmaps %s missing, %s extra" % (
        sorted(set(wanted) - set(listed)), sorted(set(listed) - set(wanted))))
    for name, file in listed.items():
        expect(os.path.isfile(os.path.join(FOLDER, file)), "tockmere.rc: no " + file)


def check_up_to_date():
    sys.dont_write_bytecode = True          # keep the folder clean
    sys.path.insert(0, HERE)
    import generate
    for name, data in generate.build().items():
        with open_file(name) as f:
            expect(f.read() == data, name + ": differs from generate.py's "
                   "output; run generate.py")


def main():
    global FOLDER
    folders = [a for a in sys.argv[1:] if not a.startswith("--")]
    if folders:
        FOLDER = os.path.abspath(folders[0])
    check_digits()
    check_discs()
    check_icon()
    check_glyphs()
    check_banner()
    check_rc()
    if "--quick" not in sys.argv:
        check_up_to_date()
    print("pictures ok")


if __name__ == "__main__":
    main()
