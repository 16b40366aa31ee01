"""The platforms of the shaft: the wide ones of each episode and the moving one, the small
ones, and the melting ice platform. Every platform is 8 px thick: a lit top row the penguin
walks on, a body of five or six rows with a little shading and detail, a darker bottom row.
The rock and brick faces are laid by run_tex from a fixed seed; the tops, ends and details are
drawn by hand and stamped on."""
from run_lib import Spr, rows, outline_of
from run_tex import (Grid, bricks, round_corners, top_layer, new_rng, shade_bottom, cells,
                     profile_bottom, snow_patch, clods)

W, H = 160, 8
BOX = (0, 0, W - 1, H - 1)

ROCK = ("x", "n", "X", "d", "Z")          # gap, shadow, base, light, spec
GRASS_ROWS = [("L", "G", 0.25), ("G", "L", 0.1)]
GRASS_DRIPS = ("G", "E")

# Hand-drawn details, pasted over the faces.
ROOT_ = rows("""
n....
.nx..
..xnx
""")
PEBBLE = rows("""
.tT.
StTt
.sS.
""")


def grass_face(seed, details, snow=(), w=W, h=H):
    rng = new_rng(seed)
    g = Grid(w, h)
    cells(g, 0, 0, w, h, rng, ROCK, spacing=(10, 4), squash=1.4)
    g.rect(0, 0, w, 2, "G")
    top_layer(g, rng, GRASS_ROWS, GRASS_DRIPS, drip_max=2, drip_chance=0.3)
    profile_bottom(g, rng, depth=1, run=(6, 16))
    shade_bottom(g, {"X": "n", "n": "x", "d": "n", "Z": "n", "x": "K"}, rows=1)
    round_corners(g, top=1, bottom=2)
    # The far ends: the grass wraps round the corner a little.
    for y in range(1, 3):
        for x in (0, w - 1):
            if g.get(x, y) != ".":
                g.set(x, y, "E" if y > 1 else "G")
    for (a, b) in snow:
        # The grass under the snow turns to snow, its drips to soft lumps.
        g.recolour(a, 0, b - a, 4, {"G": "w", "L": "W", "E": "F"})
        snow_patch(g, rng, a, b, depth=2)
    for (x, y, pic) in details:
        g.stamp(x, y, pic, keep_clear=True)
    return g.rows()


