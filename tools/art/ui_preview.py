#!/usr/bin/env python3
"""Renders sprites from assets/sprites/*.txt as PNGs, frames side by side, for checking by eye.

usage: ui_preview.py OUT_DIR [SPRITE_FILE...] [--scale N] [--bg CHAR] [--only NAME,...]
                     [--on NAME:FRAME]
Each sprite becomes OUT_DIR/<name>.png on a checkerboard (or a palette colour with --bg).
With --on, every frame is drawn over that frame of another sprite, origin on origin, to see
how an icon sits on its button.
"""
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def load_palette(path=os.path.join(ROOT, "assets", "palette.txt")):
    pal = {}
    for line in open(path):
        line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("#") else ""
        if not line:
            continue
        ch, _name, r, g, b = line.split()[:5]
        pal[ch] = (int(r), int(g), int(b))
    return pal


def load_sprites(path):
    sprites, cur, frame = [], None, None
    for raw in open(path):
        line = raw.rstrip("\n")
        if frame is not None and len(frame) < cur["h"]:
            frame.append(line.strip())
            continue
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        words = s.split("#", 1)[0].split()
        if words[0] == "sprite":
            cur, frame = {"name": words[1], "frames": [], "origin": (0, 0)}, None
            sprites.append(cur)
        elif words[0] == "size":
            cur["w"], cur["h"] = int(words[1]), int(words[2])
        elif words[0] == "origin":
            cur["origin"] = (int(words[1]), int(words[2]))
        elif words[0] == "frame":
            frame = []
            cur["frames"].append(frame)
    return sprites


def write_png(path, w, h, rgb_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(sprite, pal, scale, bg, gap=4, mark_origin=False):
    w, h, n = sprite["w"], sprite["h"], len(sprite["frames"])
    W = (n * (w + gap) + gap) * scale
    H = (h + 2 * gap) * scale
    rows = []
    for Y in range(H):
        row = bytearray()
        y = Y // scale - gap
        for X in range(W):
            x = X // scale - gap
            f, fx = divmod(x, w + gap) if x >= 0 else (-1, 0)
            c = None
            if 0 <= f < n and fx < w and 0 <= y < h:
                ch = sprite["frames"][f][y][fx]
                if ch != ".":
                    c = pal[ch]
                if mark_origin and (fx, y) == sprite["origin"] and (X % scale, Y % scale) == (scale // 2, scale // 2):
                    c = (255, 0, 255)
            if c is None:
                if bg:
                    c = pal[bg]
                else:
                    c = (150, 150, 160) if ((X // 8 + Y // 8) % 2) else (120, 120, 130)
            row += bytes(c)
        rows.append(row)
    return W, H, rows


def over(s, under, base):
    """s's frames drawn on base (a frame of under), origins matched, cut to under's size."""
    dx = under["origin"][0] - s["origin"][0]
    dy = under["origin"][1] - s["origin"][1]
    frames = []
    for f in s["frames"]:
        rows = [list(r) for r in base]
        for y, r in enumerate(f):
            for x, ch in enumerate(r):
                if ch != "." and 0 <= y + dy < under["h"] and 0 <= x + dx < under["w"]:
                    rows[y + dy][x + dx] = ch
        frames.append(["".join(r) for r in rows])
    return dict(s, w=under["w"], h=under["h"], origin=under["origin"], frames=frames)


def main(argv):
    scale, bg, only, files, out, on = 4, None, None, [], None, None
    it = iter(argv)
    for a in it:
        if a == "--scale":
            scale = int(next(it))
        elif a == "--bg":
            bg = next(it)
        elif a == "--on":
            on = next(it).split(":")
        elif a == "--only":
            only = set(next(it).split(","))
        elif out is None:
            out = a
        else:
            files.append(a)
    if out is None:
        sys.exit(__doc__)
    if not files:
        d = os.path.join(ROOT, "assets", "sprites")
        files = [os.path.join(d, f) for f in sorted(os.listdir(d)) if f.startswith("ui_") and f.endswith(".txt")]
    pal = load_palette()
    os.makedirs(out, exist_ok=True)
    every = [s for path in files for s in load_sprites(path)]
    under = None
    if on:
        under = next(s for s in every if s["name"] == on[0])
        ubg = under["frames"][int(on[1])]
    for path in files:
        for s in load_sprites(path):
            if only and s["name"] not in only:
                continue
            if under:
                s = over(s, under, ubg)
            W, H, rows = render(s, pal, scale, bg)
            write_png(os.path.join(out, s["name"] + ".png"), W, H, rows)
            print(s["name"], f'{s["w"]}x{s["h"]}', len(s["frames"]), "frames")


if __name__ == "__main__":
    main(sys.argv[1:])
