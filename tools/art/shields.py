#!/usr/bin/env python3
"""Draws the penguin's protections and the ice caves' icicles, and writes
assets/sprites/shields.txt: the plain shield, the armour plate circling the penguin, the
lightning shield and the charges flying to it, and the icicles hanging under the ice caves'
platforms.

The shields are centred on the penguin's middle, 8 px over its feet (their origin), and drawn
over it, so they leave its face and body clear and carry dark edges of their own to read on
the light sky and ice as on the dark stone and night. Light comes from the top left.

    shields.py                  writes the sprite file
    shields.py --preview DIR    also writes preview sheets (PNG, for looking only) to DIR
"""
import math
import os
import random
import sys

from enemy_lib import PAL, Canvas, Spr, pics, read, write, SPRITES
from pickups import Grid, area, backdrops, disc, lit, rim

SIZE, MID = 24, 12.0  # the shields' frame, and the penguin's middle in it


def angle_of(x, y):
    """The angle of a pixel's middle round the penguin's middle, 0 to the right, growing
    clockwise (downwards on the screen)."""
    return math.atan2(y + .5 - MID, x + .5 - MID)


# --- the plain shield ---------------------------------------------------------------------------

# The shell's rings from its dark outer edge inwards, in shade and in light, and the colours
# a shimmer lights them with.
SHELL_DARK = "NimD"
SHELL_LIT = "DFbm"
SHELL_SHIMMER = "DWFb"


def rings(px, n):
    """The first n one-pixel rings of a shape, from its edge inwards."""
    out = []
    for _ in range(n):
        out.append(rim(px))
        px = px - out[-1]
    return out


def shield():
    """A glowing shell of blue energy: a dark outer edge, a bright skin inside it and a blue
    glow fading inwards, lit from the top left. Two white shimmers race round it."""
    frames = []
    shell = rings(area(SIZE, SIZE, disc(MID, MID, 11.6)), 4)
    for i in range(8):
        g = Grid(SIZE, SIZE)
        for layer, ring in enumerate(shell):
            for x, y in ring:
                light = lit(x + .5, y + .5, MID, MID)
                # The glow thins out to every other pixel, and away towards the bottom right.
                if layer == 3 and ((x + y) % 2 or light < -0.4):
                    continue
                # The shimmers: two short bright stretches opposite each other, a little
                # further round each frame.
                run = (angle_of(x, y) - i * math.pi / 8) % math.pi
                if run < 0.4:
                    col = SHELL_SHIMMER[layer]
                else:
                    col = (SHELL_LIT if light > -0.25 else SHELL_DARK)[layer]
                g.put(x, y, col)
        frames.append(g.rows())
    return frames


# --- the armour plate ---------------------------------------------------------------------------

# The plate face on, seen in front: o its dark edge, R the rim in light, r the rim in shade,
# v a rivet, F the face in light, f the face, s the face in shade.
PLATE = pics("""
.oooooo.
oRRRRRRo
oRvFFvro
oRFFffro
oRFffsro
.oRfsro.
..oRro..
...oo...
""")[0]
# Its back, seen behind the penguin: smaller and darker.
PLATE_BACK = pics("""
oooooo
oRRRro
offffo
offfso
.ofso.
..oo..
""")[0]
PLATE_FRONT = {"o": "2", "R": "W", "r": "4", "v": "2", "F": "4", "f": "q", "s": "Q"}
PLATE_FAR = {"o": "1", "R": "q", "r": "Q", "f": "Q", "s": "N"}

# The orbit round the penguin, seen a little from above: the near side runs low across its
# belly, clear of its face, the far side higher, behind it.
ORBIT_X, ORBIT_Y, ORBIT_RX, ORBIT_RY = MID, 15.8, 9.2, 2.6


def squeezed(pic, width):
    """A picture narrowed to `width` columns (the plate turning away), keeping its edges."""
    w = len(pic[0])
    cols = [min(w - 1, int((j + .5) * w / width)) for j in range(width)]
    if width >= 2:
        cols[0], cols[-1] = 0, w - 1
    return ["".join(r[u] for u in cols) for r in pic]


