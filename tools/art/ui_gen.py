#!/usr/bin/env python3
"""Draws the menu widgets and the menu icon strip and writes them as sprite text files.

usage: ui_gen.py            (rewrites assets/sprites/ui_widgets.txt and ui_icons.txt)

The buttons and the message box are built from shapes (rounded outlines, bevels, snow caps) so
all their looks stay in step; the icons are drawn by hand below and get their dark outline and
lower shading added here.
"""
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sprites")

OUTLINE = "1"  # night: the dark line around every widget and icon
ICE = "NDmBiFwW"  # the ice ramp, dark to light


def step(c, k):
    """Moves colour c k steps along the ice ramp (lighter for k > 0), clamped at its ends."""
    if c not in ICE:
        return c
    return ICE[max(0, min(len(ICE) - 1, ICE.index(c) + k))]


class Grid:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else "."

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rows(self):
        return ["".join(r) for r in self.px]


def rounded(x0, y0, x1, y1, insets):
    """The set of pixels in the box x0..x1, y0..y1 (inclusive) with its corners cut by insets
    (how far each of the first rows from the top and bottom edges starts in)."""
    pts = set()
    for y in range(y0, y1 + 1):
        k = min(y - y0, y1 - y)
        cut = insets[k] if k < len(insets) else 0
        for x in range(x0 + cut, x1 - cut + 1):
            pts.add((x, y))
    return pts


def edge(shape):
    """The pixels of shape with a 4-neighbour outside it."""
    return {(x, y) for (x, y) in shape
            if any(n not in shape for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))}


# --- Buttons ------------------------------------------------------------------------------

IDLE, HIGHLIGHT, PRESSED, DISABLED = range(4)


