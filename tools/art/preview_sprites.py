#!/usr/bin/env python3
"""Renders sprites of assets/sprites/*.txt to PNG files for looking at.

  preview_sprites.py OUTDIR [NAME ...] [--scale N] [--tile NX NY] [--bg R,G,B] [--opacity A]
             [--tint R,G,B]

Every frame of a sprite goes side by side into OUTDIR/NAME.png. Without names, every sprite.
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib  # noqa: E402


def main(argv):
    args = list(argv)
    opts = {"scale": 3, "tile": (1, 1), "bg": (40, 40, 48), "opacity": 1.0, "tint": None}
    names = []
    out = None
    i = 0
    while i < len(args):
        a = args[i]
        if a == "--scale":
            opts["scale"] = int(args[i + 1])
            i += 2
        elif a == "--tile":
            opts["tile"] = (int(args[i + 1]), int(args[i + 2]))
            i += 3
        elif a in ("--bg", "--tint"):
            opts[a[2:]] = tuple(int(v) for v in args[i + 1].split(","))
            i += 2
        elif a == "--opacity":
            opts["opacity"] = float(args[i + 1])
            i += 2
        elif out is None:
            out = a
            i += 1
        else:
            names.append(a)
            i += 1
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(artlib.SPRITES_DIR, "*.txt"))):
        for s in artlib.read_sprites(path):
            if names and s.name not in names:
                continue
            dest = os.path.join(out, s.name + ".png")
            artlib.render(s.frames, dest, **opts)
            print(dest, "%dx%d" % (s.w, s.h), len(s.frames), "frame(s)")


if __name__ == "__main__":
    main(sys.argv[1:])
