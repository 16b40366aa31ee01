#!/usr/bin/env python3
"""Draws the small effects of fights and writes assets/sprites/enemy_effects.txt: flame
pieces, smoke, the small fireball, slime pieces and the slime's skull, and the arrow that
warns of an enemy beyond the view's edge. (The soul is a pickup: tools/art/pickups.py.)"""
import os

from enemy_lib import Spr, flip, pics, write, SPRITES

FLAME = pics("""
...r....
..rR..r.
..RhR.R.
.rhohRh.
.RoYohR.
.hYZYoh.
.RoYYoR.
..rRRr..
----
.....r..
..r..Rr.
.rR.rhR.
.Rh.Rohr
.hoRoYhR
.RoYZYoR
.rhYYohr
..rRRRr.
----
........
....r...
...rR...
..rRhr..
..RhoR..
..hoYh..
..RoohR.
...rRr..
----
........
........
........
....r...
...rh...
...hoR..
...rRr..
........
""")
# Light greys, so that a tint colours them: a puff that swells, breaks up and thins away.
SMOKE = pics("""
........
........
...44...
..4WW4..
..4WW3..
...33...
........
........
----
........
...44...
..4WW44.
.4WWWWW3
.4WWW443
..3443..
........
........
----
..44.44.
.4WW4WW4
.4WWWW43
4WW4WW3.
4W4334W3
.33..33.
........
........
----
........
.44..4..
4W43.W3.
.33.4W3.
....33..
........
........
........
""")
FIREBALL_SMALL = pics("""
..rr..
.rhhr.
rhYYhr
rhYZor
.rhor.
..rr..
----
......
..rr..
.rhor.
.roYr.
..rr..
......
""")
SLIME_PIECES = pics("""
......
..LG..
.LGGE.
.GGGE.
..EE..
......
----
......
......
..LG..
..GE..
......
......
----
..L...
..G...
.LGG..
.GGGE.
.GGEE.
..EE..
----
......
.LLG..
LGGGGE
GGGGEE
.EEEE.
......
----
......
......
...L..
..LGE.
...E..
......
----
......
.LG...
.GGE..
..E...
...LG.
...GE.
----
.PL...
LGGG..
GGGGE.
.GGGGE
..GEE.
...E..
----
......
...L..
..LGG.
.LGGE.
.GE...
.E....
----
......
.L..L.
.GE.GE
......
..LG..
..GE..
----
......
..PL..
.LGGG.
.GGGGE
.GGGEE
..EEE.
----
......
......
.LLGG.
.EGGE.
..EE..
......
""")
SLIME_SKULL = pics("""
..LGG...
.LGZZGG.
.GZZZZZE
.ZZZ0ZZ0
.ZZ00Z00
..dZZZd.
..ZdZdZ.
...E....
""")
ARROW_UP = pics("""
...RR...
..RYhR..
.RYhhhR.
RYhhhhhR
RRRhhRRR
..RhhR..
..RhhR..
..RRRR..
""")[0]


def sprites():
    return [
        Spr("spr_flame", (8, 8), (4, 4), FLAME, None,
            "A flame piece: 0 big, 1 flicker, 2 smaller, 3 ember."),
        Spr("spr_smoke", (8, 8), (4, 4), SMOKE, None, "A smoke puff swelling and thinning away."),
        Spr("spr_fireball_small", (6, 6), (3, 3), FIREBALL_SMALL, None,
            "A small fire blob and its ember."),
        Spr("spr_slime_pieces", (6, 6), (3, 3), SLIME_PIECES, None,
            "Goo flung from a burst slime: eleven shapes."),
        Spr("spr_slime_skull", (8, 8), (4, 4), SLIME_SKULL, None,
            "A little skull with goo on it, what a burst slime leaves."),
        Spr("spr_enemy_arrow", (8, 8), (4, 4), [ARROW_UP, ARROW_UP[::-1]], None,
            "Warning of an enemy beyond the view's edge: 0 pointing up, 1 pointing down."),
    ]


HEADER = """Effects of fights: flames, smoke, small fireball, slime pieces and skull, the warning
arrow. Written by tools/art/enemy_effects.py; change the script, not this file."""

if __name__ == "__main__":
    write(os.path.join(SPRITES, "enemy_effects.txt"), HEADER, sprites())