def plate_at(g, phi, near):
    """Draws the plate at angle phi of its orbit (0 at the left edge, pi at the right), its
    face turned outwards, so it shows face on in the middle and edge on at the sides."""
    pic, col = (PLATE, PLATE_FRONT) if near else (PLATE_BACK, PLATE_FAR)
    w0, h0 = len(pic[0]), len(pic)
    k = math.sin(phi)  # how much of the face shows
    cx = ORBIT_X - ORBIT_RX * math.cos(phi) if near else ORBIT_X + ORBIT_RX * math.cos(phi)
    cy = ORBIT_Y + (ORBIT_RY if near else -ORBIT_RY) * k
    width = int(round(w0 * k))
    x0, y0 = int(round(cx - max(width, 2) / 2)), int(round(cy - h0 / 2))
    if width <= 2:
        # Edge on: the plate's polished edge, lit on its left.
        for j in range(h0):
            for i, c in enumerate("Rr"):
                g.put(x0 + i, y0 + j, col["o"] if j in (0, h0 - 1) else col[c])
        return
    face = squeezed(pic, width)
    for j, r in enumerate(face):
        for i, c in enumerate(r):
            if c != ".":
                g.put(x0 + i, y0 + j, col[c])


def armour():
    """The plate circling the penguin once in 24 frames: in front, low and left to right from
    frame 20 to frame 7; behind, higher, smaller and darker, right to left from 8 to 19."""
    frames = []
    for f in range(24):
        g = Grid(SIZE, SIZE)
        near = f >= 20 or f < 8
        k = (f - 20) % 24 if near else f - 8  # 0 .. 11 across its side
        plate_at(g, math.pi * (k + .5) / 12, near)
        frames.append(g.rows())
    return frames


# --- the lightning shield -----------------------------------------------------------------------

def zigzag(rnd, a0, length, r0, swing):
    """A crackling arc round the shell: a zigzag whose corners jump in and out by `swing`."""
    pts = []
    steps = max(2, int(length / 20))
    for s in range(steps + 1):
        a = math.radians(a0 + length * s / steps)
        r = r0 + (swing if s % 2 else -swing) * rnd.uniform(0.5, 1.0)
        pts.append((MID + r * math.cos(a), MID + r * math.sin(a)))
    return pts


def line(x0, y0, x1, y1):
    """The pixels of a one-pixel line between the pixels holding two points."""
    x0, y0, x1, y1 = (int(math.floor(v)) for v in (x0, y0, x1, y1))
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    return [(x0 + round((x1 - x0) * t / n), y0 + round((y1 - y0) * t / n)) for t in range(n + 1)]


