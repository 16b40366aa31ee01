#!/usr/bin/env python3
"""Renders the game's glyph strips and sprites to an enlarged PNG, for looking at the art.

    tools/art/preview.py font assets/fonts/title.txt out.png [--scale 4] [--text "SAMPLE"]...
    tools/art/preview.py sprites assets/sprites/penguin.txt out.png [--scale 4]

Fonts are shown as the game draws them: white, with the one-pixel black outline, on the sky.
This is a look-see tool; the game's own loader is the judge of a file's form.
"""
import argparse
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKY = (104, 184, 230)
INK = (69, 40, 60)


def read_palette(path):
    colours = {}
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split() if not line.lstrip().startswith("#") else []
        if len(words) == 5:
            colours[words[0]] = tuple(int(v) for v in words[2:])
    return colours


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a list of (r, g, b)."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, width, height, fill):
        self.w, self.h = width, height
        self.px = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, colour)

    def save(self, path, scale):
        rows = []
        for row in self.px:
            big = [c for c in row for _ in range(scale)]
            rows.extend([big] * scale)
        write_png(path, self.w * scale, self.h * scale, rows)


def read_fonts(path, palette):
    """Each font as a dict: name, height, spacing, space and glyphs {char: rows of colours}."""
    fonts, font, label, rows = [], None, None, []
    for line in open(path, encoding="utf-8").read().split("\n"):
        line = line.rstrip()
        if label is not None:
            rows.append([palette.get(c) for c in line])
            if len(rows) == font["height"]:
                font["glyphs"][label] = rows
                label, rows = None, []
            continue
        if not line or line.lstrip().startswith("#"):
            continue
        words = line.split()
        if words[0] == "font":
            font = {"name": words[1], "spacing": 0, "glyphs": {}}
            fonts.append(font)
        elif words[0] in ("height", "cell", "spacing", "space"):
            font[words[0]] = int(words[1])
        elif words[0] == "glyph":
            label = line[6]
    for f in fonts:
        f["glyphs"][" "] = [[None] * f["space"] for _ in range(f["height"])]
    return fonts


def glyph_width(rows):
    return max((i + 1 for row in rows for i, c in enumerate(row) if c), default=0)


def text_width(font, text):
    widths = [glyph_width(font["glyphs"].get(c, [])) if c != " " else font["space"] for c in text]
    return sum(widths) + font["spacing"] * max(len(text) - 1, 0)


def draw_text(canvas, font, x, y, text, colour=(255, 255, 255), outline=(0, 0, 0)):
    for dx, dy, col in ((-1, 0, outline), (1, 0, outline), (0, -1, outline), (0, 1, outline),
                        (0, 0, colour)):
        if col is None:
            continue
        cx = x
        for ch in text:
            rows = font["glyphs"].get(ch)
            if rows is None:
                continue
            for j, row in enumerate(rows):
                for i, c in enumerate(row):
                    if c:
                        canvas.put(cx + i + dx, y + j + dy, col)
            cx += (font["space"] if ch == " " else glyph_width(rows)) + font["spacing"]


def font_sheet(font, samples, out, scale, outline=True):
    chars = [chr(c) for c in range(32, 127)]
    lines = ["".join(chars[i:i + 16]) for i in range(0, len(chars), 16)] + samples
    h = font["height"]
    width = max(text_width(font, line) for line in lines) + 8
    canvas = Canvas(max(width, 60), (h + 4) * len(lines) + 4, SKY)
    for n, line in enumerate(lines):
        y = 3 + n * (h + 4)
        canvas.rect(0, y, canvas.w, h, (120, 196, 236))  # the cell's extent
        draw_text(canvas, font, 4, y, line, outline=(0, 0, 0) if outline else None)
    canvas.save(out, scale)


def read_sprites(path, palette):
    sprites, cur, rows = [], None, None
    for line in open(path, encoding="utf-8").read().split("\n"):
        line = line.rstrip()
        if rows is not None:
            rows.append([palette.get(c) for c in line])
            if len(rows) == cur["h"]:
                cur["frames"].append(rows)
                rows = None
            continue
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "sprite":
            cur = {"name": words[1], "frames": []}
            sprites.append(cur)
        elif words[0] == "size":
            cur["w"], cur["h"] = int(words[1]), int(words[2])
        elif words[0] == "frame":
            rows = []
    return sprites


def sprite_sheet(sprites, out, scale):
    width = max((s["w"] + 2) * len(s["frames"]) for s in sprites) + 4
    height = sum(s["h"] + 3 for s in sprites) + 4
    canvas = Canvas(width, height, SKY)
    y = 2
    for s in sprites:
        x = 2
        for frame in s["frames"]:
            for j, row in enumerate(frame):
                for i, c in enumerate(row):
                    if c:
                        canvas.put(x + i, y + j, c)
            x += s["w"] + 2
        y += s["h"] + 3
    canvas.save(out, scale)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("kind", choices=["font", "sprites"])
    ap.add_argument("file")
    ap.add_argument("out")
    ap.add_argument("--scale", type=int, default=4)
    ap.add_argument("--text", action="append", default=[])
    ap.add_argument("--plain", action="store_true", help="fonts without the outline")
    ap.add_argument("--palette", default=os.path.join(ROOT, "assets", "palette.txt"))
    args = ap.parse_args()
    palette = read_palette(args.palette)
    if args.kind == "font":
        fonts = read_fonts(args.file, palette)
        for font in fonts:
            out = args.out if len(fonts) == 1 else args.out.replace(".png", "-" + font["name"] + ".png")
            font_sheet(font, args.text, out, args.scale, outline=not args.plain)
    else:
        sprite_sheet(read_sprites(args.file, palette), args.out, args.scale)


if __name__ == "__main__":
    main()
