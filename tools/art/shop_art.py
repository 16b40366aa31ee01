#!/usr/bin/env python3
"""Draws the shop screen's pictures.

    shop_art.py                  rewrites assets/sprites/ui_shop.txt
    shop_art.py --preview DIR    also writes preview sheets (PNG, for looking only) to DIR

The shop is a row of icy cards hanging from a wooden rail over a list of icy cards standing on
wooden shelves. The game draws no outline round these pictures, so every piece carries its own
dark line. The item icons reuse the pickups where the shop sells a pickup, and an upgrade of a
pickup is that pickup with a small badge in its lower right corner: a clock for its duration, a
"+" for how often it comes, an arrow for its speed, an up arrow and a glow for its power, a flag
for the distance it starts at. Everything is drawn from fixed numbers: a run writes the same file.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import enemy_lib as L  # noqa: E402
import screens_art as S  # noqa: E402
from ui_gen import OUTLINE, Grid, edge, rounded  # noqa: E402

ROOT = S.ROOT
SPRITES = S.SPRITES
OUT = os.path.join(SPRITES, "ui_shop.txt")
PAL = S.U_PAL


# --- small helpers ---------------------------------------------------------------------------

def grid_of(rows):
    g = Grid(len(rows[0]), len(rows))
    S.paste(g, rows, 0, 0)
    return g


def art(text):
    """A hand-drawn picture: rows of palette characters, '.' transparent."""
    rows = S.rows_of(text)
    assert all(len(r) == len(rows[0]) for r in rows), rows
    return rows


def outlined(rows, diagonal=True, colour=OUTLINE):
    """Rows with a dark ring added round their opaque pixels."""
    g = grid_of(rows)
    S.outline_around(g, colour, diagonal)
    return g.rows()


def padded(rows, w, h, x0=None, y0=None):
    """rows placed on a w x h transparent picture, centred unless placed."""
    rw, rh = len(rows[0]), len(rows)
    x0 = (w - rw) // 2 if x0 is None else x0
    y0 = (h - rh) // 2 if y0 is None else y0
    g = Grid(w, h)
    S.paste(g, rows, x0, y0)
    return g


def crop(rows, x0, y0, w, h):
    return [r[x0:x0 + w].ljust(w, ".") for r in rows[y0:y0 + h]]


def trimmed(rows):
    """rows cut to the box of their opaque pixels."""
    ys = [y for y, r in enumerate(rows) if r.strip(".")]
    xs = [x for r in rows for x, c in enumerate(r) if c != "."]
    return crop(rows, min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def stamp(g, rows, x0, y0):
    S.paste(g, rows, x0, y0)
    return g


EXISTING = None


def existing(name, frame=0):
    """A frame of one of the game's other pictures, as rows."""
    global EXISTING
    if EXISTING is None:
        EXISTING = {n: s for n, s in L.read_dir(SPRITES).items()}
    return list(EXISTING[name].frames[frame])


# --- the list row ----------------------------------------------------------------------------

ROW_W, ROW_H = 144, 48
PANEL_W, PANEL_H = 142, 46   # the card; the last two columns and rows hold its shadow
SHELF = 6                    # rows of wooden shelf along the card's foot


def panel_shape():
    return rounded(0, 0, PANEL_W - 1, PANEL_H - 1, [2, 1])


def row_panel():
    """An icy card standing on a wooden shelf: a frosted rim lit from the top left, a pale
    band behind the title, a calmer blue for the description, and a plank along the foot
    where the level pips and the buy button sit."""
    g = Grid(ROW_W, ROW_H)
    shape = panel_shape()
    line = edge(shape)
    shelf_top = PANEL_H - 1 - SHELF
    for (x, y) in shape:
        right, bottom = PANEL_W - 1 - x, PANEL_H - 1 - y
        if (x, y) in line:
            c = OUTLINE
        elif y >= shelf_top:
            # the shelf plank: a light top edge, wood grain, a dark underside
            k = y - shelf_top
            c = "1" if k == 0 else ("d" if k == 1 else ("X" if k < SHELF - 1 else "n"))
            if k in (2, 3) and ((x * 7 + k * 13) % 19 == 0 or (x * 3 + k) % 31 == 0):
                c = "n"  # grain
            if x == 1 and k > 0:
                c = "X" if k > 1 else "d"
            if right == 1 and k > 0:
                c = "n" if k < SHELF - 1 else "x"
            if k == SHELF - 1 and 0 < x:
                c = "n"
        elif y == 1:
            c = "W" if x < PANEL_W // 3 else "F"
        elif x == 1:
            c = "F"
        elif right == 1:
            c = "D"
        elif y == shelf_top - 1:
            c = "D"  # the card's shadow on the shelf
        elif y <= 13:
            c = "B" if y > 2 else "i"
            if y == 13:
                c = "m"
        else:
            c = "m"
            if (x * 5 + y * 11) % 53 == 0:
                c = "b"  # frost speckles
        g.set(x, y, c)
    # a glint in the top left corner
    for x in range(3, 9):
        g.set(x, 2, "W")
    g.set(3, 3, "W")
    return g


GREY_OF = {
    "W": "4", "w": "4", "F": "4", "i": "T", "B": "q", "b": "3", "m": "3", "D": "Q", "N": "2",
    "d": "t", "X": "3", "n": "2", "x": "2", OUTLINE: OUTLINE,
}


