"""The platforms of the shaft: the wide ones of each episode and the moving one, the small
ones, and the melting ice platform. The stone and brick faces are laid by run_tex from a fixed
seed; the tops, ends and details are drawn by hand and stamped on."""
from run_lib import Spr, rows, outline_of
from run_tex import (Grid, stones, bricks, ragged_bottom, round_corners, top_layer, new_rng,
                     shade_bottom, cells, profile_bottom, snow_patch, clods)

W, H = 160, 16
BOX = (0, 0, W - 1, H - 1)

ROCK = ("x", "n", "X", "d", "Z")          # gap, shadow, base, light, spec
GRASS_ROWS = [("L", "G", 0.25), ("G", "L", 0.12), ("G", "E", 0.2)]
GRASS_DRIPS = ("G", "E", "E")

# Hand-drawn details, pasted over the faces.
FLOWER_TUFT = rows("""
.Y.....
YZY.L..
.Y.LGL.
""")
SNOW_DRIFT = [
    rows("""
    .wwwwwW.
    wwWwwwwwF
    FwwwwFFi.
    .FF.Fi...
    """),
    rows("""
    ..wwWwwww...
    wwwwwwwwwwww
    FwwwwFwwwFFi
    .iFF.iFF..i.
    ..i...i.....
    """),
]
ROOT_ = rows("""
n.....
.nx...
..xn.x
...xn.
""")
PEBBLE = rows("""
.tT.
StTt
sSS.
""")


def grass_face(seed, details, snow=(), w=W, h=H):
    rng = new_rng(seed)
    g = Grid(w, h)
    cells(g, 0, 0, w, h, rng, ROCK, spacing=(12, 7))
    g.rect(0, 0, w, 3, "G")
    top_layer(g, rng, GRASS_ROWS, GRASS_DRIPS, drip_max=4, drip_chance=0.3)
    profile_bottom(g, rng, depth=2)
    shade_bottom(g, {"X": "n", "n": "x", "d": "X", "x": "K"}, rows=1)
    round_corners(g, top=1, bottom=3)
    # The far ends: the grass wraps round the corner a little.
    for y in range(1, 5):
        for x in (0, w - 1):
            if g.get(x, y) != ".":
                g.set(x, y, "E" if y > 2 else "G")
    for (a, b) in snow:
        # The grass under the snow turns to snow, its drips to soft lumps.
        g.recolour(a, 0, b - a, 8, {"G": "w", "L": "W", "E": "F"})
        snow_patch(g, rng, a, b, depth=3)
    for (x, y, pic) in details:
        g.stamp(x, y, pic, keep_clear=True)
    return g.rows()


