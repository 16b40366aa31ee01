"""A 180x320 mock-up of the shaft for one episode: backdrop, rows of platforms with a gap,
blocks, decorations, snow caps, scenery and the penguin, all drawn the way the game draws them
(outline pictures behind platforms and blocks, the black outline round the rest).

Backdrop pictures are read from BACKDROPS (a sprite file) when it names one; otherwise the
episode's clear colour alone is used."""
import os

import run_lib as L

BACKDROPS = os.environ.get("BACKDROPS", os.path.join(L.ROOT, "assets", "sprites", "backdrops.txt"))

CLEAR = {1: (104, 184, 230), 2: (52, 50, 70), 3: (118, 66, 138), 4: (142, 202, 236)}
OVERLAY_BLEND = (222, 238, 214)

WIDE = {1: "spr_platform_grass", 2: "spr_platform_castle", 3: "spr_platform_graveyard",
        4: "spr_platform_icerock"}
BLOCK = {1: "spr_block", 2: "spr_block_castle", 3: "spr_gravestone", 4: "spr_block_ice"}
# The decorations A to M as frames (kDecorationFrame in src/world/solids.cpp) and the letters
# each episode's platforms draw from (src/world/episode_shaft.cpp); keep them in step.
DECOR_FRAME = dict(zip("ABCDEFGHIJKLM", [0, 3, 4, 2, 5, 1, 6, 7, 9, 11, 12, 8, 10]))
DECOR = {ep: [DECOR_FRAME[c] for c in letters]
         for ep, letters in {1: "ABCDEFG", 2: "ABCGHIJKLM", 3: "ABCJI", 4: "DEJK"}.items()}
HAT = {1: 0, 2: 1, 3: 2, 4: 3}


def tile(cv, spr, alpha=1.0, tint=None, dx=0, dy=0):
    for y in range(-spr.h + dy % spr.h, cv.h, spr.h):
        for x in range(-spr.w + dx % spr.w, cv.w, spr.w):
            cv.blit(spr, 0, x + spr.origin[0], y + spr.origin[1], alpha=alpha, tint=tint)


def scene(ep, out):
    S = L.load_all()
    bd = L.read_sprites(BACKDROPS) if os.path.exists(BACKDROPS) else {}
    cv = L.Canvas(180, 320, CLEAR[ep])
    if ep == 1:
        for (f, x, y) in [(0, 40, 40), (1, 140, 150), (2, 60, 250)]:
            cv.blit(S["spr_cloud"], f, x, y, alpha=0.6)
    if ep == 2 and "bg_castle" in bd:
        tile(cv, bd["bg_castle"])
    if ep == 3:
        cv.blit(S["spr_moon"], 0, 130, 110)
    if ep == 4:
        if "bg_christmas_back" in bd:
            tile(cv, bd["bg_christmas_back"])
        if "bg_christmas_overlay2" in bd:
            tile(cv, bd["bg_christmas_overlay2"], alpha=0.25, dx=13, dy=7)

    def plat(name, frame, x, y):
        cv.blit(S[name + "_outline"], frame, x, y)
        cv.blit(S[name], frame, x, y)

    def wide_row(y, gap_x, gap, name, frames, decor_at=(), block_at=()):
        # Two wide platforms meeting the side edges, leaving a gap (they wrap round the shaft).
        left_c = gap_x - 80
        right_c = gap_x + gap + 80
        plat(name, frames[0], left_c, y)
        plat(name, frames[1 % len(frames)], right_c, y)
        if ep == 4:
            for cx in (left_c, right_c):
                for k in range(10):
                    if (k * 7 + cx) % 3:
                        cv.blit(S["spr_snowcap"], (k + cx) % 3, cx - 80 + k * 16, y,
                                outline=True)
        for (x, f) in decor_at:
            cv.blit(S["spr_decoration"], f, x, y, outline=True)
        for x in block_at:
            b = BLOCK[ep]
            cv.blit(S[b + "_outline"], 0, x, y - 16)
            cv.blit(S[b], 0, x, y - 16)
            if ep == 4:
                cv.blit(S["spr_snowcap"], 1, x, y - 16, outline=True)

    d = DECOR[ep]
    n = len(S[WIDE[ep]].frames)
    fr = [i % n for i in range(4)]
    # The first row: the door and the sign.
    wide_row(70, 120, 40, WIDE[ep], fr[0:2], decor_at=[(14, d[0]), (100, d[1 % len(d)])])
    cv.blit(S["spr_door"], 0, 40, 70)
    cv.blit(S["spr_sign"], ep - 1, 80, 70, outline=True)
    peng = S["spr_penguin_idle"]
    cv.blit(peng, 0, 62, 70, outline=True)
    cv.blit(S["spr_penguin_hat"], HAT[ep], 62, 70, outline=True)
    # Second row: a block and the penguin running.
    wide_row(140, 30, 44, WIDE[ep], fr[1:3], decor_at=[(120, d[2 % len(d)]), (164, d[3 % len(d)])],
             block_at=[90, 106])
    cv.blit(S["spr_penguin_run"], 2, 140, 140, outline=True, flip=True)
    cv.blit(S["spr_penguin_hat"], HAT[ep], 140, 140, outline=True, flip=True)
    # Third row: a moving platform and a small one, an ice platform, the penguin falling.
    plat("spr_platform_moving", 0, 60, 205)
    small = {1: "spr_platform_small", 2: "spr_platform_small_moving", 3: "spr_platform_small_moving",
             4: "spr_platform_small_icerock"}[ep]
    plat(small, 0, 158, 225)
    plat("spr_platform_ice", 1, 150, 180)
    cv.blit(S["spr_penguin_jump"], 3, 150, 172, outline=True)
    cv.blit(S["spr_penguin_hat"], HAT[ep], 150, 172, outline=True)
    # Fourth row, with the debris of a broken block and a dust puff.
    wide_row(280, 100, 36, WIDE[ep], fr[2:4], decor_at=[(30, d[-1]), (60, d[0])], block_at=[160])
    piece = {1: "spr_pieces_block", 2: "spr_pieces_stone", 3: "spr_pieces_grave",
             4: "spr_pieces_ice"}[ep]
    for k, (x, y) in enumerate([(112, 250), (120, 244), (130, 252), (105, 262), (126, 262)]):
        cv.blit(S[piece], (k * 3) % 11, x, y, outline=True)
    cv.blit(S["spr_dust"], 2, 80, 274)
    cv.blit(S["spr_sparkle"], 2, 20, 230)
    cv.blit(S["spr_hiteffect"], 1, 118, 256)
    # The foreground overlays of the night and the cave.
    if ep == 3 and "bg_halloween_overlay" in bd:
        tile(cv, bd["bg_halloween_overlay"], alpha=0.5, tint=OVERLAY_BLEND)
    if ep == 4 and "bg_christmas_overlay" in bd:
        tile(cv, bd["bg_christmas_overlay"], alpha=0.5, tint=OVERLAY_BLEND)
    cv.save(out, 3)
