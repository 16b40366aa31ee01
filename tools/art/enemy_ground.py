#!/usr/bin/env python3
"""Draws the enemies that walk on platforms and writes assets/sprites/enemy_ground.txt:
crab, blue crab, yeti (stand, run, roar), angry yeti (stand, run), slime (walk, fall, land,
splatter) and walrus. Everything faces right; the game mirrors it."""
import math
import os

from enemy_lib import Spr, flip, over, pics, recolour, rim, rows, shift, write, SPRITES

# --- Crabs ---------------------------------------------------------------------------------
# The body stays put; the claws snap open and shut and the legs scuttle in turn.
CRAB_CLAWS_OPEN = rows("""
.h............h.
Rh..h......h..hR
RR.hR......Rh.RR
RRRRr......rRRRR
""")
CRAB_CLAWS_SHUT = rows("""
................
.hh..........hh.
RRhh........hhRR
RRRRr......rRRRR
""")
CRAB_BODY = rows("""
.rRR..rRRr..RRr.
..rr.RhhRRR.rr..
...RhR0RR0RRRr..
..RhWW0RR0WWRRr.
..RRW0RRRRW0RRr.
..rRRr0W0W0rRr..
""")
CRAB_LEGS = pics("""
.r.rrrrrrrrrr.r.
r..r........r..r
----
..rrrrrrrrrrr.r.
.r..r.......r..r
----
.r.rrrrrrrrrr.r.
r..r........r..r
----
.r.rrrrrrrrrrr..
r..r.......r..r.
""")


def crab_frames():
    claws = [CRAB_CLAWS_OPEN, CRAB_CLAWS_SHUT, CRAB_CLAWS_OPEN, CRAB_CLAWS_SHUT]
    return [claws[i] + CRAB_BODY + CRAB_LEGS[i] for i in range(4)]


def bluecrab_frames():
    # An ice crab: frosted shell with icicle spines, red eyes, pale claws.
    out = []
    for f in crab_frames():
        f = recolour(f, {"R": "D", "r": "N", "h": "b"})
        f = over(f, rows("""
......F..F......
.....FwiiwF.....
"""), 0, 4)
        f = over(f, rows("""
......R..R......
"""), 0, 7)  # the pupils glow red
        out.append(f)
    return out


# --- Yetis ---------------------------------------------------------------------------------
YETI_BODY = rows("""
....................
....Xd.......dX.....
.....Xd.....dX......
......dwwwwwwd......
.....wwwwwwwwwww....
....wwwwwwDbbbbDw...
...wwwwwwbbDDbDDbw..
...FwwwwwbbW0bW0bw..
...FwwwwwbWrrrrrWbF.
...FwwwwwbrWrrrWrbF.
...FwwwwwwbbbbbbbF..
...iFwwwwwwwwwwwFi..
...iFwwwwwwwwwwwFi..
...iFFwwwwwwwwwFFi..
...iFFwwwwwwwwwFFi..
...iFFFwwwwwwwFFFi..
...iFFFwFwwwFwFFFi..
...iiFFFFwFwFFFFii..
....iFiFFFFFFFiFi...
....iiFiFFiFiFFii...
....................
....................
""")
# Faces over rows 5..10 of the body: the roar opens the mouth wide.
YETI_FACE_OPEN = rows("""
....wwwwwDbbbbbbDw..
...wwwwwbbDDbbDDbw..
...FwwwwbbbDbbDbbw..
...FwwwwbWrrrrrrWbF.
...FwwwwbrrKKKKrrbF.
...FwwwwbWrrrrrrWbF.
""")
YETI_FACE_HALF = rows("""
....wwwwwwDbbbbDw...
...wwwwwwbbDDbDDbw..
...FwwwwwbbW0bW0bw..
...FwwwwwbWrrrrrWbF.
...FwwwwwbrKKKKKrbF.
...FwwwwwbWrWrWrWbF.
""")
YETI_FEET = pics("""
....DDDD.....DDDD...
...NDDDDN...NDDDDN..
----
....DDDD............
...NDDDDN....DDDD...
.............NDDDDN.
----
.....DDDD....DDDD...
....NDDDDN..NDDDDN..
----
.............DDDD...
....DDDD....NDDDDN..
...NDDDDN...........
""")
YETI_ARM = rows("""
.Fw.
Fwwi
Fwwi
Fwwi
FwFi
FwFi
mmmi
W.W.
""")
YETI_ARM_UP = rows("""
W.W.
mmm.
FwFi
Fwwi
Fwwi
Fwwi
.Fwi
.Fw.
""")
YETI_ARM_OUT = rows("""
......
W.....
mm....
FFFw..
FwwwFF
.Fwwww
..FFww
""")


