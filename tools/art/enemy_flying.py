#!/usr/bin/env python3
"""Draws the flying enemies and the hazards and writes assets/sprites/enemy_flying.txt: bat,
flying eye, spikey ball (ball, chain link, anchor), fireball, flying skull (seven facings),
spikey block and floor spikes. Everything faces right; the game mirrors it."""
import math
import os

from enemy_lib import Spr, flip, over, pics, recolour, rows, shift, write, SPRITES

# --- Bat -----------------------------------------------------------------------------------
# Wings up, level, down; the fourth frame is level again on the way up.
BAT = pics("""
V..............V
VV............VV
uVV..V....V..VVu
uvVV.VV..VV.VVvu
.uvVVVuVVuVVVvu.
..uuVVYVVYVVuu..
...u.vVVVVv.u...
.....vrrrrv.....
......WvvW......
.......uu.......
................
................
----
................
................
.....V....V.....
.....VV..VV.....
V...uVVuuVVu...V
vVuuVVYVVYVVuuVv
uvVVuvVVVVvuVVvu
.uVuVvrrrrvVuVu.
..u.u.WvvW.u.u..
.......uu.......
................
................
----
................
................
.....V....V.....
.....VV..VV.....
....uVVuuVVu....
...VVVYVVYVVV...
..VvuvVVVVvuvV..
.VvuV.rrrrv.uvV.
VvuV..WvvW...uvV
Vuu....uu....uuV
Vu............uV
u..............u
""")


def bat_frames():
    return [BAT[0], BAT[1], BAT[2], BAT[1]]


# --- Flying eye (the bat of the graveyard) -----------------------------------------------------
def eyeball():
    """A bloodshot eyeball 10 across, its red iris turned ahead (right)."""
    W = H = 10
    e = [["."] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - 4.5, y - 4.5)
            if d <= 4.9:
                # light from the upper left: shade toward the lower left rim and the bottom
                rim = d > 3.6
                low = (y - 4.5) * 0.8 - (x - 4.5) * 0.3 > 1.6
                e[y][x] = "4" if rim and low else "W"
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - 6.0, y - 4.8)
            if e[y][x] != "." and d <= 2.7:
                e[y][x] = "R" if d > 1.9 else ("h" if d > 1.0 else "0")
    for (x, y, c) in ((6, 4, "0"), (5, 4, "0"), (5, 5, "0"), (6, 5, "0"), (5, 4, "W"),
                      # veins creeping in from the left
                      (0, 4, "R"), (1, 4, "R"), (1, 3, "R"), (2, 2, "R"), (0, 6, "R"),
                      (1, 6, "R"), (2, 7, "R"), (1, 7, "p"), (3, 1, "p"),
                      # an angry upper lid
                      (3, 0, "K"), (4, 0, "K"), (5, 0, "K"), (6, 0, "K"), (7, 1, "K"),
                      (8, 1, "K"), (8, 2, "K"), (7, 2, "K")):
        e[y][x] = c
    return ["".join(r) for r in e]


def flyingeye_frames():
    out = []
    eye = eyeball()
    for f in bat_frames():
        wings = recolour(f, {"V": "r", "u": "K", "v": "R", "Y": "r", "W": "r"})
        # drop the bat's head and body, keep the wings
        wings = [r[:4] + "...." + "...." + r[12:] if 1 < i < 10 else r for i, r in enumerate(wings)]
        wings = [r[:4] + "........" + r[12:] for r in wings]
        out.append(over(wings, eye, 3, 1))
    return out


# --- Spikey ball: 0 ball, 1 chain link, 2 anchor ------------------------------------------------
def spikeyball():
    """An iron ball with eight spikes: each spike a triangle from the rim out to its point."""
    W = H = 16
    b = [["."] * W for _ in range(H)]
    c = 7.5

    def in_tri(px, py, a, b_, c_):
        def side(p, q, r):
            return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
        d1, d2, d3 = side((px, py), a, b_), side((px, py), b_, c_), side((px, py), c_, a)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)

    for k in range(8):
        ang = k * math.pi / 4
        reach, spread = (8.6, 0.45) if k % 2 == 0 else (8.2, 0.5)
        tip = (c + reach * math.cos(ang), c + reach * math.sin(ang))
        b1 = (c + 3.6 * math.cos(ang - spread), c + 3.6 * math.sin(ang - spread))
        b2 = (c + 3.6 * math.cos(ang + spread), c + 3.6 * math.sin(ang + spread))
        for y in range(H):
            for x in range(W):
                if in_tri(x, y, tip, b1, b2):
                    d = math.hypot(x - c, y - c)
                    # lit on the side that faces the upper left
                    across = (x - c) * -math.sin(ang) + (y - c) * math.cos(ang)
                    lit = across * (math.cos(ang) - math.sin(ang)) < 0.3
                    b[y][x] = "W" if d > reach - 2.4 else ("4" if lit else "3")
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - c, y - c)
            if d <= 4.3:
                lit = math.hypot(x - 5.6, y - 5.6)  # the light falls from the upper left
                b[y][x] = "4" if lit < 1.6 else "3" if lit < 3.6 else "2" if lit < 5.6 else "1"
    for (x, y, ch) in ((5, 5, "W"), (6, 5, "W"), (5, 6, "W"),
                       # a red-hot band round the ball
                       (4, 9, "r"), (5, 10, "R"), (6, 11, "r"), (9, 4, "r"), (10, 5, "R"),
                       (11, 6, "r")):
        b[y][x] = ch
    return ["".join(r) for r in b]


