"""The penguin: idle, run and jump sets, the hats of the four episodes and the knocked-out body.

Every body frame faces right and keeps the head (rows 3 to 8) in the same place, so one hat
picture drawn at the same origin fits every frame.
"""
from run_lib import Spr, frames_of

BOX = (2, 3, 13, 15)

# The head, rows 0 to 8, shared by every frame but the blink.
HEAD = """
................
................
................
......NNNNN.....
....NNDDNNNNN...
...NDDNNNWWWN...
...NDNNNWW0WWN..
..NNNNNNWW0WoA..
..NNNNNNWWWWAAj.
"""

IDLE = """
..NNNN1NWWWpjj..
..NNN111WWWWWN..
..1NN111WWWWFN..
..1NN11FWWWWF1..
...1N1FFFWWFi1..
....111iFFFi1...
....AAAj.AAAj...
------
..NNNN1NWWWpjj..
.NNNN111WWWWWWN.
.1NNN111WWWWWFN.
.11NN11FWWWWWF1.
..11N1FFFWWWFi1.
...1111iFFFFi1..
....AAAj.AAAj...
------
..NNNN1NWWWpjj..
..NNN111WWWWWN..
..1NN111WWWWFN..
..1NN11FWWWWF1..
...1N1FFFWWFi1..
....111iFFFi1...
....AAAj.AAAj...
------
..NNNN1NWWWpjj..
..NNN111WWWWWN..
..1NN111WWWWFN..
..1NN11FWWWWF1..
...1N1FFFWWFi1..
....111iFFFi1...
....AAAj.AAAj...
"""

# Run: flipper back, mid, forward, forward, mid, back; feet in contact at 0 and 3.
RUN = """
..NNNN11WWWpjj..
..NN111NWWWWWN..
.111NNNNWWWWFN..
111NNNNFWWWWF1..
...1NNFFFWWFi1..
....111iFFFi1...
..AAj......AAAj.
------
..NNNN1NWWWpjj..
..NNN111WWWWWN..
..1NN111WWWWFN..
..1NN11FWWWWF1..
...1N1FFFWWFi1..
....111iFFFi1...
...AAj....AAAj..
------
..NNNN11WWWpjj..
..NNN11NWWWWWN..
..N111NNWWWWFN..
.11NNNNFWWWWF1..
...1NNFFFWWFi1..
...AA11iFFFi1...
.......AAAj.....
------
..NNNN11WWWpjj..
..NNN11NWWWWWN..
..N111NNWWWWFN..
.11NNNNFWWWWF1..
...1NNFFFWWFi1..
....111iFFFi1...
..AAj......AAAj.
------
..NNNN1NWWWpjj..
..NNN111WWWWWN..
..1NN111WWWWFN..
..1NN11FWWWWF1..
...1N1FFFWWFi1..
....111iFFFi1...
...AAj....AAAj..
------
..NNNN11WWWpjj..
..NN111NWWWWWN..
.111NNNNWWWWFN..
111NNNNFWWWWF1..
...1NNFFFWWFi1..
...AA11iFFFi1...
.......AAAj.....
"""


def _body(head, lower):
    return [r for r in frames_of(head)[0]] + lower


def idle():
    lows = frames_of(IDLE)
    frames = [_body(HEAD, lo) for lo in lows]
    # The blink: the eye shut to a line.
    blink = frames[3]
    blink[6] = blink[6][:10] + "W" + blink[6][11:]
    blink[7] = blink[7][:9] + "00" + blink[7][11:]
    return Spr("spr_penguin_idle", 16, 16, (8, 16), frames, BOX,
               "Standing: 0 stand, 1 breathing in, 2 stand, 3 blink.")


def run():
    frames = [_body(HEAD, lo) for lo in frames_of(RUN)]
    return Spr("spr_penguin_run", 16, 16, (8, 16), frames, BOX,
               "Running, six steps: the flipper swings back and forth, feet down at 0 and 3.")


