#!/usr/bin/env python3
"""Draws the pictures of the game's screens and the episode button fonts.

    screens_art.py                  rewrites assets/sprites/ui_screens.txt and
                                    assets/fonts/button_episodes.txt
    screens_art.py --preview DIR    also writes preview sheets (PNG, for looking only) to DIR

The widgets (tick box, slider, the pause, jump and music buttons) are built from the shapes of
ui_gen.py so they match the menu buttons. The episode buttons are framed little scenes, the
control-scheme demonstrations small looping animations, and the two episode fonts are the button
font's glyphs restyled one by one, keeping every glyph's width so a label takes the same room in
every episode. Every layout comes from fixed numbers or a fixed seed: a run writes the same files.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui_gen as U  # noqa: E402
from ui_gen import IDLE, HIGHLIGHT, PRESSED, DISABLED, OUTLINE, Grid, edge, rounded, step  # noqa: E402

ROOT = U.ROOT
SPRITES = os.path.join(ROOT, "assets", "sprites")
FONTS = os.path.join(ROOT, "assets", "fonts")
LOOKS = (IDLE, HIGHLIGHT, PRESSED, DISABLED)


# --- small drawing helpers ------------------------------------------------------------------

def blank(w, h):
    return Grid(w, h)


def paste(g, rows, x0, y0):
    """Draws the opaque characters of rows onto g with its top left at (x0, y0)."""
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != ".":
                g.set(x0 + x, y0 + y, c)


def rows_of(text):
    return [r.strip() for r in text.strip("\n").split("\n") if r.strip()]


def outline_around(g, colour=OUTLINE, diagonal=True):
    """A dark ring round every opaque pixel, into the transparent ones."""
    solid = {(x, y) for y in range(g.h) for x in range(g.w) if g.get(x, y) != "."}
    near = ((-1, 0), (1, 0), (0, -1), (0, 1))
    if diagonal:
        near += ((-1, -1), (1, -1), (-1, 1), (1, 1))
    for y in range(g.h):
        for x in range(g.w):
            if (x, y) not in solid and any((x + dx, y + dy) in solid for dx, dy in near):
                g.set(x, y, colour)


def icon_on(g, art, x0, y0):
    """Paints an icon body drawn with '#' (white, frost-shaded along its lower edges) with a
    dark outline round it, the way the menu icons are painted."""
    body = {(x0 + x, y0 + y) for y, r in enumerate(art) for x, c in enumerate(r) if c != "."}
    for (x, y) in body:
        c = "W"
        if (x, y + 1) not in body and (x, y - 1) in body and (x, y - 2) in body:
            c = "F"
        g.set(x, y, c)
    for y in range(g.h):
        for x in range(g.w):
            if (x, y) in body:
                continue
            if any((x + dx, y + dy) in body for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                g.set(x, y, OUTLINE)


GREYS = "12Q3q4TW"  # dark to light, for greying a picture out


def lum(c):
    r, gg, b = U_PAL[c]
    return 0.3 * r + 0.59 * gg + 0.11 * b


def greyed(c):
    """The grey of GREYS nearest to colour c's brightness, a little flattened towards the
    middle so a greyed picture reads as switched off."""
    if c == "." or c == OUTLINE:
        return c
    v = 40 + 0.75 * lum(c)
    return min(GREYS, key=lambda g: abs(lum(g) - v))


def load_palette():
    pal = {}
    for line in open(os.path.join(ROOT, "assets", "palette.txt")):
        if line.lstrip().startswith("#"):
            continue
        w = line.split("#", 1)[0].split()
        if len(w) == 5:
            pal[w[0]] = tuple(int(v) for v in w[2:])
    return pal


U_PAL = load_palette()


class Sprite:
    def __init__(self, name, w, h, origin, frames, note):
        self.name, self.w, self.h, self.origin, self.frames, self.note = \
            name, w, h, origin, frames, note
        for f in frames:
            assert (f.w, f.h) == (w, h), name
            for r in f.rows():
                for c in r:
                    assert c == "." or c in U_PAL, (name, c)


# --- tick box, slider, the small round buttons ------------------------------------------------

def tickbox(look):
    """A small square button with a dark well in its face; ticked, it stays pressed in and a
    white tick stands out of the well."""
    ticked = look == 2
    g = U.button(14, 14, PRESSED if look in (1, 2) else IDLE, lip=2)
    top = 1 if look in (1, 2) else 0
    well = rounded(3, top + 3, 10, top + 8, [1])
    for (x, y) in well:
        c = "D"
        if (x, y - 1) not in well or (x - 1, y) not in well:
            c = "N"  # the well's shadow under the rim
        elif (x, y + 1) not in well:
            c = "m"
        g.set(x, y, c)
    if ticked:
        tick = rows_of("""
        .......##
        ......##.
        .##..##..
        ..####...
        ...##....
        """)
        icon_on(g, tick, 2, top + 3)
    return g


def slider_track(filled):
    """A column of the slider's track; the game stretches it across the track's length."""
    g = blank(4, 6)
    col = ["1", "w", "i", "B", "m", "1"] if filled else ["1", "N", "D", "D", "m", "1"]
    for y, c in enumerate(col):
        for x in range(4):
            g.set(x, y, c)
    return g


def slider_end(right):
    """The rounded caps of the track: the left one in the filled colours (the filled part
    grows from it), the right one in the empty colours."""
    g = blank(3, 6)
    col = ["1", "N", "D", "D", "m", "1"] if right else ["1", "w", "i", "B", "m", "1"]
    for y in range(6):
        for x in range(3):
            outer = 0 if not right else 2
            if x == outer:
                c = "1" if 1 <= y <= 4 else "."
            else:
                c = col[y]
            g.set(x, y, c)
    return g


def slider_knob(held):
    g = U.button(8, 12, HIGHLIGHT if held else IDLE, lip=2)
    top = 0
    for y in (4, 6):  # two grip lines across the face
        for x in (2, 3, 4, 5):
            g.set(x, top + y, "m" if not held else "B")
    return g


PAUSE_ART = rows_of("""
###..###
###..###
###..###
###..###
###..###
###..###
###..###
###..###
""")

JUMP_ART = rows_of("""
....##....
...####...
..######..
.########.
##########
...####...
...####...
...####...
...####...
""")

NOTE_ART = rows_of("""
..####
..####
..#..#
..#..#
###.##
###.##
""")


def icon_button(w, h, art, look, lip=2):
    """A button of the menu style with its icon painted on; the icon drops with the face."""
    g = U.button(w, h, look, lip)
    top = 1 if look == PRESSED else 0
    face_bottom = h - 2 - (lip - 1 if look == PRESSED else lip)
    aw, ah = len(art[0]), len(art)
    x0 = (w - aw) // 2
    y0 = top + (face_bottom + 1 - top - ah) // 2 + (1 if look == DISABLED else 0)
    icon_on(g, art, x0, y0)
    if look == DISABLED:
        for y in range(h):
            for x in range(w):
                c = g.get(x, y)
                if c in "WF":
                    g.set(x, y, "4" if c == "W" else "3")
    return g


def lock():
    """A gold padlock with a steel shackle and a dark keyhole."""
    g = blank(14, 16)
    shackle = {(x, y) for y in range(0, 8) for x in range(14)
               if 3.0 <= math.hypot(x - 6.5, max(0.0, 6 - y) * 1.05) <= 5.0 and y <= 7}
    for (x, y) in shackle:
        c = "4" if x < 7 else "3"
        if y <= 1:
            c = "T"
        g.set(x, y, c)
    body = rounded(1, 7, 12, 15, [1])
    line = edge(body)
    for (x, y) in body:
        if (x, y) in line:
            c = OUTLINE
        else:
            c = "J"
            if y == 8:
                c = "Z"
            elif x == 2:
                c = "Y"
            elif y == 14 or x == 11:
                c = "j"
        g.set(x, y, c)
    for y in range(10, 14):  # the keyhole
        g.set(6, y, OUTLINE)
        g.set(7, y, OUTLINE)
    g.set(5, 10, "j")
    g.set(8, 10, "j")
    # the shackle's dark outline
    solid = {(x, y) for (x, y) in shackle}
    for y in range(0, 8):
        for x in range(14):
            if (x, y) in solid or g.get(x, y) != ".":
                continue
            if any((x + dx, y + dy) in solid for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                g.set(x, y, OUTLINE)
    return g


def widgets():
    out = [
        Sprite("spr_tickbox", 14, 14, (7, 7), [tickbox(k) for k in range(3)],
               "0 unticked, 1 pressed, 2 ticked"),
        Sprite("spr_slider_track", 4, 6, (0, 3), [slider_track(False), slider_track(True)],
               "0 empty, 1 filled; stretched across the track"),
        Sprite("spr_slider_end", 3, 6, (1, 3), [slider_end(False), slider_end(True)],
               "0 left cap, 1 right cap"),
        Sprite("spr_slider_knob", 8, 12, (4, 6), [slider_knob(False), slider_knob(True)],
               "0 idle, 1 held"),
        Sprite("spr_pause_button", 20, 20, (10, 10),
               [icon_button(20, 20, PAUSE_ART, k) for k in LOOKS], "looks: " + LOOK_NOTE),
        Sprite("spr_jump_button", 40, 24, (20, 12),
               [icon_button(40, 24, JUMP_ART, k) for k in LOOKS], "looks: " + LOOK_NOTE),
        Sprite("spr_music_button", 16, 16, (8, 8),
               [icon_button(16, 16, NOTE_ART, k) for k in LOOKS],
               "looks: " + LOOK_NOTE + "; a note, for the music credit"),
        Sprite("spr_lock", 14, 16, (7, 8), [lock()], "over a locked episode's button"),
    ]
    return out


LOOK_NOTE = "0 idle, 1 highlighted, 2 pressed, 3 disabled"


# --- the episode buttons ---------------------------------------------------------------------
# Each is a little scene in a window of 26 x 32 pixels inside a frame in the buttons' style.

WIN_W, WIN_H = 26, 32

MINI_PENGUIN = rows_of("""
...NNN..
..NDDNN.
.NDNWWW.
.NNNW0WA
.NNNWWAA
1NNWWWW.
1NNWWWF.
.1NFFFi.
..AA.AA.
""")


def scene_first():
    """The first episode: a penguin on grassy platforms under a light blue sky."""
    g = blank(WIN_W, WIN_H)
    for y in range(WIN_H):
        for x in range(WIN_W):
            g.set(x, y, "B" if y < 20 else "i")
    for y in range(17, 20):  # the haze dithers into the lighter horizon
        for x in range(WIN_W):
            if (x + y) % 2 == 0:
                g.set(x, y, "i")
    # clouds
    for (cx, cy, rx) in ((6, 6, 4.5), (10, 5, 3.5), (20, 11, 3.5), (23, 10, 2.6)):
        for y in range(WIN_H):
            for x in range(WIN_W):
                d = ((x + .5 - cx) / rx) ** 2 + ((y + .5 - cy) / (rx * 0.55)) ** 2
                if d <= 1:
                    g.set(x, y, "W" if y < cy else "w")
    for x in range(3, 13):
        if g.get(x, 7) in "Ww":
            g.set(x, 7, "F")  # the clouds' shaded undersides
    for x in range(17, 26):
        if g.get(x, 12) in "Ww":
            g.set(x, 12, "F")

    def platform(x0, x1, y0, rows=5):
        for x in range(x0, x1 + 1):
            for k in range(rows):
                y = y0 + k
                if k == 0:
                    c = "L" if (x * 7) % 5 else "G"
                elif k == 1:
                    c = "G"
                elif k == rows - 1:
                    c = "x"
                else:
                    c = "X" if (x + k) % 4 else "n"
                g.set(x, y, c)
            if x in (x0, x1):
                for k in range(rows):
                    g.set(x, y0 + k, "E" if k < 2 else "x")
        for x in range(x0, x1 + 1, 3):  # grass blades over the edge
            g.set(x, y0 - 1, "L")
        for x in range(x0 + 1, x1, 4):
            g.set(x, y0 + rows, "x")  # dangling roots

    platform(15, 27, 15, 4)
    platform(-2, 14, 25, 7)
    paste(g, MINI_PENGUIN, 4, 16)
    for (x, y, c) in ((12, 24, "p"), (12, 23, "W"), (22, 14, "W"), (22, 13, "Y")):  # flowers
        g.set(x, y, c)
    return g


def scene_castle():
    """The castle: dark stone walls, a torch burning on the left, a red banner on the right."""
    g = blank(WIN_W, WIN_H)
    for y in range(WIN_H):
        row, k = divmod(y, 5)
        for x in range(WIN_W):
            off = 0 if row % 2 == 0 else 4
            c = "s" if k == 0 else ("S" if k < 4 else "s")
            if (x + off) % 8 == 0 and k != 0:
                c = "2"  # the mortar between bricks
            if k == 0:
                c = "2"
            if k == 1 and (x + off) % 8 != 0:
                c = "S"
            g.set(x, y, c)
    # a few darker and lighter bricks
    for (bx, by, c) in ((9, 1, "s"), (17, 3, "t"), (1, 4, "s"), (13, 5, "s")):
        for y in range(by * 5 + 1, by * 5 + 5):
            off = 0 if by % 2 == 0 else 4
            for x in range(bx, bx + 7):
                if (x + off) % 8 != 0 and g.get(x, y) != "2":
                    g.set(x, y, c)
    # torchlight warms the stones round the flame
    tx, ty = 5, 11
    for y in range(WIN_H):
        for x in range(WIN_W):
            d = math.hypot(x - tx, (y - ty) * 1.1)
            c = g.get(x, y)
            if d < 7.5 and c in "sS":
                g.set(x, y, {"s": "S", "S": "t"}[c] if d < 4.5 else ("S" if c == "s" else c))
            elif c == "2" and d < 4.5:
                g.set(x, y, "s")
    torch = rows_of("""
    ..Z..
    .YZY.
    .oYo.
    hoYoh
    .hoh.
    .xXx.
    ..x..
    .2x2.
    ..2..
    """)
    paste(g, torch, tx - 2, ty - 4)
    # the banner: a rod with gold-less caps, red cloth with darker folds and a snowflake
    for x in range(13, 25):
        g.set(x, 6, "x")
    g.set(12, 6, "2")
    g.set(25, 6, "2")
    for y in range(7, 24):
        for x in range(14, 24):
            tail = y - 19
            if tail > 0 and abs(x - 18.5) < tail * 1.1:
                continue  # the swallow-tail cut
            c = "R"
            if x in (16, 21):
                c = "r"
            if x == 14 or x == 23:
                c = "r"
            g.set(x, y, c)
    flake = rows_of("""
    W.W.W
    .WWW.
    WWWWW
    .WWW.
    W.W.W
    """)
    paste(g, flake, 16, 10)
    # the floor: pale stone slabs
    for x in range(WIN_W):
        g.set(x, 27, "T")
        g.set(x, 28, "S")
        for y in range(29, WIN_H):
            g.set(x, y, "s" if (x + (y > 30) * 4) % 8 else "2")
    return g


def scene_halloween():
    """Halloween: a purple night, a big moon, a gravestone on a dark hill."""
    g = blank(WIN_W, WIN_H)
    for y in range(WIN_H):
        for x in range(WIN_W):
            c = "U" if y < 8 else ("u" if y < 17 else "V")
            if y in (7, 16) and (x + y) % 2:
                c = "u" if y == 7 else "V"
            g.set(x, y, c)
    cx, cy, r = 17.5, 8.5, 5.6
    for y in range(WIN_H):
        for x in range(WIN_W):
            d = math.hypot(x + .5 - cx, y + .5 - cy)
            if d <= r:
                c = "Z"
                if x + .5 - cx + (y + .5 - cy) > r * 0.9:
                    c = "d"
                g.set(x, y, c)
            elif d <= r + 1.3 and g.get(x, y) in "Uu":
                g.set(x, y, "u" if g.get(x, y) == "U" else "V")  # a faint halo
    for (x, y) in ((15, 6), (16, 6), (20, 9)):
        g.set(x, y, "d")  # craters
    for (x, y) in ((3, 3), (8, 1), (11, 6), (24, 2), (5, 11), (23, 16), (1, 15)):
        g.set(x, y, "a" if (x + y) % 3 else "W")
    # a bat crossing the moon
    for (x, y) in ((3, 8), (4, 7), (5, 8), (6, 8), (7, 8), (8, 7), (9, 8), (5, 9), (7, 9),
                   (6, 9)):
        g.set(x, y, "1")
    # the hill, with a grassy crest
    for x in range(WIN_W):
        top = int(22 + 2.5 * math.cos((x - 6) / 7.0))
        for y in range(top, WIN_H):
            c = "U" if y > top + 1 else ("E" if y == top else "f")
            if y > top + 4 and (x * 3 + y) % 7 == 0:
                c = "x"
            g.set(x, y, c)
    stone = rows_of("""
    ...1111...
    ..1TTTt1..
    .1TTTTtS1.
    .1TT1tSS1.
    .1T111SS1.
    .1TT1tSS1.
    .1TT1tSS1.
    .1TTTtSS1.
    .1TtttSS1.
    .1tTtSSs1.
    1ffEfEff1.
    """)
    paste(g, stone, 3, 14)
    # a little wooden cross behind, on the right
    for y in range(18, 25):
        g.set(21, y, "n")
    for x in range(19, 24):
        g.set(x, 20, "n")
    g.set(21, 17, "x")
    return g


def crystal(g, bx, by, angle, length, width):
    """A pale six-sided ice crystal growing from (bx, by) at angle (degrees, 90 is up), edged in
    the caves' deep blue."""
    ca, sa = math.cos(math.radians(angle)), -math.sin(math.radians(angle))
    tip = width * 0.9
    body = {}
    for y in range(g.h):
        for x in range(g.w):
            px, py = x + .5 - bx, y + .5 - by
            u = px * ca + py * sa
            v = -px * sa + py * ca
            half = width / 2
            if u < 0 or u > length:
                continue
            if u > length - tip:
                half *= (length - u) / tip
            if abs(v) > half:
                continue
            c = "W" if v < -half / 3 else ("F" if v < half / 3 else "c")
            body[(x, y)] = c
    for (x, y), c in body.items():
        g.set(x, y, c)
    for (x, y) in body:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if q not in body:
                g.set(q[0], q[1], "D")