def button(w, h, look, lip=2):
    """One look of a button: a rounded face with a light top bevel over a darker lip (the side
    of the button seen from the front). Pressed pushes the face down onto a thinner lip."""
    g = Grid(w, h)
    top = 1 if look == PRESSED else 0
    lip_rows = lip - 1 if look == PRESSED else lip
    shape = rounded(0, top, w - 1, h - 1, [2, 1])
    line = edge(shape)
    face_bottom = h - 2 - lip_rows  # last row of the face
    face_h = face_bottom - top
    split = top + 1 + (face_h * 11) // 20  # where the face's lower, shaded half starts
    shift = {IDLE: 0, HIGHLIGHT: 1, PRESSED: -1}.get(look, 0)
    for (x, y) in shape:
        if (x, y) in line:
            c = OUTLINE
        elif look == DISABLED:
            c = "Q" if y > face_bottom else "q"
        elif y > face_bottom:
            c = step("m" if y == face_bottom + 1 else "D", shift)
        else:
            upper = y < split
            c = "i" if upper else "B"
            if y == top + 1 and look != PRESSED:
                c = "w"
            elif y == face_bottom:
                c = "B" if look != PRESSED else "m"
                if look == PRESSED:
                    c = "B"
            if (x - 1, y) in line and y > top + 1 and c != "w":
                c = step(c, 1)  # the lit left side
            elif (x + 1, y) in line and y > top + 1:
                c = step(c, -1)  # the shaded right side
            c = step(c, shift)
        g.set(x, y, c)
    if look in (IDLE, HIGHLIGHT):
        # a glint in the top left corner of the face
        gy = top + 2
        for x in range(3, 3 + max(2, w // 12)):
            g.set(x, gy, "W")
        g.set(3, gy + 1, "W")
    return g


def button_sprite(name, w, h, lip=2):
    return name, w, h, (w // 2, h // 2), [button(w, h, look, lip) for look in range(4)]


# --- The message box -----------------------------------------------------------------------

MESSAGEBOX_CAPS = [(3, 24, 3.4, 1), (29, 45, 2.4, 0), (52, 83, 3.4, 2), (90, 106, 2.4, 0),
                   (111, 132, 3.4, 1)]
MESSAGEBOX_ICICLES = [(10, 5), (15, 3), (37, 4), (62, 6), (67, 3), (96, 4), (117, 5), (122, 3)]


def messagebox(w, h, look, caps=MESSAGEBOX_CAPS, icicles_at=MESSAGEBOX_ICICLES, ring=5):
    """A frosty frame around a dark blue inset where text goes, with snow heaped on its top
    and icicles hanging from the frame into the inset. caps are the snow lumps (from x, to x,
    height, how far the middle drapes down), icicles_at their (x, length)."""
    g = Grid(w, h)
    shift = -1 if look == PRESSED else 0
    top = 3
    frame = rounded(0, top, w - 1, h - 1, [4, 2, 1, 1])
    # snow caps: lumps resting on the top edge, rising above it and draping over it
    snow = set()
    for (a, b, rise, drip) in caps:
        cx, half = (a + b) / 2, (b - a) / 2
        for x in range(a, b + 1):
            t = abs(x - cx) / half
            hgt = rise * math.sqrt(max(0.0, 1 - t * t)) + 0.3
            depth = 2 + (1 if t < 0.75 else 0) + (drip if t < 0.25 else 0)
            for y in range(top - int(hgt), top + depth + 1):
                snow.add((x, y))
    whole = frame | snow
    line = edge(whole)
    # icicles: (x, length); each tapers from 3 px wide at the frame to a 1 px tip
    icicles = set()
    y0 = top + ring + 1  # the inset's top row
    for (x, n) in icicles_at:
        for k in range(n):
            width = 3 if k == 0 else (2 if k < (n + 1) // 2 else 1)
            for dx in range(width):
                icicles.add((x + dx, y0 + k))
    inner = rounded(ring + 1, y0, w - 2 - ring, h - 2 - ring, [2, 1]) - icicles
    inner_line = edge(inner)
    for (x, y) in whole:
        if (x, y) in line:
            c = OUTLINE
        elif (x, y) in snow:
            above = (x, y - 1) in line
            below = (x, y + 1) not in snow
            c = "W" if above else ("F" if below else "w")
            if c == "w" and ((x * 7 + y * 3) % 23) == 0:
                c = "W"
        elif (x, y) in icicles:
            left = (x - 1, y) not in icicles
            c = "w" if left else "i"
            if (x, y + 1) not in icicles and not left:
                c = "B"
        elif (x, y) in inner_line:
            c = "N"
        elif (x, y) in inner:
            c = "D"
            if (x, y - 1) in inner_line or (x - 1, y) in inner_line:
                c = "N"  # the inset's shadow under the frame
            elif look == PRESSED and ((x, y - 2) in inner_line or (x - 2, y) in inner_line):
                c = "N"  # pressed in deeper
            elif (x, y + 1) in inner_line:
                c = "m"
        else:
            # the frame: lit from above, so top and left are light and bottom and right dark
            dt, db = y - top, h - 1 - y
            dl, dr = x, w - 1 - x
            d = min(dt, db, dl, dr)
            if d == dt:
                c = "F" if dt == 1 else "i"
            elif d == db:
                c = "m" if db == 1 else "B"
            elif d == dl:
                c = "F" if dl == 1 else "i"
            else:
                c = "B" if dr == 1 else "i"
            if (x, y + 1) in inner_line and y < h // 2:
                c = "B"  # the frame's inner edge: shade above the inset, light below it
            if (x, y - 1) in inner_line and y > h // 2:
                c = "F"
            if c == "i" and ((x * 5 + y * 11) % 29) == 0:
                c = "F"  # frost speckles
        if (x, y) not in inner:  # the inset keeps its blue so text reads the same
            c = step(c, shift) if c != OUTLINE else c
        g.set(x, y, c)
    return g


# --- Icons ---------------------------------------------------------------------------------
# '#' is the icon's light body, '+' a frost part, 'o' an ice part, 'r' red, 'k' a dark
# line inside the body, 'x' a thin dark line outside it; the outline is added around.

ICONS = {}

ICONS["play"] = """
................
................
................
.....##.........
.....####.......
.....######.....
.....########...
.....#########..
.....#########..
.....########...
.....######.....
.....####.......
.....##.........
................
................
................
"""

ICONS["double_play"] = """
................
................
................
..#......#......
..##.....##.....
..###....###....
..####...####...
..#####..#####..
..#####..#####..
..####...####...
..###....###....
..##.....##.....
..#......#......
................
................
................
"""

ICONS["cart"] = """
................
................
.###............
...#............
...############.
...############.
....#........#..
....##########..
.....########...
.....#..........
.....##########.
................
......##...##...
......##...##...
................
................
"""

ICONS["map"] = """
................
................
......oooo......
.#####oooo#####.
.#####oooo#r#r#.
.#####oooo##r##.
.#####oooo#r#r#.
.#####oooo#k###.
.#####ookoo####.
.#####oooo#####.
.###k#kooo#####.
.#k###oooo#####.
.#####oooo#####.
.#####....#####.
................
................
"""

ICONS["share"] = """
................
............##..
...........####.
..........#####.
........##..##..
......##........
..##.#..........
.####...........
.####...........
..##.#..........
......##........
........##..##..
..........#####.
...........####.
............##..
................
"""

ICONS["back"] = """
................
.....#..........
....##..........
...###..........
..##########....
.#############..
..#############.
...###.....####.
....##......###.
.....#......###.
...........####.
.......########.
.......#######..
.......#####....
................
................
"""

ICONS["pause"] = """
................
................
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
...####..####...
................
................
................
"""

ICONS["note"] = """
................
................
......########..
......########..
......#......#..
......#......#..
......#......#..
......#......#..
......#......#..
...####...####..
..#####..#####..
..#####..#####..
...###....###...
................
................
................
"""

ICONS["jump"] = """
................
.......##.......
......####......
.....######.....
....########....
...##########...
..############..
......####......
......####......
......####......
......####......
......####......
......####......
......####......
................
................
"""


ICONS["gear"] = """
................
......####......
..##..####..##..
..############..
...##########...
...####..####...
.#####....#####.
.####......####.
.####......####.
.#####....#####.
...####..####...
...##########...
..############..
..##..####..##..
......####......
................
"""


def parse(text):
    rows = [r for r in text.strip("\n").split("\n")]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), rows
    return rows


def icon(rows):
    """Paints an icon drawn with the characters above: a white body with a frost shade along
    the lower edges of thick parts, and a dark outline all round."""
    body = {(x, y) for y, r in enumerate(rows) for x, c in enumerate(r) if c not in ".x"}
    g = Grid(16, 16)
    for (x, y) in body:
        c = rows[y][x]
        if c == "#":
            c = "W"
            if (x, y + 1) not in body and (x, y - 1) in body and (x, y - 2) in body:
                c = "F"
        elif c == "+":
            c = "F"
        elif c == "o":
            c = "i"
        elif c == "r":
            c = "R"
        elif c == "k":
            c = OUTLINE
        g.set(x, y, c)
    for y in range(16):
        for x in range(16):
            if rows[y][x] == "x":
                g.set(x, y, OUTLINE)  # a thin dark line, outside the body
            if (x, y) in body:
                continue
            if any((x + dx, y + dy) in body for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                g.set(x, y, OUTLINE)
    return g


ICON_ORDER = ["play", "double_play", "cart", "gear", "map", "share", "back", "pause", "resume",
              "note", "jump"]


def icons():
    frames = []
    for name in ICON_ORDER:
        if name == "resume":
            rows = parse(ICONS["play"])
        else:
            rows = parse(ICONS[name])
        frames.append(icon(rows))
    return "spr_icons", 16, 16, (8, 8), frames


# --- Output ----------------------------------------------------------------------------------

def write(path, header, sprites, notes):
    out = [header]
    for (name, w, h, (ox, oy), frames), note in zip(sprites, notes):
        out.append("")
        out.append(f"sprite {name}")
        out.append(f"size {w} {h}")
        out.append(f"origin {ox} {oy}")
        out.append(f"frames {len(frames)}  # {note}")
        for f in frames:
            assert (f.w, f.h) == (w, h)
            out.append("frame")
            out.extend(f.rows())
    with open(path, "w") as fh:
        fh.write("\n".join(out) + "\n")


def main():
    looks = "0 idle, 1 highlighted, 2 pressed, 3 disabled"
    widgets = [
        button_sprite("spr_button", 72, 22),
        button_sprite("spr_button_small", 44, 18),
        button_sprite("spr_button_icon", 28, 28),
        ("spr_messagebox", 136, 76, (68, 38),
         [messagebox(136, 76, k) for k in (IDLE, IDLE, PRESSED, IDLE)]),
    ]
    write(os.path.join(OUT, "ui_widgets.txt"),
          "# Menu widgets: buttons (the label is drawn on top by the game) and the message box.\n"
          "# Drawn by tools/art/ui_gen.py; edit there and run it again.",
          widgets, [looks, looks, looks, "0 normal, 1 the same, 2 pressed, 3 the same as 0"])
    write(os.path.join(OUT, "ui_icons.txt"),
          "# The menu icons drawn on icon buttons, one per frame.\n"
          "# Drawn by tools/art/ui_gen.py; edit there and run it again.",
          [icons()],
          ["0 play, 1 double play, 2 shop, 3 options, 4 episodes, 5 share, 6 back, 7 pause, "
           "8 resume, 9 music, 10 jump"])


if __name__ == "__main__":
    main()
