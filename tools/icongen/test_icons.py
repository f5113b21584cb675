#!/usr/bin/env python3
"""Checks the committed icons: they are what the generator draws, and each
one is a single-entry ICO file of the size and depth the program expects."""

import os
import shutil
import struct
import sys
import tempfile
import unittest

# The sibling modules are imported from the source tree; leave no
# __pycache__ behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icongen  # noqa: E402

# name: (width and height, bits per pixel, file length)
EXPECTED = {
    "globe.ico": (16, 8, 1406),
    "globe_off.ico": (16, 8, 1406),
    "tools.ico": (16, 32, 1150),
    "cross.ico": (16, 4, 318),
    "save.ico": (16, 4, 318),
    "help.ico": (16, 24, 894),
    "chart.ico": (16, 32, 1150),
    "signal.ico": (16, 32, 1150),
    "pelmora.ico": (32, 8, 2238),
}


def read(name):
    with open(os.path.join(icongen.RES_DIR, name), "rb") as f:
        return f.read()


class CommittedIcons(unittest.TestCase):
    def test_layout_is_one_entry_of_the_expected_depth(self):
        for name, (size, bpp, length) in EXPECTED.items():
            with self.subTest(name=name):
                data = read(name)
                self.assertEqual(len(data), length)
                self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 1, 1))
                w, h, colours, _, planes, bits, body, offset = struct.unpack_from("<BBBBHHII", data, 6)
                self.assertEqual((w, h, planes, bits), (size, size, 1, bpp))
                self.assertEqual(colours, 16 if bpp == 4 else 0)
                self.assertEqual((offset, offset + body), (22, len(data)))
                header = struct.unpack_from("<IiiHHI", data, offset)
                self.assertEqual(header, (40, size, 2 * size, 1, bpp, 0))

    def test_masked_pixels_leave_the_screen_unchanged(self):
        # Where the AND mask is set the colour bits are XORed onto the screen,
        # so they must be black there or the icon shows a fringe.
        for name, (size, bpp, _) in EXPECTED.items():
            if bpp == 32:
                continue
            with self.subTest(name=name):
                data = read(name)
                palette = data[62:62 + (4 << bpp)] if bpp <= 8 else b""
                xor_at = 62 + len(palette)
                stride = (size * bpp + 31) // 32 * 4
                and_at = xor_at + size * stride
                and_stride = (size + 31) // 32 * 4
                masked = shown = 0
                for y in range(size):
                    for x in range(size):
                        byte = data[and_at + y * and_stride + x // 8]
                        if not byte >> (7 - x % 8) & 1:
                            shown += 1
                            continue
                        masked += 1
                        row = data[xor_at + y * stride:]
                        if bpp == 24:
                            colour = row[3 * x:3 * x + 3]
                        else:
                            index = row[x] if bpp == 8 else row[x // 2] >> (4 * (1 - x % 2)) & 15
                            colour = palette[4 * index:4 * index + 3]
                        self.assertEqual(colour, b"\0\0\0", "pixel %d,%d" % (x, y))
                self.assertTrue(masked and shown)

    def test_generator_reproduces_the_committed_icons(self):
        self.assertEqual(icongen.main(["--check", icongen.RES_DIR]), 0)

    def test_check_reports_drift_from_the_generator(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in EXPECTED:
                shutil.copy(os.path.join(icongen.RES_DIR, name), tmp)
            path = os.path.join(tmp, "save.ico")
            with open(path, "r+b") as f:
                f.seek(100)
                byte = f.read(1)
                f.seek(100)
                f.write(bytes([byte[0] ^ 1]))
            self.assertEqual(icongen.main(["--check", tmp]), 1)
            os.remove(path)
            self.assertEqual(icongen.main(["--check", tmp]), 1)


if __name__ == "__main__":
    unittest.main()