def greyed_panel(p):
    """The bought-out card: the same drawing in cooler, darker greys."""
    g = Grid(p.w, p.h)
    for y in range(p.h):
        for x in range(p.w):
            c = p.get(x, y)
            if c != ".":
                g.set(x, y, GREY_OF.get(c, S.greyed(c)))
    return g


def row_shadow():
    """The card's drop shadow, two pixels down and right, only where the card leaves it
    showing: a soft ink edge beside the card and a darker one under it."""
    g = Grid(ROW_W, ROW_H)
    shape = panel_shape()
    for (x, y) in shape:
        for d in (1, 2):
            p = (x + d, y + d)
            if p not in shape and 0 <= p[0] < ROW_W and 0 <= p[1] < ROW_H:
                if g.get(*p) == "." or d == 1:
                    g.set(p[0], p[1], "1" if d == 1 else "K")
    return g


# --- the buy button and the level pips ---------------------------------------------------------

def buy_button(down):
    """A green gem-cut button on a darker lip; pressed, the face sinks one pixel onto a thinner
    lip and loses its shine. The face stays dark enough for a white label."""
    w, h = 32, 16
    g = Grid(w, h)
    top = 1 if down else 0
    shape = rounded(0, top, w - 1, h - 1, [2, 1])
    line = edge(shape)
    lip = 1 if down else 2
    face_bottom = h - 2 - lip
    for (x, y) in shape:
        if (x, y) in line:
            c = OUTLINE
        elif y > face_bottom:
            c = "f"
        elif down:
            c = "E" if y == top + 1 or x == 1 else "e"
            if (x + 1, y) in line and y > top + 1:
                c = "E"
        else:
            c = "e"
            if y == top + 1:
                c = "L"
            elif x == 1 or y == top + 2:
                c = "G"
            elif (x + 1, y) in line or y == face_bottom:
                c = "E"
        g.set(x, y, c)
    if not down:
        g.set(3, 2, "W")
        g.set(4, 2, "W")
        g.set(2, 3, "W")
    return g


def pip(filled):
    """A level mark: a dark slot, or a gold bar with a shine along its top."""
    w, h = 10, 5
    g = Grid(w, h)
    shape = rounded(0, 0, w - 1, h - 1, [1])
    line = edge(shape)
    for (x, y) in shape:
        if (x, y) in line:
            c = OUTLINE
        elif filled:
            c = "Z" if y == 1 else ("Y" if y == 2 else "J")
            if x == w - 2 and y > 1:
                c = "j"
            if y == 1 and x in (1, 2):
                c = "W"
        else:
            c = "N" if y == 1 else "D"
        g.set(x, y, c)
    return g


# --- the tab row -------------------------------------------------------------------------------

TAB_W, TAB_H = 28, 18
FOLD = 5  # the rows of card folded over the rail


def tab(down):
    """A card hanging from the rail: its top folded over the rail, its bottom rounded. Selected
    or pressed it is pulled forward: a row longer and brighter."""
    g = Grid(TAB_W, TAB_H)
    bottom = TAB_H - 1 if down else TAB_H - 2
    shape = rounded(0, 0, TAB_W - 1, bottom, [0])
    # round the bottom corners only
    for (x, y) in list(shape):
        k = bottom - y
        cut = (3, 1, 1)[k] if k < 3 else 0
        if x < cut or x > TAB_W - 1 - cut:
            shape.discard((x, y))
    line = edge(shape) | {(x, 0) for x in range(TAB_W)}
    face, lit, dark = ("i", "F", "B") if down else ("m", "B", "D")
    for (x, y) in shape:
        right = TAB_W - 1 - x
        if (x, y) in line or (x in (0, TAB_W - 1)):
            c = OUTLINE
        elif y < FOLD:
            # the fold over the rail: the card's back, darker, with a crease under it
            c = "D" if y < FOLD - 1 else "N"
            if y == 1:
                c = "m"
        elif y == FOLD:
            c = "W" if down else "F"
        elif x == 1:
            c = lit
        elif right == 1 or (x, y + 1) in line:
            c = dark
        else:
            c = face
        g.set(x, y, c)
    # stitches where the fold is fixed
    for x in (4, TAB_W - 5):
        g.set(x, FOLD - 2, "F")
    return g


def tab_end(right):
    """An end of the tab row: a brass knob capping the rail and a little card stub hanging
    beside it, the row's bookend."""
    g = Grid(TAB_W, TAB_H)
    # the stub: a narrow tab without an icon, nearest the row
    x0, x1, bottom = 14, 25, 11
    shape = set()
    for y in range(0, bottom + 1):
        k = bottom - y
        cut = (2, 1)[k] if k < 2 else 0
        for x in range(x0 + cut, x1 - cut + 1):
            shape.add((x, y))
    line = edge(shape) | {(x, 0) for x in range(x0, x1 + 1)}
    for (x, y) in shape:
        if (x, y) in line:
            c = OUTLINE
        elif y < FOLD:
            c = "m" if y == 1 else ("D" if y < FOLD - 1 else "N")
        elif y == FOLD:
            c = "F"
        elif x == x0 + 1:
            c = "i"
        elif x == x1 - 1 or (x, y + 1) in line:
            c = "m"
        else:
            c = "B"
        g.set(x, y, c)
    # a snowflake mark on the stub
    cx, cy = (x0 + x1) // 2, 8
    for dx, dy in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)):
        g.set(cx + dx, cy + dy, "W")
    # the knob: a round brass finial on the rail's end
    knob = art("""
        ..1111..
        .1ZYJj1.
        1ZYYJJj1
        1YYJJJj1
        1JJJJjj1
        1jJJjjx1
        .1jjjx1.
        ..1111..
    """)
    stamp(g, knob, 4, 0)
    # the rail's stub between knob and card, under the fold
    for x in range(11, 14):
        for y, c in enumerate(RAIL_PROFILE):
            if g.get(x, y) == ".":
                g.set(x, y, c)
    if right:
        m = Grid(TAB_W, TAB_H)
        for y in range(TAB_H):
            for x in range(TAB_W):
                m.set(TAB_W - 1 - x, y, g.get(x, y))
        # keep the light from the top left: the flipped knob's shading mirrors back
        stamp(m, knob, TAB_W - 12, 0)
        return m
    return g