def lightning_shield():
    """An electric shell: a thin cyan skin with a dark edge, buzzing, and white zigzag arcs
    crackling round it, throwing sparks outwards."""
    frames = []
    outer = area(SIZE, SIZE, disc(MID, MID, 11.6))
    skin, inner = rings(outer, 2)
    for i in range(8):
        rnd = random.Random(300 + i)
        g = Grid(SIZE, SIZE)
        # The skin buzzes: stretches of it drop out and come back from frame to frame.
        for x, y in skin:
            a = angle_of(x, y)
            on = math.sin(3 * a + i * 2.4) + math.sin(7 * a - i)
            g.put(x, y, "D" if on > -1.0 else "m")
        for x, y in inner:
            a = angle_of(x, y)
            on = math.sin(4 * a - i * 1.9) + 0.8 * math.sin(9 * a + i)
            if on > 0.2:
                g.put(x, y, "c")
        # Two or three arcs crackle round the shell, white hot in a cyan glow, each with a
        # spark flying off it.
        bolts = []
        for b in range(2 + i % 2):
            pts = zigzag(rnd, rnd.uniform(0, 360), rnd.uniform(55, 85), 10.0, 1.2)
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                bolts += line(x0, y0, x1, y1)
            x, y = pts[len(pts) // 2]
            a = math.atan2(y - MID, x - MID) + rnd.uniform(-0.3, 0.3)
            for r, c in ((1.5, "c"), (2.5, "W")):
                g.put(int(math.floor(x + r * math.cos(a))), int(math.floor(y + r * math.sin(a))),
                      c)
        for x, y in bolts:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                near = math.hypot(x + dx + .5 - MID, y + dy + .5 - MID)
                if g.get(x + dx, y + dy) in ".m" and near > 8.8:
                    g.put(x + dx, y + dy, "c" if dx + dy < 0 else "m")
        for x, y in bolts:
            g.put(x, y, "W")
        frames.append(g.rows())
    return frames


def lightning_charge():
    """A charge flying to the penguin: a white-hot spark in a cyan ball, pulsing, throwing
    little forked sparks that change every frame. A deep blue shade at its bottom right holds
    it on the pale ice."""
    frames = []
    for i in range(6):
        rnd = random.Random(500 + i)
        g = Grid(8, 8)
        ball = area(8, 8, disc(4, 4, 2.3 if i % 2 else 2.7))
        for x, y in ball:
            g.put(x, y, "c" if lit(x + .5, y + .5, 4, 4) > -0.5 or (x, y) not in rim(ball)
                  else "D")
        for x, y in area(8, 8, disc(4, 4, 1.2)):
            g.put(x, y, "W")
        # Two forks crackle off it, each a kinked line from its edge out to a white tip.
        a = rnd.uniform(0, 2 * math.pi)
        for a in (a, a + rnd.uniform(2.2, 4.0)):
            kink = rnd.choice((-0.6, 0.6))
            for r, da, c in ((2.6, 0, "c"), (3.3, kink, "c"), (4.1, kink * 0.2, "W")):
                g.put(int(math.floor(4 + r * math.cos(a + da))),
                      int(math.floor(4 + r * math.sin(a + da))), c)
        frames.append(g.rows())
    return frames


# --- icicles -------------------------------------------------------------------------------------

# Icicles of four lengths, hung from their top middle: o the dark navy edge that holds them
# on the pale ice, W and w the lit left side, F the middle, i and b the shade to the right.
ICICLES = pics("""
oiFwwFio
.oWwFio.
.oWwFio.
.oWFFio.
.owFiio.
.owFibo.
..oFio..
..oWio..
..owio..
..oFbo..
..owio..
...oio..
...oFo..
...oio..
...oo...
....o...
----
oiwwFFio
.oWwFio.
.oWFFio.
.owFiio.
.owFibo.
..oFio..
..oWio..
..owio..
..oFbo..
...oio..
...oFo..
...oio..
...oo...
....o...
........
........
----
oiFwwFio
.oWwFio.
.oWFiio.
.owFibo.
..owio..
..oFio..
..oFbo..
...oio..
...oWo..
...oio..
....o...
........
........
........
........
........
----
oiwwFFio
.oWwFio.
.owFibo.
..oFio..
..owbo..
...oio..
...oFo..
...oo...
...o....
........
........
........
........
........
........
........
""")
ICE = {"o": "N"}


def icicles():
    return [["".join(ICE.get(c, c) for c in r) for r in pic] for pic in ICICLES]


def all_sprites():
    return [
        Spr("spr_shield", (SIZE, SIZE), (12, 20), shield(), (3, 3, 20, 20),
            "The shield round the penguin, drawn over it: a glowing blue shell, see-through\n"
            "in the middle."),
        Spr("spr_armour", (SIZE, SIZE), (12, 20), armour(), (3, 3, 20, 20),
            "The armour plate circling the penguin: in front (frames 20..23, 0..7) low across\n"
            "its belly, left to right; behind it (8..19), higher, smaller and dark, right to left."),
        Spr("spr_lightningshield", (SIZE, SIZE), (12, 20), lightning_shield(), (3, 3, 20, 20),
            "The lightning shield round the penguin, drawn over it: a thin electric skin with\n"
            "arcs crackling round it."),
        Spr("spr_lightningcharge", (8, 8), (4, 4), lightning_charge(), (1, 1, 6, 6),
            "A charge flying from a struck enemy to the penguin: a crackling spark ball."),
        Spr("spr_icicle", (8, 16), (4, 0), icicles(), (2, 0, 5, 11),
            "An icicle under an ice caves' platform, hung from its top middle: four lengths,\n"
            "one picked at random."),
    ]


# --- previews -----------------------------------------------------------------------------------

def fill_panel(cv, x0, y0, w, h, fill, pic):
    for y in range(h):
        for x in range(w):
            cv.put(x0 + x, y0 + y, fill if pic is None else
                   PAL[pic[(y0 + y + 40) % len(pic)][(x0 + x + 20) % len(pic[0])]])


def preview_plain(sprites, path, scale=6):
    """Every frame of each sprite alone, one band of rows per backdrop."""
    gap = 4
    width = max(len(s.frames) * (s.w + gap) for s in sprites) + gap
    band = sum(s.h + gap for s in sprites) + gap
    panels = backdrops()
    cv = Canvas(width, band * len(panels))
    for p, (_, fill, pic) in enumerate(panels):
        fill_panel(cv, 0, p * band, width, band, fill, pic)
        y = p * band + gap
        for s in sprites:
            for i in range(len(s.frames)):
                cv.blit(s, i, gap + i * (s.w + gap) + s.origin[0], y + s.origin[1], outline=False)
            y += s.h + gap
    cv.save(path, scale)


def preview_worn(sprites, path, scale=6, frames=None, behind=()):
    """Each shield worn by the penguin as the game draws it: the penguin with its outline,
    the shield over it (the armour's far frames under it)."""
    penguin = read(os.path.join(SPRITES, "run_penguin.txt"))["spr_penguin_idle"]
    gap = 4
    width = max(len(frames or s.frames) * (s.w + gap) for s in sprites) + gap
    band = sum(s.h + gap for s in sprites) + gap
    panels = backdrops()
    cv = Canvas(width, band * len(panels))
    for p, (_, fill, pic) in enumerate(panels):
        fill_panel(cv, 0, p * band, width, band, fill, pic)
        y = p * band + gap
        for s in sprites:
            for n, i in enumerate(frames or range(len(s.frames))):
                ox, oy = gap + n * (s.w + gap) + s.origin[0], y + s.origin[1]
                under = s.name in behind and 8 <= i < 20
                if under:
                    cv.blit(s, i, ox, oy, outline=False)
                cv.blit(penguin, (n // 3) % len(penguin.frames), ox, oy)
                if not under:
                    cv.blit(s, i, ox, oy, outline=False)
            y += s.h + gap
    cv.save(path, scale)


def preview_icicles(spr, path, scale=6):
    """The icicles under an ice caves' platform on the pale ice, with and without the game's
    outline, the penguin beside them for size."""
    plat = read(os.path.join(SPRITES, "run_platforms.txt"))
    top, edge = plat["spr_platform_icerock"], plat["spr_platform_icerock_outline"]
    penguin = read(os.path.join(SPRITES, "run_penguin.txt"))["spr_penguin_idle"]
    w, h = 110, 36
    panels = backdrops()
    cv = Canvas(w, h * len(panels))
    for p, (_, fill, pic) in enumerate(panels):
        fill_panel(cv, 0, p * h, w, h, fill, pic)
        y = p * h + 4
        cv.blit(edge, 0, 55, y, outline=False)
        cv.blit(top, 0, 55, y, outline=False)
        for n in range(8):
            cv.blit(spr, n % 4, 8 + n * 12, y + 8, outline=n >= 4)
        cv.blit(penguin, 0, 102, y + 28)
    cv.save(path, scale)


def face_clear(frames):
    """Whether the plate's near frames keep off the penguin's head (its pixels more than 6 px
    over its feet) as it stands and runs."""
    poses = read(os.path.join(SPRITES, "run_penguin.txt"))
    head = set()
    for name in ("spr_penguin_idle", "spr_penguin_run"):
        p = poses[name]
        for f in p.frames:
            head |= {(x - p.origin[0] + 12, y - p.origin[1] + 20) for y, r in enumerate(f)
                     for x, c in enumerate(r) if c != "." and y - p.origin[1] < -6}
    return all(frames[k][y][x] == "." for k in (*range(20, 24), *range(8))
               for x, y in head if 0 <= x < SIZE and 0 <= y < SIZE)


HEADER = """The penguin's protections and the ice caves' icicles: the shield, the armour plate
circling the penguin, the lightning shield and its charges, and the icicles.
Written by tools/art/shields.py; change the script, not this file."""

if __name__ == "__main__":
    SPR = all_sprites()
    assert face_clear(SPR[1].frames), "the armour plate passes over the penguin's face"
    write(os.path.join(SPRITES, "shields.txt"), HEADER, SPR)
    if "--preview" in sys.argv:
        out = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(out, exist_ok=True)
        by = {s.name: s for s in SPR}
        ours = [by[n] for n in ("spr_shield", "spr_lightningshield", "spr_armour")]
        preview_plain(SPR, os.path.join(out, "shields.png"))
        preview_plain(SPR, os.path.join(out, "shields_1x.png"), scale=1)
        preview_worn(ours[:2], os.path.join(out, "worn.png"))
        preview_worn([by["spr_armour"]], os.path.join(out, "worn_armour.png"),
                     behind={"spr_armour"})
        # Next to the bubble and the magnet's field, which they must not pass for.
        pick = read(os.path.join(SPRITES, "pickups.txt"))
        preview_worn([pick["spr_bubble"], by["spr_shield"], by["spr_lightningshield"]],
                     os.path.join(out, "worn_beside_bubble.png"), frames=range(4))
        preview_icicles(by["spr_icicle"], os.path.join(out, "icicles.png"))