def breathe(p, bob):
    """Raises the upper body by `bob` rows, the belly stretching to fill the space."""
    return shift(p[:18], 0, -bob)[:18 - bob] + p[18 - bob:]


def yeti_rim(p):
    """White fur melts into the ice caves' pale walls: the fur's edge is shaded deep blue,
    navy on the shadow side. Horns, claws and the dark boots keep their colours."""
    return rim(p, "D", "N", keep="XdxWDN")


def yeti(left=0, right=0, arms="down", feet=0, bob=0, face=None, dx=0, body=YETI_BODY):
    """Puts a yeti together: `left`/`right` move the arms down, `bob` raises the upper body."""
    p = body
    if face:
        p = over(p, face, 0, 5)
    if bob:
        p = breathe(p, bob)
    p = over(p, YETI_FEET[feet], 0, 20 if feet != 1 and feet != 3 else 19)
    if arms == "down":
        p = over(p, YETI_ARM, 0, 10 + left - bob)
        p = over(p, flip(YETI_ARM), 16, 10 + right - bob)
    elif arms == "up":
        p = over(p, YETI_ARM_UP, 0, 3 + left)
        p = over(p, flip(YETI_ARM_UP), 16, 3 + right)
    elif arms == "out":
        p = over(p, YETI_ARM_OUT, -1, 6 + left)
        p = over(p, flip(YETI_ARM_OUT), 15, 6 + right)
    return yeti_rim(shift(p, dx, 0))


def yeti_sets(body, face_open, face_half):
    stand = [yeti(body=body), yeti(bob=1, body=body)]
    run = [yeti(1, -1, feet=0, body=body), yeti(0, 0, feet=1, bob=1, body=body),
           yeti(-1, 1, feet=2, body=body), yeti(0, 0, feet=3, bob=1, body=body)]
    roar = [yeti(1, 1, bob=0, dx=-1, body=body),
            yeti(arms="out", face=face_half, bob=1, body=body),
            yeti(arms="up", face=face_open, bob=1, body=body),
            yeti(arms="up", left=1, right=-1, face=face_open, bob=1, dx=1, body=body),
            yeti(arms="up", face=face_open, bob=1, body=body),
            yeti(arms="out", left=1, right=1, face=face_half, body=body)]
    return stand, run, roar


# The angry yeti: red-faced, yellow-eyed, with longer dark horns; it runs leaning forward.
ANGRY_BODY = rows("""
...x...........x....
....Xx.......xX.....
.....Xd.....dX......
......dwwwwwwd......
.....wwwwwwwwwww....
....wwwwwwKRRRRKw...
...wwwwwwRRKKRKKRw..
...FwwwwwRRYKRYKRw..
...FwwwwwRWKKKKKWRF.
...FwwwwwRKWKWKWKRF.
...FwwwwwwRrrrrrRF..
...iFwwwwwwwwwwwFi..
...iFwwwwwwwwwwwFi..
...iFFwwwwwwwwwFFi..
...iFFwwwwwwwwwFFi..
...iFFFwwwwwwwFFFi..
...iFFFwFwwwFwFFFi..
...iiFFFFwFwFFFFii..
....iFiFFFFFFFiFi...
....iiFiFFiFiFFii...
....................
....................
""")
ANGRY_FIST = rows("""
.Fw.
Fwwi
Fwwi
Fwwi
FwFi
mmmi
mmmi
.mm.
""")


def angry(left=0, right=0, feet=0, bob=0, lean=0):
    p = ANGRY_BODY
    if bob:
        p = breathe(p, bob)
    if lean:
        p = shift(p[:11], lean, 0) + p[11:]  # the head pushes forward in the charge
    p = over(p, YETI_FEET[feet], 0, 20 if feet in (0, 2) else 19)
    p = over(p, ANGRY_FIST, 0, 10 + left - bob)
    p = over(p, flip(ANGRY_FIST), 16, 10 + right - bob)
    return yeti_rim(p)


def angry_sets():
    stand = [angry(), angry(bob=1)]
    run = [angry(2, -2, feet=0, lean=1), angry(0, 0, feet=1, bob=1, lean=1),
           angry(-2, 2, feet=2, lean=1), angry(0, 0, feet=3, bob=1, lean=1)]
    return stand, run


