#!/usr/bin/env python3
"""Draws the statistics' share picture.

    share_art.py                 rewrites assets/sprites/share.txt
    share_art.py --preview DIR   also writes the picture at 1x and 2x (PNG, for looking only)

spr_share_stats (256 x 256, origin 0 0, one frame) goes out with a share of the statistics:
the penguin of the run, four times its size, drops through the gap of a grassy platform down
the icy shaft, with snow on the ledges, coins below it and the next platforms waiting. It holds
no writing; the text is shared beside it. Everything comes from fixed numbers and a fixed seed,
so a run writes the same file each time.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402

OUT = os.path.join(A.SPRITES_DIR, "share.txt")
SIZE = 256
WALL = 22          # the shaft's ice walls, each side
PLATFORM_ROWS = [  # (top, gap left, gap right) of the platforms, in picture pixels
    (70, 96, 160),
    (178, 160, 212),
]
PENGUIN_AT = (128, 150)  # where the magnified penguin's feet are
PENGUIN_SCALE = 4


def sprite(name):
    for path in ("run_penguin.txt", "run_platforms.txt", "run_decorations.txt", "pickups.txt"):
        for s in A.read_sprites(os.path.join(A.SPRITES_DIR, path)):
            if s.name == name:
                return s
    raise KeyError(name)


def scaled(img, k):
    out = A.Img(img.w * k, img.h * k)
    for y in range(out.h):
        for x in range(out.w):
            out.px[y][x] = img.px[y // k][x // k]
    return out


def outlined(img, colour="0"):
    """The picture on a transparent margin of one pixel with the game's black outline."""
    g = A.Img(img.w + 2, img.h + 2)
    g.blit(img, 1, 1)
    g.outline(colour)
    return g


def sky(g, r):
    """The shaft's air: the first episode's sky, paler up high, with drifting snow."""
    for y in range(SIZE):
        for x in range(SIZE):
            c = "B"
            # two dithered steps toward ice at the top
            if y < 40 or (y < 56 and (x + y) % 2 == 0):
                c = "i"
            if y < 14 or (y < 24 and (x + y) % 2 == 0):
                c = "F"
            g.set(x, y, c)
    for _ in range(70):
        x, y = r.randrange(WALL, SIZE - WALL), r.randrange(SIZE)
        g.set(x, y, "w")
        if r.random() < 0.3:
            g.set(x + 1, y, "w")
            g.set(x, y + 1, "F")


def walls(g, r):
    """Ice walls of stacked blocks down both sides, lit toward the shaft."""
    block_h = 16
    for side in (0, 1):
        x0 = 0 if side == 0 else SIZE - WALL
        for y in range(SIZE):
            row = y // block_h
            for x in range(x0, x0 + WALL):
                inner = (WALL - 1 - (x - x0)) if side == 0 else (x - x0)  # 0 at the shaft edge
                lx = (x - x0 + (8 if row % 2 else 0)) % 22
                c = "m" if inner > 6 else "b"
                if inner == 0:
                    c = "N"
                elif inner == 1:
                    c = "F" if side == 0 else "i"
                if y % block_h == 0 or lx == 0:
                    c = "D"  # the joints
                elif y % block_h == 1 and inner > 1:
                    c = "i"
                g.set(x, y, c)
        for _ in range(30):
            x = r.randrange(x0 + 2, x0 + WALL - 2)
            y = r.randrange(SIZE)
            if g.get(x, y) in "mb":
                g.set(x, y, "F")


def platforms(g):
    grass = sprite("spr_platform_grass").frames[0]
    cap = sprite("spr_snowcap").frames[0]
    for top, gap_l, gap_r in PLATFORM_ROWS:
        big = scaled(grass, 2)  # 320 x 16: cut to the two ledges
        for part, (a, b) in enumerate(((WALL - 6, gap_l), (gap_r, SIZE - WALL + 6))):
            piece = A.Img(b - a, big.h)
            src0 = 0 if part == 0 else big.w - (b - a)
            for y in range(big.h):
                for x in range(b - a):
                    piece.px[y][x] = big.px[y][src0 + x]
            # the cut ends get a rounded dark end, as the game's platforms have
            for y in range(big.h):
                for x in ((b - a - 1,) if part == 0 else (0,)):
                    if piece.px[y][x] != ".":
                        piece.px[y][x] = "0" if y in (0, big.h - 1) else "K"
            g.blit(outlined(piece), a - 1, top - 1)
            # snow caps along the ledge's top, clear of the gap's corner
            x = a + 6
            while x + cap.w < b - 4:
                g.blit(cap, x, top - 3)
                x += cap.w + 10


def coins(g):
    """A trail of coins, turning as the game's do, down to the next gap."""
    coin = sprite("spr_coin")
    for i, y in enumerate((104, 128, 152)):
        frame = coin.frames[(i * 2) % len(coin.frames)]
        big = outlined(scaled(frame, 2))
        g.blit(big, 186 - big.w // 2, y - big.h // 2)


def speed_lines(g):
    """Streaks above the penguin from the gap it dropped through."""
    fx, fy = PENGUIN_AT
    for dx, length in ((-22, 26), (-12, 40), (0, 30), (12, 44), (22, 24)):
        x = fx + dx
        top = fy - 16 * PENGUIN_SCALE - length
        for y in range(top, fy - 16 * PENGUIN_SCALE + 6):
            if g.get(x, y) in "BiF":
                g.set(x, y, "w" if (y - top) > length // 3 else "F")


def penguin(g):
    jump = sprite("spr_penguin_jump").frames[1]
    big = outlined(scaled(jump, PENGUIN_SCALE))
    fx, fy = PENGUIN_AT
    g.blit(big, fx - 8 * PENGUIN_SCALE - 1, fy - 16 * PENGUIN_SCALE - 1)


def share_picture():
    r = A.rng(1402)
    g = A.Img(SIZE, SIZE)
    sky(g, r)
    walls(g, r)
    platforms(g)
    speed_lines(g)
    coins(g)
    penguin(g)
    return A.Sprite("spr_share_stats", [g], (0, 0))


def main(argv):
    s = share_picture()
    A.write_sprites(OUT, [s], header=(
        "The picture that goes out with a share of the statistics: the penguin dropping down\n"
        "the icy shaft. Written by tools/art/share_art.py; change the script, not this file."))
    if len(argv) == 2 and argv[0] == "--preview":
        os.makedirs(argv[1], exist_ok=True)
        A.render(s.frames, os.path.join(argv[1], "share_stats.png"), scale=1)
        A.render(s.frames, os.path.join(argv[1], "share_stats_2x.png"), scale=2)
    elif argv:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