def grass():
    f0 = grass_face(11, [(40, 4, ROOT_), (112, 7, PEBBLE)])
    f1 = grass_face(23, [(100, 6, PEBBLE)], snow=[(0, 34), (62, 78), (118, 160)])
    f2 = grass_face(37, [(24, 6, PEBBLE), (70, 4, ROOT_), (128, 5, ROOT_)])
    return Spr("spr_platform_grass", W, H, (W // 2, 0), [f0, f1, f2], BOX,
               "Episode 1: rock under a grass top; 1 has snow drifts, 2 roots and pebbles.")


CASTLE_CAP = ("s", "S", "t", "T", "W")
CASTLE_BRICK = ("2", "s", "S", "t", "T")
MOSS = rows("""
.EGGE.
..EfE.
...f..
""")
CRACK = rows("""
..2..
.2...
.2.2.
2...2
""")
SHIELD = rows("""
rRRRRr
rRYYRr
rRYYRr
.rRRr.
..rr..
""")


def castle():
    rng = new_rng(5)
    g = Grid(W, H)
    # A course of long capstones, three courses of bricks in running bond, a corbelled foot.
    bricks(g, 0, 0, W, 5, rng, CASTLE_CAP, course=5, width=(18, 26))
    g.rect(0, 4, W, 1, "2")
    bricks(g, 0, 5, W, 13, rng, CASTLE_BRICK, course=4, width=(12, 12),
           offset=lambda n: 3 + 6 * (n % 2))
    for x in range(0, W):
        k = (x + 5) % 12
        if k < 7:
            g.set(x, 13, "s" if k in (0, 6) else "S")
            if 1 <= k <= 5:
                g.set(x, 14, "s" if k in (1, 5) else "S")
            if 2 <= k <= 4:
                g.set(x, 15, "s")
            if k == 1:
                g.set(x, 13, "t")
        else:
            g.set(x, 13, "."), g.set(x, 14, "."), g.set(x, 15, ".")
    round_corners(g, top=1, bottom=0)
    for (x, y, pic) in [(14, 4, MOSS), (96, 4, MOSS), (132, 4, MOSS), (44, 6, CRACK),
                        (118, 8, CRACK), (77, 6, SHIELD)]:
        g.stamp(x, y, pic, keep_clear=True)
    f = g.rows()
    return Spr("spr_platform_castle", W, H, (W // 2, 0), [f], BOX,
               "Episode 2: capstones on stone bricks over a corbelled foot, moss and a shield.")


SOIL = ("U", "x", "x", "n", "X")
DEAD_GRASS = [("E", "G", 0.2), ("E", "f", 0.2), ("f", "E", 0.2)]
BONE = rows("""
W...W
4WWW4
W.4.W
""")
BONE2 = rows("""
4W.
.4W
..4W
..W4
""")
SKULL_BIT = rows("""
.WWW.
W0W0W
4WWW4
.4.4.
""")
STONE_BIT = rows("""
.tT.
StTS
.sS.
""")
WORM = rows("""
.pp..
p..p.
....p
""")


def graveyard_face(seed, details):
    rng = new_rng(seed)
    g = Grid(W, H)
    clods(g, 0, 0, W, H, rng, ("x", "U", "n", "X"), spacing=(10, 5))
    g.rect(0, 0, W, 3, "E")
    top_layer(g, rng, DEAD_GRASS, ("f", "f", "U"), drip_max=3, drip_chance=0.28)
    profile_bottom(g, rng, depth=3, run=(3, 9))
    shade_bottom(g, {"x": "U", "n": "x", "X": "n", "U": "U"}, rows=2)
    round_corners(g, top=1, bottom=3)
    for (x, y, pic) in details:
        g.stamp(x, y, pic, keep_clear=True)
    return g.rows()


def graveyard():
    f0 = graveyard_face(41, [(18, 6, BONE), (61, 8, STONE_BIT), (98, 5, SKULL_BIT),
                             (140, 7, BONE2)])
    f1 = graveyard_face(59, [(8, 7, STONE_BIT), (44, 6, BONE2), (84, 8, WORM), (122, 6, BONE),
                             (150, 8, STONE_BIT)])
    return Spr("spr_platform_graveyard", W, H, (W // 2, 0), [f0, f1], BOX,
               "Episode 3: dark graveyard earth under dead grass, with bones, a skull, stones.")


ICEROCK = ("1", "N", "Q", "q", "i")
FROST_ROWS = [("w", "W", 0.3), ("F", "w", 0.2), ("i", "F", 0.15)]
CRYSTAL = rows("""
..c.
.cFc
cFwi
.ci.
""")


def icerock_face(seed, w, h, details):
    rng = new_rng(seed)
    g = Grid(w, h)
    cells(g, 0, 0, w, h, rng, ICEROCK, spacing=(11, 6))
    g.rect(0, 0, w, 3, "F")
    top_layer(g, rng, FROST_ROWS, ("F", "i", "i"), drip_max=4, drip_chance=0.3)
    profile_bottom(g, rng, depth=2)
    shade_bottom(g, {"q": "Q", "Q": "N", "i": "q", "N": "1"}, rows=1)
    round_corners(g, top=1, bottom=3)
    for (x, y, pic) in details:
        g.stamp(x, y, pic, keep_clear=True)
    return g.rows()


def icerock():
    f = icerock_face(71, W, H, [(22, 7, CRYSTAL), (90, 9, CRYSTAL), (137, 6, CRYSTAL)])
    return Spr("spr_platform_icerock", W, H, (W // 2, 0), [f], BOX,
               "Episode 4: slate rock under a frozen crust, ice crystals in the cracks.")


def moving_face(w, h):
    """Planks bolted on a steel truss, yellow-and-black warning ends."""
    g = Grid(w, h)
    plank = [("X", "d"), ("X", "X"), ("X", "n"), ("n", "n"), ("n", "x")]
    seams = list(range(19, w, 20)) if w > 60 else [w // 2 - 1]
    for y, (main, alt) in enumerate(plank):
        for x in range(w):
            g.set(x, y, main if (x * 7 + y * 3) % 11 else alt)
    for x in seams:
        for y in range(5):
            g.set(x, y, "x")
        g.set(x - 2, 2, "4"), g.set(x + 2, 2, "4")
    # Wood grain: a few long strokes.
    for (x, y, n) in [(3, 1, 9), (27, 3, 7), (45, 1, 12), (70, 3, 8), (92, 1, 10), (118, 3, 9),
                      (136, 1, 7), (150, 3, 6)]:
        if x + n < w:
            for i in range(n):
                g.set(x + i, y, "n" if y == 1 else "x")
    g.rect(0, 5, w, 1, "x")
    # The truss: flanges and a zig-zag web, holes left open.
    g.rect(0, 6, w, 1, "T")
    g.rect(0, 7, w, 1, "S")
    bottom = h - 3
    for x in range(w):
        g.set(x, bottom, "t")
        g.set(x, bottom + 1, "s")
        for y in range(8, bottom):
            g.set(x, y, "1")
    span = bottom - 8
    for x in range(w):
        k = x % (2 * span)
        d = k if k < span else 2 * span - 1 - k
        for t in (0, 1):
            y = 8 + d
            if 8 <= y < bottom:
                g.set(x + t, y, "S" if t else "t")
    for x in range(0, w, 2 * span):
        for y in range(8, bottom):
            g.set(x, y, "s"), g.set(x + 1, y, "S")
    for x in range(2, w - 1, 2 * span):
        g.set(x, 6, "W"), g.set(x, bottom, "4")
    # Warning ends.
    for x0 in (0, w - 6):
        for x in range(x0, x0 + 6):
            for y in range(0, bottom + 2):
                if g.get(x, y) == ".":
                    continue
                stripe = ((x - x0) + y) % 4 < 2
                g.set(x, y, "Y" if stripe else "1")
            g.set(x, 0, "Z" if ((x - x0) % 4 < 2) else "K")
    # Rollers under the ends.
    for cx in (6, w - 7):
        g.stamp(cx - 2, h - 1, rows("""
        .s4s.
        """))
    round_corners(g, top=1, bottom=0)
    return g.rows()


def moving():
    return Spr("spr_platform_moving", W, H, (W // 2, 0), [moving_face(W, H)], BOX,
               "Every episode: a moving platform of planks on a steel truss.")


SW, SH = 48, 12
SBOX = (0, 0, SW - 1, SH - 1)


def small():
    f0 = grass_face(83, [(30, 5, PEBBLE)], w=SW, h=SH)
    f1 = grass_face(97, [(8, 4, ROOT_)], snow=[(26, 48)], w=SW, h=SH)
    return Spr("spr_platform_small", SW, SH, (SW // 2, 0), [f0, f1], SBOX,
               "Episode 1, small: rock under grass; 1 with roots and a snow drift.")


def small_moving():
    return Spr("spr_platform_small_moving", SW, SH, (SW // 2, 0), [moving_face(SW, SH)], SBOX,
               "Every episode, small: a moving plank on a steel truss.")


def small_icerock():
    f = icerock_face(113, SW, SH, [(30, 6, CRYSTAL)])
    return Spr("spr_platform_small_icerock", SW, SH, (SW // 2, 0), [f], SBOX,
               "Episode 4, small: slate rock under a frozen crust.")


IW, IH = 56, 12
CRACKS = [
    [],
    [rows("""
    ..W...
    .Wm...
    .m.W..
    Wm..Wm
    ......
    """), rows("""
    .W....
    ..mW..
    ...Wm.
    ..W..m
    """)],
    [rows("""
    ..W.....
    .Wm..W..
    .m.WWm..
    Wm..m.Wm
    m.....m.
    """), rows("""
    .W....
    ..mW..
    .W.Wm.
    Wm..Wm
    """), rows("""
    ..W..
    .Wm..
    Wm.Wm
    """)],
]


def ice_face(stage):
    """The ice slab, melting from below and from its ends; the top stays a flat surface."""
    import math
    rng = new_rng(131 + stage)
    g = Grid(IW, IH)
    full = [IH, IH - 2, IH - 5][stage]
    wob = [0, 1.2, 1.8][stage]
    cut = [1, 2, 5][stage]
    ph = rng.uniform(0, 6)
    depth = []
    for x in range(IW):
        d = full - wob * (1 + math.sin(x * 0.45 + ph) * math.sin(x * 0.17 + 1.3 * ph))
        end = min(x, IW - 1 - x)
        if end < cut + 3:
            d = min(d, full - (cut + 3 - end))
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
            if (y >= d - 3 and d > 4) or (y >= 7 and d > 8):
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
    for sx in (7, 10, 26, 42, 45):
        for y in range(2, IH - 2):
            x = sx + (IH - y) // 2
            if g.get(x, y) == "i":
                g.set(x, y, "w" if sx % 3 == 1 else "F")
    for i, pic in enumerate(CRACKS[stage]):
        g.stamp([12, 34, 24][i], 2 + i, pic, keep_clear=True)
    if stage:
        # Drips hanging from the underside, the last drop just come loose.
        for dx in [9, 23, 37, 48, 16][: 2 + 2 * stage]:
            y = depth[dx]
            n = rng.randint(1, 2)
            for j in range(n):
                g.set(dx, y + j, "b")
            if y + n + 1 < IH:
                g.set(dx, y + n + 1, "c")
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