def grass():
    f0 = grass_face(11, [(40, 3, ROOT_), (112, 3, PEBBLE)])
    f1 = grass_face(23, [(100, 3, PEBBLE)], snow=[(0, 34), (62, 78), (118, 160)])
    f2 = grass_face(37, [(24, 3, PEBBLE), (70, 3, ROOT_), (128, 3, ROOT_)])
    return Spr("spr_platform_grass", W, H, (W // 2, 0), [f0, f1, f2], BOX,
               "Episode 1: rock under a grass top; 1 has snow drifts, 2 roots and pebbles.")


CASTLE_CAP = ("s", "S", "t", "T", "W")
CASTLE_BRICK = ("2", "s", "S", "t", "T")
MOSS = rows("""
EGGE
.Ef.
""")
CRACK = rows("""
.2.
2.2
""")
SHIELD = rows("""
rRRRr
rRYRr
.rRr.
""")


def castle():
    rng = new_rng(5)
    g = Grid(W, H)
    # A course of long capstones, a course of bricks in running bond, a corbelled foot.
    bricks(g, 0, 0, W, 3, rng, CASTLE_CAP, course=3, width=(18, 26))
    bricks(g, 0, 3, W, 7, rng, CASTLE_BRICK, course=4, width=(12, 12), offset=lambda n: 3)
    for x in range(W):
        k = (x + 5) % 12
        g.set(x, 7, ("s" if k in (0, 6) else "S") if k < 7 else ".")
    round_corners(g, top=1, bottom=0)
    for (x, y, pic) in [(14, 2, MOSS), (96, 2, MOSS), (132, 2, MOSS), (44, 4, CRACK),
                        (118, 4, CRACK), (78, 3, SHIELD)]:
        g.stamp(x, y, pic, keep_clear=True)
    return Spr("spr_platform_castle", W, H, (W // 2, 0), [g.rows()], BOX,
               "Episode 2: capstones on stone bricks over a corbelled foot, moss and a shield.")


DEAD_GRASS = [("E", "G", 0.2), ("f", "E", 0.25)]
BONE = rows("""
W..W
4WW4
""")
BONE2 = rows("""
4W.
.4W
""")
SKULL_BIT = rows("""
.WWW.
W0W0W
.4W4.
""")
STONE_BIT = rows("""
.tT.
StTS
""")
WORM = rows("""
.pp.p
p..p.
""")


def graveyard_face(seed, details):
    rng = new_rng(seed)
    g = Grid(W, H)
    clods(g, 0, 0, W, H, rng, ("x", "U", "n", "X"), spacing=(9, 3))
    g.rect(0, 0, W, 2, "E")
    top_layer(g, rng, DEAD_GRASS, ("f", "U"), drip_max=2, drip_chance=0.28)
    profile_bottom(g, rng, depth=1, run=(3, 9))
    shade_bottom(g, {"x": "U", "n": "x", "X": "n", "U": "U"}, rows=1)
    round_corners(g, top=1, bottom=2)
    for (x, y, pic) in details:
        g.stamp(x, y, pic, keep_clear=True)
    return g.rows()


def graveyard():
    f0 = graveyard_face(41, [(18, 3, BONE), (61, 4, STONE_BIT), (98, 3, SKULL_BIT),
                             (140, 4, BONE2)])
    f1 = graveyard_face(59, [(8, 4, STONE_BIT), (44, 3, BONE2), (84, 4, WORM), (122, 3, BONE),
                             (150, 4, STONE_BIT)])
    return Spr("spr_platform_graveyard", W, H, (W // 2, 0), [f0, f1], BOX,
               "Episode 3: dark graveyard earth under dead grass, with bones, a skull, stones.")


ICEROCK = ("1", "N", "Q", "q", "i")
FROST_ROWS = [("w", "W", 0.3), ("F", "w", 0.2)]
CRYSTAL = rows("""
.c.
cFc
.i.
""")


def icerock_face(seed, w, h, details):
    rng = new_rng(seed)
    g = Grid(w, h)
    cells(g, 0, 0, w, h, rng, ICEROCK, spacing=(10, 4), squash=1.4)
    g.rect(0, 0, w, 2, "F")
    top_layer(g, rng, FROST_ROWS, ("i", "i"), drip_max=2, drip_chance=0.3)
    profile_bottom(g, rng, depth=1, run=(6, 16))
    shade_bottom(g, {"q": "N", "Q": "N", "i": "Q", "N": "1"}, rows=1)
    round_corners(g, top=1, bottom=2)
    for (x, y, pic) in details:
        g.stamp(x, y, pic, keep_clear=True)
    return g.rows()


def icerock():
    f = icerock_face(71, W, H, [(22, 3, CRYSTAL), (90, 4, CRYSTAL), (137, 3, CRYSTAL)])
    return Spr("spr_platform_icerock", W, H, (W // 2, 0), [f], BOX,
               "Episode 4: slate rock under a frozen crust, ice crystals in the cracks.")


END_LEFT = rows("""
ttTTTT
tssssS
tssTTS
tsTTsS
tTTssS
tsTTsS
tssTTS
222222
""")
END_RIGHT = rows("""
TTTTtt
SssssS
STTssS
SsTTsS
SssTTS
SsTTsS
STTssS
222222
""")


def moving_face(w, h):
    """Planks bolted on a steel truss; the steel end plates point the ways it travels."""
    g = Grid(w, h)
    plank = [("d", "X"), ("X", "X"), ("X", "n"), ("n", "x")]
    seams = list(range(19, w, 20)) if w > 60 else [w // 2 - 1]
    for y, (main, alt) in enumerate(plank):
        for x in range(w):
            g.set(x, y, main if (x * 7 + y * 3) % 11 else alt)
    for x in seams:
        for y in range(1, 4):
            g.set(x, y, "x")
        g.set(x - 2, 1, "4"), g.set(x + 2, 1, "4")
    # Wood grain: a few long strokes.
    for (x, y, n) in [(3, 2, 9), (27, 1, 7), (45, 2, 12), (70, 1, 8), (92, 2, 10), (118, 1, 9),
                      (136, 2, 7), (150, 1, 6)]:
        if x + n < w:
            for i in range(n):
                g.set(x + i, y, "n")
    # The truss: a lit top flange, a zig-zag web over dark holes, a bottom flange.
    g.rect(0, 4, w, 1, "T")
    for x in range(w):
        k = x % 6
        g.set(x, 5, "S" if k in (0, 1, 5) else "1")
        g.set(x, 6, "S" if k in (2, 3, 4) else "1")
        if k in (1, 4):
            g.set(x, 5 + (k == 4), "t")
        g.set(x, 7, "s")
    for x in range(3, w - 1, 12):
        g.set(x, 4, "W")
    # The end plates: it only carries the penguin from side to side, so no warning colours.
    g.stamp(0, 0, END_LEFT)
    g.stamp(w - 6, 0, END_RIGHT)
    round_corners(g, top=1, bottom=1)
    return g.rows()


def moving():
    return Spr("spr_platform_moving", W, H, (W // 2, 0), [moving_face(W, H)], BOX,
               "Every episode: a moving platform of planks on a steel truss, arrows on its ends.")


SW, SH = 48, 8
SBOX = (0, 0, SW - 1, SH - 1)


def small():
    f0 = grass_face(83, [(30, 3, PEBBLE)], w=SW, h=SH)
    f1 = grass_face(97, [(8, 3, ROOT_)], snow=[(26, 48)], w=SW, h=SH)
    return Spr("spr_platform_small", SW, SH, (SW // 2, 0), [f0, f1], SBOX,
               "Episode 1, small: rock under grass; 1 with roots and a snow drift.")


def small_moving():
    return Spr("spr_platform_small_moving", SW, SH, (SW // 2, 0), [moving_face(SW, SH)], SBOX,
               "Every episode, small: a moving plank on a steel truss, arrows on its ends.")


def small_icerock():
    f = icerock_face(113, SW, SH, [(30, 3, CRYSTAL)])
    return Spr("spr_platform_small_icerock", SW, SH, (SW // 2, 0), [f], SBOX,
               "Episode 4, small: slate rock under a frozen crust.")


IW, IH = 56, 8
CRACKS = [
    [],
    [rows("""
    .W...
    Wm.W.
    m..mW
    """), rows("""
    .W...
    ..mW.
    .W..m
    """)],
    [rows("""
    .W...W.
    Wm.WWm.
    m..m..W
    """), rows("""
    .W...
    ..mW.
    Wm..m
    """), rows("""
    .W.
    Wm.
    """)],
]


def ice_face(stage):
    """The ice slab, melting from below and from its ends; the top stays a flat surface."""
    import math
    rng = new_rng(131 + stage)
    g = Grid(IW, IH)
    full = [IH, IH - 1, IH - 3][stage]
    wob = [0, 0.8, 1.2][stage]
    cut = [1, 2, 5][stage]
    ph = rng.uniform(0, 6)
    depth = []
    for x in range(IW):
        d = full - wob * (1 + math.sin(x * 0.45 + ph) * math.sin(x * 0.17 + 1.3 * ph))
        end = min(x, IW - 1 - x)
        if end < cut + 2:
            d = min(d, full - (cut + 2 - end))
        depth.append(max(0, int(round(d))))
    for x in range(IW):
        d = depth[x]
        if min(x, IW - 1 - x) < cut:
            continue
        for y in range(d):
            c = "i"
            if y == 0:
                c = "W" if x % 7 else "w"
            elif y == 1:
                c = "F"
            elif y == 2:
                c = "c" if x % 13 == 5 else "i"
            if y >= d - 2 and d > 3:
                c = "b"
            if y == d - 1 and d > 2:
                c = "m"
            g.set(x, y, c)
    # The lit left end and the shaded right one.
    for y in range(1, IH):
        for x in range(IW):
            if g.get(x, y) != "." and g.get(x, y) not in "bm":
                g.set(x, y, "F")
                break
        for x in range(IW - 1, -1, -1):
            if g.get(x, y) != ".":
                g.set(x, y, "b" if g.get(x, y) != "m" else "D")
                break
    # Diagonal shine streaks.
    for sx in (7, 9, 26, 42, 44):
        for y in range(2, IH - 2):
            x = sx + (IH - y) // 2
            if g.get(x, y) == "i":
                g.set(x, y, "w" if sx % 3 == 1 else "F")
    for i, pic in enumerate(CRACKS[stage]):
        g.stamp([12, 34, 24][i], 2, pic, keep_clear=True)
    if stage:
        # Drips hanging from the underside, the last drop just come loose.
        for dx in [9, 23, 37, 48, 16][: 2 + 2 * stage]:
            y = depth[dx]
            g.set(dx, y, "b")
            if y + 2 < IH:
                g.set(dx, y + 2, "c")
    if stage == 2:
        # Melt water pooled on the top.
        for x in (18, 19, 20, 36, 37):
            g.set(x, 0, "c")
    return g.rows()


def ice():
    return Spr("spr_platform_ice", IW, IH, (IW // 2, 0), [ice_face(s) for s in range(3)],
               (0, 0, IW - 1, IH - 1),
               "The ice platform that melts: 0 whole, 1 cracked and dripping, 2 nearly gone.")


def sprites():
    out = []
    for s in [grass(), castle(), graveyard(), icerock(), moving(), small(), small_moving(),
              small_icerock(), ice()]:
        out += [s, outline_of(s)]
    return out