def scene_christmas():
    """The Christmas ice caves: faceted blue ice, icicles, pale crystals, snow on the floor."""
    g = blank(WIN_W, WIN_H)
    rnd = random.Random(4)
    # the cave's faceted ice wall: flat facets of three blues with light seams between them
    seeds = [(3, 8, "i"), (12, 5, "B"), (22, 9, "m"), (6, 19, "B"), (16, 16, "i"),
             (24, 22, "B"), (13, 25, "b")]
    for y in range(WIN_H):
        for x in range(WIN_W):
            d = sorted((math.hypot(x - sx, (y - sy) * 0.8), c) for sx, sy, c in seeds)
            g.set(x, y, "F" if d[1][0] - d[0][0] < 0.9 else d[0][1])
    # icicles from the snowy ceiling
    for x in range(WIN_W):
        g.set(x, 0, "W")
        g.set(x, 1, "w" if x % 5 else "F")
    for (x, n) in ((1, 7), (6, 4), (10, 9), (15, 5), (19, 7), (23, 4)):
        for k in range(n):
            wdt = 3 if k < n // 3 else (2 if k < (2 * n) // 3 else 1)
            for dx in range(wdt):
                g.set(x + dx, 2 + k, "W" if dx == 0 else ("F" if dx == 1 else "i"))
            g.set(x + wdt, 2 + k, "D")
            if x > 0:
                g.set(x - 1, 2 + k, "D")
        g.set(x, 2 + n, "D")
    for (bx, a, n, wd) in ((6, 56, 13, 4.5), (12, 124, 12, 4.5), (8, 80, 19, 6),
                           (10, 102, 16, 5), (21, 72, 11, 4), (23, 106, 14, 5)):
        crystal(g, bx, 29, a, n, wd)
    # the snow floor, mounded
    for x in range(WIN_W):
        top = int(26.5 + 1.5 * math.sin(x / 3.1))
        g.set(x, top - 1, "D")
        for y in range(top, WIN_H):
            g.set(x, y, "W" if y == top else ("w" if y < top + 3 else "F"))
    for _ in range(8):  # snowflakes drifting
        x, y = rnd.randrange(2, WIN_W - 2), rnd.randrange(11, 20)
        if g.get(x, y) in "mBib":
            g.set(x, y, "W")
    return g