RAIL_PROFILE = "1dXn1"  # top to bottom: line, lit edge, wood, shade, line


def bar():
    """The wooden rail across the view that the tabs hang from."""
    w = 180
    g = Grid(w, 5)
    for x in range(w):
        for y, c in enumerate(RAIL_PROFILE):
            if y == 2 and (x * 7) % 23 in (0, 1):
                c = "n"  # grain
            if y == 1 and (x * 5) % 37 == 0:
                c = "X"
            g.set(x, y, c)
    return g


# --- badges for the upgrades ------------------------------------------------------------------

BADGES = {
    "clock": art("""
        .11111.
        1FWWWF1
        1WW1WW1
        1WW11W1
        1WWWWW1
        1FWWWF1
        .11111.
    """),
    "plus": art("""
        ..111..
        ..1L1..
        111L111
        1LLLLG1
        111G111
        ..1G1..
        ..111..
    """),
    "speed": art("""
        ....1...
        ....11..
        11111W1.
        1WWWWWW1
        11111F1.
        ....11..
        ....1...
    """),
    "power": art("""
        ...1...
        ..1o1..
        .1ooh1.
        1oohhh1
        111h111
        ..1h1..
        ..111..
    """),
    "flag": art("""
        111111111
        1t1RRRRW1
        1t1RWRWR1
        1t1RWRWR1
        1t1111111
        1t1......
        111......
    """),
    "down": art("""
        .11111.
        .1WWF1.
        11WWF11
        1WWWWF1
        .1WWF1.
        ..1F1..
        ...1...
    """),
}

GLYPHS = {
    "x": ["Y.Y", ".Y.", "Y.Y"],
    "2": ["YYY", "..Y", "YYY", "Y..", "YYY"],
    "3": ["YYY", "..Y", ".YY", "..Y", "YYY"],
    "1": [".Y", "YY", ".Y", ".Y", ".Y"],
    "+": [".Y.", "YYY", ".Y."],
}


def label(text_, colour="Y"):
    """A few tiny glyphs side by side, bottoms aligned, with a dark outline."""
    gl = [GLYPHS[ch] for ch in text_]
    h = max(len(r) for r in gl)
    w = sum(len(r[0]) for r in gl) + len(gl) - 1
    g = Grid(w + 2, h + 2)
    x = 1
    for rows in gl:
        S.paste(g, [r.replace("Y", colour) for r in rows], x, 1 + h - len(rows))
        x += len(rows[0]) + 1
    S.outline_around(g, OUTLINE, True)
    return g.rows()


def badged(base, badge, corner="br"):
    """base (16 x 16 rows) with a badge in its lower right corner."""
    g = padded(base, 16, 16, 0, 0)
    bw, bh = len(badge[0]), len(badge)
    stamp(g, badge, 16 - bw if corner[1] == "r" else 0, 16 - bh)
    return g


