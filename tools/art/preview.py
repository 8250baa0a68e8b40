#!/usr/bin/python3
"""Compose the pictures the way the game draws them, from the committed
PNGs, and write them scaled up into a folder (/tmp/preview by default) for
looking at the art together: the play field in the middle of a game (a
sample map with every tile, pulses, offer, television, numbers, a carried
deflector), the title, game over with a score in its box, and the
level-complete screen with each photograph and banner pairing the game
shows. With --grey each picture also comes as a grey-scale twin, for
checking that shapes read without their colours.

    /usr/bin/python3 tools/art/preview.py [--grey] [folder] [scale] [tv picture, -1 for none]
"""

import os
import sys

import numpy as np
from PIL import Image

import geometry as geo
import palette as pal
from pixel import ART, paste

# A map using every tile: 0 grass, 1 tree, 2-5 deflectors, 6-11 houses,
# 12-27 boulder pieces.
MAP = [
    [0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2],
    [0, 1, 0, 0, 6, 7, 0, 0, 0, 1, 0, 0, 0],
    [0, 0, 12, 13, 14, 0, 0, 0, 8, 0, 0, 0, 0],
    [0, 0, 15, 16, 17, 0, 9, 0, 0, 0, 3, 0, 4],
    [1, 0, 0, 0, 0, 0, 0, 18, 19, 0, 0, 0, 0],
    [0, 0, 10, 0, 0, 1, 0, 20, 21, 0, 11, 0, 0],
    [0, 0, 0, 0, 24, 25, 0, 22, 23, 0, 0, 1, 0],
    [0, 1, 0, 0, 26, 27, 0, 0, 0, 0, 0, 0, 0],
    [0, 0, 0, 5, 0, 0, 0, 0, 1, 0, 6, 0, 0],
    [0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0],
]



def load(rel):
    return np.array(Image.open(os.path.join(ART, rel)))


def centred(dst, src, cx, cy):
    """Sprites are placed by their centre, as the game's actors are."""
    h, w = src.shape
    paste(dst, src, int(cx) - w // 2, int(cy) - h // 2)


def digits(dst, value, right, top, min_digits=0):
    """A right-aligned number as the game sets it: 9-pixel digits, 3 apart."""
    s = str(max(value, 0)).rjust(min_digits, "0")
    x = right - 12 * len(s)
    for ch in s:
        paste(dst, load("digits/digit%s.png" % ch), x, top)
        x += 12


def play_field(tv_frame=8):
    a = load("playfield.png").copy()
    for r, row in enumerate(MAP):
        for c, t in enumerate(row):
            paste(a, load("tiles/tile%02d.png" % t), geo.MAP_ORIGIN_X + c * geo.CELL_SIZE, geo.MAP_ORIGIN_Y + r * geo.CELL_SIZE,
                  transparent=False)
    centred(a, load("deflectors/offer2.png"), geo.TRAY_X, geo.TRAY_Y)
    if tv_frame >= 0:       # -1: nothing on the air, the dead screen shows
        centred(a, load("tv/tv%d.png" % tv_frame), geo.TV_X, geo.TV_Y)
    centred(a, load("digits/colon.png"), geo.CLOCK_COLON_X, geo.CLOCK_COLON_Y)
    digits(a, 7, geo.HOUSES_LEFT_X, geo.STATUS_ROW_Y, 2)
    digits(a, 12345, geo.SCORE_X, geo.STATUS_ROW_Y)
    digits(a, 3, geo.CLOCK_X, geo.STATUS_ROW_Y, 2)
    digits(a, 58, geo.CLOCK_X + geo.CLOCK_SECONDS_GAP, geo.STATUS_ROW_Y, 2)
    for x in (370, 350, 330, 310, 290):
        centred(a, load("pulses/pulse2.png"), x, 20)
    for y in (40, 60):
        centred(a, load("pulses/pulse1.png"), 319, y)
    centred(a, load("pulses/pulse0.png"), 120, 245)
    centred(a, load("pulses/pulse3.png"), 45, 220)
    centred(a, load("deflectors/carried1.png"), 232, 230)
    return a


def screens():
    """(name, picture) of every full screen the game shows outside play."""
    out = []
    a = load("screens/titlebg.png").copy()
    paste(a, load("screens/slogan.png"), 66, 110)
    out.append(("title", a))
    a = load("screens/titlebg.png").copy()
    paste(a, load("screens/gameover.png"), 86, 110)
    a[11:28, 315:405] = pal.PANEL
    digits(a, 1234, 400, 13)
    out.append(("gameover", a))
    # The photograph follows the level number modulo 3, the banner modulo 5:
    # levels 4 to 9 show every photograph and five of the banners.
    photo_at = {0: (1, 9, 99), 1: (2, 9, 100), 2: (3, 9, 99)}
    for level in range(4, 10):
        n, x, y = photo_at[level % 3]
        a = load("screens/levelbg.png").copy()
        paste(a, load("screens/photo%d.png" % n), x, y)
        paste(a, load("banners/banner%d.png" % (level % 5)), 200, 105)
        out.append(("level%d" % level, a))
    # The sixth banner is never shown in the game; look at it anyway.
    a = load("screens/levelbg.png").copy()
    paste(a, load("screens/photo1.png"), 9, 99)
    paste(a, load("banners/banner5.png"), 200, 105)
    out.append(("banner5", a))
    return out


def write(folder, name, a, scale, grey):
    img = Image.fromarray(pal.to_rgb(a))
    img = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
    path = os.path.join(folder, name + ".png")
    img.save(path)
    print("wrote", path)
    if grey:
        path = os.path.join(folder, name + "-grey.png")
        img.convert("L").save(path)
        print("wrote", path)


def main():
    args = sys.argv[1:]
    grey = "--grey" in args
    args = [a for a in args if a != "--grey"]
    folder = args[0] if args else "/tmp/preview"
    scale = int(args[1]) if len(args) > 1 else 2
    tv = int(args[2]) if len(args) > 2 else 8
    os.makedirs(folder, exist_ok=True)
    write(folder, "play", play_field(tv), scale, grey)
    for name, a in screens():
        write(folder, name, a, scale, grey)


if __name__ == "__main__":
    main()
