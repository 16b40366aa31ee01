#!/usr/bin/env python3
"""Writes the run's sprite files, assets/sprites/run_*.txt, from the drawings in run_art_*.py.

    tools/art/run_art.py

The pictures are drawn by hand in those modules; long platforms are built from hand-drawn
pieces laid side by side, and every `_outline` picture is made here from its sprite.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_lib as L  # noqa: E402
import run_art_penguin  # noqa: E402
import run_art_platforms  # noqa: E402
import run_art_blocks  # noqa: E402
import run_art_decorations  # noqa: E402
import run_art_scenery  # noqa: E402

OUT = os.path.join(L.ROOT, "assets", "sprites")


def main():
    L.write_sprites(os.path.join(OUT, "run_penguin.txt"),
                    ["The penguin of the run: standing, running, jumping, its hats and its",
                     "knocked-out body. Faces right; the head never moves between frames."],
                    run_art_penguin.sprites())
    L.write_sprites(os.path.join(OUT, "run_platforms.txt"),
                    ["The platforms of the shaft: wide, small, moving and melting ice, each with",
                     "its outline picture (the silhouette grown by a pixel, drawn behind it)."],
                    run_art_platforms.sprites())
    blocks = run_art_blocks.blocks()
    L.write_sprites(os.path.join(OUT, "run_blocks.txt"),
                    ["Blocks the penguin smashes, their outline pictures, and the debris pieces",
                     "they break into (eleven shapes each, any frame for any piece)."],
                    [s for b in blocks for s in (b, L.outline_of(b))] + run_art_blocks.pieces())
    L.write_sprites(os.path.join(OUT, "run_decorations.txt"),
                    ["Small things standing on platforms, and snow lying on them."],
                    run_art_decorations.sprites())
    L.write_sprites(os.path.join(OUT, "run_scenery.txt"),
                    ["Scenery of the shaft (start sign, clouds, moon, door) and the effects",
                     "(dust, sparkles, the hit star, the closing skull)."],
                    run_art_scenery.sprites())


if __name__ == "__main__":
    main()
