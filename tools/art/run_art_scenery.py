"""Scenery of the shaft (the start sign, clouds, the moon, the door) and the effects (dust,
sparkles, big dust, the hit star and the closing skull)."""
import math

from run_lib import Spr, rows, frames_of
from run_tex import Grid, new_rng

# --- The start sign -----------------------------------------------------------------------

LETTERS = {
    "G": rows("""
    .###
    #...
    #.##
    #..#
    .###
    """),
    "O": rows("""
    .##.
    #..#
    #..#
    #..#
    .##.
    """),
    "V": rows("""
    ..#..
    ..#..
    ..#..
    #####
    .###.
    ..#..
    """),
}


def _paint(g, x, y, pic, ink, shadow=None):
    for j, r in enumerate(pic):
        for i, c in enumerate(r):
            if c == "#":
                if shadow and g.get(x + i, y + j + 1) not in (".", ink):
                    g.set(x + i, y + j + 1, shadow)
    for j, r in enumerate(pic):
        for i, c in enumerate(r):
            if c == "#":
                g.set(x + i, y + j, ink)


def _board(g, x0, y0, x1, y1, wood):
    """A board of three planks; wood: edge, shadow, base, light."""
    edge, shadow, base, light = wood
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c = base
            if y == y0 + 1:
                c = light
            elif (y - y0) % 4 == 0 or (y - y0 - 3) % 4 == 0 and y - y0 > 3 and (x * 5) % 7 == 0:
                c = shadow
            if x in (x0, x1) or y in (y0, y1):
                c = edge
            g.set(x, y, c)
    for (x, y) in [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]:
        g.set(x, y, ".")