CHAIN_LINK = rows("""
................
................
................
................
................
......443.......
.....4...3......
.....4...2......
.....3...2......
......322.......
................
................
................
................
................
................
""")
ANCHOR = rows("""
................
................
................
................
....s......s....
...sStSSSSStSs..
...StTtSSStTtS..
...SttsssssttS..
...SSs.333.sSS..
...SSs.3.4.sSS..
...SSs.334.sSS..
...SttsssssttS..
...StTtSSStTtS..
...sStSSSSStSs..
....s......s....
................
""")

# --- Fireball ------------------------------------------------------------------------------
# A white-hot core in a ball of fire; the tongues on top flicker through four frames.
FIRE_BALL = rows("""
.rRhoohoYohhoRr.
.RhoYYYYYYYYohR.
.RhoYZZZZZZYohR.
.RhoYZZZZZZYohR.
.rRhoYZZZZYohRr.
..RhooYYYYoohR..
..rRRhooooRRr...
....rrRRRRr.....
""")
FIRE_TONGUES = pics("""
................
........r.......
.......rR....r..
...r...RR...rR..
...Rr.rRh...Rh..
...RR.Rhh..rRh..
..rRhrRhoR.Rhor.
..RhhRhooRRhoR..
----
................
................
.....r.....r....
....rR.....Rr...
....Rh..r..hR...
...rRh.rR.rhRr..
..rRhoRRhRRohR..
..RhhoRhohRohRr.
----
................
.......r........
...r...Rr.......
..rR..rhR...r...
..Rh..RhR..rR...
..RhrRhoR..Rhr..
..rhoRhoRRrRhR..
..RhohooRhhohRr.
----
................
................
..........r.....
..r......rR.....
..Rr..r..Rh..r..
..RhrrR.rRhr.R..
..rhoRhRRhohrRr.
..RhohohRhoohRr.
""")


def fireball_frames():
    return [t + FIRE_BALL for t in FIRE_TONGUES]


# --- Flying skull: seven facings ---------------------------------------------------------------
# The skull turned right by 0 (front) to 3 (profile); the left facings are these mirrored.
SKULL_TURNS = pics("""
.....ZZZZZZ.....
...ZZZZZZZZZZ...
..ZZWWZZZZZZZd..
.ZZWZZZZZZZZZZd.
.Z000ZZZZZZ000d.
.Z0000ZZZZ0000d.
.dZ0R0ZZZZ0R0dd.
.dZ000Z00Z000dd.
..dZZZZ00ZZZZd..
...dZZZZZZZZd...
....W0W00W0W....
....dWdWWdWd....
----
.....ZZZZZZ.....
...ZZZZZZZZZZ...
..ZZWWZZZZZZZd..
.ZZWZZZZZZZZZZd.
.ZZ000ZZZZZZ000.
.ZZ0000ZZZZ0000.
.dZZ0R0ZZZZ0R0d.
.dZZ000Z00Z000d.
..dZZZZZ00ZZZd..
...dZZZZZZZZZ...
.....W0W00W0W...
.....dWdWWdWd...
----
.....ZZZZZZ.....
...ZZZZZZZZZZ...
..ZZWWZZZZZZZZ..
.ZZWZZZZZZZZZZd.
.ZZZZ00ZZZZZ000.
.ZZZZ000ZZZ0000.
.dZZZ0R0ZZZ0R0d.
.dZZZ00ZZ00Z00d.
..dZZZZZZ00ZZd..
...dZZZZZZZZZ...
......W0W00W0W..
......dWdWWdWd..
----
....ZZZZZZ......
..ZZZZZZZZZZ....
.ZZWWZZZZZZZZ...
.ZWZZZZZZZZZZZ..
.ZZZZZZZZZ000Z..
dZZZZZZZZZ0000Z.
dZZZZZZZZZZ0R0Z.
dZZZZZZZZZ000ZZ.
.dZZZdZZZZZZ00d.
..ddZZdZZZZZZd..
.....dd.W0W00W..
........dWdWWd..
""")
# The fire behind the skull: the fireball's first tongues over a glowing band.
SKULL_FIRE = FIRE_TONGUES[0] + rows("""
.rRhooooooohhRr.
.RhoYYYYYYYYohR.
.RhoYYYYYYYYohR.
..RhoooooooohR..
""")


def skull_turned(k):
    # streaming back: the higher a flame row, the further it trails behind the turn
    flames = [shift([r], -int(round(k * 0.4 * max(0, 9 - y))), 0)[0] if k else r
              for y, r in enumerate(SKULL_FIRE)]
    flames += ["." * 16] * 8
    return over(flames, SKULL_TURNS[k], 0, 8)


