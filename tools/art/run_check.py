#!/usr/bin/env python3
"""Checks the run's sprite files against what the game's code relies on: every name with its
size, origin and frame count; each `_outline` picture being exactly its sprite's silhouette
grown by one pixel; the penguin's head staying put so the hat fits every frame; no gold on
the decorations and the moving platforms.

    tools/art/run_check.py        (prints the faults, exits 1 when there are any)
"""
import sys

import run_lib as L

# name: (width, height, origin x, origin y, frames)
EXPECT = {
    "spr_penguin_idle": (16, 16, 8, 16, 4),
    "spr_penguin_run": (16, 16, 8, 16, 6),
    "spr_penguin_jump": (16, 16, 8, 16, 4),
    "spr_penguin_hat": (16, 16, 8, 16, 4),
    "spr_penguin_dead": (16, 16, 8, 8, 1),
    "spr_platform_grass": (160, 8, 80, 0, 3),
    "spr_platform_castle": (160, 8, 80, 0, 1),
    "spr_platform_graveyard": (160, 8, 80, 0, 2),
    "spr_platform_icerock": (160, 8, 80, 0, 1),
    "spr_platform_moving": (160, 8, 80, 0, 1),
    "spr_platform_small": (48, 8, 24, 0, 2),
    "spr_platform_small_moving": (48, 8, 24, 0, 1),
    "spr_platform_small_icerock": (48, 8, 24, 0, 1),
    "spr_platform_ice": (56, 8, 28, 0, 3),
    "spr_block": (16, 16, 0, 0, 1),
    "spr_block_castle": (16, 16, 0, 0, 1),
    "spr_block_ice": (16, 16, 0, 0, 1),
    "spr_gravestone": (16, 16, 0, 0, 1),
    "spr_pieces_rock": (6, 6, 3, 3, 11),
    "spr_pieces_ice": (6, 6, 3, 3, 11),
    "spr_pieces_block": (6, 6, 3, 3, 11),
    "spr_pieces_stone": (6, 6, 3, 3, 11),
    "spr_pieces_grave": (6, 6, 3, 3, 11),
    "spr_decoration": (16, 16, 8, 16, 13),
    "spr_snowcap": (16, 6, 0, 3, 3),
    "spr_sign": (24, 24, 12, 24, 4),
    "spr_cloud": (48, 20, 24, 10, 3),
    "spr_moon": (32, 32, 16, 16, 1),
    "spr_door": (24, 32, 12, 32, 1),
    "spr_dust": (12, 12, 6, 6, 5),
    "spr_sparkle": (8, 8, 4, 4, 4),
    "spr_bigdust": (24, 24, 12, 12, 6),
    "spr_hiteffect": (16, 16, 8, 8, 4),
    "spr_skull": (32, 32, 16, 16, 1),
}
OUTLINED = [n for n in EXPECT if n.startswith("spr_platform") or n.startswith("spr_block")
            or n == "spr_gravestone"]


def main():
    sprites = L.load_all()
    faults = []
    for name, (w, h, ox, oy, n) in EXPECT.items():
        s = sprites.get(name)
        if s is None:
            faults.append(f"{name}: missing")
            continue
        got = (s.w, s.h, s.origin[0], s.origin[1], len(s.frames))
        if got != (w, h, ox, oy, n):
            faults.append(f"{name}: {got}, want {(w, h, ox, oy, n)}")
    for name in OUTLINED:
        s, o = sprites.get(name), sprites.get(name + "_outline")
        if s is None or o is None:
            faults.append(f"{name}_outline: missing")
            continue
        if (o.w, o.h, o.origin) != (s.w + 2, s.h + 2, (s.origin[0] + 1, s.origin[1] + 1)):
            faults.append(f"{o.name}: size or origin does not match {name}")
        elif [L.grow(f, s.w, s.h) for f in s.frames] != o.frames:
            faults.append(f"{o.name}: not the silhouette of {name} grown by a pixel")
    skull = sprites.get("spr_skull")
    if skull and any(c not in "W4T" for r in skull.frames[0] for c in r if c != "."):
        faults.append("spr_skull: a colour other than white or pale grey")
    if skull:
        # A window: opaque out to its edges, and open where it shows the whole view at the
        # closing's start (forty times its size over a 180 by 320 view).
        f = skull.frames[0]
        if any(c == "." for c in f[0] + f[-1] + "".join(r[0] + r[-1] for r in f)):
            faults.append("spr_skull: a transparent pixel on the edge")
        if any(f[y][x] != "." for y in range(12, 20) for x in range(13, 19)):
            faults.append("spr_skull: the middle (columns 13-18, rows 12-19) is not open")
    # Scenery never borrows the pickups' gold, so nothing standing on a platform, and no
    # harmless moving platform, passes for a coin, a key or a star.
    for name in ("spr_decoration", "spr_platform_moving", "spr_platform_small_moving"):
        for i, f in enumerate(sprites[name].frames):
            gold = sorted({c for r in f for c in r if c in "jJYZ"})
            if gold:
                faults.append(f"{name} frame {i}: gold colours {''.join(gold)}")
    # The hat fits every body frame: the head (rows 3 to 8, right of the back flipper) is the
    # same everywhere but for the shut eye of the blink.
    head = [r[6:] for r in sprites["spr_penguin_idle"].frames[0][3:9]]
    for name in ("spr_penguin_idle", "spr_penguin_run", "spr_penguin_jump"):
        for i, f in enumerate(sprites[name].frames):
            if name == "spr_penguin_idle" and i == 3:
                continue
            if [r[6:] for r in f[3:9]] != head:
                faults.append(f"{name} frame {i}: the head moved")
    for f in faults:
        print(f)
    print(f"{len(EXPECT) + len(OUTLINED)} sprites checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