SCENES = [scene_first, scene_castle, scene_halloween, scene_christmas]


def episode_button(scene, look):
    """The scene in an ice frame: the frame brightens when highlighted, drops a pixel and
    darkens when pressed; a disabled button is grey all over."""
    w, h, lip = 32, 40, 2
    g = U.button(w, h, look, lip)
    top = 1 if look == PRESSED else 0
    x0, y0 = 3, top + 3
    for y in range(WIN_H):
        for x in range(WIN_W):
            c = scene.get(x, y)
            if c == ".":
                continue
            g.set(x0 + x, y0 + y, greyed(c) if look == DISABLED else c)
    # a dark inner edge round the window, lit below it
    for x in range(x0 - 1, x0 + WIN_W + 1):
        g.set(x, y0 - 1, "N" if look != DISABLED else "Q")
        g.set(x, y0 + WIN_H, "F" if look == HIGHLIGHT else ("i" if look != DISABLED else "q"))
    for y in range(y0 - 1, y0 + WIN_H):
        g.set(x0 - 1, y, "N" if look != DISABLED else "Q")
        g.set(x0 + WIN_W, y, "N" if look != DISABLED else "Q")
    if look == HIGHLIGHT:
        # a bright white rim all round the window
        for y in range(h):
            for x in range(w):
                c = g.get(x, y)
                inside = x0 - 1 <= x <= x0 + WIN_W and y0 - 1 <= y <= y0 + WIN_H
                if c in (OUTLINE, ".") or inside:
                    continue
                g.set(x, y, "W" if y < y0 + WIN_H + 1 else step(c, 1))
    return g


def episode_buttons():
    out = []
    for i, scene in enumerate(SCENES):
        s = scene()
        out.append(Sprite(f"spr_level{i + 1}", 32, 40, (16, 20),
                          [episode_button(s, k) for k in LOOKS], LOOK_NOTE))
    return out


# --- the new-top-score panel and its backdrop tile ----------------------------------------------

# Wide enough for "NEW TOP SCORE!" in the title font (149 px) with a margin.
PANEL_W = 164
PANEL_CAPS = [(3, 26, 3.4, 1), (31, 52, 2.4, 0), (58, 105, 3.6, 2), (111, 132, 2.4, 0),
              (137, 160, 3.4, 1)]
PANEL_ICICLES = [(9, 4), (15, 3), (44, 3), (70, 5), (76, 3), (88, 4), (117, 3), (145, 4),
                 (151, 3)]


def panel():
    """The message box's frosty frame round a tall inset, a gold rim inside it: the title goes
    in its upper half, the score in its lower."""
    g = U.messagebox(PANEL_W, 64, IDLE, PANEL_CAPS, PANEL_ICICLES, ring=4)
    # the gold rim: a rounded rectangle two pixels in from the inset's edge, under the icicles
    x0, y0, x1, y1 = 8, 11, PANEL_W - 9, 56
    rim = edge(rounded(x0, y0, x1, y1, [1]))
    for (x, y) in rim:
        if g.get(x, y) == "D":
            g.set(x, y, "J" if (y == y0 or x == x0) else "j")
    for (cx, cy) in ((12, 53), (PANEL_W - 13, 53)):  # little gold stars in the lower corners
        for (dx, dy, c) in ((0, 0, "Z"), (-1, 0, "J"), (1, 0, "J"), (0, -1, "J"), (0, 1, "J")):
            g.set(cx + dx, cy + dy, c)
    return g


def newtop_tile():
    """A seamless tile of soft diagonal stripes strewn with snowflakes; the screen lays it at a
    quarter opacity over grey, so it only hints at its colours."""
    g = blank(64, 64)
    for y in range(64):
        for x in range(64):
            k = (x + y) % 16
            g.set(x, y, "i" if k < 8 else "B")
            if k in (0, 8):
                g.set(x, y, "F" if k == 0 else "b")
    big = rows_of("""
    ..W.W..
    W..W..W
    .W.W.W.
    ..WWW..
    WWWWWWW
    ..WWW..
    .W.W.W.
    W..W..W
    ..W.W..
    """)
    small = rows_of("""
    .W.
    WWW
    .W.
    """)
    tiny = ["W"]
    for (pic, x, y) in ((big, 6, 5), (small, 27, 14), (big, 40, 30), (small, 12, 40),
                        (tiny, 52, 8), (small, 58, 54), (tiny, 30, 52), (tiny, 20, 26),
                        (big, 60, 61), (tiny, 45, 47)):
        for j, r in enumerate(pic):
            for i, c in enumerate(r):
                if c != ".":
                    g.px[(y + j) % 64][(x + i) % 64] = c
    return g


