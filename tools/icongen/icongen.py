#!/usr/bin/env python3
"""Draws the program's icons and writes them as ICO files into res/.

    icongen.py                 write the icons into res/
    icongen.py --out DIR       write them into DIR
    icongen.py --check DIR     exit 1 if the icons in DIR differ from what
                               this script draws

The committed .ico files are this script's output; change the pictures here
and run it again, never edit the files by hand.
"""

import argparse
import functools
import os
import sys

# The sibling modules are imported from the source tree; leave no
# __pycache__ behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ico  # noqa: E402
import pictures  # noqa: E402
import raster  # noqa: E402

RES_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res"))


@functools.lru_cache(maxsize=None)
def build_icons():
    """Returns {file name: bytes} for every icon."""
    icons = {}
    for name, layers, size, bpp, mode in pictures.ICONS:
        icons[name] = ico.encode(raster.render(layers(), size), bpp, mode)
    icons["images.ico"] = ico.bundle([icons[name] for name in pictures.BUNDLED])
    return icons


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--out", metavar="DIR", help="where to write the icons (default: res/)")
    group.add_argument("--check", metavar="DIR", help="compare the icons in DIR instead of writing")
    args = parser.parse_args(argv)

    icons = build_icons()
    if args.check:
        stale = []
        for name, data in sorted(icons.items()):
            path = os.path.join(args.check, name)
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(name)
        for name in stale:
            print("icongen: %s differs from what tools/icongen draws; run tools/icongen/icongen.py"
                  % os.path.join(args.check, name), file=sys.stderr)
        return 1 if stale else 0

    out = args.out or RES_DIR
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(icons.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print("icongen: wrote %s (%d bytes)" % (os.path.join(out, name), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
