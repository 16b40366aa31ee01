#!/usr/bin/env python3
"""Draws the pictures of the menu's objective panels.

    objectives_art.py                  rewrites assets/sprites/ui_objectives.txt
    objectives_art.py --preview DIR    also writes preview sheets (PNG, for looking only) to DIR

An objective is a dark purple glass card with a round socket at its left end, where the medal of
its tier sits, or the green tick button once the objective is done and waits to be claimed.
Frame 0 of the card has a recessed track for the progress bar the game draws into it. The game
draws no outline round these pictures, so every piece carries its own dark line, and the light
falls from the top left: raised things are lit on their top left, hollows on their bottom right.
Everything is drawn from fixed numbers: a run writes the same file.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import enemy_lib as L  # noqa: E402
import screens_art as S  # noqa: E402
from ui_gen import OUTLINE, Grid, edge, rounded  # noqa: E402

SPRITES = S.SPRITES
OUT = os.path.join(SPRITES, "ui_objectives.txt")
PAL = S.U_PAL


# --- small helpers ---------------------------------------------------------------------------

def art(text):
    """A hand-drawn picture: rows of palette characters, '.' transparent."""
    rows = S.rows_of(text)
    assert all(len(r) == len(rows[0]) for r in rows), rows
    return rows


def disc(cx, cy, r):
    """The pixels of a round disc centred on pixel (cx, cy): r * (r + 1) keeps the pixel circle
    free of the single-pixel bumps a plain r * r gives at its four ends."""
    return {(x, y) for y in range(cy - r - 1, cy + r + 2) for x in range(cx - r - 1, cx + r + 2)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * (r + 1)}


def light(x, y, cx, cy):
    """How much a point of a dome faces the top-left light: about -1 (away) to 1 (towards)."""
    dx, dy = x - cx, y - cy
    d = max(1e-6, (dx * dx + dy * dy) ** 0.5)
    return -(dx + dy) / (d * 2 ** 0.5)


# --- the card ----------------------------------------------------------------------------------

CARD_W, CARD_H = 148, 28
SOCKET = (17, 13)  # the socket's centre pixel, where the medal and the tick are drawn
SOCKET_R = 10
TRACK = (31, 20, 142, 24)  # the bar's recessed track: left, top, right, bottom (inclusive)


def card(with_track):
    """The card: a dark line, a lighter rim along the top and left edges, a grape face darker
    towards its foot, a round socket sunk into its left end and, in frame 0, the bar's track."""
    g = Grid(CARD_W, CARD_H)
    shape = rounded(0, 0, CARD_W - 1, CARD_H - 1, [2, 1])
    line = edge(shape)
    for (x, y) in shape:
        right, bottom = CARD_W - 1 - x, CARD_H - 1 - y
        if (x, y) in line:
            c = OUTLINE
        elif y == 1 or x == 1 or (x, y - 1) in line or (x - 1, y) in line:
            # the rim catches the light, brightest in the top left corner
            c = "v" if (x + 3 * y < 40 and y <= 2) or (x <= 2 and y < 8) else "V"
        elif right == 1 or bottom == 1 or (x + 1, y) in line or (x, y + 1) in line:
            c = "U"
        else:
            c = "u"
        g.set(x, y, c)
    # a glassy glint on the rim's top left corner
    for (x, y) in ((3, 2), (4, 2), (2, 3)):
        g.set(x, y, "a")
    sunk_socket(g)
    if with_track:
        sunk_track(g)
    return g


def sunk_socket(g):
    """The socket: a round hollow whose upper left wall lies in shadow and whose lower right lip
    catches the light."""
    cx, cy = SOCKET
    hole = disc(cx, cy, SOCKET_R)
    rim = edge(hole)
    for (x, y) in hole:
        t = light(x, y, cx, cy)
        if (x, y) in rim:
            c = "1" if t > -0.35 else ("K" if t > -0.8 else "V")
            if t <= -0.8:
                c = "v" if t <= -0.95 else "V"
        elif any(n in rim for n in ((x - 1, y), (x, y - 1))) and t > 0.2:
            c = "1"  # the wall's shadow thrown into the hollow
        else:
            c = "U"
        g.set(x, y, c)


