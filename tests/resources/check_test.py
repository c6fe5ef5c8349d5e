#!/usr/bin/env python3
"""The picture checker against a copy of the committed pictures: it accepts the
copy as it is and rejects each kind of broken set, naming the broken file.

A broken set is made as the faults come about: a picture of another scale
sampled to this one (doubled checker dots, a rim wider on one side), a set
missing from tockmere.rc or the icon, run-length data that overruns a row or
stops short, a picture stored uncompressed. Writes only in a temporary folder.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
sys.path.insert(0, RESOURCES)
import generate  # noqa: E402  (the drawing rules and writers, to make broken files)


def run_checker(folder):
    checker = os.path.join(RESOURCES, "check.py")
    result = subprocess.run([sys.executable, checker, "--quick", folder],
                            capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def sampled(pixels, width, height):
    """Whole pixels dropped or repeated, as a stretch with no blending does."""
    rows, columns = len(pixels), len(pixels[0])
    return [[pixels[y * rows // height][x * columns // width] for x in range(width)]
            for y in range(height)]


def digit_from_200(folder):
    pixels = generate.scaled_digit(8, 200)
    write(folder, "T8_175.bmp", generate.bmp_4bit(sampled(pixels, 23, 40)))
    return "T8_175.bmp"


def disc_from_200(folder):
    pixels = generate.scaled_disc(generate.LIME, generate.GREEN, 200)
    write(folder, "GREEN_175.bmp", generate.bmp_4bit(sampled(pixels, 26, 26)))
    return "GREEN_175.bmp"


def disc_from_250(folder):
    pixels = generate.scaled_disc(generate.RED, generate.DARK_RED, 250)
    write(folder, "RED_300.bmp", generate.bmp_4bit(sampled(pixels, 45, 45)))
    return "RED_300.bmp"


def banner_of_200(folder):
    shutil.copy(os.path.join(folder, "BANNER_200.bmp"), os.path.join(folder, "BANNER_250.bmp"))
    return "BANNER_250"


def glyph_of_250(folder):
    shutil.copy(os.path.join(folder, "CHIPGLYPH_250.bmp"),
                os.path.join(folder, "CHIPGLYPH_300.bmp"))
    return "CHIPGLYPH_300.bmp"


def uncompressed_digit(folder):
    pixels = generate.scaled_digit(3, 250)
    data = generate.pack_rows(pixels, 4)
    offset = 14 + 40 + 64
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = generate.info_header(len(pixels[0]), len(pixels), 4, len(data), 16)
    write(folder, "T3_250.bmp", header + info + generate.palette_bytes(generate.VGA, 16) + data)
    return "T3_250.bmp"


def edit_rle(name, change):
    """Rewrites the run-length data of a file, keeping its headers consistent."""
    def breaker(folder):
        with open(os.path.join(folder, name), "rb") as f:
            data = bytearray(f.read())
        offset = struct.unpack_from("<I", data, 10)[0]
        pixels = change(bytes(data[offset:]))
        data = data[:offset] + pixels
        struct.pack_into("<I", data, 2, len(data))
        struct.pack_into("<I", data, 34, len(pixels))
        write(folder, name, bytes(data))
        return name
    return breaker


def one_run_longer(data):
    """The first encoded run one pixel longer: its row overruns."""
    return bytes((data[0] + 1,)) + data[1:]


def no_end_of_bitmap(data):
    return data[:-2]


def rc_without(line):
    def breaker(folder):
        path = os.path.join(folder, "tockmere.rc")
        with open(path, encoding="ascii") as f:
            text = f.read()
        with open(path, "w", encoding="ascii") as f:
            f.write(text.replace(line + "\n", ""))
        return "tockmere.rc"
    return breaker


def icon_without(size):
    """The icon written again without the images of one size."""
    def breaker(folder):
        with open(os.path.join(folder, "globe.ico"), "rb") as f:
            data = f.read()
        images = []
        for i in range(struct.unpack_from("<H", data, 4)[0]):
            width, _, _, _, _, bpp, length, offset = struct.unpack_from(
                "<BBBBHHII", data, 6 + 16 * i)
            if width != size:
                images.append((width, bpp, data[offset:offset + length]))
        write(folder, "globe.ico", generate.ico(images))
        return "globe.ico"
    return breaker


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


BREAKERS = {
    "a 175 % digit sampled from the 200 % one": digit_from_200,
    "a 175 % disc sampled from the 200 % one": disc_from_200,
    "a 300 % disc sampled from the 250 % one": disc_from_250,
    "the 200 % banner in the 250 % set": banner_of_200,
    "the 250 % glyph in the 300 % set": glyph_of_250,
    "a 250 % digit stored uncompressed": uncompressed_digit,
    "a 300 % digit whose first run overruns its row": edit_rle("T5_300.bmp", one_run_longer),
    "a 175 % glyph without its end-of-bitmap": edit_rle("BROOMGLYPH_175.bmp", no_end_of_bitmap),
    "the 225 % banner left out of tockmere.rc": rc_without('BANNER_225 BITMAP "BANNER_225.bmp"'),
    "the icon without its 24 px images": icon_without(24),
}


class Checker(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pictures-")
        for name in os.listdir(RESOURCES):
            if name.endswith((".bmp", ".ico", ".rc")):
                shutil.copy(os.path.join(RESOURCES, name), self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_accepts_every_set_as_committed(self):
        code, output = run_checker(self.folder)
        self.assertEqual(code, 0, output)
        self.assertIn("pictures ok", output)

    def test_rejects_each_broken_set_by_its_name(self):
        for what, breaker in BREAKERS.items():
            with self.subTest(what):
                # A fresh copy each time, so one fault cannot hide behind another.
                self.tearDown()
                self.setUp()
                named = breaker(self.folder)
                code, output = run_checker(self.folder)
                self.assertNotEqual(code, 0, what + " passed: " + output)
                self.assertIn("check failed: " + named, output, what)


if __name__ == "__main__":
    unittest.main()
