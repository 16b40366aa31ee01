"""Drawing aids for the game's sprite text files.

Pictures are grids of palette characters ('.' is transparent). This module reads the palette,
offers a few drawing primitives, writes sprite files in the format of assets/sprites/FORMAT.md,
reads them back, and renders them to PNG for looking at (PNGs are for previews only).
"""

import os
import random
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PALETTE_PATH = os.path.join(ROOT, "assets", "palette.txt")
SPRITES_DIR = os.path.join(ROOT, "assets", "sprites")


def load_palette(path=PALETTE_PATH):
    """Returns {char: (r, g, b)}."""
    pal = {}
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("#") else ""
            if not line:
                continue
            ch, _name, r, g, b = line.split()[:5]
            pal[ch] = (int(r), int(g), int(b))
    return pal


PALETTE = load_palette()


class Img:
    """A picture of palette characters."""

    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    @staticmethod
    def from_rows(rows):
        rows = [r for r in rows]
        img = Img(max(len(r) for r in rows), len(rows))
        for y, r in enumerate(rows):
            for x, c in enumerate(r):
                img.px[y][x] = c
        return img

    def copy(self):
        c = Img(self.w, self.h)
        c.px = [row[:] for row in self.px]
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y, default="."):
        return self.px[y][x] if self.inside(x, y) else default

    def set(self, x, y, c):
        if self.inside(x, y) and c is not None:
            self.px[y][x] = c

    def wset(self, x, y, c):
        """Sets with wrap-around, for seamless tiles."""
        self.px[y % self.h][x % self.w] = c

    def wget(self, x, y):
        return self.px[y % self.h][x % self.w]

    def opaque(self, x, y):
        return self.get(x, y) != "."

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, wrap=False):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            (self.wset if wrap else self.set)(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def blit(self, other, ox, oy, wrap=False):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                if c != ".":
                    (self.wset if wrap else self.set)(ox + x, oy + y, c)

    def flip_h(self):
        m = Img(self.w, self.h)
        m.px = [row[::-1] for row in self.px]
        return m

    def mask(self):
        return [[c != "." for c in row] for row in self.px]

    def outline(self, c, diagonal=False, only_into_transparent=True):
        """Surrounds the opaque pixels with a one-pixel ring of colour c."""
        src = self.mask()
        dirs = [(-1, 0), (1, 0), (0, -1), (0, 1)]
        if diagonal:
            dirs += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x]:
                    continue
                for dx, dy in dirs:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and src[yy][xx]:
                        self.px[y][x] = c
                        break

    def rows(self):
        return ["".join(r) for r in self.px]

    def count_opaque(self):
        return sum(c != "." for row in self.px for c in row)


def put_rows(img, x0, y0, rows, wrap=False):
    """Stamps hand-drawn rows onto img; '.' in the rows leaves the picture alone."""
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != "." and c != " ":
                (img.wset if wrap else img.set)(x0 + x, y0 + y, c)


# --- Sprite files ----------------------------------------------------------------------------


class Sprite:
    def __init__(self, name, frames, origin=(0, 0), box=None):
        self.name = name
        self.frames = frames
        self.origin = origin
        self.box = box
        self.w, self.h = frames[0].w, frames[0].h
        for f in frames:
            assert (f.w, f.h) == (self.w, self.h), name


def write_sprites(path, sprites, header=""):
    out = []
    for line in header.strip("\n").splitlines():
        out.append("# " + line if line else "#")
    if out:
        out.append("")
    for s in sprites:
        for f in s.frames:
            for row in f.px:
                for c in row:
                    assert c == "." or c in PALETTE, (s.name, c)
        out.append("sprite " + s.name)
        out.append("size %d %d" % (s.w, s.h))
        out.append("origin %d %d" % s.origin)
        if s.box:
            out.append("box %d %d %d %d" % s.box)
        out.append("frames %d" % len(s.frames))
        for f in s.frames:
            out.append("frame")
            out.extend(f.rows())
        out.append("")
    with open(path, "w") as fh:
        fh.write("\n".join(out))


def read_sprites(path):
    """A small reader of sprite files, enough for previews."""
    sprites = []
    cur = None
    rows = None
    with open(path) as fh:
        lines = fh.read().splitlines()
    for line in lines:
        if rows is not None and cur is not None and len(rows) < cur["h"]:
            rows.append(line.strip())
            if len(rows) == cur["h"]:
                cur["frames"].append(Img.from_rows(rows))
            continue
        s = line.split("#", 1)[0].split()
        if not s:
            continue
        if s[0] == "sprite":
            cur = {"name": s[1], "frames": [], "origin": (0, 0)}
            rows = None
            sprites.append(cur)
        elif s[0] == "size":
            cur["w"], cur["h"] = int(s[1]), int(s[2])
        elif s[0] == "origin":
            cur["origin"] = (int(s[1]), int(s[2]))
        elif s[0] == "frame":
            rows = []
    return [Sprite(c["name"], c["frames"], c["origin"]) for c in sprites]


# --- PNG previews ------------------------------------------------------------------------------


def write_png(path, w, h, rgb_rows):
    """rgb_rows: h lists of w (r, g, b) tuples."""
    raw = bytearray()
    for row in rgb_rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(png)


def render(imgs, path, scale=3, bg=(40, 40, 48), gap=4, tile=(1, 1), opacity=1.0, tint=None):
    """Renders pictures side by side, each tiled tile=(nx, ny) times, over bg, scaled."""
    tw = [i.w * tile[0] for i in imgs]
    th = [i.h * tile[1] for i in imgs]
    W = sum(tw) + gap * (len(imgs) - 1)
    H = max(th)
    canvas = [[bg] * W for _ in range(H)]
    ox = 0
    for img, w, h in zip(imgs, tw, th):
        for y in range(h):
            for x in range(w):
                c = img.px[y % img.h][x % img.w]
                if c == ".":
                    continue
                col = PALETTE[c]
                if tint:
                    col = tuple(a * t // 255 for a, t in zip(col, tint))
                base = canvas[y][ox + x]
                canvas[y][ox + x] = tuple(
                    int(round(b + (a - b) * opacity)) for a, b in zip(col, base))
        ox += w + gap
    rows = []
    for row in canvas:
        big = []
        for p in row:
            big.extend([p] * scale)
        for _ in range(scale):
            rows.append(big)
    write_png(path, W * scale, H * scale, rows)


def rng(seed):
    return random.Random(seed)