def skull_frames():
    right = [skull_turned(k) for k in range(4)]
    return [flip(f) for f in right[:0:-1]] + right


# --- Spikey block --------------------------------------------------------------------------------
SPIKEY_BLOCK = rows("""
.....W....W.....
.....4....4.....
....443..443....
...ssssssssss...
..4rTTTTTTTTr4..
W43TttttttttS34W
..3TtSSSSSSSs3..
...TtSSSSSSSs...
...TtSSSSSSSs...
..4TtSSSSSSSs4..
W43TtSSSSSSSs34W
..3TtSSSSSSSs3..
...rsssssssssr..
....433..433....
.....4....4.....
.....W....W.....
""")
# Faces over the middle of the block (cols 4..11, rows 5..10).
BLOCK_FACES = {
    "rest": rows("""
........
........
.KK..KK.
........
..KKKK..
........
"""),
    "ready": rows("""
.KK..KK.
.WW..WW.
.W0..W0.
........
..KKKK..
........
"""),
    "charge": rows("""
00....00
.00..00.
.YY..YY.
........
.W0W0W0.
.0W0W0W.
"""),
}


def spikeyblock_frames():
    out = []
    # red-painted iron with brass bolts: it must not pass for a castle stone
    body = recolour(SPIKEY_BLOCK, {"T": "p", "t": "R", "S": "r", "s": "K", "r": "J"})
    for k in ("rest", "ready", "charge"):
        f = over(body, BLOCK_FACES[k], 4, 5)
        out.append(f)
    return out


# --- Floor spikes --------------------------------------------------------------------------------
def spikes(tip, light, mid, dark, base_top, base_bottom):
    row_pattern = [
        "..{t}...{t}...{t}...{t}.",
        "..{l}...{l}...{l}...{l}.",
        ".{l}{m}..{l}{m}..{l}{m}..{l}{m}.",
        ".{l}{m}..{l}{m}..{l}{m}..{l}{m}.",
        "{l}{m}{m}{d}{l}{m}{m}{d}{l}{m}{m}{d}{l}{m}{m}{d}",
        "{l}{m}{d}{d}{l}{m}{d}{d}{l}{m}{d}{d}{l}{m}{d}{d}",
        "{bt}" * 16,
        "{bb}" * 16,
    ]
    return [r.format(t=tip, l=light, m=mid, d=dark, bt=base_top, bb=base_bottom)
            for r in row_pattern]


def spikes_frames():
    steel = spikes("W", "4", "3", "2", "t", "s")
    rusty = over(spikes("W", "4", "3", "2", "S", "s"), rows("""
................
................
................
................
...n.......x....
.x.....n.......n
"""))
    rusty = over(rusty, ["r...r...r...r..."], 2, 0)  # blood-red tips
    bone = spikes("W", "Z", "d", "X", "x", "x")
    bone = over(bone, ["n..n..x..n..n..x"], 0, 6)
    # Deep blue ice: the pale frost of the caves' walls would hide its points.
    ice = spikes("D", "b", "m", "N", "D", "N")
    return [steel, rusty, bone, ice]


def sprites():
    return [
        Spr("spr_bat", (16, 12), (8, 6), bat_frames(), (2, 2, 13, 10),
            "Bat, wings 0 up, 1 level, 2 down, 3 level; yellow eyes, fangs."),
        Spr("spr_flyingeye", (16, 12), (8, 6), flyingeye_frames(), (3, 1, 12, 10),
            "The graveyard's bat: a bloodshot eye on dark wings, flapping like the bat."),
        Spr("spr_spikeyball", (16, 16), (8, 8), [spikeyball(), CHAIN_LINK, ANCHOR],
            (2, 2, 13, 13), "Swinging hazard: 0 the spiked ball, 1 a chain link, 2 the anchor."),
        Spr("spr_fireball", (16, 16), (8, 8), fireball_frames(), (2, 7, 13, 15),
            "A ball of fire, white-hot inside; four flickers."),
        Spr("spr_flyingskull", (16, 20), (8, 13), skull_frames(), (2, 8, 13, 19),
            "Flaming skull by facing: 0 full left, 3 front, 6 full right."),
        Spr("spr_spikeyblock", (16, 16), (0, 0), spikeyblock_frames(), (0, 0, 15, 15),
            "Iron block with spikes: 0 resting, 1 ready, 2 charging."),
        Spr("spr_spikes", (16, 8), (0, 8), spikes_frames(), (0, 3, 15, 7),
            "Floor spikes by episode: 0 steel, 1 rusty iron, 2 bone, 3 ice."),
    ]


HEADER = """Flying enemies and hazards: bat, flying eye, spikey ball, fireball, flying skull, spikey
block, floor spikes. Written by tools/art/enemy_flying.py; change the script, not this file."""

if __name__ == "__main__":
    write(os.path.join(SPRITES, "enemy_flying.txt"), HEADER, sprites())
