#!/usr/bin/env python3
"""Re-reads the committed pictures and checks them against how they must look.

The expected digits and discs are drawn here a second time, as text, so a
slip in generate.py's tables cannot hide itself. Reads only; writes nothing.
Exits non-zero on the first mismatch.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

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


def read_bmp(name):
    """RGB rows, top row first, of a 4-bit uncompressed bottom-up BMP."""
    with open(os.path.join(HERE, name), "rb") as f:
        data = f.read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    expect(magic == b"BM" and size == len(data), name + ": file header")
    (hsize, width, height, planes, bpp, compression, _, _, _, used,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    expect(hsize == 40, name + ": not a BITMAPINFOHEADER")
    expect(height > 0, name + ": rows must be stored bottom-up")
    expect((planes, bpp, compression) == (1, 4, 0), name + ": not plain 4-bit")
    expect(used in (0, 16), name + ": palette size")
    palette = read_palette(data, 14 + 40, 16)
    expect(set(palette) == VGA16, name + ": palette is not the 16 VGA colours")
    expect(offset == 14 + 40 + 64, name + ": pixel offset")
    row = stride(width, 4)
    expect(len(data) == offset + row * height, name + ": pixel data length")
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * row
        rows.append([palette[i] for i in unpack_row(data[start:], width, 4)])
    return rows


def check_digits():
    for n in range(10):
        name = "T%d.bmp" % n
        rows = read_bmp(name)
        expect((len(rows[0]), len(rows)) == (13, 23), name + ": size")
        for y, line in enumerate(DIGIT_ART):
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
    with open(os.path.join(HERE, "globe.ico"), "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    expect((reserved, kind, count) == (0, 1, 9), "globe.ico: header")
    wanted = {(s, b) for s in (48, 32, 16) for b in (4, 8, 32)}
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


def check_up_to_date():
    sys.dont_write_bytecode = True          # keep the folder clean
    sys.path.insert(0, HERE)
    import generate
    for name, data in generate.build().items():
        with open(os.path.join(HERE, name), "rb") as f:
            expect(f.read() == data, name + ": differs from generate.py's "
                   "output; run generate.py")


def main():
    check_digits()
    check_discs()
    check_icon()
    if "--quick" not in sys.argv:
        check_up_to_date()
    print("pictures ok")


if __name__ == "__main__":
    main()