def sunk_track(g):
    """The bar's track: a slot with rounded ends, its top and left walls in shadow and its
    bottom and right lips lit; its three inner rows hold the bar."""
    x0, y0, x1, y1 = TRACK
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            corner = x in (x0, x1) and y in (y0, y1)
            if corner:
                continue  # leaves the face showing: rounded ends
            if y == y0 or x == x0:
                c = "1"
            elif y == y1 or x == x1:
                c = "V"
            elif y == y0 + 1:
                c = "K"  # the top wall's shadow on the floor of the slot
            else:
                c = "U"
            g.set(x, y, c)


# --- the tick button ---------------------------------------------------------------------------

TICK_MARK = art("""
    ..........ff.
    .........fWWf
    ........fWWWf
    .ff....fWWWf.
    fWWf..fWWWf..
    fWWWffWWWf...
    .fWWWWWWf....
    ..fWWWWf.....
    ...fWWf......
    ....ff.......
""")


def tick_button(down):
    """A round green button on a darker lip with a white tick, a shine on its top left; pressed,
    it sinks onto its lip, a shade darker, the shine gone."""
    g = Grid(18, 18)
    cx, r = 9, 8
    cy = 9 if down else 8
    face = disc(cx, cy, r)
    lip = {(x, y + 1) for (x, y) in face} | face
    outline = edge(lip)
    for (x, y) in lip:
        if (x, y) in outline:
            c = OUTLINE
        elif (x, y) not in face or (x, y + 1) not in face:
            c = "f"  # the lip under the face
        else:
            t = light(x, y, cx, cy)
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            rim = d > r - 1.6
            if down:
                c = "f" if (rim and t < -0.2) else "E"
            else:
                c = "L" if (rim and t > 0.3) else ("E" if (rim and t < -0.3) else "G")
        g.set(x, y, c)
    mark = TICK_MARK if not down else [row.replace("W", "P") for row in TICK_MARK]
    S.paste(g, mark, cx - 6, cy - 5)
    if not down:
        for (x, y) in ((5, 3), (4, 4), (6, 3), (4, 5)):
            g.set(x, y, "P")
        g.set(5, 4, "W")
    return g


# --- the tier medals ---------------------------------------------------------------------------

# dark to light: shade, body, lit, shine, glint
METALS = ["nXAod", "2t4TW", "jJYZW", "DmiFW"]

STAR = art("""
    ..#..
    .###.
    #####
    .###.
    .#.#.
""")
BIG_STAR = art("""
    ...#...
    ..###..
    #######
    .#####.
    ..###..
    .##.##.
    .#...#.
""")

# where each tier's stars sit: centre pixels on the 18 x 18 medal
STARS = [
    [(BIG_STAR, 9, 9)],
    [(STAR, 6, 9), (STAR, 12, 9)],
    [(STAR, 9, 6), (STAR, 6, 12), (STAR, 12, 12)],
    [(STAR, 6, 6), (STAR, 12, 6), (STAR, 6, 12), (STAR, 12, 12)],
]


def medal_shape(tier):
    """Round metal medals; the crystal one cut as an octagon."""
    if tier == 3:
        return {(x, y) for y in range(1, 18) for x in range(1, 18)
                if abs(x - 9) + abs(y - 9) <= 11}
    return disc(9, 9, 8)


