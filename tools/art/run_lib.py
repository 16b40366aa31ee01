"""Shared helpers for drawing the run's sprites: the palette, sprite records, outlines,
writing sprite text files, reading them back and rendering PNG previews.

A sprite here is a Spr: a name, a size, an origin, an optional box and a list of frames, each
frame a list of strings of palette characters ('.' transparent).
"""
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read_palette(path=os.path.join(ROOT, "assets", "palette.txt")):
    colours = {}
    for line in open(path, encoding="utf-8"):
        if line.lstrip().startswith("#"):
            continue
        words = line.split("#", 1)[0].split()
        if len(words) == 5:
            colours[words[0]] = tuple(int(v) for v in words[2:])
    return colours


PAL = read_palette()


class Spr:
    def __init__(self, name, w, h, origin, frames, box=None, comment=None):
        self.name, self.w, self.h, self.origin = name, w, h, origin
        self.frames = [[row for row in f] for f in frames]
        self.box, self.comment = box, comment
        for i, f in enumerate(self.frames):
            assert len(f) == h, f"{name} frame {i}: {len(f)} rows, want {h}"
            for j, row in enumerate(f):
                assert len(row) == w, f"{name} frame {i} row {j}: {len(row)} wide, want {w}"
                for c in row:
                    assert c == "." or c in PAL, f"{name} frame {i} row {j}: colour {c!r}"


def rows(text):
    """A hand-drawn grid from a triple-quoted block: blank lines and indentation dropped."""
    return [line.strip() for line in text.strip("\n").split("\n") if line.strip()]


def frames_of(text):
    """Several hand-drawn frames in one block, separated by lines of '-'."""
    out, cur = [], []
    for line in text.strip("\n").split("\n"):
        s = line.strip()
        if not s:
            continue
        if set(s) == {"-"}:
            out.append(cur)
            cur = []
        else:
            cur.append(s)
    if cur:
        out.append(cur)
    return out


def grow(frame, w, h):
    """The silhouette of a frame grown by one pixel (4-neighbour), as a (w+2)x(h+2) frame of '0'."""
    solid = [[frame[y][x] != "." for x in range(w)] for y in range(h)]
    out = []
    for y in range(-1, h + 1):
        row = []
        for x in range(-1, w + 1):
            hit = False
            for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                sx, sy = x + dx, y + dy
                if 0 <= sx < w and 0 <= sy < h and solid[sy][sx]:
                    hit = True
                    break
            row.append("0" if hit else ".")
        out.append("".join(row))
    return out


def outline_of(spr):
    return Spr(spr.name + "_outline", spr.w + 2, spr.h + 2,
               (spr.origin[0] + 1, spr.origin[1] + 1),
               [grow(f, spr.w, spr.h) for f in spr.frames])


def write_sprites(path, header, sprites):
    lines = ["# " + h if h else "#" for h in header]
    lines.append("# Written by tools/art/run_art.py; change the script, not this file.")
    for s in sprites:
        lines.append("")
        if s.comment:
            lines.append("# " + s.comment)
        lines.append(f"sprite {s.name}")
        lines.append(f"size {s.w} {s.h}")
        lines.append(f"origin {s.origin[0]} {s.origin[1]}")
        if s.box:
            lines.append("box " + " ".join(str(v) for v in s.box))
        lines.append(f"frames {len(s.frames)}")
        for f in s.frames:
            lines.append("frame")
            lines.extend(f)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def read_sprites(path):
    """Reads a sprite text file back into Spr records (for the previews)."""
    sprites, cur, frame = [], None, None
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if frame is not None:
            frame.append(line.strip())
            if len(frame) == cur["h"]:
                cur["frames"].append(frame)
                frame = None
            continue
        s = line.split("#", 1)[0].split()
        if not s:
            continue
        if s[0] == "sprite":
            cur = {"name": s[1], "w": 0, "h": 0, "origin": (0, 0), "box": None, "frames": []}
            sprites.append(cur)
        elif s[0] == "size":
            cur["w"], cur["h"] = int(s[1]), int(s[2])
        elif s[0] == "origin":
            cur["origin"] = (int(s[1]), int(s[2]))
        elif s[0] == "box":
            cur["box"] = tuple(int(v) for v in s[1:5])
        elif s[0] == "frame":
            frame = []
    return {d["name"]: Spr(d["name"], d["w"], d["h"], d["origin"], d["frames"], d["box"])
            for d in sprites}


def load_all():
    out = {}
    folder = os.path.join(ROOT, "assets", "sprites")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            out.update(read_sprites(os.path.join(folder, name)))
    return out


class Canvas:
    """An RGB picture to compose previews on."""

    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c, alpha=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            if alpha >= 1.0:
                self.px[y][x] = c
            else:
                o = self.px[y][x]
                self.px[y][x] = tuple(int(o[i] + (c[i] - o[i]) * alpha) for i in range(3))

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, c)

    def vgrad(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
            for x in range(self.w):
                self.px[y][x] = c

    def blit(self, spr, frame, x, y, outline=False, flip=False, alpha=1.0, tint=None):
        """Draws a frame with its origin at (x, y); outline=True adds the game's black outline
        (the silhouette drawn black one pixel off in each of the four directions)."""
        f = spr.frames[frame]
        ox, oy = spr.origin
        def col(i):
            return spr.w - 1 - i if flip else i
        if outline:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                for j in range(spr.h):
                    for i in range(spr.w):
                        if f[j][col(i)] != ".":
                            self.put(x - ox + i + dx, y - oy + j + dy, (0, 0, 0), alpha)
        for j in range(spr.h):
            for i in range(spr.w):
                c = f[j][col(i)]
                if c != ".":
                    rgb = PAL[c]
                    if tint:
                        rgb = tuple(rgb[k] * tint[k] // 255 for k in range(3))
                    self.put(x - ox + i, y - oy + j, rgb, alpha)

    def save(self, path, scale=3):
        raw = bytearray()
        for row in self.px:
            line = bytearray(b"\0")
            for px in row:
                line.extend(bytes(px) * scale)
            for _ in range(scale):
                raw.extend(line)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w * scale, self.h * scale, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
        with open(path, "wb") as out:
            out.write(png)
