#!/usr/bin/env python3
"""Draws the episodes' backdrop images into assets/sprites/backdrops.txt.

Every picture is laid out with wrap-around, so it repeats without a seam: the castle wall and
the ice cave wall vertically (and horizontally), the fog and the snow both ways. Layouts come
from fixed seeds; the windows, banner, torches and crystals are drawn piece by piece.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from artlib import Img, Sprite, put_rows, write_sprites, SPRITES_DIR  # noqa: E402

VIEW_W, VIEW_H = 180, 320

# 4x4 ordered dither thresholds in 0..1, for soft edges between two tones.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def bayer(x, y):
    return (BAYER[y % 4][x % 4] + 0.5) / 16.0


def wrapped_dist(ax, ay, bx, by, w, h):
    dx = abs(ax - bx)
    dy = abs(ay - by)
    return math.hypot(min(dx, w - dx), min(dy, h - dy))


# --- Episode 2: the castle wall ---------------------------------------------------------------

# Stone tones by light level: (mortar, shadowed edge, face, lit top edge).
CASTLE_LIGHT = [
    ("1", "1", "2", "s"),  # a darker block
    ("1", "2", "s", "S"),  # the wall's own tone
    ("1", "2", "s", "X"),  # the edge of a torch's glow: warm light on the top edges
    ("1", "n", "S", "X"),  # lit by a torch
    ("x", "n", "X", "d"),  # right by the flame
]

TORCHES = [(90, 58), (34, 160), (146, 160)]
GLOW_RINGS = (30.0, 18.0, 8.0)  # radii where the light steps up a level


def castle_level(x, y):
    """Light level 1..4 at a pixel: rings of torchlight, their edges softened by a dither."""
    d = min(wrapped_dist(x, y - 2, tx, ty, VIEW_W, VIEW_H) for tx, ty in TORCHES)
    lvl = 1
    for ring in GLOW_RINGS:
        t = (ring - d) / 1.6 + 0.5  # 0 to 1 across a narrow dithered band
        if t >= 1 or (t > 0 and t > bayer(x, y)):
            lvl += 1
        else:
            break
    return lvl


def castle_bricks(img, seed):
    r = random.Random(seed)
    rows = VIEW_H // 8
    for row in range(rows):
        y0 = row * 8
        start = r.randrange(0, 20)
        x = start
        widths = []
        while x < start + VIEW_W:
            wdt = r.choice((14, 16, 16, 18, 20, 22))
            if start + VIEW_W - (x + wdt) < 10:
                wdt = start + VIEW_W - x
            widths.append((x, wdt))
            x += wdt
        for bx, bw in widths:
            dark = r.random() < 0.18  # a darker block here and there
            chip = r.random() < 0.2
            crack = r.random() < 0.07
            for yy in range(8):
                for xx in range(bw):
                    px, py = (bx + xx) % VIEW_W, y0 + yy
                    lvl = castle_level(px, py)
                    if dark and lvl <= 2:
                        lvl = 0
                    mortar, shade, face, lit = CASTLE_LIGHT[lvl]
                    if yy == 7 or xx == bw - 1:
                        c = mortar
                    elif yy == 0:
                        c = lit
                    elif yy == 6 or xx == bw - 2:
                        c = shade
                    else:
                        c = face
                    img.wset(px, py, c)
            if chip:  # a chipped corner
                cx = bx + (0 if r.random() < 0.5 else bw - 2)
                cy = y0 + (0 if r.random() < 0.5 else 6)
                img.wset(cx, cy, CASTLE_LIGHT[castle_level(cx % VIEW_W, cy)][0])
            if crack:  # a hairline crack from the top edge
                cx = bx + r.randrange(4, max(5, bw - 5))
                cy = y0 + 1
                for _ in range(r.randrange(2, 5)):
                    lvl = castle_level(cx % VIEW_W, cy)
                    img.wset(cx, cy, CASTLE_LIGHT[lvl][1])
                    cx += r.choice((-1, 0, 1))
                    cy += 1
                    if cy > y0 + 5:
                        break


def arch_inside(x, y, w, h):
    """Inside an arched opening w wide and h tall (semicircular top), local coordinates."""
    rr = w / 2.0
    if y >= rr:
        return 0 <= x < w and y < h
    return (x + 0.5 - rr) ** 2 + (y + 0.5 - rr) ** 2 <= rr * rr


def castle_window(img, cx, top, w=20, h=46, moon=False, seed=0):
    r = random.Random(seed)
    fw = w + 6  # with its stone frame
    x0, y0 = cx - fw // 2, top
    # Frame stones
    for y in range(h + 5):
        for x in range(fw):
            if arch_inside(x, y, fw, h + 3):
                inner = arch_inside(x - 3, y - 3, w, h)
                if not inner:
                    c = "t"
                    if not arch_inside(x - 1, y - 1, fw, h + 3):
                        c = "T"  # lit outer rim
                    elif not arch_inside(x + 1, y + 1, fw, h + 3):
                        c = "s"
                    elif arch_inside(x - 2, y - 2, w, h) and not inner:
                        c = "1"  # the deep reveal toward the glass
                    img.set(x0 + x, y0 + y, c)
    # Joints between the frame stones: radial on the arch, level on the jambs
    rr = fw / 2.0
    for a in range(0, 181, 30):
        t = math.radians(a)
        for d in (rr - 2.5, rr - 1.5):
            px = int(x0 + rr + math.cos(t) * d - 0.5)
            py = int(y0 + rr - math.sin(t) * d - 0.5)
            if img.get(px, py) in "tT":
                img.set(px, py, "s")
    for y in range(y0 + int(rr) + 8, y0 + h + 3, 9):
        for x in (x0 + 1, x0 + 2, x0 + fw - 3, x0 + fw - 2):
            img.set(x, y, "s")
    # Night sky through the glass, a few stars, the lead cames
    gx, gy = x0 + 3, y0 + 3
    for y in range(h):
        for x in range(w):
            if arch_inside(x, y, w, h):
                t = y / float(h)
                # plum at the top, navy, then deep blue toward the sill, each step softened
                # over two rows by the dither
                jitter = (bayer(x, y) - 0.5) * 2.2 / h
                c = "U" if t + jitter < 0.14 else ("N" if t + jitter < 0.58 else "D")
                img.set(gx + x, gy + y, c)
    for _ in range(5):
        sx, sy = r.randrange(1, w - 1), r.randrange(4, h - 6)
        if arch_inside(sx, sy, w, h):
            img.set(gx + sx, gy + sy, "F" if r.random() < 0.5 else "W")
    if moon:
        put_rows(img, gx + w - 11, gy + 10, [
            "..TTT.",
            ".TTW..",
            "TTW...",
            "TTW...",
            "TTTW..",
            ".TTTT.",
        ])
    mid = gx + w // 2
    for y in range(gy, gy + h):
        if img.get(mid, y) not in "tTs1.":
            img.set(mid, y, "1")
            img.set(mid - 1, y, "2" if img.get(mid - 1, y) not in "tTs1." else img.get(mid - 1, y))
    for ty in (gy + h // 2, gy + h // 2 + 12):
        for x in range(gx, gx + w):
            if img.get(x, ty) in "NDUFW2":
                img.set(x, ty, "1")
    # Sill
    for x in range(x0 - 2, x0 + fw + 2):
        img.set(x, y0 + h + 3, "T")
        img.set(x, y0 + h + 4, "t")
        img.set(x, y0 + h + 5, "1")


def banner(img, cx, top, w=24, h=58):
    x0 = cx - w // 2
    # Rod with gold finials
    for x in range(x0 - 4, x0 + w + 4):
        img.set(x, top, "n")
        img.set(x, top + 1, "x")
    put_rows(img, x0 - 6, top - 1, ["jJ", "JY", "jJ"][::-1])
    put_rows(img, x0 + w + 4, top - 1, ["Jj", "YJ", "Jj"][::-1])
    # Cloth: folds run down, the bottom cut in a swallowtail
    for y in range(2, h):
        for x in range(w):
            notch = (y - (h - 10)) > (w / 2.0 - abs(x + 0.5 - w / 2.0)) * 10.0 / (w / 2.0)
            if y >= h - 10 and notch:
                continue
            if x in (0, w - 1):
                c = "j"
            elif x in (1, w - 2):
                c = "J"
            else:
                fold = (x - 2) % 10
                c = "R" if fold in (2, 3) else ("K" if fold in (7,) else "r")
            img.set(x0 + x, top + y, c)
    # trim along the swallowtail
    for y in range(h - 12, h):
        for x in range(w):
            if img.get(x0 + x, top + y) in "rRK" and (
                    img.get(x0 + x, top + y + 1) == "." or img.get(x0 + x, top + y + 2) == "."):
                img.set(x0 + x, top + y, "J" if img.get(x0 + x, top + y + 1) != "." else "j")
    # A gold band under the rod
    for x in range(x0, x0 + w):
        img.set(x, top + 2, "j")
        img.set(x, top + 3, "J")
        img.set(x, top + 4, "j")
    # The crest: a snowflake
    put_rows(img, cx - 6, top + 16, [
        "......T......",
        "....T.W.T....",
        ".....TWT.....",
        ".T....W....T.",
        "..TT..W..TT..",
        "...TWTTTWT...",
        "..T.WTWTW.T..",
        "...TWTTTWT...",
        "..TT..W..TT..",
        ".T....W....T.",
        ".....TWT.....",
        "....T.W.T....",
        "......T......",
    ])


def torch(img, x, y):
    """A torch in an iron sconce on the wall; (x, y) is the heart of the flame."""
    put_rows(img, x - 3, y - 8, [
        "...Z...",
        "...Y...",
        "..oYo..",
        "..oZo..",
        ".hoYoh.",
        ".hYZYh.",
        "hoYZYoh",
        "hoYZYoh",
        ".hoYoh.",
        "..hoh..",
    ])
    put_rows(img, x - 3, y + 2, [
        ".1XdX1.",  # the pitch-soaked head of the torch
        ".1nXn1.",
        "..1n1..",  # the wooden handle through two iron rings
        ".12421.",
        "..1n1..",
        "..1x1..",
        ".12421.",
        "..1x1..",
        "...1...",
        "..121..",  # the bracket, bolted to the stone
        ".1.2.1.",
        ".12321.",
        "..111..",
    ])


def castle():
    img = Img(VIEW_W, VIEW_H)
    castle_bricks(img, 2)
    castle_window(img, 40, 18, seed=1)
    castle_window(img, 140, 18, moon=True, seed=2)
    banner(img, 90, 118)
    castle_window(img, 90, 214, seed=3)
    for tx, ty in TORCHES:
        torch(img, tx, ty)
    return img


# --- Episode 3: drifting fog -----------------------------------------------------------------

FOG_W, FOG_H = 180, 160

# Mist density to colour, densest first. Streaks: lilac down the middle of the thick ones,
# violet bodies, grape where they thin out. Puffs: violet fading out in a dither, lilac inside
# and a few pale glints at the very heart.
STREAK_TONES = [(0.84, "a"), (0.36, "v"), (0.0, "u")]
PUFF_TONES = [(0.96, "P"), (0.6, "a"), (0.0, "v")]
FOG_RANK = ".uvaP"  # a denser tone wins where wisps cross
FOG_THIN = 0.2  # below this a wisp is dithered away into the sky


def fog_streak(field, r, x0, y0, length, thick):
    """A long thin horizontal wisp, tapered at both ends and bending gently up and down."""
    amp = r.uniform(0.0, 1.6)
    period = r.uniform(70.0, 160.0)
    phase = r.uniform(0.0, 2 * math.pi)
    peak = 0.55 + 0.15 * thick  # only the 3 px streaks reach lilac
    for t in range(length):
        e = math.sin(math.pi * (t + 0.5) / length) ** 0.5
        rows = max(1, math.ceil(thick * e - 0.35))
        yc = y0 + amp * math.sin(2 * math.pi * t / period + phase)
        top = round(yc - (rows - 1) / 2)
        for k in range(rows):
            core = 1.0 if rows < 3 or k == 1 else 0.75
            x, y = (x0 + t) % FOG_W, (top + k) % FOG_H
            field[y][x] = max(field[y][x], e * peak * core)


def fog_puff(field, cx, cy, rx, ry):
    """A soft wider bank of mist, an ellipse fading out from its middle."""
    for dy in range(-ry, ry + 1):
        for dx in range(-rx, rx + 1):
            d = 1.0 - (dx / (rx + 0.5)) ** 2 - (dy / (ry + 0.5)) ** 2
            if d > 0:
                x, y = (cx + dx) % FOG_W, (cy + dy) % FOG_H
                field[y][x] = max(field[y][x], d)


def fog_tone(v, tones, x, y):
    if v <= 0 or (v < FOG_THIN and v / FOG_THIN < bayer(x, y)):
        return "."
    return next(c for cut, c in tones if v >= cut)


def fog(seed=61):
    """A faint drifting mist: sparse thin streaks and a few soft puffs, over an open sky."""
    r = random.Random(seed)
    streaks = [[0.0] * FOG_W for _ in range(FOG_H)]
    puffs = [[0.0] * FOG_W for _ in range(FOG_H)]
    lanes = 15  # one streak per lane keeps them from stacking into bands
    for i in range(lanes):
        y0 = i * FOG_H // lanes + r.randrange(4)
        fog_streak(streaks, r, r.randrange(FOG_W), y0, r.randrange(60, 140),
                   r.choices((1, 2, 3), (2, 4, 4))[0])
    for i in range(4):
        # a puff is a few overlapping banks, so that it is lumpy rather than a neat oval
        cx, cy = r.randrange(FOG_W), i * FOG_H // 4 + r.randrange(16)
        rx, ry = r.randrange(12, 17), r.randrange(3, 5)
        fog_puff(puffs, cx, cy, rx, ry)
        for side in (-1, 1):
            fog_puff(puffs, cx + side * r.randrange(rx // 2, rx), cy + r.randrange(-2, 2),
                     r.randrange(7, 12), r.randrange(2, 4))
    img = Img(FOG_W, FOG_H)
    for y in range(FOG_H):
        for x in range(FOG_W):
            a = fog_tone(streaks[y][x], STREAK_TONES, x, y)
            b = fog_tone(puffs[y][x], PUFF_TONES, x, y)
            img.px[y][x] = max(a, b, key=FOG_RANK.index)
    return img


# --- Episode 4: the ice cave wall --------------------------------------------------------------

ICE_TONES = "DmBiFw"  # dark to light


def ice_wall(seed=12):
    """Tall shards of ice, each lit by its own slant, bevelled light above and dark below."""
    w, h = VIEW_W, VIEW_H
    r = random.Random(seed)
    sites = scatter(seed, w, h, 46, 24)
    light = (-0.45, -0.75, 0.5)
    tone, weight, tilt = [], [], []
    for _ in sites:
        tilt.append(r.uniform(-0.35, 0.35))  # the ridge down the shard leans a little
        nx, ny = r.uniform(-0.8, 0.8), r.uniform(-0.8, 0.8)
        nz = math.sqrt(max(0.05, 1 - nx * nx - ny * ny))
        tone.append(nx * light[0] + ny * light[1] + nz * light[2])
        weight.append(r.uniform(0, 260))  # larger and smaller shards
    ordered = sorted(tone)
    cut = lambda q: ordered[int(q * (len(ordered) - 1))]  # noqa: E731
    cuts = [cut(0.15), cut(0.86)]
    level = [2 + sum(t >= c for c in cuts) for t in tone]  # 2 (B) .. 4 (F)
    floor = [2] * len(sites)  # the darkest tone a shard's shadowed face may take
    for i, (sx, _) in enumerate(sites):
        if min(sx, w - sx) < 22:
            level[i] = max(2, level[i] - 1)  # the wall recedes into shadow at the sides
            floor[i] = 1
    owner = [[0] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            best, bi = 1e18, 0
            for i, (sx, sy) in enumerate(sites):
                dx = abs(x - sx)
                dx = min(dx, w - dx)
                dy = abs(y - sy)
                dy = min(dy, h - dy)
                d = dx * dx * 2.2 + dy * dy * 0.35 - weight[i]  # tall shards
                if d < best:
                    best, bi = d, i
            owner[y][x] = bi
    # each shard's vertical extent, for its shading band
    top, bot = {}, {}
    for y in range(h):
        for x in range(w):
            o = owner[y][x]
            sy = sites[o][1]
            dy = (y - sy + h // 2) % h - h // 2  # relative to the site, across the wrap
            top[o] = min(top.get(o, 0), dy)
            bot[o] = max(bot.get(o, 0), dy)
    img = Img(w, h)
    for y in range(h):
        for x in range(w):
            o = owner[y][x]
            lv = level[o]
            dy = (y - sites[o][1] + h // 2) % h - h // 2
            dx = (x - sites[o][0] + w // 2) % w - w // 2
            if dx > tilt[o] * dy + 1:
                lv = max(floor[o], lv - 1)  # the face right of the ridge turns from the light
            up, left = owner[(y - 1) % h][x], owner[y][(x - 1) % w]
            down, right = owner[(y + 1) % h][x], owner[y][(x + 1) % w]
            if up != o or left != o:
                lv = min(5, level[o] + 1)  # a crest catching the light
            elif down != o or right != o:
                lv = max(floor[o], lv - 1)  # the shadowed seam below
            img.px[y][x] = ICE_TONES[lv]
    return img


def crystal(img, bx, by, angle, length, width):
    """A six-sided crystal seen from the side, growing from (bx, by) at angle (degrees)."""
    ca, sa = math.cos(math.radians(angle)), -math.sin(math.radians(angle))
    tip = width * 0.9
    body = set()
    x0, x1 = int(bx - length - 2), int(bx + length + 2)
    y0, y1 = int(by - length - 2), int(by + length + 2)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px, py = x + 0.5 - bx, y + 0.5 - by
            u = px * ca + py * sa  # along the crystal
            v = -px * sa + py * ca  # across it
            half = width / 2.0
            if u < 0 or u > length:
                continue
            if u > length - tip:
                half = half * (length - u) / tip
            if abs(v) > half:
                continue
            third = width / 6.0
            if u > length - tip:
                c = "W" if v < -third * 0.5 else ("F" if v < third else "i")
            elif v < -half + 1.2:
                c = "W"
            elif v < -third:
                c = "F"
            elif v < third:
                c = "i"
            elif v < half - 1.2:
                c = "c"
            else:
                c = "B"
            if 0 <= x < img.w:
                body.add((x, y))
                img.wset(x, y, c)
    # outline in the wall's dark blue, only where the crystal meets the wall
    ring = set()
    for (x, y) in body:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if q not in body:
                ring.add(q)
    for (x, y) in ring:
        if 0 <= x < img.w:
            img.wset(x, y, "m")


def crystal_cluster(img, bx, by, facing, seed):
    r = random.Random(seed)
    base = 0 if facing > 0 else 180
    fan = [(-28, 0.7), (-8, 1.0), (14, 0.85), (34, 0.65)]
    r.shuffle(fan)
    for spread, scale in fan[:r.choice((3, 4))]:
        a = base + (spread if facing > 0 else -spread) + (40 if facing > 0 else -40)
        crystal(img, bx, by + r.uniform(-4, 4), a, 44 * scale + r.uniform(-3, 3),
                9 * scale + 4)


def sparkle_at(img, x, y):
    img.wset(x, y, "W")
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        img.wset(x + dx, y + dy, "w")


def ice_cave():
    img = ice_wall()
    crystal_cluster(img, -3, 86, 1, 5)
    crystal_cluster(img, VIEW_W + 2, 214, -1, 6)
    crystal_cluster(img, -3, 292, 1, 7)
    for x, y in ((58, 40), (131, 118), (40, 176), (150, 300), (96, 250)):
        sparkle_at(img, x, y)
    return img


# --- Episode 4: falling snow ------------------------------------------------------------------

FLAKES_SMALL = [
    ["W"],
    ["W"],
    ["WW", "WW"],
    [".F.", "FWF", ".F."],
    [".w.", "wWw", ".w."],
    [".ww.", "wWWw", "wWWw", ".ww."],
]

FLAKES_BIG = [
    [  # soft round flakes
        "....FFF....",
        "..FFwwwFF..",
        ".FwwWWWwwF.",
        ".FwWWWWWwF.",
        "FwWWWWWWWwF",
        "FwWWWWWWWwF",
        "FwWWWWWWWwF",
        ".FwWWWWWwF.",
        ".FwwWWWwwF.",
        "..FFwwwFF..",
        "....FFF....",
    ],
    [
        "...FFF...",
        "..FwwwF..",
        ".FwWWWwF.",
        "FwWWWWWwF",
        "FwWWWWWwF",
        "FwWWWWWwF",
        ".FwWWWwF.",
        "..FwwwF..",
        "...FFF...",
    ],
    [
        "..FFF..",
        ".FwWwF.",
        "FwWWWwF",
        "FWWWWWF",
        "FwWWWwF",
        ".FwWwF.",
        "..FFF..",
    ],
    [  # a crystal
        "....W....",
        ".W.WWW.W.",
        "..W.W.W..",
        ".W.wWw.W.",
        "WWWWWWWWW",
        ".W.wWw.W.",
        "..W.W.W..",
        ".W.WWW.W.",
        "....W....",
    ],
]


def scatter(seed, w, h, count, spacing):
    """Points spread over a w x h tile, none closer than spacing across the wrap."""
    r = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < count and tries < 20000:
        tries += 1
        p = (r.randrange(w), r.randrange(h))
        if all(wrapped_dist(p[0], p[1], q[0], q[1], w, h) >= spacing for q in pts):
            pts.append(p)
    return pts


def snow(seed, size, count, spacing, flakes, weights):
    img = Img(size, size)
    r = random.Random(seed + 1)
    for x, y in scatter(seed, size, size, count, spacing):
        rows = r.choices(flakes, weights)[0]
        put_rows(img, x - len(rows[0]) // 2, y - len(rows) // 2, rows, wrap=True)
    return img


# --- Writing -------------------------------------------------------------------------------------


def main():
    sprites = [
        Sprite("bg_castle", [castle()]),
        Sprite("bg_halloween_overlay", [fog()]),
        Sprite("bg_christmas_back", [ice_cave()]),
        Sprite("bg_christmas_overlay", [snow(7, 90, 34, 11, FLAKES_SMALL, [5, 4, 3, 3, 2, 1])]),
        Sprite("bg_christmas_overlay2", [snow(9, 120, 10, 30, FLAKES_BIG, [2, 3, 3, 2])]),
    ]
    write_sprites(os.path.join(SPRITES_DIR, "backdrops.txt"), sprites,
                  header="The episodes' backdrop images (repeating without a seam).\n"
                  "Written by tools/art/gen_backdrops.py; change the script, not this file.")


if __name__ == "__main__":
    main()
