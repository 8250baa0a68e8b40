#!/usr/bin/python3
"""Check the committed full-screen pictures and banners against what the
game expects of them: exact sizes, indexed PNGs carrying the game palette,
the colour key only where a picture is meant to be see-through, and the
calm places the game draws into left as they must be.

Exit status 0 when all is well; every problem is printed.
"""

import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)
import artlib as A  # noqa: E402

KEY = A.KEY

# path, size, has a transparent surround
PICTURES = [
    ("resources/art/screens/levelbg.png", (420, 300), False),
    ("resources/art/screens/photo1.png", (270, 195), False),
    ("resources/art/screens/photo2.png", (267, 194), False),
    ("resources/art/screens/photo3.png", (268, 195), False),
    ("resources/art/screens/slogan.png", (288, 117), True),
    ("resources/art/screens/titlebg.png", (420, 300), False),
    ("resources/art/screens/gameover.png", (210, 66), True),
] + [("resources/art/banners/banner%d.png" % i, (199, 64), True) for i in range(6)]


def check_picture(path, size, cutout, pal):
    problems = []
    full = os.path.join(ROOT, path)
    if not os.path.exists(full):
        return ["%s: missing" % path]
    im = Image.open(full)
    if im.mode != "P":
        return ["%s: mode %s, want P (indexed)" % (path, im.mode)]
    if im.size != size:
        problems.append("%s: %dx%d, want %dx%d" % ((path,) + im.size + size))
    got = np.array(im.getpalette()[:768], dtype=np.uint8).reshape(-1, 3)
    if got.shape != (256, 3) or (got != pal).any():
        problems.append("%s: embedded palette differs from resources/palette.gpl" % path)
    px = np.asarray(im)
    keyed = px == KEY
    if not cutout:
        if keyed.any():
            ys, xs = np.nonzero(keyed)
            problems.append("%s: opaque picture uses the colour key at %d pixels, first (%d, %d)"
                            % (path, keyed.sum(), xs[0], ys[0]))
        return problems
    # A cutout needs a see-through surround and real content inside it.
    border = np.concatenate([px[0], px[-1], px[:, 0], px[:, -1]])
    if not (border == KEY).all():
        problems.append("%s: content touches the picture's edge" % path)
    if keyed.all() or not keyed.any():
        problems.append("%s: no transparent surround or no content" % path)
    # A clean edge: no opaque pixel next to the key may be pinkish, which is
    # what antialiasing against the magenta would leave.
    edge = ~keyed & (A.dilate(keyed, 1))
    rgb = pal[px].astype(int)
    pink = (rgb[..., 0] > 150) & (rgb[..., 2] > 150) & (rgb[..., 1] < 90)
    if (edge & pink).any():
        problems.append("%s: %d magenta-tinged edge pixels" % (path, (edge & pink).sum()))
    return problems


def check_title_plate(pal):
    """The score box on the title background is exactly the panel colour,
    so the game's fill on the game-over screen changes nothing around it."""
    px = np.asarray(Image.open(os.path.join(ROOT, "resources/art/screens/titlebg.png")))
    box = px[11:28, 315:405]
    if (box != A.PANEL).any():
        return ["titlebg.png: score box (315, 11, 90 x 17) is not all index %d" % A.PANEL]
    return []


def main():
    pal = A.read_gpl(A.PALETTE_PATH)
    problems = []
    for path, size, cutout in PICTURES:
        problems += check_picture(path, size, cutout, pal)
    if not any("titlebg" in p for p in problems):
        problems += check_title_plate(pal)
    for p in problems:
        print(p)
    print("%d pictures checked, %d problems" % (len(PICTURES), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
