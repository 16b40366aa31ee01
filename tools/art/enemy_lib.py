"""Helpers for the enemy drawing scripts: pictures as lists of palette-character rows,
small edits on them, the sprite-file writer and a PNG preview renderer (previews only)."""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "assets", "sprites")


def read_palette(path=os.path.join(ROOT, "assets", "palette.txt")):
    pal = {}
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split() if not line.lstrip().startswith("#") else []
        if len(words) == 5:
            pal[words[0]] = tuple(int(v) for v in words[2:])
    return pal


PAL = read_palette()


def rows(text):
    """A picture from a block of text: blank lines and surrounding spaces dropped."""
    return [r.strip() for r in text.strip("\n").split("\n") if r.strip()]


def pics(text):
    """Several pictures from one text block, separated by lines of '-'."""
    out, cur = [], []
    for r in text.strip("\n").split("\n"):
        r = r.strip()
        if r.startswith("-"):
            out.append(cur)
            cur = []
        elif r:
            cur.append(r)
    if cur:
        out.append(cur)
    return out


def flip(pic):
    return [r[::-1] for r in pic]


def shift(pic, dx=0, dy=0):
    """Moves a picture inside its frame; what leaves the frame is lost."""
    h, w = len(pic), len(pic[0])
    out = [["."] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if pic[y][x] != "." and 0 <= x + dx < w and 0 <= y + dy < h:
                out[y + dy][x + dx] = pic[y][x]
    return ["".join(r) for r in out]


def over(base, top, dx=0, dy=0):
    """Draws the opaque pixels of `top` over `base` at (dx, dy)."""
    out = [list(r) for r in base]
    for y, r in enumerate(top):
        for x, c in enumerate(r):
            if c != "." and 0 <= y + dy < len(out) and 0 <= x + dx < len(out[0]):
                out[y + dy][x + dx] = c
    return ["".join(r) for r in out]


def recolour(pic, table):
    return ["".join(table.get(c, c) for c in r) for r in pic]


def pad(pic, w, h, ax=0.5, ay=1.0):
    """Places a picture in a w x h frame, aligned by ax, ay (0 left/top .. 1 right/bottom)."""
    ph, pw = len(pic), len(pic[0])
    ox, oy = int(round((w - pw) * ax)), int(round((h - ph) * ay))
    return over(["." * w] * h, pic, ox, oy)


def rim(pic, lit, shade, keep=""):
    """Darkens the edge of a picture so that it holds on a backdrop of its own colours (the
    walkers and bats get no outline from the game): an edge pixel open below or to the right
    takes `shade`, one open only above or to the left takes `lit` (the light comes from the top
    left). The frame's border counts as open; colours in `keep` stay as they are."""
    h, w = len(pic), len(pic[0])

    def open_at(x, y):
        return not (0 <= x < w and 0 <= y < h) or pic[y][x] == "."

    out = [list(r) for r in pic]
    for y in range(h):
        for x in range(w):
            c = pic[y][x]
            if c == "." or c in keep:
                continue
            if open_at(x, y + 1) or open_at(x + 1, y):
                out[y][x] = shade
            elif open_at(x, y - 1) or open_at(x - 1, y):
                out[y][x] = lit
    return ["".join(r) for r in out]

class Spr:
    def __init__(self, name, size, origin, frames, box=None, note=""):
        self.name, self.w, self.h = name, size[0], size[1]
        self.origin, self.frames, self.box, self.note = origin, frames, box, note
        for i, f in enumerate(frames):
            assert len(f) == self.h, f"{name} frame {i}: {len(f)} rows, not {self.h}"
            for j, r in enumerate(f):
                assert len(r) == self.w, f"{name} frame {i} row {j}: {len(r)} wide: {r}"
                for c in r:
                    assert c == "." or c in PAL, f"{name} frame {i} row {j}: colour {c!r}"


def write(path, header, sprites):
    lines = ["# " + h if h else "#" for h in header.strip("\n").split("\n")]
    for s in sprites:
        lines.append("")
        for n in s.note.strip("\n").split("\n") if s.note else []:
            lines.append("# " + n)
        lines += [f"sprite {s.name}", f"size {s.w} {s.h}", f"origin {s.origin[0]} {s.origin[1]}"]
        if s.box:
            lines.append("box %d %d %d %d" % tuple(s.box))
        lines.append(f"frames {len(s.frames)}")
        for f in s.frames:
            lines.append("frame")
            lines += f
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def read(path):
    """Reads a sprite file back: {name: Spr}."""
    out, cur, frame = {}, None, None
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if frame is not None:
            frame.append(line)
            if len(frame) == cur["h"]:
                cur["frames"].append(frame)
                frame = None
            continue
        s = line.split("#", 1)[0].split()
        if not s:
            continue
        if s[0] == "sprite":
            cur = {"name": s[1], "w": 0, "h": 0, "origin": (0, 0), "box": None, "frames": []}
            out[s[1]] = cur
        elif s[0] == "size":
            cur["w"], cur["h"] = int(s[1]), int(s[2])
        elif s[0] == "origin":
            cur["origin"] = (int(s[1]), int(s[2]))
        elif s[0] == "box":
            cur["box"] = tuple(int(v) for v in s[1:5])
        elif s[0] == "frame":
            frame = []
    return {n: Spr(n, (d["w"], d["h"]), d["origin"], d["frames"], d["box"]) for n, d in out.items()}


def read_dir(folder=SPRITES):
    out = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            out.update(read(os.path.join(folder, name)))
    return out


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c, alpha=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            if alpha < 1.0:
                o = self.px[y][x]
                c = tuple(int(o[i] + (c[i] - o[i]) * alpha) for i in range(3))
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, c)

    def blit(self, spr, frame, x, y, outline=True, flip=False, tint=None, alpha=1.0, pic=None):
        """Draws a frame with its origin at (x, y), with the game's black outline."""
        f = pic or spr.frames[frame]
        ox, oy = spr.origin
        w, h = len(f[0]), len(f)
        if flip:
            f = [r[::-1] for r in f]
            ox = w - 1 - ox if w > 1 else ox
        if outline:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                for j in range(h):
                    for i in range(w):
                        if f[j][i] != ".":
                            self.put(x - ox + i + dx, y - oy + j + dy, (0, 0, 0), alpha)
        for j in range(h):
            for i in range(w):
                c = f[j][i]
                if c != ".":
                    rgb = PAL[c]
                    if tint:
                        rgb = tuple(rgb[k] * tint[k] // 255 for k in range(3))
                    self.put(x - ox + i, y - oy + j, rgb, alpha)

    def save(self, path, scale=4):
        raw = bytearray()
        for row in self.px:
            line = bytearray(b"\0")
            for p in row:
                line.extend(bytes(p) * scale)
            for _ in range(scale):
                raw.extend(line)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n" + chunk(
            b"IHDR", struct.pack(">IIBBBBB", self.w * scale, self.h * scale, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
        with open(path, "wb") as out:
            out.write(png)


def sheet(sprites, path, bgs=((104, 184, 230), (118, 66, 138), (40, 40, 48)), scale=4,
          outline=True):
    """Every frame of every sprite in a row per sprite, once on each background colour."""
    gap = 3
    width = max(len(s.frames) * (s.w + gap) for s in sprites) + gap
    height = sum(s.h + gap for s in sprites) + gap
    cv = Canvas(width * len(bgs), height, (0, 0, 0))
    for b, bg in enumerate(bgs):
        cv.rect(b * width, 0, width, height, bg)
        y = gap
        for s in sprites:
            for i in range(len(s.frames)):
                x = b * width + gap + i * (s.w + gap)
                cv.blit(s, i, x + s.origin[0], y + s.origin[1], outline=outline)
            y += s.h + gap
    cv.save(path, scale)