def medal(tier):
    """A medal with a bevelled edge lit on its top left and a face dished so that it is lit on
    its bottom right, with as many stars struck into it as its tier."""
    ramp = METALS[tier]
    g = Grid(18, 18)
    cx = cy = 9
    body = medal_shape(tier)
    outline = edge(body)
    bevel = edge(body - outline)
    for (x, y) in body:
        t = light(x, y, cx, cy)
        if (x, y) in outline:
            c = OUTLINE
        elif (x, y) in bevel:
            c = ramp[3] if t > 0.3 else (ramp[2] if t > -0.3 else ramp[0])
            if tier == 3:
                # the crystal's facets: each cut side its own light
                steps = ((0.6, ramp[4]), (0.1, ramp[3]), (-0.5, ramp[2]))
                c = next((k for (least, k) in steps if t > least), ramp[0])
        else:
            # the face: dished, its upper left in the shade of the bevel
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            c = ramp[1] if (d > 4.5 and t > 0.35) else ramp[2]
            if tier == 3:
                # the crystal's table cut in four facets, the one nearest the light the
                # brightest
                c = {(True, True): "F", (True, False): "i", (False, True): "i",
                     (False, False): "m"}[(x <= cx, y <= cy)]
                if x == cx or y == cy:
                    c = "c"  # the ridges between the facets
        g.set(x, y, c)
    star_px = set()
    for (rows, sx, sy) in STARS[tier]:
        x0, y0 = sx - len(rows[0]) // 2, sy - len(rows) // 2
        star_px |= {(x0 + k, y0 + j) for j, r in enumerate(rows) for k, ch in enumerate(r)
                    if ch != "."}
    # struck in: the stars are hollows, their far lips catching the light
    for (x, y) in star_px:
        g.set(x, y, ramp[0])
    for (x, y) in star_px:
        for (px, py) in ((x + 1, y), (x, y + 1)):
            if (px, py) not in star_px and (px, py) in body and (px, py) not in outline \
                    and (px, py) not in bevel:
                g.set(px, py, ramp[4])
    # the glint on the bevel
    if tier != 3:
        g.set(5, 3, ramp[4])
        g.set(4, 4, ramp[4])
    return g


# --- the sprites -------------------------------------------------------------------------------

def all_sprites():
    return [
        S.Sprite("spr_objective", CARD_W, CARD_H, (74, 14), [card(True), card(False)],
                 "0 the card with the progress bar's track, 1 the card without"),
        S.Sprite("spr_objective_tick", 18, 18, (9, 9), [tick_button(False), tick_button(True)],
                 "0 the tick to claim a done objective, 1 pressed"),
        S.Sprite("spr_objective_tier", 18, 18, (9, 9), [medal(t) for t in range(4)],
                 "the tier medals: 0 bronze, 1 silver, 2 gold, 3 crystal"),
    ]


HEADER = """The menu's objective panels: the card (with and without the progress bar's track), the
tick button that claims a done objective, and the four tier medals.
Drawn by tools/art/objectives_art.py; edit there and run it again."""


# --- previews ----------------------------------------------------------------------------------

FONTS = S.FONTS
BAR = ((106, 190, 48), (153, 229, 80), (75, 105, 47))  # the bar's colour, top edge, bottom edge


def words_width(font, string):
    glyphs, space, spacing, _ = font
    return sum((space if ch == " " else S.glyph_width(glyphs[ch])) + spacing
               for ch in string) - spacing


def write(cv, font, x, top, string, colour, shadow=None):
    """Left-aligned text with a shadow one pixel lower, the way the menu draws the objectives."""
    glyphs, space, spacing, _ = font
    pen, pts = x, []
    for ch in string:
        if ch == " ":
            pen += space + spacing
            continue
        for j, r in enumerate(glyphs[ch]):
            for k, c in enumerate(r):
                if c != ".":
                    pts.append((pen + k, top + j))
        pen += S.glyph_width(glyphs[ch]) + spacing
    if shadow:
        for (px, py) in pts:
            cv.put(px, py + 1, shadow)
    for (px, py) in pts:
        cv.put(px, py, colour)


def fill(cv, x0, y0, w, h, panel, scroll=(20, 40)):
    _, colour, pic = panel
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            cv.put(x, y, colour if pic is None else
                   L.PAL[pic[(y - y0 + scroll[1]) % len(pic)][(x - x0 + scroll[0]) % len(pic[0])]])


def bar(cv, x, y, fraction):
    """The progress bar the menu draws inside the track, for a card drawn at (x, y)."""
    left, top = x - 43 + 1, y + 6 + 1
    length = round(110 * fraction)
    for i in range(length):
        for j, c in enumerate(BAR[1:2] + BAR[0:1] + BAR[2:3]):
            cv.put(left + i, top + j, c)