def glowing(base):
    """base with a warm glow round its outline and a few sparks: a stronger version."""
    g = padded(base, 16, 16, 0, 0)
    solid = {(x, y) for y in range(16) for x in range(16) if g.get(x, y) != "."}
    for y in range(16):
        for x in range(16):
            if (x, y) in solid:
                continue
            if any((x + dx, y + dy) in solid for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                g.set(x, y, "Y")
    return g


# --- hand-drawn icons -------------------------------------------------------------------------

BOOT = art("""
    ..............
    .WW...........
    FWWW.nnnn.....
    .FWWnXXXn.....
    FWWWnXXnn.....
    .FFWnXnnn.....
    ..FFnXnnn.....
    ....nXnnnn....
    ....nXXnnnnn..
    ....nXXXnnnnn.
    ....nnnnnnnnn.
    ....xxxxxxxxx.
""")

PENGUIN_SMALL = art("""
    ..NNNN..
    .NNNNNN.
    NNwWNWwN
    NNW1W1wA
    NNwwwwAA
    NwwwwwwN
    NwwwwwwN
    .NwwwwN.
    .AA..AA.
""")

DEMON_HEAD = art("""
    .d........d.
    .dX......Xd.
    ..XX....XX..
    ..rRRRRRRr..
    .rRpRRRRRRr.
    rRRRYRRYRRRr
    rRRR1RR1RRRr
    rRRRRAARRRRr
    rRRRAAAARRRr
    .rRRRRRRRRr.
    ..rrRRRRrr..
    ....rrrr....
""")

SKULL_HEAD = art("""
    ...dddddd....
    ..dZZZZZZd...
    .dZWZZZZZZd..
    dZWZZZ111Zd..
    dZZZZ11R11d..
    dZZZZ11111Zdd
    dZZZZZ111ZZZd
    dZZZZZZZZZdd.
    .dZ1ZZZZZd...
    ..dZ1Z1Z1d...
    ...dddddd....
""")

SHIELD_PLATE = art("""
    ttttttttttt
    tTTTTRTTTTt
    tTWTTRTTTSt
    tTTTTRTTTSt
    tRRRRRRRRRt
    tTTTTRTTTSt
    tTTTTRTTTSt
    .tTTTRTTSt.
    .tTTTRTTSt.
    ..tTTRTSt..
    ...tTRSt...
    ....tSt....
    .....t.....
""")

BOLT = art("""
    .....YYY.
    ....YYY..
    ...YZY...
    ..YZY....
    .YZYYYY..
    YYYYZY...
    ....ZY...
    ...YY....
    ..YY.....
    ..Y......
""")

FORKED_BOLT = art("""
    .......ZYYJ..
    ......ZYYJ...
    .....ZYYJ....
    ....ZYYJ.....
    ...ZYYYYYYJ..
    ..ZYYYYYYJ...
    ......ZYJ.Y..
    .....ZYJ...Y.
    ....ZYJ....Y.
    ...ZJ.......Y
    ..ZJ.........
    .J...........
""")

FLAME = art("""
    ...h.....h....
    ..hh..h..hh...
    ..hoh.hh.hoh..
    .hooh.hoh.hoh.
    .hoYohhoohoYh.
    hooYYoooYooYoh
    hoYZYoYYZYoYoh
""")

SLIME_SMALL = art("""
    ...GGG...
    ..GLLGG..
    .GLGGGGG.
    .G1GG1GG.
    GGGGGGGGe
    GGeGGGeGe
    eeeeeeeee
""")


def ring(cx, cy, r, colours, width=2):
    """The pixels of a ring, coloured from its lit top left ('colours' lit, mid, dark)."""
    pts = {}
    for y in range(16):
        for x in range(16):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r - width < d <= r:
                lit = (x - cx) + (y - cy)
                pts[(x, y)] = colours[0] if lit < -r * 0.6 else (
                    colours[2] if lit > r * 0.6 else colours[1])
    return pts


def bubble_shield(inner=None, colours=("W", "i", "m")):
    g = Grid(16, 16)
    if inner is not None:
        stamp(g, inner, (16 - len(inner[0])) // 2, (16 - len(inner)) // 2)
    for (x, y), c in ring(7.5, 7.5, 7.6, colours).items():
        g.set(x, y, c)
    S.outline_around(g, OUTLINE, False)
    g.set(4, 4, "W")
    g.set(5, 3, "W")
    return g


def lightning_ring(width=2):
    g = Grid(16, 16)
    for (x, y), c in ring(7.5, 7.5, 7.6, ("Z", "Y", "J"), width).items():
        g.set(x, y, c)
    S.outline_around(g, OUTLINE, False)
    for (x, y) in ((3, 7), (12, 8), (7, 3), (8, 12)):
        g.set(x, y, "W")  # crackles on the ring
    return g


def coin_stack():
    """Three gold coins in a pile, for the coins tab."""
    disc = art("""
        ..jjjjjj..
        .jZYYYYYj.
        jYYYYYYYJj
        jJJYYYYJJj
        .jjJJJJjj.
        ..jjjjjj..
    """)
    g = Grid(14, 14)
    for i, (x, y) in enumerate(((2, 8), (2, 5), (3, 2))):
        stamp(g, disc, x, y)
    S.outline_around(g, OUTLINE, True)
    return g


# --- the icon sheets ---------------------------------------------------------------------------

def pickup(name, frame=0):
    return existing(name, frame)


def centred16(rows, dy=0):
    rows = trimmed(rows)
    return padded(rows, 16, 16, (16 - len(rows[0])) // 2,
                  (16 - len(rows)) // 2 + dy).rows()


def item_icons():
    star = pickup("spr_star")
    freeze = pickup("spr_freeze")
    bubble = pickup("spr_bubble_pickup")
    magnet = pickup("spr_magnet")
    bomb = pickup("spr_bomb")
    slowmo = pickup("spr_slowmo")
    plasma = pickup("spr_plasmaballs")
    pot = pickup("spr_doublesouls")
    lgem = pickup("spr_lightninggem")
    bigruby = pickup("spr_bigruby")
    biggem = pickup("spr_gem_big")
    coin = centred16(pickup("spr_coin"))
    gem = centred16(pickup("spr_gem"))
    soul = centred16(pickup("spr_soul"))
    ruby = centred16(pickup("spr_ruby"))
    red = padded(trimmed(pickup("spr_coin_red")), 16, 16, 0, 1).rows()
    blue = padded(trimmed(pickup("spr_coin_blue")), 16, 16, 0, 1).rows()
    B = BADGES

    def fam(base):
        return [badged(base, B["clock"]), badged(base, B["plus"]), badged(base, B["speed"])]

    icons = []
    # 0 run speed: a winged boot with speed lines
    boot = padded(outlined(BOOT), 16, 16, 0, 1)
    icons.append(boot)
    # 1-4 the star
    icons += [grid_of(star)] + fam(star)
    # 5 ground pound: a penguin slamming into a cracking platform
    g = Grid(16, 16)
    stamp(g, outlined(PENGUIN_SMALL), 3, 0)
    plat = art("""
        TTTTTTT1TTTTTT
        ttttt1t1t1tttt
        SSSS1SSS1S1SSS
        ssss1sss1ss1ss
    """)
    stamp(g, outlined(plat), 0, 10)
    for x in (1, 14):
        for y in range(0, 4):
            g.set(x, y, "F" if y < 2 else "W")  # streaks of the fall
    for (x, y) in ((1, 8), (14, 8), (2, 7), (13, 7)):
        g.set(x, y, "T")  # chips of the platform flying up
    icons.append(g)
    # 6 penguin smash: a cracked ice block bursting, with flying chips
    block = art("""
        ..iiiiiiiii..
        .iFFFFFiFFFi.
        .iFii1iiiiBi.
        .iFi1iiiiiBi.
        .iFi1111iiBi.
        .iFiiii1iiBi.
        .iFiii1iiiBi.
        .iFii1iiiiBi.
        .imBmBmmBBmi.
        ..iiiiiiiii..
    """)
    g = padded(outlined(block), 16, 16, 0, 3)
    for (x, y, c) in ((2, 0, "F"), (3, 1, "i"), (13, 0, "F"), (12, 1, "i"), (0, 2, "W"),
                      (15, 2, "W")):
        g.set(x, y, c)
    icons.append(g)
    # 7 starting shield: the bubble shield round a penguin
    icons.append(bubble_shield(PENGUIN_SMALL))
    # 8 magnetized: the penguin with a small magnet
    peng = outlined(trimmed(pickup("spr_penguin_idle")))
    small_magnet = art("""
        ..111..
        .1pRR1.
        1pR1Rr1
        1R1.1r1
        1W1.1T1
        111.111
    """)
    g = padded(peng, 16, 16, 0, 16 - len(peng))
    stamp(g, small_magnet, 9, 0)
    icons.append(g)
    # 9-12 freeze, 13-16 bubble
    icons += [grid_of(freeze)] + fam(freeze)
    icons += [grid_of(bubble)] + fam(bubble)
    # 17-20 magnet: its power glows
    icons += [grid_of(magnet), badged(magnet, B["clock"]), badged(magnet, B["plus"]),
              badged(glowing(crop(magnet, 0, 0, 16, 16)).rows(), B["power"])]
    # 21 coin frequency, 22-24 double coins, 25-27 triple coins
    icons.append(badged(coin, B["plus"]))
    icons += [badged(red, label("x2")), badged(red, B["flag"]), badged(red, B["plus"])]
    icons += [badged(blue, label("x3")), badged(blue, B["flag"]), badged(blue, B["plus"])]
    # 28 the knight's shield
    icons.append(padded(outlined(SHIELD_PLATE), 16, 16))
    # 29 gem frequency, 30-31 big gems
    icons += [badged(gem, B["plus"]), grid_of(biggem), badged(biggem, B["plus"])]
    # 32-33 bomb, 34-36 stop time
    icons += [grid_of(bomb), badged(bomb, B["plus"])]
    icons += [grid_of(slowmo), badged(slowmo, B["clock"]), badged(slowmo, B["plus"])]
    # 37-40 the afterlife penguins
    demon = outlined(DEMON_HEAD)
    icons.append(padded(demon, 16, 16))
    g = padded(demon, 16, 16, 0, 0)
    ball = art("""
        .1111.
        1aWv11
        1vvvV1
        1vVVU1
        .1111.
    """)
    stamp(g, ball, 10, 7)
    stamp(g, ball, 6, 11)
    stamp(g, ball, 11, 0)
    icons.append(g)
    icons.append(bubble_shield(DEMON_HEAD, ("W", "i", "m")))
    icons.append(padded(outlined(SKULL_HEAD), 16, 16))
    # 41 enemy souls: a slime giving up its soul
    g = Grid(16, 16)
    stamp(g, outlined(SLIME_SMALL), 0, 7)
    stamp(g, trimmed(pickup("spr_soul")), 8, 0)
    icons.append(g)
    # 42 soul suck: a soul pulled in from all four corners
    inward = art("""
        ..W.
        F.WW
        FFWWW
        F.WW
        ..W.
    """.replace("FFWWW", "FFWW"))
    g = Grid(16, 16)
    stamp(g, inward, 0, 5)
    stamp(g, [r[::-1] for r in inward], 12, 5)
    S.outline_around(g, OUTLINE, False)
    soul_rows = trimmed(pickup("spr_soul"))
    stamp(g, soul_rows, (16 - len(soul_rows[0])) // 2, (16 - len(soul_rows)) // 2)
    icons.append(g)
    # 43 soul frequency
    icons.append(badged(soul, B["plus"]))
    # 44-47 plasma
    icons += [grid_of(plasma), badged(plasma, B["plus"]), badged(plasma, label("+1")),
              badged(plasma, B["speed"])]
    # 48-50 soul pot
    icons += [grid_of(pot), badged(pot, B["clock"]), badged(pot, B["plus"])]
    # 51-52 lightning gems
    icons += [grid_of(lgem), badged(lgem, B["plus"])]
    # 53 chain lightning
    icons.append(padded(outlined(FORKED_BOLT), 16, 16))
    # 54 lightning shield
    ls = lightning_ring()
    icons.append(ls)
    # 55 lightning charge: sparks, fewer needed
    g = Grid(16, 16)
    spark = trimmed(pickup("spr_lightningcharge"))
    stamp(g, spark, 0, 0)
    stamp(g, spark, 7, 2)
    stamp(g, spark, 1, 8)
    g = badged(g.rows(), B["down"])
    icons.append(g)
    # 56 shield thickness: an icicle breaking on the shield
    g = lightning_ring(3)
    icicle = art("""
        FWWi
        .FWi
        .Fi.
        ..i.
    """)
    stamp(g, outlined(icicle, False), 6, 4)
    for (x, y) in ((5, 8), (10, 8), (4, 6), (11, 6)):
        g.set(x, y, "W")  # its pieces bursting off the thicker ring
    icons.append(g)
    # 57-58 shield zap: a bolt out of the shield
    zap = Grid(16, 16)
    for y in range(16):
        for x in range(16):
            zap.set(x, y, ls.get(x, y))
    stamp(zap, outlined(crop(BOLT, 0, 0, 9, 10)), 6, -1)
    icons.append(zap)
    icons.append(badged(zap.rows(), B["clock"]))
    # 59 ruby frequency, 60-62 big rubies
    icons += [badged(ruby, B["plus"]), grid_of(bigruby), badged(bigruby, B["flag"]),
              badged(bigruby, B["plus"])]
    # 63 fire rubies: a ruby in flames
    g = Grid(16, 16)
    stamp(g, outlined(FLAME), 0, 0)
    stamp(g, trimmed(pickup("spr_ruby")), 3, 6)
    icons.append(g)
    # 64 explosion size: a burst with arrows pointing out
    burst = art("""
        ....h..h....
        .h..hohh..h.
        ..hhoYoohh..
        ..hoYZZYoh..
        hhoYZWWZYohh
        .hoYZWWZYoh.
        ..hoYZZYoh..
        ..hhoYYohh..
        .h..hhoh..h.
        ....h..h....
    """)
    g = padded(outlined(burst), 16, 16)
    outward = art("""
        WWW.
        WW..
        W.F.
        ...F
    """)
    arrows = Grid(16, 16)
    for (x, y, fx, fy) in ((0, 0, 0, 0), (12, 0, 1, 0), (0, 12, 0, 1), (12, 12, 1, 1)):
        a = [r[::-1] if fx else r for r in outward]
        stamp(arrows, a[::-1] if fy else a, x, y)
    S.outline_around(arrows, OUTLINE, False)
    for y in range(16):
        for x in range(16):
            if arrows.get(x, y) != "." and (arrows.get(x, y) != OUTLINE or g.get(x, y) == "."):
                g.set(x, y, arrows.get(x, y))
    icons.append(g)
    out = []
    for i in icons:
        out.append(i if isinstance(i, Grid) else grid_of(i))
    assert len(out) == 65, len(out)
    return out


def tab_icons():
    def fit14(rows):
        rows = trimmed(rows)
        assert len(rows) <= 14 and len(rows[0]) <= 14, (len(rows[0]), len(rows))
        return padded(rows, 14, 14)

    star = pickup("spr_star")
    bomb = trimmed(pickup("spr_bomb"))
    return [
        fit14(outlined(BOOT)),
        fit14(star),
        coin_stack(),
        fit14(crop(bomb, 0, 0, 14, 14)),
        fit14(pickup("spr_gem_big")),
        fit14(outlined(DEMON_HEAD)),
        fit14(pickup("spr_soul")),
        fit14(outlined(BOLT)),
        fit14(pickup("spr_ruby")),
    ]


CURRENCY = [
    art("""
        .11111.
        1ZYYYJ1
        1YYjYJ1
        1YYjYJ1
        1YYjYJ1
        1JJJJj1
        .11111.
    """),
    art("""
        .......
        .11111.
        1WLLLG1
        1LGGGe1
        .1GGe1.
        ..1e1..
        ...1...
    """),
    art("""
        ..111..
        .1WWF1.
        1W1W1F1
        1WWWWF1
        1FWWFi1
        .1Fi11.
        ..1i1..
    """),
    art("""
        .11111.
        1pRRRr1
        1RpRRr1
        1RRRrr1
        1Rrrrr1
        .11111.
        .......
    """),
]


# --- the sprites -------------------------------------------------------------------------------

def all_sprites():
    panel = row_panel()
    return [
        S.Sprite("spr_shop_row", ROW_W, ROW_H, (0, 0),
                 [panel, greyed_panel(panel), row_shadow()],
                 "0 the card, 1 the card of a bought-out item, 2 its shadow, drawn under it"),
        S.Sprite("spr_shop_button", 32, 16, (16, 8), [buy_button(False), buy_button(True)],
                 "0 up, 1 down"),
        S.Sprite("spr_shop_pip", 10, 5, (0, 2), [pip(False), pip(True)],
                 "0 a level still to buy, 1 a level bought"),
        S.Sprite("spr_shop_tab", TAB_W, TAB_H, (14, 0), [tab(False), tab(True)],
                 "0 up, 1 down (selected or pressed)"),
        S.Sprite("spr_shop_tab_end", TAB_W, TAB_H, (14, 0), [tab_end(False), tab_end(True)],
                 "0 the left end of the tab row, 1 the right end"),
        S.Sprite("spr_shop_bar", 180, 5, (90, 0), [bar()], "the rail the tabs hang from"),
        S.Sprite("spr_shop_tab_icons", 14, 14, (7, 7), tab_icons(),
                 "0 abilities, 1 power-ups, 2 coins, 3 castle power-ups, 4 gems, 5 demon, "
                 "6 souls, 7 lightning, 8 rubies"),
        S.Sprite("spr_currency_small", 7, 7, (0, 3), [grid_of(r) for r in CURRENCY],
                 "0 coin, 1 gem, 2 soul, 3 ruby"),
        S.Sprite("spr_item_icons", 16, 16, (0, 0), item_icons(),
                 "one per shop item, in the catalogue's order"),
    ]


HEADER = """The shop screen's pictures: the list's row card, its shadow and the bought-out card, the buy
button, the level pips, the tabs, their rail and end caps, the tab icons, the small currency
symbols beside the prices and the icon of every item.
Drawn by tools/art/shop_art.py; edit there and run it again."""


# --- previews ----------------------------------------------------------------------------------

FONTS = S.FONTS


def words_width(font, string):
    glyphs, space, spacing, _ = font
    return sum((space if ch == " " else S.glyph_width(glyphs[ch])) + spacing
               for ch in string) - spacing


def write(cv, font, x, top, string, colour, outline=None, shadow=None, align="left"):
    """Text the way the shop draws it: left-aligned, right-aligned or centred on x, with the
    game's black outline or a shadow one pixel lower."""
    glyphs, space, spacing, height = font
    width = words_width(font, string)
    pen = x - (0 if align == "left" else (width if align == "right" else width // 2))
    pts = []
    for ch in string:
        if ch == " ":
            pen += space + spacing
            continue
        for j, r in enumerate(glyphs[ch]):
            for k, c in enumerate(r):
                if c != ".":
                    pts.append((pen + k, top + j))
        pen += S.glyph_width(glyphs[ch]) + spacing
    if outline:
        for (px, py) in pts:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                cv.put(px + dx, py + dy, outline)
    if shadow:
        for (px, py) in pts:
            cv.put(px, py + 1, shadow)
    for (px, py) in pts:
        cv.put(px, py, colour)
    return width


def fill(cv, x0, y0, w, h, panel, scroll=(20, 40)):
    _, colour, pic = panel
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            cv.put(x, y, colour if pic is None else
                   L.PAL[pic[(y - y0 + scroll[1]) % len(pic)][(x - x0 + scroll[0]) % len(pic[0])]])


# a few rows of each episode's shop: icon, title, price, description, levels (bought, of)
MOCK_ROWS = [
    [(1, "STAR POWERUP", 200, "Become invincible for 8#seconds. Also increase#your speed.", 0, 1,
      "BUY!"),
     (2, "STAR DURATION", 240, "Increase the duration of#star powerups", 2, 5, "UPGRADE"),
     (22, "DOUBLE COINS", 100, "Double coins will start#appearing after 250m", 1, 1, None),
     (5, "GROUND POUND!", 1750, "Smash through platforms when#falling at maximum#speed!", 0, 1,
      "BUY!")],
    [(28, "KNIGHT'S SHIELD!", 600, "A protective plate which blocks#you from ONE hit.", 0, 1,
      "BUY!"),
     (29, "GEM FREQUENCY", 460, "Increase number of gems#in the castle by 10%", 3, 5, "UPGRADE"),
     (32, "BOMB POWERUP", 200, "Destroy all enemies on#the screen.", 1, 1, None),
     (35, "STOP TIME DURATION", 200, "Increase the duration of#Stop Time powerups", 0, 5,
      "UPGRADE")],
    [(37, "DEMON PENGUIN!", 1000, "Become a demon penguin when#you die!", 1, 1, None),
     (38, "DEMON PLASMA", 400, "Gain plasma balls when you#become a demon#penguin", 0, 1, "BUY!"),
     (46, "EXTRA PLASMA", 620, "Plasma powerups create 1#additional plasma ball", 1, 3,
      "UPGRADE"),
     (42, "SOUL SUCK", 500, "Suck in all near by souls when#you knock out an#enemy.", 0, 1,
      "BUY!")],
    [(53, "CHAIN LIGHTNING", 300, "Lightning takes out 3#enemies at once!", 1, 3, "UPGRADE"),
     (60, "BIG RUBIES!", 300, "After 300m, big rubies#will appear. worth#5 rubies each.", 0, 1,
      "BUY!"),
     (63, "FIRE RUBIES!", 500, "Big rubies cause an#explosion, taking out#nearby enemies.", 1,
      1, None),
     (64, "EXPLOSION SIZE", 260, "Increase the size of#explosions caused by#big rubies", 3, 5,
      "UPGRADE")],
]
SHOP_TITLES = ["PENGU'S STORE", "CASTLE STORE", "SOUL SHOP", "RUBY STORE"]
TABS = [(0, 1, 2), (0, 3, 4), (5, 6, 1), (7, 8, 0)]


def draw_row(cv, by, fonts, x0, y0, item, currency, pressed=False):
    """One list row as the shop draws it, its top left at (x0, y0)."""
    button_font, menu_font = fonts
    icon, name, price, desc, bought, levels, label = item
    done = label is None
    ink = PAL["K"]
    S.draw(cv, by["spr_shop_row"], 2, x0, y0)
    S.draw(cv, by["spr_shop_row"], 1 if done else 0, x0, y0)
    write(cv, button_font, x0 + 4, y0 + 8 - 5, name, (255, 255, 255), outline=(0, 0, 0))
    write(cv, button_font, x0 + 144 - 10, y0 + 8 - 5, str(price), (255, 255, 0),
          outline=(0, 0, 0), align="right")
    S.draw(cv, by["spr_currency_small"], currency, x0 + 144 - 7, y0 + 8)
    S.draw(cv, by["spr_item_icons"], icon, x0 + 4, y0 + 22)
    for k, line in enumerate(desc.split("#")):
        write(cv, menu_font, x0 + 25, y0 + 18 + 7 * k, line, (255, 255, 255), shadow=ink)
    if not done:
        bx, byy = x0 + 72 + 54, y0 + 38
        S.draw(cv, by["spr_shop_button"], 1 if pressed else 0, bx, byy)
        d = 1 if pressed else 0
        write(cv, menu_font, bx + d, byy - 3 + d, label, (255, 255, 255), align="centre")
    if levels > 1:
        for k in range(levels):
            S.draw(cv, by["spr_shop_pip"], 1 if k < bought else 0, x0 + 25 + 12 * k, y0 + 46)


def shop_mockup(path, sprites, scale=2):
    """The shop screen of each episode on its backdrop: bands, title, rail, tabs, four rows
    (one bought out, one button held down) and the balance."""
    by = {s.name: s for s in sprites}
    title = S.read_font(os.path.join(FONTS, "title.txt"))
    fonts = (S.read_font(os.path.join(FONTS, "button.txt")),
             S.read_font(os.path.join(FONTS, "menu.txt")))
    W, H = 180, 320
    panels = S.backdrops()
    cv = L.Canvas((W + 4) * 4 - 4, H, (0, 0, 0))
    ink = PAL["K"]
    for e in range(4):
        ox = e * (W + 4)
        fill(cv, ox, 0, W, H, panels[e])
        for i, item in enumerate(MOCK_ROWS[e]):
            draw_row(cv, by, fonts, ox + 18, 48 + 16 + 50 * i, item, e, pressed=(i == 1))
        for y in list(range(0, 48)) + list(range(H - 48, H)):
            for x in range(W):
                cv.put(ox + x, y, ink)
        S.text(cv, title, ox + 90, 20, SHOP_TITLES[e], (255, 255, 255))
        S.draw(cv, by["spr_shop_bar"], 0, ox + 90, 48)
        for k in range(3):
            x = ox + 90 + 29 * (k - 1)
            down = k == e % 3
            S.draw(cv, by["spr_shop_tab"], 1 if down else 0, x, 48)
            S.draw(cv, by["spr_shop_tab_icons"], TABS[e][k], x, 48 + 9 + (1 if down else 0))
        S.draw(cv, by["spr_shop_tab_end"], 0, ox + 90 - 58, 48)
        S.draw(cv, by["spr_shop_tab_end"], 1, ox + 90 + 58, 48)
        write(cv, fonts[0], ox + W - 18, H - 28 - 5, "1234", (255, 255, 255), outline=(0, 0, 0),
              align="right")
        S.draw(cv, by["spr_currency_small"], e, ox + W - 18 + 3, H - 28)
    cv.save(path, scale)


def rows_sheet(path, sprites, scale=4):
    """One row of every kind (to buy, to upgrade with its button held, bought out) on each of
    the four backdrops, big enough to judge the pixels."""
    by = {s.name: s for s in sprites}
    fonts = (S.read_font(os.path.join(FONTS, "button.txt")),
             S.read_font(os.path.join(FONTS, "menu.txt")))
    panels = S.backdrops()
    W, H = 152, 3 * 52 + 4
    cv = L.Canvas(W * 4, H, (0, 0, 0))
    for e in range(4):
        fill(cv, e * W, 0, W, H, panels[e])
        for i, item in enumerate(MOCK_ROWS[e][:2] + [MOCK_ROWS[e][2 if e != 2 else 0]]):
            draw_row(cv, by, fonts, e * W + 4, 4 + 52 * i, item, e, pressed=(i == 1))
    cv.save(path, scale)


def icons_sheet(path, sprites, scale=4):
    """The item icons in rows of thirteen on each backdrop, each with its number's place."""
    by = {s.name: s for s in sprites}
    spr = by["spr_item_icons"]
    panels = S.backdrops()
    per, cell = 13, 19
    rows = (len(spr.frames) + per - 1) // per
    W, H = per * cell + 3, rows * cell + 3
    cv = L.Canvas(W * 4, H, (0, 0, 0))
    for e in range(4):
        fill(cv, e * W, 0, W, H, panels[e])
        for i in range(len(spr.frames)):
            S.draw(cv, spr, i, e * W + 3 + (i % per) * cell, 3 + (i // per) * cell)
    cv.save(path, scale)


def main(argv):
    sprites = all_sprites()
    S.write_sprites(OUT, HEADER, sprites)
    if "--preview" in argv:
        out = argv[argv.index("--preview") + 1]
        os.makedirs(out, exist_ok=True)
        by = {s.name: s for s in sprites}
        pieces = [by[n] for n in ("spr_shop_row", "spr_shop_button", "spr_shop_pip",
                                  "spr_shop_tab", "spr_shop_tab_end", "spr_shop_tab_icons",
                                  "spr_currency_small")]
        S.preview(pieces, os.path.join(out, "pieces.png"))
        S.preview(pieces, os.path.join(out, "pieces_1x.png"), scale=1)
        S.preview([by["spr_shop_bar"]], os.path.join(out, "bar.png"))
        icons_sheet(os.path.join(out, "items.png"), sprites)
        icons_sheet(os.path.join(out, "items_1x.png"), sprites, scale=1)
        rows_sheet(os.path.join(out, "rows.png"), sprites)
        shop_mockup(os.path.join(out, "shop.png"), sprites)
        shop_mockup(os.path.join(out, "shop_1x.png"), sprites, scale=1)


if __name__ == "__main__":
    main(sys.argv[1:])
