#!/usr/bin/python3
"""Compose a play-field frame the way the game draws it (frame, a sample
map with every tile, pulses, offer, television, numbers, carried
deflector) and write it scaled up, for looking at the art together.

    /usr/bin/python3 tools/art/preview.py [out.png] [scale] [tv picture, -1 for none]
"""

import glob
import os
import sys

import numpy as np
from PIL import Image

from pixel import ART, paste, to_rgb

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
    h, w = src.shape
    paste(dst, src, int(cx) - w // 2, int(cy) - h // 2)


def digits(dst, value, right, top, min_digits=0):
    s = str(max(value, 0)).rjust(min_digits, "0")
    x = right - 12 * len(s)
    for ch in s:
        paste(dst, load("digits/digit%s.png" % ch), x, top)
        x += 12


def compose(tv_frame=8):
    a = load("playfield.png").copy()
    for r, row in enumerate(MAP):
        for c, t in enumerate(row):
            paste(a, load("tiles/tile%02d.png" % t), 7 + c * 25, 8 + r * 25, transparent=False)
    centred(a, load("deflectors/offer2.png"), 380, 183)
    if tv_frame >= 0:       # -1: nothing on the air, the dead screen shows
        centred(a, load("tv/tv%d.png" % tv_frame), 378, 225)
    centred(a, load("digits/colon.png"), 310, 288)
    digits(a, 7, 179, 281, 2)
    digits(a, 12345, 262, 281)
    digits(a, 3, 308, 281, 2)
    digits(a, 58, 337, 281, 2)
    for x in (370, 350, 330, 310, 290):
        centred(a, load("pulses/pulse2.png"), x, 20)
    for y in (40, 60):
        centred(a, load("pulses/pulse1.png"), 319, y)
    centred(a, load("pulses/pulse0.png"), 120, 245)
    centred(a, load("pulses/pulse3.png"), 45, 220)
    centred(a, load("deflectors/carried1.png"), 232, 230)
    return a


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/preview.png"
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    tv = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    rgb = to_rgb(compose(tv))
    img = Image.fromarray(rgb)
    img.resize((img.width * scale, img.height * scale), Image.NEAREST).save(out)
    print("wrote", out)


if __name__ == "__main__":
    main()
