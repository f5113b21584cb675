#!/usr/bin/env python3
"""Checks the committed icons: they are what the generator draws, and each
one is a single-entry ICO file of the size and depth the program expects."""

import hashlib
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

# name: (width and height, bits per pixel, palette colours, file length,
# digest of the pixels as drawn). The digests were taken from the icons as
# they were with full 256- and 16-colour palettes: a shorter palette or
# another depth must leave every colour, opacity and mask bit as it was.
EXPECTED = {
    "globe.ico": (16, 8, 118, 854, "d9e2d57a92cc68b7"),
    "globe_off.ico": (16, 8, 146, 966, "7de10ccdc927e046"),
    "tools.ico": (16, 32, 0, 1150, "8b9454dc49791cc5"),
    "cross.ico": (16, 4, 3, 266, "d20ee884ba954fdd"),
    "save.ico": (16, 4, 6, 278, "d1d031fe7b7adb33"),
    "help.ico": (16, 8, 53, 594, "ad59c44d68b26eda"),
    "chart.ico": (16, 32, 0, 1150, "24a4d76c6aa2eca4"),
    "signal.ico": (16, 32, 0, 1150, "19273bf0d9bf495a"),
    "pelmora.ico": (32, 8, 256, 2238, "a6c1258d1d8f2981"),
}


def read(name):
    with open(os.path.join(icongen.RES_DIR, name), "rb") as f:
        return f.read()


def drawn_pixels(data):
    """(r, g, b, opacity, mask bit) of every pixel, top row first, read as
    Windows reads the image: a palette of biClrUsed colours, or of all
    2^bits when it is 0."""
    offset = struct.unpack_from("<I", data, 18)[0]
    _, width, height, _, bpp, _, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, offset)
    height //= 2
    palette = data[offset + 40:offset + 40 + 4 * (used or (1 << bpp if bpp <= 8 else 0))]
    xor_at = offset + 40 + len(palette)
    stride = (width * bpp + 31) // 32 * 4
    and_at = xor_at + height * stride
    and_stride = (width + 31) // 32 * 4
    out = []
    for y in reversed(range(height)):
        row = data[xor_at + y * stride:]
        for x in range(width):
            if bpp <= 8:
                bit = x * bpp
                index = row[bit // 8] >> (8 - bpp - bit % 8) & ((1 << bpp) - 1)
                assert 4 * index < len(palette), "index %d past the palette" % index
                b, g, r = palette[4 * index:4 * index + 3]
                a = 255
            else:
                b, g, r = row[x * bpp // 8:x * bpp // 8 + 3]
                a = row[x * 4 + 3] if bpp == 32 else 255
            mask = data[and_at + y * and_stride + x // 8] >> (7 - x % 8) & 1
            out.append((r, g, b, a, mask))
    return out


class CommittedIcons(unittest.TestCase):
    def test_layout_is_one_entry_of_the_expected_depth(self):
        for name, (size, bpp, colours, length, _) in EXPECTED.items():
            with self.subTest(name=name):
                data = read(name)
                self.assertEqual(len(data), length)
                self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 1, 1))
                w, h, count, _, planes, bits, body, offset = struct.unpack_from("<BBBBHHII", data, 6)
                self.assertEqual((w, h, planes, bits), (size, size, 1, bpp))
                self.assertEqual(count, colours if bpp == 4 else 0)
                self.assertEqual((offset, offset + body), (22, len(data)))
                header = struct.unpack_from("<IiiHHIIiiII", data, offset)
                self.assertEqual(header[:6] + header[9:], (40, size, 2 * size, 1, bpp, 0, colours, 0))

    def test_pixels_draw_as_before(self):
        for name, (_, _, _, _, digest) in EXPECTED.items():
            with self.subTest(name=name):
                pixels = repr(drawn_pixels(read(name))).encode()
                self.assertEqual(hashlib.sha256(pixels).hexdigest()[:16], digest)

    def test_palettes_hold_only_used_colours(self):
        for name, (_, bpp, colours, _, _) in EXPECTED.items():
            if bpp > 8:
                continue
            with self.subTest(name=name):
                data = read(name)
                palette = data[62:62 + 4 * colours]
                used = {(r, g, b) for r, g, b, _, mask in drawn_pixels(data) if not mask}
                entries = [(palette[i + 2], palette[i + 1], palette[i]) for i in range(0, len(palette), 4)]
                self.assertEqual(entries[0], (0, 0, 0))
                self.assertEqual(set(entries[1:]) - used, set())
                self.assertEqual(len(set(entries)), colours)

    def test_masked_pixels_leave_the_screen_unchanged(self):
        # Where the AND mask is set the colour bits are XORed onto the screen,
        # so they must be black there or the icon shows a fringe.
        for name, (_, bpp, _, _, _) in EXPECTED.items():
            if bpp == 32:
                continue
            with self.subTest(name=name):
                pixels = drawn_pixels(read(name))
                masked = [p[:3] for p in pixels if p[4]]
                self.assertTrue(masked and len(masked) < len(pixels))
                self.assertEqual(set(masked), {(0, 0, 0)})

    def test_bundle_holds_the_small_icons_entries_in_image_order(self):
        data = read("images.ico")
        self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 1, len(icongen.pictures.BUNDLED)))
        end = 6 + 16 * len(icongen.pictures.BUNDLED)
        for k, name in enumerate(icongen.pictures.BUNDLED):
            with self.subTest(name=name):
                single = read(name)
                entry = data[6 + 16 * k:6 + 16 * (k + 1)]
                self.assertEqual(entry[:12], single[6:18])
                length, offset = struct.unpack_from("<II", entry, 8)
                self.assertEqual(offset, end)
                self.assertEqual(data[offset:offset + length], single[22:])
                end = offset + length
        self.assertEqual(end, len(data))

    def test_generator_reproduces_the_committed_icons(self):
        self.assertEqual(icongen.main(["--check", icongen.RES_DIR]), 0)

    def test_check_reports_drift_from_the_generator(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in list(EXPECTED) + ["images.ico"]:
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
