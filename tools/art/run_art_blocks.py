"""Blocks the penguin smashes: the crate, the castle's stone block, the ice block and the grave
stone, and the debris pieces each breaks into."""
from run_lib import Spr, rows, frames_of

BOX = (0, 0, 15, 15)

CRATE = """
dXXXXXXXXXXXXXXX
X4XXXXXXXXXXXX4n
XXxxxxxxxxxxxxnn
XXxnnnnnnnnnXdnn
XXxnnnnnnnnXdXnn
XXxxxxxxxxXdXxnn
XXxnnnnnnXdXnxnn
XXxnnnnnXdXnnxnn
XXxnnnnXdXnnnxnn
XXxnnnXdXnnnnxnn
XXxxxXdXxxxxxxnn
XXxnXdXnnnnnnxnn
XXxXdXnnnnnnnxnn
XXxdXnnnnnnnnxnn
X4nnnnnnnnnnnn4n
Xnnnnnnnnnnnnnnx
"""

CASTLE = """
TTTTTTT2TTTTTTTt
TtttttS2TtttttSs
TttttSs2TttttSSs
SSSSSss2SSSSSsss
2222222222222222
TTTt2TTTTTTT2TTt
tttS2TttttttS2tS
ttSs2TttttSsS2Ss
SSss2SSSSSSss2ss
2222222222222222
TTTTTTT2TTTTTTTt
TtttttS2Tt2ttStS
TttttSs2T2ttSSsS
TtttSSs2TttSSSss
SSSSsss2SSSSssss
sssssss2ssssssss
"""

ICE = """
WWWWWWWWWWWWWWWw
WwwwwwwwwwwwwwFb
WwFFFFFFFFFFFFib
WwFiiiiiWiiiiiib
WwFiiiWWiiiiciib
WwFiiWWiiFFiiiib
WwFiWWiiFFFFiiib
WwFiWiiFFwwFFiib
WwFiiiFFwwwFFiib
WwFiiiiFFwFFiWib
WwFiiciiFFFiWWib
WwFiiiiiiiiWWiib
WwFiiiiiiiWWiiib
WwiiiiiiiiiiiibD
wFbbbbbbbbbbbbbD
bbbbbbbbbbbbbDDD
"""

GRAVE = """
.....TTTTtS.....
...TTttttttSS...
..TtttttttttSs..
.TtssttstssttSs.
.TtstststststSs.
.TtssttstssttSs.
.TtststststttSs.
.TtststststttSs.
.TtttTttTTtttSs.
.Ttttttttttt2Ss.
.Tttttttttt2tSs.
.TtttttttttS2Ss.
.EtEtttttttttSs.
TfEGESSSSSSSSSss
tttttttttttttttS
SSSSSSSSSSSSSSss
"""


def blocks():
    def one(name, text, comment):
        return Spr(name, 16, 16, (0, 0), frames_of(text), BOX, comment)
    return [
        one("spr_block", CRATE, "A wooden crate, braced and nailed (episodes 1 and any)."),
        one("spr_block_castle", CASTLE, "A block of the castle's stone bricks (episode 2)."),
        one("spr_block_ice", ICE, "A block of clear ice with a frosty heart (episode 4)."),
        one("spr_gravestone", GRAVE, "A grave stone marked RIP, moss at its foot (episode 3)."),
    ]


# Eleven hand-drawn piece shapes, shaded by material below; '#' is the piece.
SHAPES = """
......
..##..
.####.
.####.
..##..
......
------
......
.#....
.##...
.###..
.####.
......
------
.###..
#####.
#####.
.####.
..##..
......
------
......
......
.###..
.###..
......
......
------
......
..###.
.####.
####..
###...
......
------
......
.##...
.###..
..###.
...##.
......
------
......
......
..##..
.###..
..#...
......
------
..#...
.###..
#####.
.####.
..###.
......
------
......
######
.####.
......
......
......
------
......
...#..
..##..
.###..
####..
......
------
......
.##...
.####.
..##..
......
......
"""


def _shade(shape, light, base, shadow, accent=None):
    h, w = len(shape), len(shape[0])
    def solid(x, y):
        return 0 <= x < w and 0 <= y < h and shape[y][x] == "#"
    out = []
    for y in range(h):
        row = ""
        for x in range(w):
            if not solid(x, y):
                row += "."
            elif not solid(x, y - 1) or (not solid(x - 1, y) and solid(x, y + 1)):
                row += accent if accent and not solid(x, y - 1) else light
            elif not solid(x, y + 1) or not solid(x + 1, y):
                row += shadow
            else:
                row += base
        out.append(row)
    return out


def pieces():
    shapes = frames_of(SHAPES)
    assert len(shapes) == 11
    # Rock: some chips keep a tuft of grass on top.
    rock = [_shade(s, "d", "X", "n", "G" if i in (0, 2, 7) else None) for i, s in enumerate(shapes)]
    ice = [_shade(s, "W", "i", "b") for s in shapes]
    wood = [_shade(s, "X", "n", "x") for s in shapes]
    for f in wood:  # a grain line through the bigger splinters
        for y, r in enumerate(f):
            if r.count("n") >= 3 and y == 3:
                f[y] = r.replace("n", "x", 1)
    stone = [_shade(s, "T", "t", "S") for s in shapes]
    grave = [_shade(s, "T", "t", "S") if i % 3 else _shade(s, "n", "x", "U", "E")
             for i, s in enumerate(shapes)]
    def one(name, frames, comment):
        return Spr(name, 6, 6, (3, 3), frames, None, comment)
    return [
        one("spr_pieces_rock", rock, "Chips of rock (a few with grass) from an episode 1 break."),
        one("spr_pieces_ice", ice, "Shards of ice."),
        one("spr_pieces_block", wood, "Splinters of the crate."),
        one("spr_pieces_stone", stone, "Chips of castle stone."),
        one("spr_pieces_grave", grave, "Grave stone chips and clods of graveyard earth."),
    ]
