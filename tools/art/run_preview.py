#!/usr/bin/env python3
"""Look-see previews of the run's sprites.

    tools/art/run_preview.py sheet out.png NAME... [--bg R,G,B] [--scale 4] [--no-outline]
        every frame of the named sprites side by side, with the game's black outline
    tools/art/run_preview.py scene EPISODE out.png
        a 180x320 shaft mock-up of an episode, scaled x3

Nothing here is read by the game.
"""
import argparse
import sys

import run_lib as L


def sheet(args):
    sprites = L.load_all()
    bg = tuple(int(v) for v in args.bg.split(","))
    chosen = [sprites[n] for n in args.names]
    pad = 4
    width = max(sum(s.w + 2 * pad for s in [c] * len(c.frames)) for c in chosen) + pad
    height = sum(s.h + 2 * pad for s in chosen) + pad
    cv = L.Canvas(width, height, bg)
    y = pad
    for s in chosen:
        x = pad
        for i in range(len(s.frames)):
            cv.rect(x - 1, y - 1, s.w + 2, s.h + 2, tuple(max(0, v - 18) for v in bg))
            outline = s.name + "_outline"
            if outline in sprites and not args.no_outline:
                cv.blit(sprites[outline], i, x + s.origin[0], y + s.origin[1])
            cv.blit(s, i, x + s.origin[0], y + s.origin[1],
                    outline=not args.no_outline and outline not in sprites
                    and not s.name.endswith("_outline"))
            x += s.w + 2 * pad
        y += s.h + 2 * pad
    cv.save(args.out, args.scale)


def main():
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="cmd", required=True)
    a = sub.add_parser("sheet")
    a.add_argument("out")
    a.add_argument("names", nargs="+")
    a.add_argument("--bg", default="104,184,230")
    a.add_argument("--scale", type=int, default=4)
    a.add_argument("--no-outline", action="store_true")
    b = sub.add_parser("scene")
    b.add_argument("episode", type=int)
    b.add_argument("out")
    args = p.parse_args()
    if args.cmd == "sheet":
        sheet(args)
    else:
        import run_scene
        run_scene.scene(args.episode, args.out)


if __name__ == "__main__":
    sys.exit(main())