# --- the settings screens' band border ------------------------------------------------------------
# Tiles sit side by side from x 0; with the view 180 wide the right end piece is the sixth tile, at
# x 160, so its ornament finishes at its column 19 (the view's edge) and the rest stays empty.

def border_row(x, y):
    """The frieze's colour at (x, y) of the endless row: a deep blue strip between light and dark
    rules, with ice diamonds every 8 pixels."""
    if y in (0, 7):
        return OUTLINE
    if y == 1:
        return "F"
    if y == 6:
        return "m"
    k = x % 8
    half = (1, 2, 2, 1)[y - 2]
    if abs(k - 3.5) < half:
        return "W" if y < 4 else "i"
    if k == 7 and y in (3, 4):
        return "b"
    return "D"


def border_knob(g, x0):
    """A round ice gem finishing the row, 8 pixels wide from x0."""
    for y in range(8):
        for x in range(8):
            d = math.hypot(x - 3.5, y - 3.5)
            if d > 4.1:
                continue
            c = OUTLINE if d > 3.1 else ("W" if x + y < 5 else ("F" if x + y < 8 else "i"))
            if d <= 3.1 and x + y > 9:
                c = "m"
            g.set(x0 + x, y, c)


def border(piece):
    g = blank(32, 8)
    end = 20 if piece == 2 else 32
    for y in range(8):
        for x in range(end):
            g.set(x, y, border_row(x, y))
    if piece == 0:
        border_knob(g, 0)
    elif piece == 2:
        border_knob(g, 12)
    return g


# --- the unlock burst ---------------------------------------------------------------------------

BURST_RAMP = "WZYJj"  # bright to faded


def unlock_burst(t, n=10):
    """Frame t of the burst: a white flash that opens into gold rays and a ring of sparkles,
    thinning out as it goes; the last frame is held while the effect fades, so it keeps a few
    sparkles."""
    g = blank(64, 64)
    cx = cy = 31.5
    life = t / (n - 1)
    rnd = random.Random(11)
    # the rays: twelve, long and short in turn, leaving the middle as the burst opens
    for k in range(12):
        a = math.radians(k * 30 + 15 * life)
        reach = (7 + 26 * min(1.0, t / 4)) * (1.0 if k % 2 == 0 else 0.62)
        inner = max(0.0, (t - 3) * 4.2) * (1.0 if k % 2 == 0 else 0.62)
        if inner >= reach - 1:
            continue
        r = inner
        while r <= reach:
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            f = (r - inner) / max(1.0, reach - inner)
            shade = min(3, int(f * 2.2 + life * 2.4))
            if t >= 7 and f < 0.5:
                r += 0.5
                continue  # only the tips are left at the end
            wide = r < reach * 0.55 and t < 6
            c = BURST_RAMP[shade]
            if t >= 6 and int(r) % 2:
                r += 1
                continue  # dotted as it fades
            g.set(int(x), int(y), c)
            if wide:
                g.set(int(x + math.sin(a) * 0.9), int(y - math.cos(a) * 0.9),
                      BURST_RAMP[min(4, shade + 1)])
            r += 0.5
    # the flash and the opening ring
    if t < 5:
        rad = 3 + 2.2 * t
        for y in range(64):
            for x in range(64):
                d = math.hypot(x + .5 - 32, y + .5 - 32)
                if t < 3 and d < rad - 1.5:
                    g.set(x, y, "W" if d < rad * 0.6 else "Z")
                elif abs(d - rad) < 0.8 and t >= 1:
                    g.set(x, y, BURST_RAMP[min(2, t - 1)])
    # sparkles flung outwards, twinkling
    for k in range(14):
        a = rnd.uniform(0, 2 * math.pi)
        speed = rnd.uniform(2.0, 3.2)
        start = rnd.randrange(0, 4)
        if t < start:
            continue
        r = 6 + 8 * speed * (1 - math.exp(-(t - start) * 0.3))  # slowing as they spread
        x, y = int(cx + math.cos(a) * r), int(cy + math.sin(a) * r)
        big = (t + k) % 3 == 0
        core = "W" if life < 0.7 or big else "Z"
        arm = "Y" if life < 0.6 or big else "J"
        g.set(x, y, core)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            g.set(x + dx, y + dy, arm)
            if big:
                g.set(x + 2 * dx, y + 2 * dy, "J" if life < 0.6 else "j")
    return g


# --- the snowy banner -----------------------------------------------------------------------------

def load_font(path):
    """A glyph strip: its header lines and {char: rows}."""
    lines = open(path).read().split("\n")
    header, glyphs, order, i, height = [], {}, [], 0, None
    while i < len(lines):
        ln = lines[i]
        if ln.startswith("glyph "):
            ch = ln[6:]
            glyphs[ch] = lines[i + 1:i + 1 + height]
            order.append(ch)
            i += 1 + height
            continue
        w = ln.split()
        if w and w[0] == "height":
            height = int(w[1])
        if not glyphs:
            header.append(ln)
        i += 1
    return header, glyphs, order


BUTTON_FONT = os.path.join(FONTS, "button.txt")


def glyph_width(rows):
    return max((len(r.rstrip(".")) for r in rows), default=0)


BANNER_TEXT = "Christmas Edition!"


