#!/usr/bin/env python3
"""Draws the penguin's afterlife and writes assets/sprites/enemy_afterlife.txt: the demon and
the skeleton penguin (idle, run, jump, frame for frame over the penguin's own pictures) and
the burning penguin. Faces right; the game mirrors it."""
import os

import run_art_penguin
from enemy_lib import Spr, over, pics, recolour, rows, write, SPRITES

# The penguin's own frames (idle 4, run 6, jump 4), the ground the afterlife forms are drawn on:
# taken from the penguin's drawing, so the forms always match the penguin frame for frame.
PENGUIN = {
    "idle": run_art_penguin.idle().frames,
    "run": run_art_penguin.run().frames,
    "jump": run_art_penguin.jump().frames,
}

SETS = (("idle", 4), ("run", 6), ("jump", 4))


def opaque(f, x, y):
    return 0 <= y < len(f) and 0 <= x < len(f[0]) and f[y][x] != "."


def put(f, x, y, c, only_empty=False):
    if 0 <= y < len(f) and 0 <= x < len(f[0]) and (not only_empty or f[y][x] == "."):
        f[y] = f[y][:x] + c + f[y][x + 1:]


# --- Demon ---------------------------------------------------------------------------------
# Crimson back, a dark belly, glowing eyes, horns and a pointed tail.
DEMON_COLOURS = {"N": "R", "D": "h", "1": "r", "W": "K", "F": "U", "i": "1", "p": "r",
                 "A": "A", "o": "o", "j": "j"}
DEMON_HORNS = rows("""
....Z......Z....
....dX....Xd....
.....XX..XX.....
""")
DEMON_TAIL = rows("""
.R.
RRR
.r.
..r
""")


def demon(f, blink=False):
    d = recolour(f, DEMON_COLOURS)
    # the eye: a pupil of the penguin is a dark '0'; the demon's burns yellow with a hot rim
    for y in range(len(f)):
        for x in range(len(f[0])):
            if f[y][x] == "0":
                put(d, x, y, "o" if blink else "Y")
                put(d, x - 1, y, "h" if not blink else "o")
    d = over(d, DEMON_HORNS, 0, 0)
    for y, r in enumerate(DEMON_TAIL):
        for x, c in enumerate(r):
            if c != ".":
                put(d, x, 10 + y, c, only_empty=True)
    return d


# --- Skeleton ------------------------------------------------------------------------------
# The head becomes a skull; the body a spine and ribs; flippers and feet are bones.
# Bones over a body of shadow: the penguin's own shape stays, dark, and the bones show light.
SKELETON_SKULL = rows("""
......ZZZZ......
.....ZZZZZZZ....
....ZZZZZ000Z...
....ZZZZ00R0Z...
....dZZZZ000ZZZd
.....ddZ1Z1ZZd..
""")
SKELETON_BLINK = rows("""
................
................
.........ZZZ....
........YYY0....
.........000....
................
""")
SKELETON_RIBS = rows("""
....dd..........
...dZZZZZZZZd...
...Zd.......Z...
...dZZZZZZZZd...
....Zd.....Zd...
....dZZdZZd.....
""")


def is_flipper(f, x, y):
    """A night-blue pixel of the body that is flipper, not the shadow along the back."""
    if f[y][x] != "1" or y >= 14:
        return False
    left = f[y][x - 1] if x > 0 else "."
    right = f[y][x + 1] if x + 1 < len(f[0]) else "."
    return not (left == "." and right != "1")