# --- Slime ---------------------------------------------------------------------------------
# A glob of green goo with an angry face.
def blob(w, h, lean=0, W=16, H=14):
    """The goo: a dome w wide and h tall standing on the last row; `lean` tips its top."""
    out = [["."] * W for _ in range(H)]
    cx = (W - 1) / 2
    for y in range(H - h, H):
        t = (y - (H - h)) / max(1, h - 1)
        k = math.sqrt(max(0.0, 1 - (1 - t) ** 2)) if t < 0.75 else 1.0 - (t - 0.75) * 0.35
        c = cx + lean * (1 - t)
        for x in range(W):
            if abs(x - c) <= w / 2 * k - 0.15:
                out[y][x] = "G"
    shade = [r[:] for r in out]
    for y in range(H):
        for x in range(W):
            if out[y][x] == ".":
                continue
            def empty(i, j):
                return not (0 <= i < W and 0 <= j < H) or out[j][i] == "."
            if empty(x, y + 1):
                shade[y][x] = "f" if y == H - 1 else "E"
            elif empty(x + 1, y) or empty(x + 1, y + 1):
                shade[y][x] = "E"
            elif empty(x, y - 1) or empty(x - 1, y):
                shade[y][x] = "L"
    top = H - h
    # The shine on the upper left.
    for (sx, sy) in ((-3, 1), (-2, 1), (-3, 2)):
        x = int(round(cx + lean * 0.8)) + sx - (w // 2 - 4 if w > 10 else 0)
        y = top + sy
        if 0 <= x < W and shade[y][x] in "GL":
            shade[y][x] = "P"
    return ["".join(r) for r in shade]


# The face: angry eyes looking ahead and a fanged grin.
SLIME_FACE = rows("""
ff...ff
WWf.fWW
W0W.W0W
.......
fWfffWf
.f...f.
""")
SLIME_FACE_FLAT = rows("""
Wf...fW
W0W.W0W
.fWfWf.
""")


def slime(w, h, lean=0, drips=()):
    p = blob(w, h, lean)
    top = 14 - h
    cx = 8 + int(round(lean * 0.5))
    if h >= 8:
        p = over(p, SLIME_FACE, cx - 3, top + (h - 4) // 2)
    else:
        p = over(p, SLIME_FACE_FLAT, cx - 3, top + 1)
    for (x, y, c) in drips:
        p = over(p, [c], x, y)
    return p


def slime_sets():
    walk = [slime(10, 12, 2), slime(11, 11, 1), slime(12, 10), slime(13, 9), slime(14, 8),
            slime(15, 7)]
    fall = [slime(10, 13, 0, drips=((2, 2, "G"), (13, 0, "L"), (1, 6, "L"), (14, 4, "G")))]
    land = [slime(16, 6, 0, drips=((0, 11, "G"), (15, 10, "G"))), slime(10, 12), slime(14, 8),
            slime(12, 10)]
    return walk, fall, land


def splatter():
    """The burst: goo flying outward in drops and a puddle that drains away."""
    frames = []
    drops = [(-9, -3), (-7, -8), (-3, -11), (3, -11), (7, -8), (9, -3), (-5, -5), (5, -5)]
    for i in range(6):
        f = [["."] * 24 for _ in range(16)]
        t = (i + 1) / 6
        # the puddle
        half = [7, 9, 10, 9, 7, 4][i]
        for x in range(12 - half, 12 + half):
            f[15][x] = "E" if abs(x - 11.5) > half - 2 else "G"
            if i < 4 and abs(x - 11.5) < half - 2:
                f[14][x] = "L" if i < 2 else "G"
        for k, (dx, dy) in enumerate(drops):
            if i >= 5 and k % 2:
                continue
            x = int(round(12 + dx * (0.5 + t * 0.7)))
            y = int(round(15 + dy * (0.6 + 0.5 * math.sin(t * math.pi)) + i * i * 0.25))
            if 0 <= x < 24 and 0 <= y < 15:
                size = 2 if i < 3 else 1
                for j in range(size):
                    for q in range(size):
                        if 0 <= x + q < 24 and 0 <= y + j < 16:
                            f[y + j][x + q] = "L" if (j == 0 and q == 0 and size == 2) else "G"
        frames.append(["".join(r) for r in f])
    return frames


# --- Walrus --------------------------------------------------------------------------------
WALRUS = rows("""
........................
........................
........................
.............nnnnn......
...........nnXXdXXn.....
..........nXXXdXXXXn....
.........nXXXXXXxxXXn...
........nXXXXXXXXX0RXn..
.......nXXXnXXXXXXXkkkk.
......nXXXnXXXXXXXkk1kkk
.....nXXXnXXXXXXXkkxkxkk
....nXXXXXXXXXXXXXkkkkk.
...nXXXXXXXXXXXXXXWkkW..
..nXXXXXXXXXXXXXXXWnnW..
.nXXXdXXXXXXXXXXXnWnnW..
xnXXXXXXXXXXXXXXnnW..W..
xxnXXXXXXXXXXXXnnn......
.xxnnnnnnnnnnnnnnn......
""")
# The front flipper, drawn over the chest: resting, pushing down, spread in the air.
WALRUS_FLIPPER = {
    "rest": rows("""
..nnn.
.nxxxn
xxxxx.
"""),
    "push": rows("""
..nn..
..nxn.
..nxn.
.xxxx.
"""),
    "air": rows("""
..nnn.
.nxxxn
xx....
"""),
}


def walrus(lift=0, squash=0, flipper="rest", dx=0, tail_up=False):
    p = WALRUS
    if squash:  # flatten: drop a row from the upper body
        p = ["." * 24] * squash + p[:3] + p[3 + squash:]
    if lift:
        p = shift(p, 0, -lift)
    fl = WALRUS_FLIPPER[flipper]
    p = over(p, fl, 12, 18 - len(fl) - lift + (1 if flipper == "push" else 0))
    if tail_up:
        p = over(p, rows("""
x..
xx.
"""), 0, 13 - lift)
    return shift(p, dx, 0)


def walrus_frames():
    # 0..8 one hop: gather, push up, slide forward, flop down, settle; 9 the falling pose.
    return [walrus(squash=1), walrus(squash=2, flipper="push"), walrus(lift=1, flipper="push"),
            walrus(lift=2, flipper="push", tail_up=True), walrus(lift=2, tail_up=True),
            walrus(lift=1, tail_up=True), walrus(), walrus(squash=1), walrus(),
            walrus(lift=2, flipper="air", tail_up=True)]


def sprites():
    ystand, yrun, yroar = yeti_sets(YETI_BODY, YETI_FACE_OPEN, YETI_FACE_HALF)
    astand, arun = angry_sets()
    swalk, sfall, sland = slime_sets()
    yb = (3, 3, 16, 21)
    sb = (2, 4, 13, 13)
    return [
        Spr("spr_crab", (16, 12), (8, 12), crab_frames(), (1, 2, 14, 11),
            "A red crab, claws up: walk cycle, claws snapping."),
        Spr("spr_bluecrab", (16, 12), (8, 12), bluecrab_frames(), (1, 2, 14, 11),
            "The ice crab of the caves: frosted shell, red eyes; the same walk."),
        Spr("spr_yeti_stand", (20, 22), (10, 22), ystand, yb, "Yeti standing: 0 still, 1 breathing."),
        Spr("spr_yeti_run", (20, 22), (10, 22), yrun, yb, "Yeti walking, arms swinging."),
        Spr("spr_yeti_roar", (20, 22), (10, 22), yroar, (3, 1, 16, 21),
            "Yeti roar: 0 rears back, 1 arms out, 2-4 roaring with arms up (3 shakes), 5 lowering."),
        Spr("spr_angryyeti_stand", (20, 22), (10, 22), astand, yb,
            "The angry yeti, red-faced with fists: 0 still, 1 breathing."),
        Spr("spr_angryyeti_run", (20, 22), (10, 22), arun, yb,
            "The angry yeti charging, head down, fists pumping."),
        Spr("spr_slime_walk", (16, 14), (8, 14), swalk, sb,
            "One hop of the slime; the push comes at the end, so 0 is stretched forward."),
        Spr("spr_slime_fall", (16, 14), (8, 14), sfall, sb, "Falling, stretched tall."),
        Spr("spr_slime_land", (16, 14), (8, 14), sland, sb,
            "Landing: 0 splat, 1 rebound, 2 wobble, 3 round."),
        Spr("spr_slime_death", (24, 16), (12, 16), splatter(), None,
            "A slime bursting: goo flies out and the puddle drains."),
        Spr("spr_walrus", (24, 18), (12, 18), walrus_frames(), (3, 4, 20, 17),
            "Walrus hop: 0..8 gather, push, slide, flop, settle; 9 falling."),
    ]


HEADER = """Ground enemies: crab, ice crab, yeti, angry yeti, slime, walrus. Faces right; the origin
is at the feet. Written by tools/art/enemy_ground.py; change the script, not this file."""

if __name__ == "__main__":
    write(os.path.join(SPRITES, "enemy_ground.txt"), HEADER, sprites())