def snow_banner_frames():
    """"Christmas Edition!" in snowy letters, a few more of them in every frame: white letters
    shading to frost at their feet, snow heaped on their tops, a navy outline so they read on
    the pale ice, and a few flakes over the letters already there."""
    header, glyphs, _ = load_font(BUTTON_FONT)
    space = 4
    x, placed = 0, []
    for ch in BANNER_TEXT:
        if ch == " ":
            x += space + 1
            continue
        placed.append((ch, x))
        x += glyph_width(glyphs[ch]) + 1
    total = x - 1
    left, base = (120 - total) // 2, 8  # glyph row 0 lands on banner row 8
    letters = len(placed)
    # snowflakes over the words: (x, y, a plus or a dot), each showing once the letter under
    # it is there
    flakes = [(left + 3, 3, True), (left + 16, 2, True), (left + 30, 4, True),
              (left + 45, 2, True), (left + 60, 3, True), (left + 74, 2, True),
              (left + 88, 4, True), (left + 101, 2, True), (left - 2, 20, True),
              (left + total + 1, 19, True)]
    frames = []
    for k in range(8):
        shown = -(-letters * (k + 1) // 8)
        g = blank(120, 24)
        body = set()
        for ch, gx in placed[:shown]:
            for j, r in enumerate(glyphs[ch]):
                for i, c in enumerate(r):
                    if c != ".":
                        body.add((left + gx + i, base + j))
        caps = set()
        for y in range(24):  # snow lies on every top edge, overhanging it a little
            x = 0
            while x < 120:
                if (x, y) in body and (x, y - 1) not in body:
                    run = x
                    while (x, y) in body and (x, y - 1) not in body:
                        x += 1
                    n = x - run
                    for cx in range(run, x):
                        caps.add((cx, y - 1))
                    for cx in range(run + 1, x - 1):
                        if n >= 4 or (n == 3 and cx == run + 1):
                            caps.add((cx, y - 2))
                else:
                    x += 1
        solid = body | caps
        for (x, y) in solid:
            if (x, y) in caps:
                c = "W"
            else:
                row = y - base
                c = "W" if row <= 3 else ("w" if row <= 5 else ("F" if row == 6 else "i"))
                if (x, y + 1) not in body and row < 6:
                    c = "F"  # the underside of a bar
            g.set(x, y, c)
        for y in range(24):
            for x in range(120):
                if (x, y) in solid:
                    continue
                if any((x + dx, y + dy) in solid for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    g.set(x, y, "N")
        edge_x = left + placed[shown - 1][1] + 6
        for (fx, fy, plus) in flakes:
            if fx > edge_x and k < 7:
                continue
            g.set(fx, fy, "W")
            if plus:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    g.set(fx + dx, fy + dy, "F")
        frames.append(g)
    return frames


def screen_pieces():
    return [
        Sprite("spr_panel", PANEL_W, 64, (PANEL_W // 2, 32), [panel()],
               "the new-top-score panel: the title above the middle, the score below it"),
        Sprite("bg_newtop", 64, 64, (0, 0), [newtop_tile()],
               "a seamless tile, laid at a quarter opacity over grey"),
        Sprite("spr_border", 32, 8, (0, 0), [border(k) for k in range(3)],
               "0 left end, 1 middle, 2 right end (its ornament ends at column 19)"),
        Sprite("spr_unlock_effect", 64, 64, (32, 32), [unlock_burst(t) for t in range(10)],
               "a gold burst opening and thinning out; the last frame is held while it fades"),
        Sprite("spr_snow_banner", 120, 24, (60, 12), snow_banner_frames(),
               "\"Christmas Edition!\" building up letter by letter; the last frame complete"),
    ]


# --- the control-scheme demonstrations -----------------------------------------------------------
# 80 x 56 pictures, 12 frames played at 0.2 frames a game frame (one second round). Each shows the
# player's hand or keys and the penguin answering them, with a dark outline so it reads on every
# backdrop.

DEMO_W, DEMO_H, DEMO_N = 80, 56, 12

SCREEN_PENGUIN = rows_of("""
..NNN..
.NDNWW.
.NNW0WA
NNNWWW.
1NNWWF.
.1NFF..
..A.A..
""")


def flipped(rows):
    return [r[::-1] for r in rows]


def penguin_facing(left, small=False):
    art = SCREEN_PENGUIN if small else MINI_PENGUIN
    return flipped(art) if left else art


KEY_FACE, KEY_SIDE = "w", "4"


def key(g, x0, y0, w, h, down, arrow=None):
    """A keycap: a light face over a silver side; pressed, the face sinks onto the side and
    glows cream so the press shows at a glance."""
    depth = 1 if down else 3
    top = y0 + (3 - depth)
    shape = rounded(x0, top, x0 + w - 1, y0 + h - 1, [1])
    line = edge(shape)
    face_bottom = y0 + h - 1 - depth
    for (x, y) in shape:
        if (x, y) in line:
            c = OUTLINE
        elif y > face_bottom:
            c = KEY_SIDE if y == face_bottom + 1 else "3"
        else:
            c = ("Z" if y > top + 1 else "W") if down else (KEY_FACE if y > top + 1 else "W")
            if (x + 1, y) in line and not down:
                c = "T"
        g.set(x, y, c)
    if arrow:
        cx = x0 + w // 2 - 1
        cy = top + (face_bottom - top) // 2
        ink = "j" if down else "N"
        for k in range(4):  # a solid arrowhead and a short shaft
            for dy in range(-k, k + 1):
                x = cx + (k - 2 if arrow == "left" else 2 - k) + (1 if arrow == "right" else 0)
                g.set(x, cy + dy, ink)
        for dx in range(3):
            x = cx + 2 + dx if arrow == "left" else cx - 2 - dx + 1
            g.set(x, cy, ink)


def motion_lines(g, x, y, to_left):
    """Three short dashes trailing behind something on the move."""
    for k, dy in enumerate((1, 4, 7)):
        n = 3 if k == 1 else 2
        for i in range(n):
            xx = x + 2 + i if to_left else x - 2 - i
            g.set(xx, y + dy, "W")


def demo_keys(f):
    """The keyboard: the left arrow key and the right one pressed in turn, the penguin walking
    each way on its ledge; then the space bar and a jump."""
    g = blank(DEMO_W, DEMO_H)
    xs = [37, 34, 31, 31, 34, 37, 40, 40, 40, 40, 40, 40]
    hop = [0, 0, 0, 0, 0, 0, 0, 0, 4, 7, 4, 0]
    left_down, right_down, space_down = f in (0, 1, 2), f in (4, 5, 6), f in (8, 9, 10)
    # the ledge
    for x in range(14, 68):
        for k, c in enumerate(("W", "w", "F", "i", OUTLINE)):
            g.set(x, 22 + k, c)
    for y in range(22, 27):
        g.set(13, y, OUTLINE)
        g.set(68, y, OUTLINE)
    for x in range(14, 68, 6):
        g.set(x + 3, 25, "B")
    px, py = xs[f] - 4, 13 - hop[f]
    facing_left = f in (0, 1, 2, 3)
    art = penguin_facing(facing_left)
    pg = blank(DEMO_W, DEMO_H)
    paste(pg, art, px, py)
    outline_around(pg, OUTLINE, diagonal=False)
    paste(pg, art, px, py)
    for y in range(DEMO_H):
        for x in range(DEMO_W):
            if pg.get(x, y) != ".":
                g.set(x, y, pg.get(x, y))
    if left_down:
        motion_lines(g, px + 8, py, True)
    if right_down:
        motion_lines(g, px - 1, py, False)
    if hop[f] >= 4:  # a puff where the penguin left the ledge
        for x in (xs[f] - 3, xs[f] + 3):
            g.set(x, 21, "W")
    key(g, 2, 35, 36, 17, space_down)
    key(g, 43, 35, 16, 17, left_down, "left")
    key(g, 62, 35, 16, 17, right_down, "right")
    return g


class Phone:
    """A phone upright: its size and where its screen lies inside it."""

    def __init__(self, w, h, ledge):
        self.w, self.h = w, h
        self.sx, self.sy, self.sw, self.sh = 3, 5, w - 6, h - 11
        self.ledge = ledge  # the screen row of the snowy ledge the penguin stands on


TILT_PHONE = Phone(24, 40, 20)
HAND_PHONE = Phone(28, 44, 12)


def phone(ph, penguin_x, lit=None, left=False):
    """The phone with the game on its screen: the sky, a snowy ledge and the penguin (its
    middle at penguin_x across the screen). lit brightens one half of the screen."""
    g = blank(ph.w, ph.h)
    body = rounded(0, 0, ph.w - 1, ph.h - 1, [3, 1, 1])
    line = edge(body)
    for (x, y) in body:
        c = OUTLINE if (x, y) in line else ("Q" if x > 1 else "q")
        if (x, y) not in line and (x == ph.w - 2 or y == ph.h - 2):
            c = "1"
        g.set(x, y, c)
    for x in range(ph.w // 2 - 3, ph.w // 2 + 3):
        g.set(x, 2, "2")  # the speaker
        if abs(x - ph.w / 2 + 0.5) < 2:
            g.set(x, ph.h - 4, "q")  # the home bar
    half = ph.sw // 2
    for y in range(ph.sh):
        for x in range(ph.sw):
            ground = y > ph.ledge
            c = "B" if not ground else "i"
            if lit == "left" and x < half or lit == "right" and x >= half:
                c = "F" if not ground else "w"
            g.set(ph.sx + x, ph.sy + y, c)
    ledge = ph.sy + ph.ledge
    for x in range(ph.sw):
        g.set(ph.sx + x, ledge, "W")
        g.set(ph.sx + x, ledge + 1, "w")
        g.set(ph.sx + x, ledge + 2, "F")
    art = penguin_facing(left, small=True)
    paste(g, art, ph.sx + int(round(penguin_x)) - 3, ledge - 7)
    return g


def rotated(src, angle, cx, cy):
    """src turned by angle degrees (clockwise) about its point (cx, cy), nearest pixel: the
    opaque pixels as {(x, y): colour} with (cx, cy) at (0, 0)."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    out = {}
    r = int(math.hypot(src.w, src.h)) + 2
    for y in range(-r, r + 1):
        for x in range(-r, r + 1):
            # back from the turned picture to the source
            sx = ca * x + sa * y + cx
            sy = -sa * x + ca * y + cy
            c = src.get(int(math.floor(sx + 0.5)), int(math.floor(sy + 0.5)))
            if c != ".":
                out[(x, y)] = c
    return out


def blit_points(g, pts, ox, oy):
    for (x, y), c in pts.items():
        g.set(ox + x, oy + y, c)


def arc_arrow(g, cx, cy, r, a0, a1, colour="W"):
    """A curved arrow along a circle from angle a0 to a1 (degrees, 0 right, clockwise), with its
    head at a1 and a dark outline."""
    pts = set()
    steps = max(2, int(abs(a1 - a0) * r / 25))
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        for rr in (r, r - 1):
            pts.add((int(round(cx + rr * math.cos(a))), int(round(cy + rr * math.sin(a)))))
    a = math.radians(a1)
    tx, ty = cx + r * math.cos(a), cy + r * math.sin(a)
    d = 1 if a1 > a0 else -1
    # the head: two barbs pointing back along the arc
    ta = a + d * math.pi / 2  # the direction of travel at the tip
    for s in (-1, 1):
        for k in range(1, 4):
            ba = ta + math.pi + s * 0.7
            pts.add((int(round(tx + k * math.cos(ba))), int(round(ty + k * math.sin(ba)))))
    tmp = blank(g.w, g.h)
    for (x, y) in pts:
        tmp.set(x, y, colour)
    outline_around(tmp, OUTLINE, diagonal=False)
    for (x, y) in pts:
        tmp.set(x, y, colour)
    for y in range(g.h):
        for x in range(g.w):
            if tmp.get(x, y) != ".":
                g.set(x, y, tmp.get(x, y))


def demo_tilt(f):
    """The phone rocking left and right; on its screen the penguin slides to the low side."""
    g = blank(DEMO_W, DEMO_H)
    phase = 2 * math.pi * f / DEMO_N
    angle = 22 * math.sin(phase)
    p = TILT_PHONE
    slide = p.sw / 2 + 5.5 * math.sin(phase - 0.9)
    moving_right = math.cos(phase - 0.9) > 0
    ph = phone(p, slide, left=not moving_right)
    pts = rotated(ph, angle, p.w / 2 - 0.5, p.h / 2 - 0.5)
    blit_points(g, pts, 40, 30)
    # the arrows say which way the phone is turning
    turning_right = math.cos(phase) > 0
    if turning_right:
        arc_arrow(g, 40, 30, 26, -120, -70)
    else:
        arc_arrow(g, 40, 30, 26, -60, -110)
    return g


THUMB = rows_of("""
..11111..
.1ddddd1.
1dZZZZZk1
1dZZZZdk1
1kddddkk1
1kkkkkkX1
1kkkkkkX1
1kkkkkkX1
1kkkkkXX1
1dkkkkkX1
1dkkkkkX1
1kkkkkkX1
1kkkkkXX1
1kkkkkXX1
1kkkkkXX1
1kkkkkXX1
""")


def thumb_on(g, tip_x, tip_y):
    """The thumb reaching up from below the picture, its nail's middle at (tip_x, tip_y)."""
    x0, y0 = tip_x - 4, tip_y - 1
    paste(g, THUMB, x0, y0)
    for y in range(y0 + len(THUMB), DEMO_H):  # the rest of the thumb below
        paste(g, [THUMB[-1]], x0, y)


def ripple(g, cx, cy, r):
    for k in range(48):
        a = 2 * math.pi * k / 48
        x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a) * 0.7))
        c = g.get(x, y)
        if c in "BiFw":
            g.set(x, y, "W" if c in "Bi" else "b")


PHONE_X, PHONE_Y = 26, 1  # the upright phone's top left on the touch and swipe demonstrations


def demo_touch(f):
    """A thumb pressing the left half of the screen, then the right half; the pressed half
    lights up with a ripple round the thumb and the penguin walks that way."""
    g = blank(DEMO_W, DEMO_H)
    p = HAND_PHONE
    pressing_left, pressing_right = f in (0, 1, 2, 3), f in (6, 7, 8, 9)
    lit = "left" if pressing_left else ("right" if pressing_right else None)
    px = [10, 8, 6, 4, 4, 6, 8, 10, 12, 14, 16, 13][f]
    ph = phone(p, px, lit, left=f in (0, 1, 2, 3, 4))
    # a dotted line parts the screen's halves
    for y in range(p.sy + 1, p.sy + p.sh, 2):
        if ph.get(p.sx + p.sw // 2 - 1, y) in "BiFw":
            ph.set(p.sx + p.sw // 2 - 1, y, "m")
    paste(g, ph.rows(), PHONE_X, PHONE_Y)
    left_x = PHONE_X + p.sx + p.sw // 4 - 1
    right_x = PHONE_X + p.sx + (3 * p.sw) // 4
    tip_y = PHONE_Y + p.sy + 22
    if lit:
        tx = left_x if lit == "left" else right_x
        ripple(g, tx, tip_y, 4 + f % 2)
        thumb_on(g, tx, tip_y + 1)
    else:
        # between presses the thumb lifts off and crosses over
        tx = {4: left_x + 3, 5: right_x - 3, 10: right_x - 3, 11: left_x + 3}[f]
        thumb_on(g, tx, tip_y + 5)
    # arrows outside the phone show the way the penguin goes
    if pressing_left:
        arrow(g, PHONE_X - 5, PHONE_Y + p.sy + p.ledge - 4, "left")
    if pressing_right:
        arrow(g, PHONE_X + p.w + 4, PHONE_Y + p.sy + p.ledge - 4, "right")
    return g


def arrow(g, x, y, way, size=4):
    """A white arrowhead with a dark outline pointing left or right, its point at (x, y)."""
    tmp = blank(g.w, g.h)
    d = 1 if way == "left" else -1
    for k in range(size):
        for dy in range(-k, k + 1):
            tmp.set(x + d * k, y + dy, "W")
    for k in range(size, size + 3):  # the shaft
        tmp.set(x + d * k, y, "W")
    pts = [(xx, yy) for yy in range(g.h) for xx in range(g.w) if tmp.get(xx, yy) != "."]
    outline_around(tmp, OUTLINE, diagonal=False)
    for (xx, yy) in pts:
        tmp.set(xx, yy, "W")
    for yy in range(g.h):
        for xx in range(g.w):
            if tmp.get(xx, yy) != ".":
                g.set(xx, yy, tmp.get(xx, yy))


def demo_swipe(f):
    """A thumb dragging across the screen to the left, then back to the right, a streak
    behind it, and the penguin following."""
    g = blank(DEMO_W, DEMO_H)
    p = HAND_PHONE
    lo = PHONE_X + p.sx + 3
    hi = PHONE_X + p.sx + p.sw - 4
    t = (f % 6) / 5
    ease = t * t * (3 - 2 * t)
    to_left = f < 6
    tx = hi + (lo - hi) * ease if to_left else lo + (hi - lo) * ease
    lag = (f % 6 - 1) / 5 if f % 6 else 0.0  # the penguin follows a little behind
    lag = max(0.0, lag)
    follow = hi + (lo - hi) * lag if to_left else lo + (hi - lo) * lag
    ph = phone(p, follow - PHONE_X - p.sx, None, left=to_left)
    paste(g, ph.rows(), PHONE_X, PHONE_Y)
    tip_y = PHONE_Y + p.sy + 22
    # the streak: the way the thumb has come this stroke
    start = hi if to_left else lo
    a, b = sorted((int(round(start)), int(round(tx))))
    for x in range(a, b + 1):
        if abs(x - tx) > 4:
            g.set(x, tip_y - 1, "F")
            g.set(x, tip_y, "W")
            g.set(x, tip_y + 1, "F")
    thumb_on(g, int(round(tx)), tip_y + 1)
    side = PHONE_X - 5 if to_left else PHONE_X + p.w + 4
    arrow(g, side, tip_y, "left" if to_left else "right")
    return g


def demos():
    notes = "12 frames played at 0.2 a game frame, looping"
    return [
        Sprite("spr_controls_keys", 80, 56, (40, 28), [demo_keys(f) for f in range(DEMO_N)],
               "the left and right arrow keys in turn, then space: " + notes),
        Sprite("spr_controls_tilt", 80, 56, (40, 28), [demo_tilt(f) for f in range(DEMO_N)],
               "a phone rocking left and right: " + notes),
        Sprite("spr_controls_touch", 80, 56, (40, 28), [demo_touch(f) for f in range(DEMO_N)],
               "a thumb pressing the left half, then the right half: " + notes),
        Sprite("spr_controls_swipe", 80, 56, (40, 28), [demo_swipe(f) for f in range(DEMO_N)],
               "a thumb swiping left and right: " + notes),
    ]


# --- the episode fonts -------------------------------------------------------------------------------
# Both keep the button font's header and every glyph's width: only pixels inside a glyph's own
# columns change, so labels are laid out the same in every episode.

def glyph_grid(rows, height):
    w = glyph_width(rows)
    return [[(r[x] if x < len(r) else ".") for x in range(w)] for r in rows[:height]], w


def ink_rows(px):
    ys = [y for y, r in enumerate(px) if "W" in r]
    return (ys[0], ys[-1]) if ys else (None, None)


def stems(px, w):
    """The upright strokes: (x, top, bottom) for each run of two or more rows where columns x
    and x + 1 are both inked."""
    out = []
    h = len(px)
    for x in range(w - 1):
        y = 0
        while y < h:
            if px[y][x] == "W" and px[y][x + 1] == "W":
                y0 = y
                while y < h and px[y][x] == "W" and px[y][x + 1] == "W":
                    y += 1
                if y - y0 >= 3:
                    out.append((x, y0, y - 1))
            else:
                y += 1
    return out


def castle_glyph(rows, height):
    """A broad-nib, blackletter-ish cut: the bowls' top-left and bottom-right corners squared
    (the pen's slant), and the upright strokes finished with small feet and flags."""
    px, w = glyph_grid(rows, height)
    top, bottom = ink_rows(px)
    if top is None:
        return rows
    ink = lambda x, y: 0 <= x < w and 0 <= y < height and px[y][x] == "W"
    new = [r[:] for r in px]
    for y in range(top, bottom + 1):
        for x in range(w):
            if px[y][x] != ".":
                continue
            on_box = x in (0, w - 1) or y in (top, bottom)
            if not on_box:
                continue
            if ink(x + 1, y) and ink(x, y + 1) and ink(x + 1, y + 1) and not ink(x - 1, y) \
                    and not ink(x, y - 1):
                new[y][x] = "W"  # the top-left corner squared
            if ink(x - 1, y) and ink(x, y - 1) and ink(x - 1, y - 1) and not ink(x + 1, y) \
                    and not ink(x, y + 1):
                new[y][x] = "W"  # the bottom-right corner squared
    px = new
    ink = lambda x, y: 0 <= x < w and 0 <= y < height and px[y][x] == "W"
    new = [r[:] for r in px]
    for (x, y0, y1) in stems(px, w):
        # a free top (nothing above or beside it) gets a head leaning left, or a slanted cut
        if not ink(x, y0 - 1) and not ink(x + 1, y0 - 1) and not ink(x - 1, y0) \
                and not ink(x + 2, y0):
            if x - 1 >= 0 and not ink(x - 1, y0 + 1) and not ink(x - 2, y0):
                new[y0][x - 1], new[y0][x + 1] = "W", "."
            else:
                new[y0][x] = "."
        # a free foot kicks right, or is cut on the slant
        if not ink(x, y1 + 1) and not ink(x + 1, y1 + 1) and not ink(x - 1, y1) \
                and not ink(x + 2, y1):
            if x + 2 < w and not ink(x + 2, y1 - 1) and not ink(x + 3, y1):
                new[y1][x + 2], new[y1][x] = "W", "."
            else:
                new[y1][x + 1] = "."
    return ["".join(r) for r in new]


def halloween_glyph(rows, height, seed):
    """The same letters, dripping: a drop or two runs down from the lowest edges into the empty
    rows below."""
    px, w = glyph_grid(rows, height)
    top, bottom = ink_rows(px)
    if top is None:
        return rows
    rnd = random.Random(seed)
    ink = lambda x, y: 0 <= x < w and 0 <= y < height and px[y][x] == "W"
    new = [r[:] for r in px]
    # the places a drip can start: inked pixels over two empty rows, not beside another drip
    spots = [(x, y) for y in range(top + 2, height - 1) for x in range(w)
             if ink(x, y) and not ink(x, y + 1) and not ink(x, y + 2) and y >= bottom - 3
             and ink(x, y - 1)]
    rnd.shuffle(spots)
    used = []
    want = 2 if w >= 5 else 1
    for (x, y) in spots:
        if len(used) >= want:
            break
        if any(abs(x - ux) < 2 for ux, _ in used):
            continue
        n = min(height - 1 - y, rnd.choice((1, 2, 2)))
        if y + n > height - 1 or n < 1:
            continue
        if any(ink(x - 1, y + k) or ink(x + 1, y + k) for k in range(1, n + 1)):
            continue
        for k in range(1, n + 1):
            new[y + k][x] = "W"
        used.append((x, y))
    return ["".join(r) for r in new]


def episode_fonts():
    header, glyphs, order = load_font(BUTTON_FONT)
    height = next(int(l.split()[1]) for l in header if l.startswith("height"))
    keywords = [l for l in header if l and not l.startswith("#") and not l.startswith("font ")]
    notes = ["# As in the button font, row 0 stays empty so that a label sits centred on its button;",
             "# capitals take rows 1 to 7, descenders{} rows 8 and 9. Every glyph is white: the",
             "# game tints text and adds its outline or shadow when drawing."]
    out = {}
    for name, style, note in (
            ("button_castle", lambda r, i: castle_glyph(r, height),
             "The castle's button font: the button font cut with a broad pen, blackletter-ish,"
             "\n# with squared bowls, little feet and flags."),
            ("button_halloween", lambda r, i: halloween_glyph(r, height, 1000 + i),
             "The Halloween episode's button font: the button font dripping.")):
        lines = ["# " + note,
                 "# Same height, cell, spacing and glyph widths as the button font, so labels keep",
                 "# their places. Drawn by tools/art/screens_art.py from assets/fonts/button.txt."
                 ] + [n.format(" and drips" if "halloween" in name else "") for n in notes] \
            + [f"font {name}"] + keywords
        for i, ch in enumerate(order):
            rows = glyphs[ch]
            new = style(rows, i)
            assert glyph_width(new) == glyph_width(rows), (name, ch)
            lines.append("glyph " + ch)
            lines.extend(new)
        out[name] = lines
    return out


# --- output ----------------------------------------------------------------------------------

def write_sprites(path, header, sprites):
    out = ["# " + h if h else "#" for h in header.strip("\n").split("\n")]
    for s in sprites:
        out.append("")
        out.append(f"sprite {s.name}")
        out.append(f"size {s.w} {s.h}")
        out.append(f"origin {s.origin[0]} {s.origin[1]}")
        out.append(f"frames {len(s.frames)}  # {s.note}")
        for f in s.frames:
            out.append("frame")
            out.extend(f.rows())
    with open(path, "w") as fh:
        fh.write("\n".join(out) + "\n")


HEADER = """The pictures of the game's screens: the tick box, the slider's pieces, the pause, jump and
music buttons, the episode buttons and their lock, the new-top-score panel and backdrop tile,
the settings screens' band border, the unlock burst, the snowy banner and the control-scheme
demonstrations.
Drawn by tools/art/screens_art.py; edit there and run it again."""


def all_sprites():
    return widgets() + episode_buttons() + screen_pieces() + demos()


# --- previews --------------------------------------------------------------------------------

def backdrops():
    import enemy_lib as L
    b = L.read(os.path.join(SPRITES, "backdrops.txt"))
    return [("sky", (104, 184, 230), None), ("castle", None, b["bg_castle"].frames[0]),
            ("night", (118, 66, 138), None), ("ice", None, b["bg_christmas_back"].frames[0])]


def preview(sprites, path, scale=4, gap=4):
    """Every frame of every sprite, a row per sprite, on each of the four backdrops."""
    import enemy_lib as L
    width = max(len(s.frames) * (s.w + gap) for s in sprites) + gap
    height = sum(s.h + gap for s in sprites) + gap
    panels = backdrops()
    cv = L.Canvas(width * len(panels), height)
    for p, (_, fill, pic) in enumerate(panels):
        for y in range(height):
            for x in range(width):
                c = fill if pic is None else L.PAL[pic[(y + 40) % len(pic)][(x + 20) % len(pic[0])]]
                cv.put(p * width + x, y, c)
        y = gap
        for s in sprites:
            for i, f in enumerate(s.frames):
                x = p * width + gap + i * (s.w + gap)
                for j, r in enumerate(f.rows()):
                    for k, ch in enumerate(r):
                        if ch != ".":
                            cv.put(x + k, y + j, U_PAL[ch])
            y += s.h + gap
    cv.save(path, scale)


FONT_SAMPLES = ["PLAY!  SHOP  GO!  LOCKED!  BACK", "SELECT AN EPISODE:", "Castle Edition!",
                "Halloween Edition!", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                "0123456789 !?.,:;'\"()[]{}", "<>/\\@#$%^&*+-=_`|~  1234m"]


def font_preview(path, fonts, scale):
    """Sample lines in each font, white with the game's black outline, on the four backdrops."""
    import enemy_lib as L
    line_h, gap = 12, 4
    strips = [parse_font(lines) for lines in fonts]
    width = 200
    height = len(fonts) * (len(FONT_SAMPLES) * line_h + gap) + gap
    panels = backdrops()
    cv = L.Canvas(width * len(panels), height)
    for p, (_, fill, pic) in enumerate(panels):
        for y in range(height):
            for x in range(width):
                cv.put(p * width + x, y, fill if pic is None else
                       L.PAL[pic[(y + 40) % len(pic)][(x + 20) % len(pic[0])]])
        y0 = gap
        for glyphs, space, _, _ in strips:
            for text in FONT_SAMPLES:
                pixels, x = [], 4
                for ch in text:
                    if ch == " ":
                        x += space + 1
                        continue
                    g = glyphs[ch]
                    for j, r in enumerate(g):
                        for k, c in enumerate(r):
                            if c != ".":
                                pixels.append((x + k, y0 + j))
                    x += glyph_width(g) + 1
                for (x, y) in pixels:
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        cv.put(p * width + x + dx, y + dy, (0, 0, 0))
                for (x, y) in pixels:
                    cv.put(p * width + x, y, (255, 255, 255))
                y0 += line_h
            y0 += gap
    cv.save(path, scale)


def parse_font(lines):
    """A glyph strip's lines as (glyphs, space, spacing, height)."""
    height = next(int(l.split()[1]) for l in lines if l.startswith("height "))
    space = next(int(l.split()[1]) for l in lines if l.startswith("space "))
    spacing = next((int(l.split()[1]) for l in lines if l.startswith("spacing ")), 0)
    glyphs, i = {}, 0
    while i < len(lines):
        if lines[i].startswith("glyph "):
            glyphs[lines[i][6:]] = lines[i + 1:i + 1 + height]
            i += 1 + height
        else:
            i += 1
    return glyphs, space, spacing, height


def read_font(path):
    return parse_font(open(path).read().split("\n"))


def text(cv, font, x, y, string, colour, outline=(0, 0, 0), scale=1):
    """Draws string centred on (x, y) the way the game does by default, with an outline."""
    glyphs, space, spacing, height = font
    width = sum((space if ch == " " else glyph_width(glyphs[ch])) + spacing for ch in string) \
        - spacing
    pen = x - width * scale / 2
    top = y - height * scale / 2
    pts = []
    for ch in string:
        if ch == " ":
            pen += (space + spacing) * scale
            continue
        for j, r in enumerate(glyphs[ch]):
            for k, c in enumerate(r):
                if c != ".":
                    for a in range(scale):
                        for b in range(scale):
                            pts.append((int(pen + k * scale + a), int(top + j * scale + b)))
        pen += (glyph_width(glyphs[ch]) + spacing) * scale
    if outline:
        for (px, py) in pts:
            for dx, dy in ((scale, 0), (-scale, 0), (0, scale), (0, -scale)):
                cv.put(px + dx, py + dy, outline)
    for (px, py) in pts:
        cv.put(px, py, colour)


def draw(cv, spr, frame, x, y, alpha=1.0, silhouette=None):
    for j, r in enumerate(spr.frames[frame].rows()):
        for k, c in enumerate(r):
            if c != ".":
                cv.put(x - spr.origin[0] + k, y - spr.origin[1] + j,
                       silhouette or U_PAL[c], alpha)


def screens_mockup(path, sprites, fonts):
    """The pieces in place on a 180 x 320 view: the settings screens' frame with its widgets,
    the new-top-score screen, and the episode row with one button selected and two locked."""
    import enemy_lib as L
    by = {s.name: s for s in sprites}
    title = read_font(os.path.join(FONTS, "title.txt"))
    button_fonts = [read_font(BUTTON_FONT)] + [parse_font(l) for l in fonts.values()]
    W, H = 180, 320
    cv = L.Canvas(W * 4 + 12, H)
    panels = backdrops()
    ink = U_PAL["K"]
    # 1: the settings screen over the castle
    ox = 0
    _, _, pic = panels[1]
    for y in range(H):
        for x in range(W):
            cv.put(ox + x, y, L.PAL[pic[y % len(pic)][x % len(pic[0])]])
    for y in list(range(0, 40)) + list(range(H - 48, H)):
        for x in range(W):
            cv.put(ox + x, y, ink)
    for i, x in enumerate(range(0, W, 32)):
        piece = 0 if i == 0 else (2 if x + 32 >= W else 1)
        for (yy, flip) in ((40, False), (H - 48 - 8, False)):
            for j, r in enumerate(by["spr_border"].frames[piece].rows()):
                for k, c in enumerate(r):
                    if c != "." and ox + x + k < ox + W:
                        cv.put(ox + x + k, yy + j, U_PAL[c])
    text(cv, title, ox + 90, 20, "GAME SETTINGS", (255, 255, 255))
    y0 = H // 3 - 25
    bf = button_fonts[1]
    for i, label in enumerate(("MUSIC", "SOUND")):
        y = y0 + 21 * i
        sx = ox + 90 - 20
        track = by["spr_slider_track"]
        value = (0.7, 0.35)[i]
        for x in range(48):
            draw(cv, track, 1 if x < value * 48 else 0, sx - 4 + x, y)
        draw(cv, by["spr_slider_end"], 0, sx - 4, y)
        draw(cv, by["spr_slider_end"], 1, sx - 4 + 48, y)
        draw(cv, by["spr_slider_knob"], i, sx - 4 + int(value * 48), y)
        text(cv, bf, sx - 12 - 16, y, label, (255, 255, 255), ink)
    draw(cv, by["spr_music_button"], 0, sx - 56, y0)
    for i, label in enumerate(("TILT CONTROLS", "TOUCH CONTROLS", "SWIPE CONTROLS")):
        y = y0 + 21 * (2 + i)
        draw(cv, by["spr_tickbox"], 2 if i == 1 else 0, ox + 90 + 48, y)
        text(cv, bf, ox + 90 + 48 - 12 - 46, y, label, (255, 255, 255), ink)
    draw(cv, by["spr_pause_button"], 0, ox + W - 24, 24)
    # 2: the new-top-score screen
    ox = W + 4
    tile = by["bg_newtop"].frames[0].rows()
    for y in range(H):
        for x in range(W):
            cv.put(ox + x, y, (78, 74, 78))
            cv.put(ox + x, y, U_PAL[tile[y % 64][x % 64]], 0.25)
    py = H // 2 - 16
    draw(cv, by["spr_panel"], 0, ox + 90, py)
    text(cv, title, ox + 90, py - 14, "NEW TOP SCORE!", (255, 255, 255))
    text(cv, title, ox + 90, py + 14, "1234", (248, 232, 64), scale=1)
    # 3 and 4: the episode row on the first episode's sky and on the ice
    for n, (pname, fill, pic) in ((2, panels[0]), (3, panels[3])):
        ox = n * (W + 4)
        for y in range(H):
            for x in range(W):
                cv.put(ox + x, y, fill if pic is None else
                       L.PAL[pic[y % len(pic)][x % len(pic[0])]])
        text(cv, title, ox + 90, 36, "GLACIMO!", (255, 255, 255))
        draw(cv, by["spr_snow_banner"], 7, ox + 90, 73, silhouette=(0, 0, 0))
        draw(cv, by["spr_snow_banner"], 7, ox + 90, 72)
        for k in range(4):
            x, y = ox + 36 * (k + 1), H - 64
            spr = by[f"spr_level{k + 1}"]
            selected = k == (0 if n == 2 else 3)
            if selected:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    draw(cv, spr, 0, x + dx, y + dy, silhouette=(255, 255, 255))
            draw(cv, spr, 2 if selected else 0, x, y)
            if k in (1, 2):
                draw(cv, by["spr_lock"], 0, x, y)
        if n == 3:
            draw(cv, by["spr_unlock_effect"], 4, ox + 36 * 3, H - 64, alpha=0.7)
        draw(cv, by["spr_controls_" + ("keys" if n == 2 else "touch")], 1, ox + 90, 160)
        text(cv, button_fonts[0], ox + 90, H - 28, "GO!", (255, 255, 255))
    cv.save(path, 2)


def main(argv):
    sprites = all_sprites()
    write_sprites(os.path.join(SPRITES, "ui_screens.txt"), HEADER, sprites)
    fonts = episode_fonts()
    with open(os.path.join(FONTS, "button_episodes.txt"), "w") as fh:
        fh.write("\n\n".join("\n".join(lines) for lines in fonts.values()) + "\n")
    if "--preview" in argv:
        out = argv[argv.index("--preview") + 1]
        os.makedirs(out, exist_ok=True)
        by = {s.name: s for s in sprites}
        groups = {"widgets": [s.name for s in widgets()],
                  "episodes": [f"spr_level{i}" for i in range(1, 5)],
                  "pieces": [s.name for s in screen_pieces()],
                  "controls": [s.name for s in demos()]}
        for name, names in groups.items():
            pick = [by[n] for n in names if n in by]
            preview(pick, os.path.join(out, name + ".png"))
            preview(pick, os.path.join(out, name + "_1x.png"), scale=1)
        button = open(BUTTON_FONT).read().split("\n")
        every = [button] + list(fonts.values())
        font_preview(os.path.join(out, "fonts.png"), every, 3)
        font_preview(os.path.join(out, "fonts_1x.png"), every, 1)
        screens_mockup(os.path.join(out, "screens.png"), sprites, fonts)


if __name__ == "__main__":
    main(sys.argv[1:])