def skeleton(f, glint=False):
    h, w = len(f), len(f[0])
    s = recolour(f, {c: "1" for c in "NWFipo0"})
    s = recolour(s[:14], {"D": "K", "A": "d", "j": "X"}) + recolour(s[14:], {"A": "Z", "j": "d"})
    s = over(s, SKELETON_SKULL, 0, 3)
    if glint:
        s = over(s, SKELETON_BLINK, 0, 3)
    s = over(s, SKELETON_RIBS, 0, 9)
    # the flippers stay shadow with a thin arm bone down the middle of each, behind the ribs
    for y in range(h):
        runs, run = [], []
        for x in range(w + 1):
            flipper = x < w and (((y < 3 or 9 <= y < 14) and is_flipper(f, x, y))
                                 or (y < 3 and f[y][x] != "."))
            if flipper:
                run.append(x)
            elif run:
                runs.append(run)
                run = []
        for run in runs:
            x = run[len(run) // 2]
            if s[y][x] != "Z":
                put(s, x, y, "4")
    return s


# --- Burning penguin -------------------------------------------------------------------------
BURNING = pics("""
......h.....h...
.....hR....hR...
...h.RoR..hoR.h.
..hR.RoYh.RoRhR.
..RohNNNNNoYRoR.
..RoNNDDNNNNNoh.
..hNDDNNNWWWNYR.
...NDNNNWW0WWNh.
..oNNNNNWW0WoAo.
..hNNNNNWWWWAAj.
..RNNN1NWWWpjjh.
..hNN111WWWWWNo.
..R1N111WWWWFNR.
...1NN11WWWWF1..
....111FFWWFi1..
....AAAj.AAAj...
----
.......h......h.
..h...hR.....hR.
..Rh..RoR..h.Ro.
.hoR.hoYR.hRhoR.
..RohNNNNNoYRoR.
..RoNNDDNNNNNoh.
..hNDDNNNWWWNYR.
...NDNNNWW0WWNh.
..oNNNNNWW0WoAo.
..hNNNNNWWWWAAj.
..RNNN1NWWWpjjh.
..hNN111WWWWWNo.
..R1N111WWWWFNR.
...1NN11WWWWF1..
....111FFWWFi1..
....AAAj.AAAj...
----
....h.......h...
....Rh...h..Rh..
.h.hoR..hR.hoR..
.RhoYRh.RoRoYRh.
..RohNNNNNoYRoR.
..RoNNDDNNNNNoh.
..hNDDNNNWWWNYR.
...NDNNNWW0WWNh.
..oNNNNNWW0WoAo.
..hNNNNNWWWWAAj.
..RNNN1NWWWpjjh.
..hNN111WWWWWNo.
..R1N111WWWWFNR.
...1NN11WWWWF1..
....111FFWWFi1..
....AAAj.AAAj...
""")


def burning_frames():
    # the body charred dark under the flames, the eye showing white
    return [recolour(f, {"N": "1", "D": "K", "W": "2", "F": "2", "i": "1", "p": "R",
                         "1": "1", "0": "W"}) for f in BURNING]


def sprites():
    out = []
    box = (2, 3, 13, 15)
    notes = {"idle": "0 stand, 1 breathe in, 2 stand, 3 eyes flare",
             "run": "the penguin's run cycle",
             "jump": "0 rising, 1 top, 2 starting to fall, 3 falling"}
    for name, n in SETS:
        frames = PENGUIN[name]
        assert len(frames) == n
        out.append(Spr(f"spr_demon_{name}", (16, 16), (8, 16),
                       [demon(f, blink=(name == "idle" and i == 3)) for i, f in enumerate(frames)],
                       box, f"The demon penguin, {notes[name]}."))
    for name, n in SETS:
        frames = PENGUIN[name]
        out.append(Spr(f"spr_skeleton_{name}", (16, 16), (8, 16),
                       [skeleton(f, glint=(name == "idle" and i == 3)) for i, f in enumerate(frames)],
                       box, f"The skeleton penguin, {notes[name]}."))
    out.append(Spr("spr_penguin_burning", (16, 16), (8, 8), burning_frames(), (2, 3, 13, 15),
                   "The penguin's body on fire, three flickers."))
    return out


HEADER = """The penguin's afterlife: the demon, the skeleton, the burning body. Faces right; idle, run
and jump match the penguin frame for frame. Written by tools/art/enemy_afterlife.py; change
the script, not this file."""

if __name__ == "__main__":
    write(os.path.join(SPRITES, "enemy_afterlife.txt"), HEADER, sprites())