def sign(ep):
    g = Grid(24, 24)
    post = {0: ("x", "n", "X"), 1: ("x", "n", "X"), 2: ("U", "x", "n"), 3: None}[ep]
    # The post.
    for y in range(13, 24):
        if post:
            g.set(10, y, post[2]), g.set(11, y, post[1]), g.set(12, y, post[1])
            g.set(13, y, post[0])
        else:
            for x in range(10, 14):
                g.set(x, y, "R" if ((x + y) // 2) % 2 else "W")
            g.set(13, y, "r" if g.get(13, y) == "R" else "F")
    wood = {0: ("n", "n", "X", "d"), 1: ("x", "n", "X", "d"), 2: ("U", "x", "n", "X"),
            3: ("n", "n", "X", "d")}[ep]
    ink = {0: ("W", "n"), 1: ("Y", "x"), 2: ("o", "U"), 3: ("W", "r")}[ep]
    arrow = {0: "R", 1: "Y", 2: "L", 3: "R"}[ep]
    _board(g, 1, 3, 22, 14, wood)
    _paint(g, 4, 6, LETTERS["G"], ink[0], ink[1])
    _paint(g, 9, 6, LETTERS["O"], ink[0], ink[1])
    _paint(g, 15, 5, LETTERS["V"], arrow, ink[1])
    if ep == 0:
        for (x, y) in [(3, 4), (20, 4), (3, 13), (20, 13)]:
            g.set(x, y, "4")
        g.stamp(6, 20, rows("""
        ...L....L...
        .L.GL.LLG.L.
        .GLEGLGGEGG.
        LGEEGEEGEEGL
        """))
    elif ep == 1:
        # Iron corner bands with rivets, a stone foot.
        for (x, y, pic) in [(1, 3, ["SSt", "S4.", "t.."]), (20, 3, ["tSS", ".4S", "..S"]),
                            (1, 12, ["t..", "S4.", "SSs"]), (20, 12, ["..S", ".4S", "sSS"])]:
            g.stamp(x, y, pic)
        g.stamp(7, 20, rows("""
        ...tTTt...
        ..tTttSs..
        .tTttttSs.
        tSSSSSSSss
        """))
    elif ep == 2:
        # A web across the top-left corner, a nail out, the board slipped askew.
        g.stamp(1, 3, rows("""
        4.4..4
        .44.4.
        4.444.
        .4.4..
        4.4...
        .4....
        """), keep_clear=True)
        # A corner broken off, and a split in the lowest plank.
        g.stamp(17, 12, rows("""
        ....U,
        ...U,,
        .UU,,,
        """))
        g.stamp(5, 12, rows("""
        UU.U
        """))
        g.stamp(8, 21, rows("""
        ..E....f
        .fEE.EEf
        fEEfEfEE
        """))
    else:
        # Snow on the board, icicles under it.
        g.stamp(0, 0, rows("""
        ....wWWw.........wWw....
        .wWWwwwwwwWw..wWWwwwww..
        wwwwwwwwwwwwwwwwwwwwwwww
        FwwwwFwwwwwwFFwwwwwwFwwF
        .iF..iF...i..iF..F...i..
        """), keep_clear=False)
        for (x, n) in [(3, 3), (6, 2), (16, 3), (19, 2)]:
            for j in range(n):
                g.set(x, 15 + j, "F" if j < n - 1 else "i")
        g.stamp(6, 21, rows("""
        ..wWWw..wWw.
        .wwwwwwwwwwF
        wwwwwwwwwwwF
        """))
    return g.rows()


def signs():
    return Spr("spr_sign", 24, 24, (12, 24), [sign(e) for e in range(4)], None,
               "The start sign, GO and an arrow down: 0 wood on grass, 1 iron-bound on stone, "
               "2 askew with a web, 3 snowed on a candy-cane post.")


# --- Clouds, moon, door -------------------------------------------------------------------

CLOUD_PUFFS = [
    [(10, 12, 6), (20, 9, 8), (31, 10, 7), (39, 13, 5), (25, 14, 6)],
    [(9, 13, 5), (17, 10, 7), (27, 8, 8), (36, 12, 6), (30, 14, 5)],
    [(12, 11, 7), (23, 8, 6), (33, 11, 8), (42, 14, 4), (7, 15, 4)],
]


def cloud(puffs):
    g = Grid(48, 20)
    def inside(x, y):
        return y <= 17 and any((x + .5 - cx) ** 2 + (y + .5 - cy) ** 2 <= r * r
                               for cx, cy, r in puffs)
    for y in range(20):
        for x in range(48):
            if not inside(x, y):
                continue
            # Lit from above: the rim of each puff's top is white, the belly pale blue.
            if not inside(x, y - 2):
                c = "W"
            elif y >= 15:
                c = "i" if y == 17 or not inside(x, y + 1) else "F"
            elif y >= 13 and not inside(x - 2, y + 2):
                c = "F"
            else:
                c = "w"
            g.set(x, y, c)
    return g.rows()


def clouds():
    return Spr("spr_cloud", 48, 20, (24, 10), [cloud(p) for p in CLOUD_PUFFS], None,
               "Three clouds of the backdrop (drawn see-through by the game).")


def moon():
    g = Grid(32, 32)
    cx = cy = 15.5
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + .5 - 16, y + .5 - 16)
            if d > 15.2:
                continue
            # Lit from the top-left; a band of shade round the lower right.
            lit = math.hypot(x + .5 - 12, y + .5 - 11)
            c = "Z"
            if lit > 15.5:
                c = "d"
            if lit > 18.5:
                c = "k"
            g.set(x, y, c)
    for (x, y, r) in [(19, 7, 2.6), (9, 18, 3.4), (21, 20, 2.2), (13, 26, 1.8), (25, 13, 1.6),
                      (7, 10, 1.3)]:
        for j in range(32):
            for i in range(32):
                if math.hypot(i + .5 - x, j + .5 - y) <= r and g.get(i, j) != ".":
                    # A crater: a dip in shade, darker just inside its lit upper-left rim.
                    rim = math.hypot(i + .5 - x - .9, j + .5 - y - .9) > r
                    g.set(i, j, "k" if rim or g.get(i, j) in "dk" else "d")
    del cx, cy
    return Spr("spr_moon", 32, 32, (16, 16), [g.rows()], None,
               "The full moon of the Halloween sky.")


def door():
    g = Grid(24, 32)
    # The stone frame: an arch of blocks round the opening.
    for y in range(32):
        for x in range(24):
            d = math.hypot(x + .5 - 12, y + .5 - 12)
            outer = (y >= 12 and 0 <= x < 24) or d <= 12
            inner = (y >= 12 and 4 <= x < 20) or (d <= 8 and y < 12 + 1)
            if outer and not inner:
                g.set(x, y, "S")
            elif inner:
                g.set(x, y, "n")
    # Mortar joints: radial in the arch, courses down the jambs.
    for a in range(0, 181, 30):
        t = math.radians(a)
        for k in range(8, 12):
            x = int(12 + k * math.cos(t) - (.5 if a > 90 else 0))
            y = int(12 - k * math.sin(t))
            if g.get(x, y) == "S":
                g.set(x, y, "s")
    for y in range(16, 32, 5):
        for x in list(range(0, 4)) + list(range(20, 24)):
            g.set(x, y, "s")
    for y in range(32):
        for x in range(24):
            if g.get(x, y) == "S":
                if g.get(x, y - 1) in (".", "s") or (y > 0 and g.get(x - 1, y) == "."):
                    g.set(x, y, "t")
                elif g.get(x, y + 1) in ("s", "n") or g.get(x + 1, y) in ("n", "s"):
                    g.set(x, y, "s")
    for x in range(24):
        if g.get(x, 0) != ".":
            g.set(x, 0, "T")
    # The door: planks, iron bands, a ring handle; its top in shadow under the arch.
    for y in range(4, 32):
        for x in range(4, 20):
            if g.get(x, y) != "n":
                continue
            k = (x - 4) % 4
            c = "X" if k == 1 else ("x" if k == 3 else "n")
            if y < 13 and math.hypot(x + .5 - 12, y + .5 - 12) > 7:
                c = "x"
            g.set(x, y, c)
    for y in (10, 24):
        for x in range(4, 20):
            if g.get(x, y) != ".":
                g.set(x, y, "s" if x % 5 else "4")
            g.set(x, y + 1, "2" if g.get(x, y + 1) != "." else ".")
    g.stamp(15, 16, rows("""
    .jJ.
    j..J
    j..J
    .jj.
    """))
    for y in range(31, 32):
        for x in range(24):
            g.set(x, y, "s")
    return Spr("spr_door", 24, 32, (12, 32), [g.rows()], None,
               "The door at the top of the shaft the penguin comes out of.")


# --- Effects --------------------------------------------------------------------------------

def _puffs(size, frames):
    """A ring of puffs spreading out and thinning; frames: list of (ring radius, puff radius,
    count, start angle)."""
    out = []
    c = size / 2
    for (ring, r, n, a0) in frames:
        g = Grid(size, size)
        centres = [(c, c)] if ring == 0 else [
            (c + ring * math.cos(a0 + 2 * math.pi * k / n),
             c + ring * math.sin(a0 + 2 * math.pi * k / n) * .8) for k in range(n)]
        for y in range(size):
            for x in range(size):
                for (px, py) in centres:
                    d = math.hypot(x + .5 - px, y + .5 - py)
                    if d <= r:
                        lit = math.hypot(x + .5 - px + r * .35, y + .5 - py + r * .35)
                        col = "W" if lit < r * .75 else ("w" if d < r - .8 else "F")
                        if r < 1.2:
                            col = "w"
                        if g.get(x, y) != "W":
                            g.set(x, y, col)
        out.append(g.rows())
    return out


def dust():
    return Spr("spr_dust", 12, 12, (6, 6), _puffs(12, [
        (0, 2.6, 1, 0), (2.2, 2.3, 5, .3), (3.3, 1.9, 6, .1), (4.2, 1.4, 6, .4),
        (4.8, .8, 6, .2)]), None, "A puff of dust spreading and fading.")


def bigdust():
    return Spr("spr_bigdust", 24, 24, (12, 12), _puffs(24, [
        (0, 5, 1, 0), (3.5, 4.4, 6, .2), (5.8, 3.8, 7, .5), (7.6, 3, 8, .1),
        (9, 2.1, 8, .4), (10, 1.1, 8, .2)]), None, "A big cloud of dust spreading and fading.")


SPARKLES = """
........
........
........
...WY...
...YW...
........
........
........
------
........
....Y...
....Y...
..YYWYY.
....Y...
....Y...
........
........
------
...Y....
...Z....
...Y....
YZYWYZY.
...Y....
...Z....
...Y....
........
------
........
........
..Z.Z...
...W....
..Z.Z...
........
........
........
"""


def sparkle():
    return Spr("spr_sparkle", 8, 8, (4, 4), frames_of(SPARKLES), None,
               "A twinkle: dot, small cross, big star, fading.")


def _star(g, cx, cy, r_out, r_in, points, rot, fill, rim, hole=0.0):
    for y in range(g.h):
        for x in range(g.w):
            dx, dy = x + .5 - cx, y + .5 - cy
            d = math.hypot(dx, dy)
            a = (math.atan2(dy, dx) - rot) % (2 * math.pi / points)
            half = math.pi / points
            t = abs(a - half) / half  # 1 at a point, 0 between points
            edge = r_in + (r_out - r_in) * t
            if hole <= d <= edge:
                g.set(x, y, rim if d > edge - 1.3 or d < hole + 1 else fill)


def hiteffect():
    frames = []
    g = Grid(16, 16)
    _star(g, 8, 8, 5.5, 5.5, 8, 0, "W", "Z")
    frames.append(g.rows())
    g = Grid(16, 16)
    _star(g, 8, 8, 8, 3, 4, -math.pi / 4, "Y", "o")
    _star(g, 8, 8, 3.2, 3.2, 4, 0, "W", "Z")
    frames.append(g.rows())
    g = Grid(16, 16)
    _star(g, 8, 8, 8, 3.5, 8, -math.pi / 8, "Y", "o", hole=4)
    frames.append(g.rows())
    g = Grid(16, 16)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        x, y = 8 + 6.5 * math.cos(a), 8 + 6.5 * math.sin(a)
        g.set(int(x), int(y), "Y" if k % 2 else "Z")
        g.set(int(8 + 5 * math.cos(a)), int(8 + 5 * math.sin(a)), "o")
    frames.append(g.rows())
    return Spr("spr_hiteffect", 16, 16, (8, 8), frames, None,
               "A hit: a flash, the star, its rays flying apart, sparks.")


def skull():
    """A window in white: opaque out to every edge, with the skull's bone cut out of the middle
    so the view shows through it. The eyes, the nose and the gaps between the teeth stay opaque
    inside the opening. Between the eyes and down to the nose, columns 13 to 18 of rows 12 to
    19, is all bone: at forty times its size that much is the whole view, so the closing starts
    on the world, not on a flat colour. The game tints the white."""
    # The bone, as its first and last column on each row: a round cranium, the temples, the
    # cheekbones narrowing to the jaw.
    bone = {1: (12, 19), 2: (9, 22), 3: (7, 24), 4: (6, 25), 5: (5, 26), 6: (4, 27), 7: (4, 27)}
    bone.update({y: (3, 28) for y in range(8, 17)})
    bone.update({17: (4, 27), 18: (4, 27), 19: (5, 26), 20: (6, 25), 21: (7, 24), 22: (8, 23)})
    bone.update({y: (9, 22) for y in range(23, 29)})
    bone[29] = (10, 21)
    g = Grid(32, 32, "W")
    for y, (x0, x1) in bone.items():
        g.rect(x0, y, x1 - x0 + 1, 1, ".")
    eye = rows("""
    .WWWWW.
    WWWWWWW
    WWWWWWW
    WWWWWWW
    WWWWWWW
    .WWWWW.
    ..WWW..
    """)
    g.stamp(6, 12, eye)
    g.stamp(19, 12, eye)
    g.stamp(13, 20, rows("""
    ..WW..
    .WWWW.
    WW..WW
    """))
    # Two rows of teeth, the mouth between them.
    for y in (25, 27):
        for x in (11, 14, 17, 20):
            g.set(x, y, "W")
    g.rect(10, 26, 12, 1, "W")
    return Spr("spr_skull", 32, 32, (16, 16), [g.rows()], None,
               "The closing skull: a white window with the skull's bone cut out of it (the game "
               "tints it).")


def sprites():
    return [signs(), clouds(), moon(), door(), dust(), sparkle(), bigdust(), hiteffect(),
            skull()]
