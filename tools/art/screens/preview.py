#!/usr/bin/python3
"""Compose the screens as the player sees them, from the committed PNGs,
and write them twice the size (nearest neighbour) into a folder, /tmp by
default: title, game over with a score, and the level-complete screen with
each photograph and banner pairing the game can show."""

import os
import sys

import numpy as np
from PIL import Image

import artlib as A


def load(path):
    im = Image.open(path)
    assert im.mode == "P", path
    return np.asarray(im).copy()


def blit(dst, src, x, y):
    h, w = src.shape
    region = dst[y:y + h, x:x + w]
    m = src != A.KEY
    region[m] = src[m]


def digits(dst, value, right, y, ink=0):
    """The score as the game draws it: 9 x 13 digit pictures, spacing 3,
    right-aligned. Uses the game's digit pictures when they exist, else a
    plain seven-segment stand-in."""
    folder = os.path.join(A.ROOT, "resources", "art", "digits")
    if os.path.exists(os.path.join(folder, "digit0.png")):
        x = right
        for ch in reversed(str(value)):
            x -= 9
            blit(dst, load(os.path.join(folder, "digit%s.png" % ch)), x, y)
            x -= 3
        return
    seg = {"a": (1, 0, 7, 2), "b": (7, 1, 9, 6), "c": (7, 7, 9, 12), "d": (1, 11, 7, 13),
           "e": (0, 7, 2, 12), "f": (0, 1, 2, 6), "g": (1, 5, 7, 8)}
    on = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
          "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg"}
    x = right
    for ch in reversed(str(value)):
        x -= 9
        for s in on[ch]:
            x0, y0, x1, y1 = seg[s]
            dst[y + y0:y + y1, x + x0:x + x1] = ink
        x -= 3


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp"
    s = A.SCREENS
    pics = {n: load(os.path.join(s, n + ".png")) for n in
            ("levelbg", "photo1", "photo2", "photo3", "slogan", "titlebg", "gameover")}
    pal = np.array(Image.open(os.path.join(s, "titlebg.png")).getpalette()[:768]).reshape(256, 3)
    banners = [load(os.path.join(A.BANNERS, "banner%d.png" % i)) for i in range(6)]

    def save(name, idx):
        im = Image.fromarray(pal[idx].astype(np.uint8)).resize((A.W * 2, A.H * 2), Image.NEAREST)
        p = os.path.join(out, name)
        im.save(p)
        print("wrote", p)

    scr = pics["titlebg"].copy()
    blit(scr, pics["slogan"], 68, 112)
    save("preview_title.png", scr)

    scr = pics["titlebg"].copy()
    blit(scr, pics["gameover"], 88, 112)
    scr[11:28, 315:405] = A.PANEL
    digits(scr, 1234, 400, 13)
    save("preview_gameover.png", scr)

    photo_at = {"photo1": (9, 99), "photo2": (9, 100), "photo3": (9, 99)}
    for level in range(4, 10):
        scr = pics["levelbg"].copy()
        name = ("photo1", "photo2", "photo3")[level % 3]
        blit(scr, pics[name], *photo_at[name])
        blit(scr, banners[level % 5], 200, 105)
        save("preview_level%d.png" % level, scr)
    # the sixth banner is never shown in the game; look at it anyway
    scr = pics["levelbg"].copy()
    blit(scr, pics["photo1"], 9, 99)
    blit(scr, banners[5], 200, 105)
    save("preview_banner5.png", scr)


if __name__ == "__main__":
    main()
