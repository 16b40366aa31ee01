#!/usr/bin/env python3
"""Draws the pickups and writes assets/sprites/pickups.txt: each episode's currency in its
four worths (a coin, a castle gem, a graveyard soul, an ice-cave ruby), the ice caves' big
ruby, the castle's gold key, the power-ups and the effects they set going (the bubble and the
magnet's field round the penguin, the plasma balls).

Pickups are drawn without the game's outline pass, so each carries a dark rim of its own
where it needs one to read on the light sky and ice as on the dark stone and night. Light
comes from the top left.

    pickups.py                  writes the sprite file
    pickups.py --preview DIR    also writes preview sheets (PNG, for looking only) to DIR
"""
import math
import os
import random
import sys

from enemy_lib import PAL, Canvas, Spr, pics, read, recolour, write, SPRITES


# --- drawing on a grid of palette characters --------------------------------------------------

class Grid:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [["."] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def get(self, x, y):
        return self.p[y][x] if 0 <= x < self.w and 0 <= y < self.h else "."

    def rows(self):
        return ["".join(r) for r in self.p]


def area(w, h, inside):
    """The pixels whose middles lie inside a shape."""
    return {(x, y) for y in range(h) for x in range(w) if inside(x + .5, y + .5)}


def rim(px):
    """The pixels of a shape that touch its outside."""
    return {(x, y) for x, y in px
            if any((x + dx, y + dy) not in px for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def disc(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def lit(x, y, cx, cy):
    """How much a pixel faces the light from the top left: -1 .. 1."""
    d = math.hypot(x - cx, y - cy) or 1
    return -((x - cx) + (y - cy)) / (d * math.sqrt(2))


def polygon(pts):
    def inside(x, y):
        n, hit = len(pts), False
        for i in range(n):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


# --- currencies ----------------------------------------------------------------------------------

# A turn of a coin in six steps, as the cosine of its angle: face on, turning, edge on, and
# back round to the face (the two faces look alike, so half a turn loops).
TURN = [1.0, 0.8, 0.5, 0.0, -0.5, -0.8]

# Coin colours: o rim, d ring in shadow, l ring in light, f face, s face in light, e stamp,
# h glint, edge the coin's thickness.
COIN_GOLD = dict(o="j", d="J", l="Z", f="Y", s="Z", e="J", h="W", edge="j")
# Worth 2: red in a ring of gold.
COIN_RED = dict(o="r", d="J", l="Y", f="R", s="p", e="r", h="W", edge="r")
# Worth 3: blue in a ring of silver.
COIN_BLUE = dict(o="N", d="3", l="W", f="b", s="i", e="D", h="W", edge="N")

# What is struck on the faces, seen face on: e sunk, s raised, _ a hole; other characters
# are colours.
STAMP_BAR = pics("""
............
............
............
............
.....se.....
.....se.....
.....se.....
.....se.....
............
""")[0]
STAMP_HEART = pics("""
............
............
............
............
....e..e....
...seeeee...
....eeee....
.....ee.....
............
""")[0]
STAMP_HOLE = pics("""
............
............
............
............
.....ee.....
....e__e....
....e__e....
.....ss.....
............
""")[0]
STAMP_JEWEL = pics("""
................
................
................
................
................
......eeee......
.....eWFcce.....
.....eFcccD.....
.....eccceD.....
.....eccDDe.....
......eeee......
................
""")[0]


def coin_frames(size, r, col, stamp):
    """A coin of radius r turning, with a stamp on its faces."""
    frames = []
    c = size / 2
    for k in TURN:
        g = Grid(size, size)
        edge_on = abs(k) < 0.2
        a = 1.0 if edge_on else r * abs(k)
        face = area(size, size, disc(c, c, a, r))
        # The coin's thickness shows on the side turning away.
        if 0 < abs(k) < 0.99:
            side = 1 if k > 0 else -1
            for x, y in area(size, size, disc(c + side, c, a, r)) - face:
                g.put(x, y, col["edge"])
        outer = rim(face)
        ring = rim(face - outer) if a >= 3.5 else set()
        for x, y in face:
            if edge_on:
                # Edge on: the rim seen side on, lit on its left.
                end = (x, y - 1) not in face or (x, y + 1) not in face
                g.put(x, y, col["o"] if end else col["l"] if x < c else col["d"])
            elif (x, y) in outer:
                g.put(x, y, col["o"])
            elif (x, y) in ring:
                g.put(x, y, col["l"] if lit(x + .5, y + .5, c, c) > 0 else col["d"])
            else:
                g.put(x, y, col["s"] if a < 3.5 and x + .5 < c - a + 2 else col["f"])
        if not edge_on:
            for x, y in face - outer - ring:
                u = int(math.floor(c + (x + .5 - c) / abs(k)))
                m = stamp[y][u] if 0 <= y < len(stamp) and 0 <= u < len(stamp[0]) else "."
                if m == "_":
                    g.put(x, y, ".")
                elif m in "es":
                    g.put(x, y, col[m])
                elif m != ".":
                    g.put(x, y, m)
            if a >= 3.5:
                g.put(int(c - a * 0.6), int(c - r * 0.6), col["h"])
        frames.append(g.rows())
    return frames


def coins():
    return [
        Spr("spr_coin", (12, 12), (6, 6), coin_frames(12, 5, COIN_GOLD, STAMP_BAR),
            (2, 2, 9, 9), "The first episode's coin turning: gold, a raised bar."),
        Spr("spr_coin_red", (12, 12), (6, 6), coin_frames(12, 5, COIN_RED, STAMP_HEART),
            (2, 2, 9, 9), "The coin worth 2: red in a gold ring, a heart struck on it."),
        Spr("spr_coin_blue", (12, 12), (6, 6), coin_frames(12, 5, COIN_BLUE, STAMP_HOLE),
            (2, 2, 9, 9), "The coin worth 3: blue in a silver ring, a square hole."),
        Spr("spr_coin_big", (16, 16), (8, 8), coin_frames(16, 7, COIN_GOLD, STAMP_JEWEL),
            (2, 2, 13, 13), "The big gold piece worth 5, a cyan jewel set in it."),
    ]


# Cut stones, drawn with shade numbers: o rim, 1 (darkest facet) .. 5 (brightest). A glint
# sweeps down across the facets from the top left, then the stone rests a moment.
GEM = pics("""
............
...oooooo...
..o455543o..
.o44555433o.
.o22222211o.
..o433221o..
..o433221o..
...o4321o...
...o4321o...
....o32o....
.....oo.....
............
""")[0]
GEM_BIG = pics("""
................
....oooooooo....
...o45555543o...
..o4455555433o..
.o444555554333o.
.o222222221111o.
..o4443322111o..
..o4443322111o..
...o44332211o...
...o44332211o...
....o433221o....
....o433221o....
.....o4321o.....
......o32o......
.......oo.......
................
""")[0]
# Seen from above: a table in the middle of bevelled sides.
RUBY = pics("""
............
...oooooo...
..o444444o..
.o44444432o.
.o44533322o.
.o44533322o.
.o44333322o.
.o44333222o.
.o42111111o.
..o211111o..
...oooooo...
............
""")[0]
RUBY_BIG = pics("""
................
....oooooooo....
...o44444444o...
..o4444444443o..
.o444444444432o.
.o444533333222o.
.o444533333222o.
.o444533333222o.
.o444333333222o.
.o444333333222o.
.o444333332222o.
.o442222222222o.
.o421111111111o.
..o2111111111o..
...o11111111o...
....oooooooo....
""")[0]

GREEN = {"o": "f", "1": "E", "2": "e", "3": "G", "4": "L", "5": "P", "h": "W"}
# Worth 2: red in a rim of gold.
RED_IN_GOLD = {"o": "J", "1": "r", "2": "r", "3": "R", "4": "p", "5": "Z", "h": "W"}
# Worth 3: blue, with a twinkle at its corner.
BLUE = {"o": "N", "1": "D", "2": "m", "3": "b", "4": "i", "5": "F", "h": "W"}
RUBY_RED = {"o": "K", "1": "r", "2": "r", "3": "R", "4": "p", "5": "p", "h": "W"}
# The ruby worth 2: deep crimson in a gold rim.
CRIMSON_IN_GOLD = {"o": "J", "1": "K", "2": "K", "3": "r", "4": "R", "5": "p", "h": "Z"}

# A twinkle at a stone's top right corner, growing and shrinking but always there: the
# worth-3 stones' mark whatever their colour looks like.
_PLUS = [(0, 0, "W"), (-1, 0, "F"), (1, 0, "F"), (0, -1, "F"), (0, 1, "F")]
_STAR = [(0, 0, "W"), (-1, 0, "W"), (1, 0, "W"), (0, -1, "W"), (0, 1, "W"),
         (-2, 0, "F"), (2, 0, "F"), (0, -2, "F"), (0, 2, "F")]
TWINKLE = [_PLUS, _PLUS, _STAR, _STAR, _PLUS, _PLUS]


def glinting(pic, colours, twinkle_at=None, sweep=(5, 8, 11, 14), rest_glint=None):
    """Six frames: a band of light sweeping across the facets, then rest."""
    frames = []
    n = len(pic)
    band = [None, None] + [int(v * n / 12) for v in sweep]
    for i in range(6):
        out = []
        for y, r in enumerate(pic):
            row = ""
            for x, c in enumerate(r):
                if c in "12345" and band[i] is not None and band[i] <= x + y <= band[i] + 1:
                    c = "h" if c in "345" else "5"
                row += colours.get(c, c)
            out.append(row)
        if rest_glint and band[i] is None:
            x, y = rest_glint
            out[y] = out[y][:x] + colours["h"] + out[y][x + 1:]
        if twinkle_at:
            g = Grid(len(out[0]), n)
            g.p = [list(r) for r in out]
            tx, ty = twinkle_at
            for dx, dy, c in TWINKLE[i]:
                g.put(tx + dx, ty + dy, c)
            out = g.rows()
        frames.append(out)
    return frames


def gems():
    return [
        Spr("spr_gem", (12, 12), (6, 6), glinting(GEM, GREEN, rest_glint=(4, 2)), (2, 2, 9, 9),
            "The castle's gem: a green cut stone glinting."),
        Spr("spr_gem_red", (12, 12), (6, 6), glinting(GEM, RED_IN_GOLD, rest_glint=(4, 2)),
            (2, 2, 9, 9), "The gem worth 2: red in a gold rim."),
        Spr("spr_gem_blue", (12, 12), (6, 6), glinting(GEM, BLUE, (9, 2)), (2, 2, 9, 9),
            "The gem worth 3: blue, a twinkle at its corner."),
        Spr("spr_gem_big", (16, 16), (8, 8), glinting(GEM_BIG, GREEN, (13, 2)), (2, 2, 13, 13),
            "The big gem worth 5: green, twinkling."),
    ]


def rubies():
    return [
        Spr("spr_ruby", (12, 12), (6, 6), glinting(RUBY, RUBY_RED, rest_glint=(4, 4)),
            (2, 2, 9, 9), "The ice caves' ruby: a red stone seen from above, glinting."),
        Spr("spr_ruby_red", (12, 12), (6, 6),
            glinting(RUBY, CRIMSON_IN_GOLD, rest_glint=(4, 4)), (2, 2, 9, 9),
            "The ruby worth 2: deep crimson in a gold rim."),
        Spr("spr_ruby_blue", (12, 12), (6, 6), glinting(RUBY, BLUE, (9, 2)), (2, 2, 9, 9),
            "The ruby worth 3: a blue sapphire, a twinkle at its corner."),
        Spr("spr_ruby_big", (16, 16), (8, 8), glinting(RUBY_BIG, RUBY_RED, (13, 3)),
            (2, 2, 13, 13), "The big ruby worth 5: red, twinkling."),
    ]


# The soul: a friendly wisp, o rim, w body, W light, F and i shade, N eyes, c its tail's glow.
SOUL = pics("""
............
....oooo....
...oWWwwo...
..oWwwwwwo..
..oWNwwNFo..
..owNwwNFo..
..owwNNwFo..
..oFwwwFio..
...oFFcio...
....oFco....
.....oco....
......o.....
""")[0]
SOUL_BIG = pics("""
................
......oooo......
....ooWWwwoo....
...oWWwwwwwwo...
..oWWwwwwwwwFo..
..oWwNNwwNNwFo..
..owwNNwwNNwFo..
..owwwwwwwwwFo..
..owwwNNNNwFFo..
..oFwwwNNwwFio..
...oFwwwwwFio...
....oFFFFcio....
.....oFFcio.....
......oFco......
.......oco......
........o.......
""")[0]
SOUL_WHITE = {"o": "m", "w": "w", "W": "W", "F": "F", "i": "i", "N": "N", "c": "c"}
# Worth 2: rosy, in a rim of gold, a curl of flame on its head.
SOUL_ROSE = {"o": "j", "w": "p", "W": "Z", "F": "R", "i": "r", "N": "K", "c": "Y"}
# Worth 3: blue, a twinkle beside it.
SOUL_BLUE = {"o": "N", "w": "b", "W": "F", "F": "m", "i": "D", "N": "N", "c": "c"}
SWAY = [0, 1, 1, 0, -1, -1]


def swaying(pic, colours, tail_from, twinkle_at=None, extra=None):
    """Six frames of a wisp whose tail, below row tail_from, sways further the lower it is."""
    h = len(pic)
    frames = []
    for i, sw in enumerate(SWAY):
        out = []
        for y, r in enumerate(pic):
            t = max(0, y - tail_from) / (h - 1 - tail_from)
            d = int(round(sw * 2 * t))
            if d > 0:
                r = "." * d + r[:-d]
            elif d < 0:
                r = r[-d:] + "." * -d
            out.append("".join(colours.get(c, c) for c in r))
        g = Grid(len(out[0]), h)
        g.p = [list(r) for r in out]
        for x, y, c in (extra(i) if extra else []):
            g.put(x, y, c)
        if twinkle_at:
            for dx, dy, c in TWINKLE[i]:
                g.put(twinkle_at[0] + dx, twinkle_at[1] + dy, c)
        frames.append(g.rows())
    return frames


def flame_curl(i):
    """The rosy soul's curl of flame, flickering."""
    tip = [(6, 0), (7, 0), (6, 0), (5, 0), (6, 0), (7, 0)][i]
    return [(5, 1, "Y"), (6, 1, "Y"), tip + ("o",)]


def halo(i):
    """The big soul's gold halo, gleaming round."""
    pts = [(x, 0, "J") for x in range(5, 11)] + [(4, 1, "j"), (11, 1, "j")]
    pts += [(5, 1, "."), (10, 1, ".")]
    pts[i % 6] = (pts[i % 6][0], 0, "Z")
    return pts


# A small wisp's head for the pair of souls worth two.
WISP = pics("""
..ooo..
.oWWwo.
oWwwwwo
oWNwNFo
owNwNFo
owwwwFo
.oFFio.
""")[0]


def wisp_pair():
    """Two small wisps, one a little behind the other, bobbing in turn while their tails
    twist round each other."""
    size = 12
    frames = []
    for i in range(6):
        g = Grid(size, size)
        phase = 2 * math.pi * i / 6
        bob = int(round(math.sin(phase)))
        # The two strands of one twist, each with a rim on its outer side.
        for strand in (1, -1):
            for y in range(7, size):
                t = (y - 7) / (size - 8)
                x = 5.5 + strand * 2.2 * (1 - 0.5 * t) * math.cos(phase + t * 3.4)
                c = "c" if y >= size - 2 else "F"
                g.put(int(round(x)) + (1 if strand > 0 else -1), y, "o")
                g.put(int(round(x)), y, c)
        for hx, top in ((0, 1 - bob), (5, 2 + bob)):
            for y, r in enumerate(WISP):
                for x, c in enumerate(r):
                    if c != ".":
                        g.put(hx + x, top + y - 1, c)
        frames.append(recolour(g.rows(), SOUL_WHITE))
    return frames


def souls():
    return [
        Spr("spr_soul", (12, 12), (6, 6), swaying(SOUL, SOUL_WHITE, 7), (2, 2, 9, 9),
            "The graveyard's soul: a pale wisp, smiling; its tail sways."),
        Spr("spr_soul_red", (12, 12), (6, 6), swaying(SOUL, SOUL_ROSE, 7, extra=flame_curl),
            (2, 2, 9, 9), "The soul worth 2: rosy in a gold rim, a curl of flame on its head."),
        Spr("spr_soul_blue", (12, 12), (6, 6), swaying(SOUL, SOUL_BLUE, 7, (10, 2)),
            (2, 2, 9, 9), "The soul worth 3: blue, a twinkle beside it."),
        Spr("spr_soul_big", (16, 16), (8, 8), swaying(SOUL_BIG, SOUL_WHITE, 10, extra=halo),
            (2, 2, 13, 13), "The big soul worth 5: a gold halo over it."),
        Spr("spr_soul_double", (12, 12), (6, 6),
            wisp_pair(), (2, 2, 9, 9),
            "A soul worth two while double souls runs: two wisps, their tails entwined."),
    ]


def heart(cx, cy, sx, sy):
    """A heart whose lobes' tops lie sy above (cx, cy) and whose point lies below it."""
    def inside(x, y):
        u, v = (x - cx) / sx, -(y - cy) / sy
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return inside


def big_ruby():
    """The ice caves' big ruby power-up: a heart-cut ruby in a gold setting, its glow pulsing
    out round it and back."""
    size = 16
    cx, cy = 8, 7.6
    stone = area(size, size, heart(cx, cy, 6.6, 5.9))
    setting = rim(stone)
    inner = stone - setting
    cut = rim(inner)
    glow = rim(area(size, size, heart(cx, cy, 7.7, 6.9)) | stone) - stone
    frames = []
    for level in (0, 1, 2, 3, 2, 1):
        g = Grid(size, size)
        for x, y in stone:
            lx = lit(x + .5, y + .5, cx, cy + 1)
            if (x, y) in setting:
                g.put(x, y, "Y" if lx > 0.5 else "J" if lx > -0.3 else "j")
            elif (x, y) in cut:
                g.put(x, y, "j" if lx < 0.4 else "J")
            else:
                # The facets: a shade per sector round the middle, lit from the top left.
                ang = math.atan2(y + .5 - cy - 1, x + .5 - cx)
                sector = math.floor(ang / (math.pi / 4) + 0.5) * (math.pi / 4)
                face = -(math.cos(sector) + math.sin(sector)) / math.sqrt(2)
                near = math.hypot(x + .5 - cx, y + .5 - cy - 1) < 2.2
                c = "R" if near else "p" if face > 0.6 else "R" if face > -0.3 else "r"
                g.put(x, y, c)
        g.put(5, 5, "W" if level else "p")
        g.put(4, 5, "p" if level < 2 else "W")
        g.put(5, 4, "p" if level < 3 else "W")
        # The glow: sparse, then round the whole setting, then brightest.
        for x, y in glow:
            if level == 3 or (level == 2 and (x + y) % 2 == 0) or (level == 1 and (x + y) % 4 == 0):
                g.put(x, y, "Z" if level == 3 and (x + y) % 2 else "p")
        frames.append(g.rows())
    return frames


# The gold key's bow: j rim, J body, Y lit, Z light. Its shaft and bit run slantwise from
# it to the bottom right.
KEY_BOW = pics("""
..jjjj..
.jZZYYj.
jZYjjYJj
jZj..jJj
jYj..jJj
jYJjjJJj
.jJJJJJj
..jjjjjj
""")[0]


def key_picture():
    g = Grid(16, 16)
    body = {}
    for y in range(7, 15):
        body[(y - 1, y)] = "J"
        body[(y, y)] = "Y"
    for y in range(11, 15):
        body[(y - 4, y)] = "J"
        body[(y - 3, y)] = "Y" if y < 14 else "J"
        body[(y - 2, y)] = "J"
    body[(8, 12)] = "."  # the notch between the two teeth
    body = {p: c for p, c in body.items() if c != "."}
    for x, y in body:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if abs(dx) + abs(dy) == 1:
                    g.put(x + dx, y + dy, "j")
    for (x, y), c in body.items():
        g.put(x, y, c)
    g.put(7, 12, ".")
    for y, r in enumerate(KEY_BOW):
        for x, c in enumerate(r):
            if c != ".":
                g.put(x, y, c)
    return g.rows()


def gold_key():
    """A gleam runs along the key from the bow to the bit, then the bow twinkles."""
    frames = []
    for i in range(8):
        g = Grid(16, 16)
        for y, r in enumerate(key_picture()):
            for x, c in enumerate(r):
                if c != "." and i < 6 and 0 <= (x + y) / 2 - (0.5 + i * 2.6) < 1.5:
                    c = GLEAM[c]
                g.put(x, y, c)
        if i >= 6:
            for dx, dy, c in (_PLUS if i == 6 else [(0, 0, "W")]):
                g.put(2 + dx, 2 + dy, c)
        frames.append(g.rows())
    return frames


# The lighter step of each gold for the key's gleam.
GLEAM = {"j": "J", "J": "Y", "Y": "Z", "Z": "W"}


def treasures():
    return [
        Spr("spr_bigruby", (16, 16), (8, 8), big_ruby(), (2, 2, 13, 13),
            "The ice caves' big ruby worth 5: a heart-cut ruby in a gold setting, glowing."),
        Spr("spr_goldkey", (16, 16), (8, 8), gold_key(), (2, 2, 13, 13),
            "The gold key that unlocks the castle, a gleam running along it."),
    ]


# --- power-ups ------------------------------------------------------------------------------------

def shade(value, ramp):
    """A ramp's colour for a light value -1 .. 1, dark to light."""
    i = int((value + 1) / 2 * len(ramp))
    return ramp[max(0, min(len(ramp) - 1, i))]


def star_power():
    """A five-pointed star, each arm bevelled along its middle and lit from the top left;
    a glint runs over it and twinkles come and go round it."""
    size, cx, cy = 16, 8, 8.6
    r_out, r_in = 7.9, 3.4
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    body = area(size, size, polygon(pts))
    edge = rim(body)
    base = {}
    for x, y in body:
        px, py = x + .5 - cx, y + .5 - cy
        a = math.atan2(py, px) + math.pi / 2  # 0 up, clockwise
        k = round(a / (2 * math.pi / 5))
        d = a - k * 2 * math.pi / 5
        axis = -math.pi / 2 + k * 2 * math.pi / 5
        normal = axis + (0.9 if d > 0 else -0.9)
        v = -(math.cos(normal) + math.sin(normal)) / math.sqrt(2)
        if math.hypot(px, py) < 1.6:
            v = 0.4
        base[(x, y)] = "j" if (x, y) in edge else shade(v, "JYYZ")
    spots = [(2, 3), (13, 2), (14, 11), (1, 12)]
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for (x, y), c in base.items():
            g.put(x, y, c)
        # A glint sliding down the left arm's lit side.
        gx, gy = [(6, 4), (6, 5), (5, 6), (4, 7), (3, 7), None, None, None][i] or (None, None)
        if gx is not None:
            g.put(gx, gy, "W")
        sx, sy = spots[i // 2]
        for dx, dy, c in (_STAR if i % 2 else _PLUS):
            if (sx + dx, sy + dy) not in body:
                g.put(sx + dx, sy + dy, c if c == "W" else "Z")
        frames.append(g.rows())
    return frames


def lightning_gem():
    """An ice-blue crystal standing on end, a white bolt inside it flaring and fading."""
    size = 16
    pts = [(8, 0), (12.6, 3.6), (12.6, 12.4), (8, 16), (3.4, 12.4), (3.4, 3.6)]
    body = area(size, size, polygon(pts))
    edge = rim(body)
    base = {}
    for x, y in body:
        px, py = x + .5, y + .5
        # Three faces of a prism with a point at each end, lit from the top left.
        top, bottom = py < 4.2, py > 11.8
        if (x, y) in edge:
            c = "D" if px > 8.5 or py > 12 else "m"
        elif top:
            c = "w" if px < 8 else "F"
        elif bottom:
            c = "i" if px < 8 else "b"
        elif px < 6:
            c = "F"
        elif px < 10:
            c = "i"
        else:
            c = "b"
        base[(x, y)] = c
    bolt = [(9, 2), (9, 3), (8, 4), (8, 5), (7, 6), (7, 7), (8, 7), (9, 7), (9, 8), (8, 9),
            (8, 10), (7, 11), (7, 12), (7, 13)]
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for (x, y), c in base.items():
            g.put(x, y, c)
        bright = i in (0, 1, 2, 5)
        for x, y in bolt:
            # The bolt's shadow keeps it clear against the pale faces.
            if (x + 1, y) not in bolt and (x + 1, y) in base and (x + 1, y) not in edge:
                g.put(x + 1, y, "m" if not bright or i == 5 else "c")
        for x, y in bolt:
            g.put(x, y, "W" if bright else "w")
        if i == 1:
            g.put(12, 3, "W")
            g.put(3, 12, "W")
        # A glint down the lit face.
        gy = [None, None, None, 5, 6, 7, 8, None][i]
        if gy:
            g.put(4, gy, "W")
        frames.append(g.rows())
    return frames


def snowflake():
    """A snowflake of six arms, round-tipped, a shimmer running out along its arms."""
    size, cx, cy = 16, 8.5, 8.5
    arms = [math.radians(a) for a in (-90, -30, 30, 90, 150, 210)]
    core = {}
    for a in arms:
        for t in [v / 4 for v in range(0, 26)]:
            x, y = cx + t * math.cos(a), cy + t * math.sin(a)
            core[(int(math.floor(x)), int(math.floor(y)))] = t
        for side in (-1, 1):
            b = a + side * math.radians(55)
            for t in [v / 4 for v in range(0, 8)]:
                x = cx + 4.2 * math.cos(a) + t * math.cos(b)
                y = cy + 4.2 * math.sin(a) + t * math.sin(b)
                core.setdefault((int(math.floor(x)), int(math.floor(y))), 4.2 + t * 0.8)
    core = {p: t for p, t in core.items() if 0 < p[0] < size - 1 and 0 < p[1] < size - 1}
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for x, y in core:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if (x + dx, y + dy) not in core:
                    g.put(x + dx, y + dy, "m")
        wave = i * 1.1
        for (x, y), t in core.items():
            lx = lit(x + .5, y + .5, cx, cy)
            c = "w" if lx > -0.2 or t < 1.5 else "F"
            if abs(t - wave) < 0.9 and i < 7:
                c = "W" if lx > -0.2 else "w"
            g.put(x, y, c)
        g.put(8, 8, "c" if i in (0, 1) else "i")
        frames.append(g.rows())
    return frames


def bubble_pickup():
    """A soap bubble, its rim shimmering round, a small down-arrow floating inside."""
    size, c = 16, 8.0
    iris = "wwcbmbaww"  # the rim's colours round from the top left
    arrow = pics("""
    ..DD..
    ..DD..
    DDDDDD
    .DbbD.
    ..DD..
    """)[0]
    frames = []
    for i in range(8):
        wob = 0.35 * math.sin(2 * math.pi * i / 8)
        ball = area(size, size, disc(c, c, 7.6 + wob, 7.6 - wob))
        edge = rim(ball)
        inner = rim(ball - edge)
        g = Grid(size, size)
        for x, y in edge:
            a = (math.atan2(y + .5 - c, x + .5 - c) + math.pi * 0.75) % (2 * math.pi)
            k = int(a / (2 * math.pi) * len(iris) + i * 0.5) % len(iris)
            g.put(x, y, iris[k])
        for x, y in inner:
            if lit(x + .5, y + .5, c, c) < -0.55:
                g.put(x, y, "F")
        for x, y in ((4, 3), (3, 4), (3, 5), (5, 3), (6, 3)):
            g.put(x, y, "W")
        g.put(10, 11, "W")
        bob = [0, 0, 1, 1, 1, 0, 0, 0][i]
        for y, r in enumerate(arrow):
            for x, ch in enumerate(r):
                if ch != ".":
                    g.put(5 + x, 5 + bob + y, ch)
        frames.append(g.rows())
    return frames


def magnet():
    """A red horseshoe magnet, silver-tipped, pull lines drawn up into its tips."""
    size, cx, cy = 16, 8.0, 6.3
    r_out, r_in = 6.3, 2.4
    bottom = 10.0

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if y <= cy:
            return r_in <= d <= r_out
        return y <= bottom and r_in <= abs(x - cx) <= r_out

    body = area(size, size, inside)
    edge = rim(body)
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for x, y in body:
            px, py = x + .5, y + .5
            tip = py > bottom - 3
            if py <= cy:
                v = lit(px, py, cx, cy)
                # The arc's round section: lit on its outer top-left, its inner edge dark.
                d = math.hypot(px - cx, py - cy)
                v = v * 0.7 + (0.45 if d > (r_in + r_out) / 2 else -0.35)
            else:
                leg_mid = cx - (r_in + r_out) / 2 if px < cx else cx + (r_in + r_out) / 2
                v = (leg_mid - px) * 0.45 + (0.1 if px < cx else -0.3)
            if (x, y) in edge:
                c = "2" if tip else "r"
            elif tip:
                c = shade(v, "344W")
            else:
                c = shade(v, "rRRp")
            g.put(x, y, c)
        # The pull lines: four lines splaying down from the poles, dashes running up
        # them into the tips.
        for x0, out in ((2, -1), (5, 1), (10, -1), (13, 1)):
            for y in range(int(bottom) + 1, size):
                k = y - int(bottom) - 1  # 0 just under a tip
                if (k + i) % 4 < 2:
                    g.put(x0 + out * (k // 2), y, "Z" if k < 2 else "Y")
        frames.append(g.rows())
    return frames


def stopwatch():
    """A stopwatch whose red hand goes once round in eight steps."""
    size, cx, cy = 16, 8.5, 9.5
    case = area(size, size, disc(cx, cy, 6.4))
    face = area(size, size, disc(cx, cy, 4.9))
    edge = rim(case)
    base = {}
    for x, y in case:
        v = lit(x + .5, y + .5, cx, cy)
        if (x, y) in edge:
            base[(x, y)] = "2"
        elif (x, y) in face:
            base[(x, y)] = "F" if v < -0.5 and (x, y) in rim(face) else "w"
        else:
            base[(x, y)] = shade(v, "344W")
    # The crown on top and the button at the side.
    for x, y, c in ((7, 0, "2"), (8, 0, "2"), (9, 0, "2"), (6, 1, "2"), (7, 1, "4"), (8, 1, "W"),
                    (9, 1, "4"), (10, 1, "2"), (7, 2, "2"), (8, 2, "4"), (9, 2, "2"),
                    (13, 3, "2"), (14, 3, "2"), (13, 4, "4"), (14, 4, "2"), (12, 3, "2")):
        base.setdefault((x, y), c)
    for x, y in ((8, 5), (12, 9), (8, 13), (4, 9)):
        base[(x, y)] = "3"
    hands = [[(8, 8), (8, 7), (8, 6)], [(9, 8), (10, 7), (11, 6)], [(9, 9), (10, 9), (11, 9)],
             [(9, 10), (10, 11), (11, 12)], [(8, 10), (8, 11), (8, 12)],
             [(7, 10), (6, 11), (5, 12)], [(7, 9), (6, 9), (5, 9)], [(7, 8), (6, 7), (5, 6)]]
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for (x, y), c in base.items():
            g.put(x, y, c)
        for x, y in hands[i]:
            g.put(x, y, "R")
        g.put(8, 9, "N")
        frames.append(g.rows())
    return frames


def orb(g, x0, y0, r, body, light, glint, rim_c):
    """A small glowing ball at (x0, y0), its bright spot up to the left."""
    px = area(g.w, g.h, disc(x0, y0, r))
    edge = rim(px)
    for x, y in px:
        d = math.hypot(x + .5 - (x0 - r * 0.3), y + .5 - (y0 - r * 0.3))
        c = glint if d < r * 0.35 else light if d < r * 0.75 else body
        g.put(x, y, rim_c if (x, y) in edge else c)


PLASMA_ORB = pics("""
.vvv.
vWaav
vaavV
vavVV
.VVV.
""")[0]


def plasma_balls():
    """Three violet orbs circling a bright core, a third of the way round in eight steps."""
    size, c = 16, 8.0
    frames = []
    for i in range(8):
        g = Grid(size, size)
        orb(g, c, c, 2.7, "M", "p", "W", "u")
        for k in range(3):
            a = math.radians(-90 + k * 120 + i * 15)
            x0 = int(round(c + 5.4 * math.cos(a) - 2.5))
            y0 = int(round(c + 5.4 * math.sin(a) - 2.5))
            for y, r in enumerate(PLASMA_ORB):
                for x, ch in enumerate(r):
                    if ch != ".":
                        g.put(x0 + x, y0 + y, ch)
        frames.append(g.rows())
    return frames


# The double souls mark: gold, rimmed.
X2 = pics("""
....YYY
Y.Y...Y
.Y..YYY
Y.Y.Y..
....YYY
""")[0]


def double_souls():
    """Two souls side by side, swaying in turn, an x2 under them."""
    frames = []
    left = swaying(SOUL, SOUL_WHITE, 7)
    for i in range(8):
        g = Grid(16, 16)
        for n, x0 in enumerate((-2, 6)):
            pic = left[[0, 1, 2, 1, 0, 4, 5, 4][(i + 4 * n) % 8]]
            for y, r in enumerate(pic):
                for x, ch in enumerate(r):
                    if ch != "." and y < 11:
                        g.put(x0 + x, y - 1 + (n if i % 4 < 2 else 1 - n), ch)
        for y, r in enumerate(X2):
            for x, ch in enumerate(r):
                if ch != ".":
                    # The 2 has a rim all round; the x's strokes only a shadow.
                    round_it = ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1))
                    for dx, dy in ((1, 1),) if x < 3 else round_it:
                        g.put(9 + x + dx, 10 + y + dy, "j")
        for y, r in enumerate(X2):
            for x, ch in enumerate(r):
                if ch != ".":
                    g.put(9 + x, 10 + y, "Z" if (x + y + i) % 8 == 0 else ch)
        frames.append(g.rows())
    return frames


def bomb():
    """A round black bomb, a silver cap, its fuse sparking."""
    size, cx, cy = 16, 7.0, 9.6
    body = area(size, size, disc(cx, cy, 5.9))
    edge = rim(body)
    base = {}
    for x, y in body:
        v = lit(x + .5, y + .5, cx, cy) * 0.8 + 0.2 * (1 - math.hypot(x + .5 - cx, y + .5 - cy) / 6)
        if (x, y) in edge:
            base[(x, y)] = "0" if v > -0.4 else "2"  # light from behind catches its lower right
        else:
            base[(x, y)] = shade(v, "1112K")
    for x, y, c in ((3, 7, "3"), (4, 6, "3"), (5, 5, "4"), (4, 7, "2"), (3, 8, "2"), (6, 5, "3"),
                    (4, 5, "W")):
        base[(x, y)] = c
    for x, y, c in ((9, 3, "2"), (10, 3, "2"), (11, 3, "2"), (12, 4, "2"), (9, 4, "4"),
                    (10, 4, "4"), (11, 4, "3"), (8, 4, "2"), (9, 5, "3"), (10, 5, "3"),
                    (11, 5, "2"), (12, 5, "2")):
        base[(x, y)] = c
    fuse = [(11, 2, "X"), (12, 1, "X"), (13, 1, "n")]
    sparks = [
        [(14, 0, "Y"), (13, 0, "o"), (15, 1, "o"), (14, 1, "Z")],
        [(14, 0, "Z"), (14, 1, "Y"), (15, 0, "Y"), (13, 0, "o"), (15, 2, "h")],
        [(14, 0, "W"), (13, 0, "Y"), (15, 0, "Y"), (14, 1, "Y"), (12, 0, "o"), (15, 2, "o")],
        [(14, 0, "Z"), (15, 1, "Y"), (13, 0, "h")],
        [(14, 0, "Y"), (14, 1, "Z"), (15, 0, "o"), (12, 0, "h")],
        [(14, 0, "W"), (13, 0, "Y"), (15, 0, "Y"), (14, 1, "Y"), (15, 2, "o"), (12, 0, "o")],
        [(14, 0, "Z"), (13, 0, "Y"), (15, 1, "o")],
        [(14, 0, "Y"), (15, 0, "Z"), (14, 1, "o")],
    ]
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for (x, y), c in base.items():
            g.put(x, y, c)
        for x, y, c in fuse + sparks[i]:
            g.put(x, y, c)
        frames.append(g.rows())
    return frames


def power_ups():
    box = (2, 2, 13, 13)
    return [
        Spr("spr_star", (16, 16), (8, 8), star_power(), box,
            "The star power-up: a five-pointed star twinkling."),
        Spr("spr_lightninggem", (16, 16), (8, 8), lightning_gem(), box,
            "The lightning gem: an ice-blue crystal, a white bolt flaring inside."),
        Spr("spr_freeze", (16, 16), (8, 8), snowflake(), box,
            "Freeze: a snowflake of six arms, a shimmer running out along them."),
        Spr("spr_bubble_pickup", (16, 16), (8, 8), bubble_pickup(), box,
            "The bubble: a soap bubble wobbling, a small down-arrow inside."),
        Spr("spr_magnet", (16, 16), (8, 8), magnet(), box,
            "The magnet: a red horseshoe, silver tips, pull lines rising into them."),
        Spr("spr_slowmo", (16, 16), (8, 8), stopwatch(), box,
            "Stop-time: a stopwatch, its hand going round."),
        Spr("spr_plasmaballs", (16, 16), (8, 8), plasma_balls(), box,
            "Plasma balls: three violet orbs circling a core."),
        Spr("spr_doublesouls", (16, 16), (8, 8), double_souls(), box,
            "Double souls: two souls side by side over an x2."),
        Spr("spr_bomb", (16, 16), (8, 8), bomb(), box,
            "The bomb: round and black, its fuse sparking."),
    ]


# --- effects round the penguin -------------------------------------------------------------------

def bubble_effect():
    """The bubble round a floating penguin: a thin shimmering rim and a highlight, the rest
    see-through. Its middle is the penguin's, 8 px over its feet."""
    size, c = 24, 12.0
    iris = "wwFcbmbaFw"
    frames = []
    for i in range(4):
        wob = 0.35 * math.sin(2 * math.pi * i / 4)
        ball = area(size, size, disc(c, c, 11.7 + wob, 11.7 - wob))
        g = Grid(size, size)
        for x, y in rim(ball):
            a = (math.atan2(y + .5 - c, x + .5 - c) + math.pi * 0.75) % (2 * math.pi)
            g.put(x, y, iris[int(a / (2 * math.pi) * len(iris) + i * 0.6) % len(iris)])
        # The window's reflection up to the left, and a glint low to the right.
        for k in range(12):
            a = math.radians(195 + k * 5.5)
            x, y = c + (9.2 + wob) * math.cos(a), c + (9.2 - wob) * math.sin(a)
            g.put(int(math.floor(x)), int(math.floor(y)), "W" if 2 < k < 10 else "w")
        g.put(6, 5, "W")
        g.put(17, 17, "w")
        g.put(18, 16, "F")
        frames.append(g.rows())
    return frames


def magnet_effect():
    """The magnet's field round the penguin: three arcs circling and sparks drawn in. Its
    middle is the penguin's, 8 px over its feet."""
    size, c = 40, 20.0
    rnd = random.Random(44)
    sparks = [(math.radians(k * 45 + rnd.uniform(-10, 10)), k % 4) for k in range(8)]
    frames = []
    for i in range(8):
        g = Grid(size, size)
        for k in range(3):
            start = k * 120 + i * 15
            for step in range(14):
                a = math.radians(start + step * 3.5)
                x, y = c + 14.6 * math.cos(a), c + 14.6 * math.sin(a)
                col = "W" if step >= 12 else "p" if step >= 5 else "R"
                g.put(int(math.floor(x)), int(math.floor(y)), col)
        for a0, lag in sparks:
            t = ((i + lag * 2) % 8) / 8  # 0 at the edge .. drawn in towards the penguin
            r = 18.5 - t * 9.5
            a = a0 + t * 0.5
            x, y = int(math.floor(c + r * math.cos(a))), int(math.floor(c + r * math.sin(a)))
            g.put(x, y, "W" if t < 0.6 else "4")
            if t < 0.3:
                g.put(x + (1 if math.cos(a) > 0 else -1), y, "4")
        frames.append(g.rows())
    return frames


def plasma_ball_frame(i, g=None):
    """A whole plasma ball: violet energy round a white heart, magenta swirling in it and
    sparks crackling off its edge."""
    size, c = 12, 6.0
    g = g or Grid(size, size)
    ball = area(size, size, disc(c, c, 4.3))
    edge = rim(ball)
    for x, y in ball:
        px, py = x + .5 - c, y + .5 - c
        d = math.hypot(px + 0.7, py + 0.7)
        col = "V" if (x, y) in edge else "W" if d < 1.2 else "a" if d < 2.4 else "v"
        a = math.atan2(py, px)
        if col == "v" and math.cos(2 * a + i * math.pi / 2 + math.hypot(px, py) * 1.2) > 0.55:
            col = "M"
        g.put(x, y, col)
    rnd = random.Random(70 + i)
    for _ in range(2):
        a = rnd.uniform(0, 2 * math.pi)
        x, y = c + 4.6 * math.cos(a), c + 4.6 * math.sin(a)
        g.put(int(math.floor(x)), int(math.floor(y)), "a")
        x, y = c + 5.6 * math.cos(a + 0.25), c + 5.6 * math.sin(a + 0.25)
        g.put(int(math.floor(x)), int(math.floor(y)), "W")
    return g.rows()


def plasma_ball_forming():
    """Sparks drawing in and a ball condensing from them, ending as the whole ball."""
    size, c = 12, 6.0
    frames = []
    for f in range(5):
        g = Grid(size, size)
        r = 5.6 - f * 1.0
        for k in range(6):
            a = math.radians(k * 60 + f * 25)
            x, y = c + r * math.cos(a), c + r * math.sin(a)
            g.put(int(math.floor(x)), int(math.floor(y)), "W" if f < 3 else "a")
            if f < 2:
                x2, y2 = c + (r + 1.1) * math.cos(a - 0.3), c + (r + 1.1) * math.sin(a - 0.3)
                g.put(int(math.floor(x2)), int(math.floor(y2)), "v")
        core = [0, 0.9, 1.6, 2.5, 3.4][f]
        if core:
            ball = area(size, size, disc(c, c, core))
            for x, y in ball:
                d = math.hypot(x + .5 - c + 0.4, y + .5 - c + 0.4)
                g.put(x, y, "W" if d < core * 0.45 else "a" if d < core * 0.8 else "v")
        frames.append(g.rows())
    frames.append(plasma_ball_frame(0))
    return frames


PLASMA_PIECES = pics("""
......
.vva..
.vWav.
.aavV.
..vV..
......
----
......
..va..
.vWaV.
.vavV.
..VV..
......
----
......
......
..aV..
..vV..
......
......
----
......
......
..vV..
...u..
......
......
----
......
......
..V...
...u..
......
......
----
......
......
...u..
......
......
......
""")


def effects():
    return [
        Spr("spr_bubble", (24, 24), (12, 20), bubble_effect(), (3, 3, 20, 20),
            "The bubble round the floating penguin, drawn over it: a rim and a highlight."),
        Spr("spr_magnet_effect", (40, 40), (20, 28), magnet_effect(), (5, 5, 34, 34),
            "The magnet's field round the penguin: arcs circling, sparks drawn in."),
        Spr("spr_plasmaball_forming", (12, 12), (6, 6), plasma_ball_forming(), (2, 2, 9, 9),
            "A plasma ball condensing from sparks; its last frame is the whole ball."),
        Spr("spr_plasmaball", (12, 12), (6, 6), [plasma_ball_frame(i) for i in range(4)],
            (2, 2, 9, 9), "A whole plasma ball, its energy swirling and crackling."),
        Spr("spr_plasma_pieces", (6, 6), (3, 3), PLASMA_PIECES, (1, 1, 4, 4),
            "Bits of a burst plasma ball shrinking and fading; gone after the last."),
    ]


SPRITES_OF = [coins, gems, souls, rubies, treasures, power_ups, effects]


def all_sprites():
    out = []
    for make in SPRITES_OF:
        out += make()
    return out


# --- previews -----------------------------------------------------------------------------------

def backdrops():
    """The four episodes' backdrops as pictures to lay the previews on."""
    b = read(os.path.join(SPRITES, "backdrops.txt"))
    return [("sky", (104, 184, 230), None), ("castle", None, b["bg_castle"].frames[0]),
            ("night", (118, 66, 138), None), ("ice", None, b["bg_christmas_back"].frames[0])]


def grey(c):
    v = int(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2])
    return (v, v, v)


def preview(sprites, path, scale=4, grey_out=False, panels=None):
    gap = 4
    width = max(len(s.frames) * (s.w + gap) for s in sprites) + gap
    height = sum(s.h + gap for s in sprites) + gap
    panels = panels or backdrops()
    cv = Canvas(width * len(panels), height)
    for p, (_, fill, pic) in enumerate(panels):
        for y in range(height):
            for x in range(width):
                c = fill if pic is None else PAL[pic[(y + 40) % len(pic)][(x + 20) % len(pic[0])]]
                cv.put(p * width + x, y, grey(c) if grey_out else c)
        y = gap
        for s in sprites:
            for i, f in enumerate(s.frames):
                x = p * width + gap + i * (s.w + gap)
                for j, r in enumerate(f):
                    for k, ch in enumerate(r):
                        if ch != ".":
                            cv.put(x + k, y + j, grey(PAL[ch]) if grey_out else PAL[ch])
            y += s.h + gap
    cv.save(path, scale)


def preview_worn(sprites, path, scale=4, alpha=1.0):
    """The effects worn by the penguin, as the game draws them: the penguin (with the game's
    outline) at each effect's origin, the effect over it, on each backdrop."""
    penguin = read(os.path.join(SPRITES, "run_penguin.txt"))["spr_penguin_idle"]
    gap = 6
    width = max(len(s.frames) * (s.w + gap) for s in sprites) + gap
    height = sum(s.h + gap for s in sprites) + gap
    panels = backdrops()
    cv = Canvas(width * len(panels), height)
    for p, (_, fill, pic) in enumerate(panels):
        for y in range(height):
            for x in range(width):
                cv.put(p * width + x, y, fill if pic is None else
                       PAL[pic[(y + 40) % len(pic)][(x + 20) % len(pic[0])]])
        y = gap
        for s in sprites:
            for i in range(len(s.frames)):
                ox = p * width + gap + i * (s.w + gap) + s.origin[0]
                oy = y + s.origin[1]
                cv.blit(penguin, 0, ox, oy)
                cv.blit(s, i, ox, oy, outline=False, alpha=alpha)
            y += s.h + gap
    cv.save(path, scale)


HEADER = """The pickups: each episode's currency in its four worths, the big ruby, the gold key, the
power-ups, and the effects they set going round the penguin.
Written by tools/art/pickups.py; change the script, not this file."""

if __name__ == "__main__":
    SPR = all_sprites()
    write(os.path.join(SPRITES, "pickups.txt"), HEADER, SPR)
    if "--preview" in sys.argv:
        out = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(out, exist_ok=True)
        by = {s.name: s for s in SPR}
        groups = {
            "currencies": [n for n in by if n.startswith(("spr_coin", "spr_gem", "spr_soul",
                                                          "spr_ruby"))],
            "power_ups": ["spr_bigruby", "spr_goldkey", "spr_star", "spr_lightninggem",
                          "spr_freeze", "spr_bubble_pickup", "spr_magnet", "spr_slowmo",
                          "spr_plasmaballs", "spr_doublesouls", "spr_bomb"],
            "effects": ["spr_bubble", "spr_magnet_effect", "spr_plasmaball_forming",
                        "spr_plasmaball", "spr_plasma_pieces"],
        }
        for name, names in groups.items():
            preview([by[n] for n in names], os.path.join(out, name + ".png"))
        # Power-ups must tell apart by their shapes alone.
        preview([by[n] for n in groups["power_ups"]], os.path.join(out, "power_ups_grey.png"),
                grey_out=True)
        preview(SPR, os.path.join(out, "all_1x.png"), scale=1)
        worn = [by["spr_bubble"], by["spr_magnet_effect"]]
        preview_worn(worn, os.path.join(out, "worn.png"))
        preview_worn([by["spr_magnet_effect"]], os.path.join(out, "worn_weak_magnet.png"),
                     alpha=0.5)
