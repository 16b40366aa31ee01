#!/usr/bin/env python3
"""Draws the window icon, the penguin's head and shoulders, into assets/sprites/icon.txt.

The shapes are laid out from circles and ellipses; the eyes, beak, cheeks and the scarf's knot
are placed by hand on top.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from artlib import Img, Sprite, put_rows, write_sprites, SPRITES_DIR  # noqa: E402


def ell(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def icon():
    S = 32
    img = Img(S, S)
    head = lambda x, y: ell(x, y, 16, 12.5, 12.6, 11.6)  # noqa: E731
    body = lambda x, y: ell(x, y, 16, 35, 15.2, 14.5)  # noqa: E731
    face = lambda x, y: head(x, y) and (  # noqa: E731
        ell(x, y, 11.2, 12.5, 5.6, 6.4) or ell(x, y, 20.8, 12.5, 5.6, 6.4)
        or ell(x, y, 16, 17.2, 8.6, 5.2))
    belly = lambda x, y: ell(x, y, 16, 34, 9.5, 9.6)  # noqa: E731
    for y in range(S):
        for x in range(S):
            if head(x, y):
                c = "1"
                if not head(x - 1, y - 1) or (not head(x - 2, y - 1) and y < 14):
                    c = "N"  # rim of light on the upper left
                if face(x, y):
                    c = "W"
                    if not face(x + 1, y + 1):
                        c = "F"  # the mask's shadowed lower right edge
                    elif not face(x - 1, y - 1) and y < 13:
                        c = "w"
                img.set(x, y, c)
            elif body(x, y):
                c = "1"
                if not body(x - 1, y - 1) and not head(x - 1, y - 1):
                    c = "N"
                if belly(x, y):
                    c = "W" if belly(x + 1, y + 1) else "F"
                    if not belly(x - 1, y - 1):
                        c = "w"
                img.set(x, y, c)
    # A glint on the crown of the head
    put_rows(img, 7, 3, [
        ".DD",
        "Dm.",
        "D..",
    ])
    # Eyes, each with a glint, and cheeks
    eye = [
        ".00.",
        "0W00",
        "0000",
        "0000",
        ".00.",
    ]
    put_rows(img, 9, 10, eye)
    put_rows(img, 19, 10, eye)
    put_rows(img, 7, 16, ["pp"])
    put_rows(img, 23, 16, ["pp"])
    # Beak
    put_rows(img, 13, 15, [
        ".oooAA.",
        "jAAAAAj",
        ".jAAAj.",
        "..jjj..",
    ])
    # Scarf round the neck, its knot and a loose end on the left
    scarf = [
        "...rpppRRpppRRRpppRRRpppRRRRr...",
        "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
        "..rRRRRRRRRRRRRRRRRRRRRRRRRRrr..",
        "...rrrrrrrrrrrrrrrrrrrrrrrrrr...",
    ]
    for y, row in enumerate(scarf):
        for x, c in enumerate(row):
            if c != "." and (img.opaque(x, 20 + y)):
                img.set(x, 20 + y, c)
    put_rows(img, 6, 21, [
        ".rRRr",
        "rRpRr",
        "rRRRr",
        ".rRr.",
        ".rRRr",
        ".rpRr",
        ".rRRr",
        ".rRr.",
        ".rRRr",
        ".rrRr",
        "..rr.",
    ])
    img.set(7, 31, "1")
    img.outline("0")
    return img


def main():
    write_sprites(os.path.join(SPRITES_DIR, "icon.txt"),
                  [Sprite("spr_icon", [icon()], origin=(0, 0))],
                  header="The window icon: the penguin's head and shoulders.\n"
                  "Written by tools/art/gen_icon.py; change the script, not this file.")


if __name__ == "__main__":
    main()
