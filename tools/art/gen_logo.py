#!/usr/bin/env python3
"""Draws the studio logo of the start-up introduction: the ice axe and the name.

Writes assets/sprites/logo.txt. The ice axe is laid out on the 45-degree lattice (k across the
shaft, j along it) so that every edge is a clean diagonal; the letters are hand-drawn masks that
the script shades, outlines and snow-caps the same way for each letter.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from artlib import Img, Sprite, put_rows, write_sprites, SPRITES_DIR  # noqa: E402

OUTLINE = "1"


# --- The ice axe ------------------------------------------------------------------------------


def ice_axe():
    S = 48
    img = Img(S, S)
    for y in range(S):
        for x in range(S):
            k = x + y - 47  # across the shaft: negative toward the upper left
            j = x - y  # along the shaft: positive toward the upper right
            c = axe_pixel(k, j)
            if c:
                img.set(x, y, c)
    img.outline(OUTLINE)
    return img


HEAD = 27  # where the head crosses the shaft, along the shaft


def axe_pixel(k, j):
    J = HEAD
    # Head: the pick reaches toward the lower right (k > 0) and droops toward the handle,
    # the adze reaches toward the upper left (k < 0) and flares.
    if -4 <= k <= 3 and J - 7 <= j <= J + 5:  # the socket the shaft ends in, its top rounded
        if j == J + 5 and (k <= -3 or k >= 2):
            return None
        if j >= J + 3:
            return "W" if k <= 0 else "F"
        if k == -4:
            return "F"
        if k == 3 and j <= J + 1:
            return "Q"  # the seam where the pick leaves the socket
        if k >= 1:
            return "q"
        if j == J - 7:
            return "q"  # the socket's lower lip over the shaft
        if k == -1 and J - 2 <= j <= J:  # the carabiner hole through the head
            return "1" if j == J - 1 else "Q"
        return "4"
    if 4 <= k <= 18:  # the pick, its underside toothed toward the tip
        t = (k - 3) / 15.0
        centre = J + 0.5 - 7.5 * t * t
        half = 4.6 - 3.8 * t
        d = j - centre
        low = -half + (1.0 if (k >= 8 and k % 2 == 1 and k <= 16) else 0.0)
        if low <= d <= half:
            if d > half - 1.3:
                return "W" if k < 15 else "F"
            if d > 0:
                return "F" if k < 9 else "4"
            if d > low + 1.3:
                return "4" if k < 13 else "q"
            return "q" if k < 14 else "Q"
        return None
    if -15 <= k <= -5:  # the adze, flaring to a straight edge
        t = (-k - 5) / 10.0
        centre = J - 0.5 - 2.0 * t
        half = 2.8 + 2.2 * t
        d = j - centre
        if abs(d) <= half:
            if k == -15:
                return "W"  # the sharpened edge
            if d > half - 1.3:
                return "W"
            if d > 0:
                return "F"
            if d > -half + 1.3:
                return "4"
            return "q"
        return None
    # Shaft
    if -2 <= k <= 1 and -32 <= j < J - 7:
        x = (47 + k + j) // 2
        if -28 <= j <= -8:  # the grip, wrapped in red tape
            if x % 4 == 0:
                return {-2: "R", -1: "r", 0: "r", 1: "K"}[k]
            return {-2: "p", -1: "R", 0: "R", 1: "r"}[k]
        if j in (-7, -6, -29, -30):  # the tape's ends
            return {-2: "4", -1: "3", 0: "3", 1: "2"}[k]
        if j < -30:  # steel ferrule
            return {-2: "W", -1: "4", 0: "3", 1: "2"}[k]
        return {-2: "i", -1: "b", 0: "m", 1: "D"}[k]
    # The spike at the foot, narrowing to a point
    if -41 <= j < -32:
        reach = -33 - j  # 0 .. 8
        lo, hi = -2 + reach // 3, 1 - (reach + 1) // 3
        if lo <= k <= hi:
            return "F" if k == lo else ("4" if k <= 0 else "3")
    return None


# --- The name -----------------------------------------------------------------------------------

# Masks of the big letters, 20 rows: stems 6 wide, bars 3 to 4 high; '#' is the letter's body.
BIG = {
    "G": [
        ".....##########.....",
        "...##############...",
        "..################..",
        ".########..#######..",
        ".######......####...",
        "######..............",
        "######..............",
        "######..............",
        "######....##########",
        "######....##########",
        "######....##########",
        "######........######",
        "######........######",
        "######........######",
        "######........######",
        ".######......######.",
        ".########..########.",
        "..################..",
        "...##############...",
        ".....##########.....",
    ],
    "L": [".####.........."] + ["######........."] * 15 + [
        "##############.",
        "###############",
        "###############",
        ".#############.",
    ],
    "A": [
        ".....##########.....",
        "...##############...",
        "..################..",
        ".########..########.",
        ".######......######.",
        "######........######",
        "######........######",
        "######........######",
        "######........######",
        "####################",
        "####################",
        "####################",
    ] + ["######........######"] * 7 + [".####..........####."],
    "C": [
        ".....#########.....",
        "...#############...",
        "..###############..",
        ".########..######..",
        ".######......####..",
    ] + ["######............."] * 10 + [
        ".######......####..",
        ".########..######..",
        "..###############..",
        "...#############...",
        ".....#########.....",
    ],
    "I": [".####."] + ["######"] * 18 + [".####."],
    "M": [
        ".#####..........#####.",
        "#######........#######",
        "########......########",
        "#########....#########",
        "##########..##########",
        "######################",
        "######################",
        "######.########.######",
        "######..######..######",
        "######...####...######",
        "######....##....######",
    ] + ["######..........######"] * 8 + [".####............####."],
    "O": [
        ".....##########.....",
        "...##############...",
        "..################..",
        ".########..########.",
        ".######......######.",
    ] + ["######........######"] * 10 + [
        ".######......######.",
        ".########..########.",
        "..################..",
        "...##############...",
        ".....##########.....",
    ],
}

# Masks of the small letters of the second line, 10 rows, stems 3 wide.
SMALL = {
    "G": [
        "..######.",
        ".########",
        "###...###",
        "###......",
        "###..####",
        "###..####",
        "###...###",
        "###...###",
        ".########",
        "..######.",
    ],
    "A": [
        "..#####..",
        ".#######.",
        "###...###",
        "###...###",
        "###...###",
        "#########",
        "#########",
        "###...###",
        "###...###",
        "###...###",
    ],
    "M": [
        ".##.....##.",
        "####...####",
        "#####.#####",
        "###########",
        "###.###.###",
        "###..#..###",
        "###.....###",
        "###.....###",
        "###.....###",
        "###.....###",
    ],
    "E": [
        ".#######",
        "########",
        "###.....",
        "###.....",
        "#######.",
        "#######.",
        "###.....",
        "###.....",
        "########",
        ".#######",
    ],
    "S": [
        ".#######.",
        "#########",
        "###....##",
        "###......",
        "########.",
        ".########",
        "......###",
        "##....###",
        "#########",
        ".#######.",
    ],
}

# Face colours from the top row of a letter down, and the lighter / darker step of each.
RAMP_BIG = "FFFiiiiBBBbbbbmmmDDD"
RAMP_SMALL = "FFiiBbbmmD"
LIGHTER = {"F": "W", "i": "F", "B": "i", "b": "B", "m": "b", "D": "m"}
DARKER = {"F": "i", "i": "B", "B": "b", "b": "m", "m": "D", "D": "N"}


def word(text, glyphs, gap):
    """Lays out the masks side by side; returns (width, height, [(x, rows)])."""
    placed, x = [], 0
    for ch in text:
        rows = glyphs[ch]
        placed.append((x, rows))
        x += len(rows[0]) + gap
    return x - gap, len(glyphs[text[0]]), placed


def shade_word(img, x0, y0, text, glyphs, gap, ramp, depth):
    """Draws a word: gradient face, bevelled edges, an extruded side `depth` deep, outline."""
    w, h, placed = word(text, glyphs, gap)
    body = set()
    for lx, rows in placed:
        for y, r in enumerate(rows):
            for x, c in enumerate(r):
                if c == "#":
                    body.add((x0 + lx + x, y0 + y))
    side = set()
    for (x, y) in body:
        for d in range(1, depth + 1):
            if (x, y + d) not in body:
                side.add((x, y + d))
    for (x, y) in side:
        img.set(x, y, "N" if (x, y + 1) in side else "1")
    for (x, y) in body:
        c = ramp[y - y0]
        if (x, y - 1) not in body:
            c = "W"
        elif (x - 1, y) not in body:
            c = LIGHTER[c]
        elif (x + 1, y) not in body or (x, y + 1) not in body:
            c = DARKER[c]
        img.set(x, y, c)
    return body


def snow_caps(img, body, seed):
    """Heaps soft pillows of snow on the flat tops of the letters, with a drip here and there."""
    import random
    r = random.Random(seed)
    tops = {}
    for (x, y) in body:
        if (x, y - 1) not in body:
            tops[x] = min(y, tops.get(x, y))
    first = min(tops.values())
    # runs of neighbouring columns whose top is the letters' upper surface
    runs, run = [], []
    for x in sorted(tops):
        if tops[x] <= first + 1 and (not run or x == run[-1] + 1):
            run.append(x)
        else:
            if run:
                runs.append(run)
            run = [x] if tops[x] <= first + 1 else []
    if run:
        runs.append(run)
    for run in runs:
        n = len(run)
        last_dip = -9
        for i, x in enumerate(run):
            edge = min(i, n - 1 - i)
            h = min(edge, 2)
            if h == 2 and i - last_dip > 4 and r.random() < 0.25:
                h, last_dip = 1, i
            t = tops[x]
            for y in range(t - h, t + 2):
                img.set(x, y, "W" if y < t + 1 else "w")
            if 2 <= edge and r.random() < 0.14:
                img.set(x, t + 2, "w")
                if r.random() < 0.5:
                    img.set(x, t + 3, "F")


def sparkle(img, x, y, big=False):
    img.set(x, y, "W")
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        img.set(x + dx, y + dy, "W" if big else "F")
    if big:
        for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)):
            img.set(x + dx, y + dy, "F")


LOGO_W, LOGO_H = 144, 30


def logo():
    name = Img(LOGO_W, LOGO_H)
    w, h, _ = word("GLACIMO", BIG, 2)
    x0, y0 = (LOGO_W - w) // 2, 5
    body = shade_word(name, x0, y0, "GLACIMO", BIG, 2, RAMP_BIG, 2)
    snow_caps(name, body, 7)
    name.outline(OUTLINE)
    sparkle(name, x0 + 3, y0 - 1, big=True)
    sparkle(name, x0 + w - 5, y0 + 2)
    second = Img(LOGO_W, LOGO_H)
    sw, sh, _ = word("GAMES", SMALL, 4)
    # The second line is drawn 24 right and 26 down from the name: end it under the name's end.
    sx = x0 + w - 24 - sw
    shade_word(second, sx, 5, "GAMES", SMALL, 4, RAMP_SMALL, 1)
    second.outline(OUTLINE)
    return [name, second]


def main():
    axe = ice_axe()
    sprites = [
        Sprite("spr_logo_weapon", [axe], origin=(24, 24)),
        Sprite("spr_logo", logo(), origin=(LOGO_W // 2, LOGO_H // 2)),
    ]
    write_sprites(os.path.join(SPRITES_DIR, "logo.txt"), sprites,
                  header="The studio logo of the start-up introduction.\n"
                  "Written by tools/art/gen_logo.py; change the script, not this file.")


if __name__ == "__main__":
    main()