JUMP = """
................
................
................
......NNNNN.....
....NNDDNNNNN...
...NDDNNNWWWN...
...NDNNNWW0WWN..
..NNNNNNWW0WoA..
..NNNNNNWWWWAAj.
..NNNN1NWWWpjj..
..NNN11NWWWWWN..
..NN11NNWWWWFN..
..N11NNFWWWWF1..
..11N1FFFWWFi1..
.11.11iFFFi1....
......AAjAAj....
------
................
................
................
......NNNNN.....
....NNDDNNNNN...
...NDDNNNWWWN...
...NDNNNWW0WWN..
..NNNNNNWW0WoA..
..NNNNNNWWWWAAj.
..NNNNNNWWWpjj..
1111NNNNWWWWWN..
.111NNNNWWWWFN..
..1NNNNFWWWWF1..
...1NNFFFWWFi1..
....111iFFFi1...
.....AAj.AAj....
------
................
................
................
......NNNNN.....
....NNDDNNNNN...
...NDDNNNWWWN...
...NDNNNWW0WWN..
1.NNNNNNWW0WoA..
11NNNNNNWWWWAAj.
.111NNNNWWWpjj..
..N11NNNWWWWWN..
..1NNNNNWWWWFN..
..1NNNNFWWWWF1..
...1NNFFFWWFi1..
....111iFFFi1...
....AAj...AAj...
------
................
................
..1.............
.1N1..NNNNN.....
.1NN1NDDNNNNN...
..1NDDNNNWWWN...
..11NNNNWW0WWN..
..N11NNNWW0WoA..
..NN11NNWWWWAAj.
..NNNNNNWWWpjj..
..NNNNNNWWWWWN1.
..1NNNNNWWWWF11.
..1NNNNFWWWWF1..
...1NNFFFWWFi1..
....111iFFFi1...
...AAj....AAj...
"""


def jump():
    frames = frames_of(JUMP)
    return Spr("spr_penguin_jump", 16, 16, (8, 16), frames, BOX,
               "In the air: 0 rising, 1 the top, 2 starting to fall, 3 falling with flippers up.")


HATS = """
......WWF.......
.....WWWFF......
.....rRRpRr.....
....rRpRRpRr....
...rRpRRpRRpr...
...FWFWFWFWFW...
------
......RR........
.....RpRr.......
......tTTt......
....tTWT44t.....
...tTT4444tS....
..sStttttSSSs...
------
..uV............
...uVV..........
....uVVa........
....uVVVa.......
...UJYJVVau.....
.UuVVVVVVVVVaVu.
------
.....rrRRR......
..WrrRRRRpR.....
.WWW.rRRRRpR....
.FWF.rRRRRRRr...
..FWWFWWFWWFW...
...FWWFWWFWWFW..
"""


def hats():
    frames = [f + ["." * 16] * (16 - len(f)) for f in frames_of(HATS)]
    return Spr("spr_penguin_hat", 16, 16, (8, 16), frames, None,
               "Hats over the head: 0 bobble hat, 1 knight helmet, 2 witch hat, 3 Santa hat.")


DEAD = """
................
.1...........1..
.11.........11..
.1N1..NNNNN.1N..
..1NNNDDNNNN1...
...NDDNNN0W0N...
...NDNNNWW0WWN..
..NNNNNNW0W0oA..
..NNNNNNWWWWRRj.
..NNNNNNWWWpAj..
..1NNNNNWWWWWN..
..1NNNNFWWWWFN..
...1NNFFWWWFi1..
....11iFFFFi1...
...AAj....AAj...
..AA........AA..
"""


def dead():
    return Spr("spr_penguin_dead", 16, 16, (8, 8), frames_of(DEAD), (2, 2, 13, 13),
               "Knocked out: flippers flung up, crossed-out eyes, beak open.")


def sprites():
    return [idle(), run(), jump(), hats(), dead()]
