"""Texture helpers for the long platforms: a mutable pixel grid, stones and bricks laid in
courses, grass and snow tops, ragged bottoms, and stamping hand-drawn details onto a grid."""
import random


class Grid:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return "."

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def stamp(self, x, y, rows, keep_clear=False):
        """Hand-drawn rows pasted at (x, y); '.' leaves the grid alone, ',' clears a pixel.
        With keep_clear, nothing is painted where the grid is transparent."""
        for j, row in enumerate(rows):
            for i, c in enumerate(row):
                if c == ".":
                    continue
                if keep_clear and self.get(x + i, y + j) == ".":
                    continue
                self.set(x + i, y + j, "." if c == "," else c)

    def recolour(self, x, y, w, h, mapping):
        for j in range(y, y + h):
            for i in range(x, x + w):
                c = self.get(i, j)
                if c in mapping:
                    self.set(i, j, mapping[c])

    def rows(self):
        return ["".join(r) for r in self.px]


def stones(g, x0, y0, x1, y1, rng, pal, course=(5, 7), width=(7, 14), jitter=1, round_=1):
    """Rough stones packed in courses between rows y0 and y1 (exclusive) and columns x0..x1
    (exclusive). pal: gap, shadow, base, light, spec."""
    gap, shadow, base, light, spec = pal
    g.rect(x0, y0, x1 - x0, y1 - y0, gap)
    y = y0
    while y < y1:
        ch = rng.randint(*course)
        if y1 - (y + ch) < course[0]:
            ch = y1 - y
        x = x0 - rng.randint(0, width[0])
        while x < x1:
            w = rng.randint(*width)
            top = y + (rng.randint(0, jitter) if y > y0 else 0)
            bot = y + ch - 1 - (rng.randint(0, jitter) if y + ch < y1 else 0)
            stone(g, x, top, x + w - 2, bot - 1, pal, round_, rng, x0, x1)
            x += w
        y += ch


def stone(g, l, t, r, b, pal, round_, rng, cx0=0, cx1=None):
    """One stone filling columns l..r, rows t..b (inclusive), shaded from its top-left."""
    gap, shadow, base, light, spec = pal
    cx1 = g.w if cx1 is None else cx1
    for y in range(t, b + 1):
        for x in range(l, r + 1):
            if not (cx0 <= x < cx1):
                continue
            dx = min(x - l, r - x)
            dy = min(y - t, b - y)
            if round_ and dx == 0 and dy == 0:
                continue
            if round_ > 1 and dx + dy < round_:
                continue
            c = base
            if y == t or (x == l and y < b):
                c = light
            if y == b or (x == r and y > t):
                c = shadow
            g.set(x, y, c)
    if spec and r - l >= 4 and b - t >= 2:
        g.set(l + 1 + (1 if round_ else 0), t, spec)
        if r - l >= 7:
            g.set(l + 2 + (1 if round_ else 0), t, spec)


def bricks(g, x0, y0, x1, y1, rng, pal, course=4, width=(10, 14), offset=None):
    """Regular bricks in courses of `course` rows (the last row of each is mortar)."""
    gap, shadow, base, light, spec = pal
    g.rect(x0, y0, x1 - x0, y1 - y0, gap)
    y, n = y0, 0
    while y < y1:
        h = min(course, y1 - y)
        x = x0 - (offset(n) if offset else rng.randint(0, width[0]))
        while x < x1:
            w = rng.randint(*width)
            stone(g, x, y, x + w - 2, y + h - 2, pal, 0, rng, x0, x1)
            x += w
        y += course
        n += 1


def ragged_bottom(g, rng, depth=2, keep_ends=0):
    """Bites a rough, smooth-ish bottom edge out of the grid (up to `depth` rows)."""
    d, out = 0, []
    for x in range(g.w):
        step = rng.choice((-1, 0, 0, 0, 1))
        d = max(0, min(depth, d + step))
        out.append(d)
    for x, d in enumerate(out):
        for j in range(d):
            g.set(x, g.h - 1 - j, ".")


def round_corners(g, top=1, bottom=2):
    """Clears the corner pixels: `top` and `bottom` are how far each corner is cut back."""
    for k in range(top):
        for i in range(top - k):
            g.set(i, k, ".")
            g.set(g.w - 1 - i, k, ".")
    for k in range(bottom):
        for i in range(bottom - k):
            g.set(i, g.h - 1 - k, ".")
            g.set(g.w - 1 - i, g.h - 1 - k, ".")


def shade_bottom(g, dark_map, rows=1):
    """Darkens the lowest opaque pixels of each column (the underside in shadow)."""
    for x in range(g.w):
        seen = 0
        for y in range(g.h - 1, -1, -1):
            c = g.get(x, y)
            if c == ".":
                continue
            if seen < rows and c in dark_map:
                g.set(x, y, dark_map[c])
            seen += 1
            if seen >= rows:
                break