# three objectives each: its text, how far along (None: done, waiting for its tick), its tier
MOCK = [
    [("COLLECT 150 COINS", 0.5, 0), ("FALL 500M IN ONE RUN", None, 1),
     ("STOMP 10 CRABS", 0.2, 2)],
    [("COLLECT 40 GEMS", 0.5, 1), ("BREAK 25 BLOCKS", None, 2), ("USE 3 BOMBS", 0.66, 3)],
    [("COLLECT 300 SOULS", 0.5, 2), ("BECOME A DEMON", None, 0), ("KNOCK OUT 8 BATS", 0.1, 1)],
    [("COLLECT 60 RUBIES", 0.5, 3), ("SURVIVE 2 MINUTES", None, 3), ("ZAP 12 ENEMIES", 0.8, 0)],
]
SHADOW = PAL["2"]


def draw_objective(cv, by, font, x, y, item, pressed=False):
    """One panel as the menu draws it, centred on (x, y): the card, the medal or the tick in the
    socket, the text, and the bar when the objective is under way."""
    text, fraction, tier = item
    done = fraction is None
    S.draw(cv, by["spr_objective"], 1 if done else 0, x, y)
    sx, sy = x - 74 + SOCKET[0], y - 14 + SOCKET[1]
    if done:
        S.draw(cv, by["spr_objective_tick"], 1 if pressed else 0, sx, sy)
        write(cv, font, x - 43, y - 7, text, (255, 255, 255), SHADOW)
        write(cv, font, x - 43, y + 1, "TAP TO CLAIM!", (255, 232, 64), SHADOW)
    else:
        S.draw(cv, by["spr_objective_tier"], tier, sx, sy)
        write(cv, font, x - 43, y - 7, text, (255, 255, 255), SHADOW)
        bar(cv, x, y, fraction)


def menu_mockup(path, sprites, scale):
    """The menu of each episode: title, three objective panels 29 pixels apart (a bar half full,
    a tick waiting to be claimed, another bar), the play button under them."""
    by = {s.name: s for s in sprites}
    title = S.read_font(os.path.join(FONTS, "title.txt"))
    menu_font = S.read_font(os.path.join(FONTS, "menu.txt"))
    W, H = 180, 320
    panels = S.backdrops()
    cv = L.Canvas((W + 4) * 4 - 4, H, (0, 0, 0))
    every = L.read_dir(SPRITES)
    for e in range(4):
        ox = e * (W + 4)
        fill(cv, ox, 0, W, H, panels[e])
        S.text(cv, title, ox + 90, 48, "GLACIMO!", (255, 255, 255))
        S.text(cv, menu_font, ox + 90, 98, "OBJECTIVES", (255, 255, 255), outline=(0, 0, 0))
        for i, item in enumerate(MOCK[e]):
            draw_objective(cv, by, menu_font, ox + 90, 116 + 29 * i, item, pressed=(e == 3))
        if "spr_button" in every:
            b = every["spr_button"]
            cv.blit(b, 0, ox + 90, 236, outline=False)
    cv.save(path, scale)


def tick_big(path, sprites):
    """The tick button at 8x, both frames, on the sky and on the night, the way it drops in."""
    by = {s.name: s for s in sprites}
    spr = by["spr_objective_tick"]
    panels = S.backdrops()
    cv = L.Canvas(44, 2 * 22, (0, 0, 0))
    for row, p in enumerate((0, 2)):
        fill(cv, 0, row * 22, 44, 22, panels[p])
        for f in range(2):
            S.draw(cv, spr, f, 11 + 22 * f, row * 22 + 11)
    cv.save(path, 8)


def main(argv):
    sprites = all_sprites()
    S.write_sprites(OUT, HEADER, sprites)
    if "--preview" in argv:
        out = argv[argv.index("--preview") + 1]
        os.makedirs(out, exist_ok=True)
        S.preview(sprites, os.path.join(out, "pieces.png"))
        S.preview(sprites, os.path.join(out, "pieces_1x.png"), scale=1)
        small = [s for s in sprites if s.name != "spr_objective"]
        S.preview(small, os.path.join(out, "medals.png"), scale=8)
        menu_mockup(os.path.join(out, "menu.png"), sprites, 2)
        menu_mockup(os.path.join(out, "menu_1x.png"), sprites, 1)
        tick_big(os.path.join(out, "tick_8x.png"), sprites)


if __name__ == "__main__":
    main(sys.argv[1:])