def top_layer(g, rng, rows_pal, drip_pal, drip_max=3, drip_chance=0.35, x0=0, x1=None):
    """A layer lying on top (grass, snow, frost): rows_pal gives each top row's colours as
    (main, fleck, fleck_chance); below it, drips of drip_pal hang down by up to drip_max."""
    x1 = g.w if x1 is None else x1
    n = len(rows_pal)
    for x in range(x0, x1):
        for y, (main, fleck, chance) in enumerate(rows_pal):
            if g.get(x, y) == ".":
                continue
            g.set(x, y, fleck if rng.random() < chance else main)
    x = x0
    while x < x1:
        if rng.random() < drip_chance:
            w = rng.randint(2, 5)
            d = rng.randint(1, drip_max)
            for i in range(w):
                dd = d if 0 < i < w - 1 else max(0, d - 1)
                for j in range(dd):
                    c = drip_pal[min(j, len(drip_pal) - 1)] if j < dd - 1 else drip_pal[-1]
                    if g.get(x + i, n + j) != "." and x + i < x1:
                        g.set(x + i, n + j, c)
            x += w + rng.randint(1, 3)
        else:
            x += 1


def new_rng(seed):
    return random.Random(seed)


def cells(g, x0, y0, x1, y1, rng, pal, spacing=(11, 6), squash=1.7, spec_chance=0.5):
    """Irregular rocks: the area is cut into cells round jittered seed points, split by one-pixel
    cracks, each rock lit from the top-left. pal: gap, shadow, base, light, spec."""
    gap, shadow, base, light, spec = pal
    sx, sy = spacing
    seeds = []
    y, row = y0 - sy // 2, 0
    while y < y1 + sy:
        x = x0 - sx + (sx // 2 if row % 2 else 0)
        while x < x1 + sx:
            seeds.append((x + rng.uniform(-sx * 0.35, sx * 0.35),
                          y + rng.uniform(-sy * 0.3, sy * 0.3)))
            x += sx
        y += sy
        row += 1
    own = {}
    for yy in range(y0, y1):
        for xx in range(x0, x1):
            best, bi = None, -1
            for i, (px, py) in enumerate(seeds):
                d = (xx - px) ** 2 + ((yy - py) * squash) ** 2
                if best is None or d < best:
                    best, bi = d, i
            own[(xx, yy)] = bi
    def cell(x, y):
        return own.get((x, y), -1)
    cracks = set()
    for yy in range(y0, y1):
        for xx in range(x0, x1):
            c = cell(xx, yy)
            right, down = cell(xx + 1, yy), cell(xx, yy + 1)
            if (right != -1 and right != c) or (down != -1 and down != c):
                cracks.add((xx, yy))
    for yy in range(y0, y1):
        for xx in range(x0, x1):
            if (xx, yy) in cracks:
                g.set(xx, yy, gap)
            elif (xx, yy - 1) in cracks:
                g.set(xx, yy, light)
            elif (xx, yy + 1) in cracks or (xx + 1, yy) in cracks:
                g.set(xx, yy, shadow)
            else:
                g.set(xx, yy, base)
    # A glint on the top edge of some rocks.
    if spec:
        done = set()
        for yy in range(y0, y1):
            for xx in range(x0, x1):
                c = cell(xx, yy)
                if c in done or g.get(xx, yy) != light:
                    continue
                done.add(c)
                if rng.random() < spec_chance and g.get(xx + 1, yy) == light:
                    g.set(xx + 1, yy, spec)


def profile_bottom(g, rng, depth=2, run=(4, 12)):
    """Bites a rough bottom edge: runs of columns a few pixels long, stepping by one."""
    x, d = 0, rng.randint(0, depth)
    while x < g.w:
        n = rng.randint(*run)
        for i in range(n):
            for j in range(d):
                g.set(x + i, g.h - 1 - j, ".")
        x += n
        d = max(0, min(depth, d + rng.choice((-1, 1))))


def snow_patch(g, rng, x0, x1, depth=3, pal=("W", "w", "F", "i")):
    """Snow lying along the top from x0 to x1: thickest in the middle, a lit top row, a
    frosty shaded lower edge with a few drips."""
    hi, main, shade, deep = pal
    n = x1 - x0
    for i in range(n):
        x = x0 + i
        edge = min(i, n - 1 - i)
        d = min(depth, 1 + edge // 2) + (1 if rng.random() < 0.25 and edge > 2 else 0)
        for y in range(d):
            if g.get(x, y) == ".":
                continue
            c = main
            if y == 0 and rng.random() < 0.5:
                c = hi
            if y == d - 1 and d > 1:
                c = shade
            g.set(x, y, c)
        if d >= depth and rng.random() < 0.2 and g.get(x, d) != ".":
            g.set(x, d, deep)


def clods(g, x0, y0, x1, y1, rng, pal, spacing=(8, 4)):
    """Earth: a dark ground with rounded clods scattered on a jittered grid, each clod lit on
    its top. pal: ground, shadow, clod, light."""
    ground, shadow, clod, light = pal
    g.rect(x0, y0, x1 - x0, y1 - y0, ground)
    sx, sy = spacing
    y, row = y0, 0
    while y < y1:
        x = x0 - sx + (sx // 2 if row % 2 else 0)
        while x < x1:
            cx = x + rng.randint(-2, 2)
            cy = y + rng.randint(0, 1)
            w = rng.randint(4, 7)
            h = rng.randint(2, 3)
            for j in range(h + 1):
                for i in range(w):
                    corner = i in (0, w - 1) and j in (0, h - 1)
                    xx, yy = cx + i, cy + j
                    if not (x0 <= xx < x1 and y0 <= yy < y1):
                        continue
                    if j == h:
                        if 0 < i < w and g.get(xx, yy) == ground:
                            g.set(xx, yy, shadow)
                    elif not corner:
                        g.set(xx, yy, light if (j == 0 and i == 1) else clod)
            x += sx + rng.randint(-1, 1)
        y += sy
        row += 1
