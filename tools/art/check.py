#!/usr/bin/python3
"""Check the committed art against what the game expects of it.

Every picture must have its exact size, be an indexed PNG carrying the game
palette, and use the transparent key 236 exactly as its role demands:

- opaque pictures never hold it, because an opaque blit would paint it as
  bright magenta;
- see-through sprites hold it at some pixel other than the last one (the
  loader ignores the last pixel when it decides whether a picture is
  transparent);
- cut-outs (lettering, banners) are surrounded by it: their content never
  touches the edge, and no opaque pixel next to the key is magenta-tinged,
  which is what smoothing against the key would leave.

    /usr/bin/python3 tools/art/check.py        exit status 1 on any fault
"""

import os
import sys

import numpy as np
from PIL import Image

import palette as pal
from pixel import ART

OPAQUE, TRANSPARENT, CUTOUT = "opaque", "transparent", "cutout"


def expected():
    """(path under resources/art, width, height, transparency) of every picture."""
    out = [("playfield.png", 420, 300, OPAQUE)]
    out += [("digits/digit%d.png" % d, 9, 13, TRANSPARENT) for d in range(10)]
    out += [("digits/colon.png", 3, 7, TRANSPARENT)]
    out += [("deflectors/offer%d.png" % k, 20, 18, OPAQUE) for k in range(4)]
    out += [("deflectors/carried%d.png" % k, 25, 25, TRANSPARENT) for k in range(4)]
    out += [("tiles/tile%02d.png" % t, 25, 25, OPAQUE) for t in range(28)]
    out += [("tv/tv%d.png" % i, 59, 48, TRANSPARENT if i < 5 else OPAQUE) for i in range(9)]
    out += [("pulses/pulse%d.png" % i, 13, 13, TRANSPARENT) for i in range(4)]
    out += [("screens/levelbg.png", 420, 300, OPAQUE),
            ("screens/photo1.png", 270, 195, OPAQUE),
            ("screens/photo2.png", 267, 194, OPAQUE),
            ("screens/photo3.png", 268, 195, OPAQUE),
            ("screens/slogan.png", 288, 117, CUTOUT),
            ("screens/titlebg.png", 420, 300, OPAQUE),
            ("screens/gameover.png", 210, 66, CUTOUT)]
    out += [("banners/banner%d.png" % i, 199, 64, CUTOUT) for i in range(6)]
    return out


def check_palette(faults):
    path = pal.GPL_PATH
    with open(path) as f:
        lines = f.read().splitlines()
    if lines[:3] != ["GIMP Palette", "Name: " + pal.NAME, "Columns: 16"]:
        faults.append("palette.gpl: header is %r" % lines[:3])
    cols = pal.read_gpl(path)
    if cols != pal.COLOURS:
        faults.append("palette.gpl is stale: run tools/art/palette.py")
    if len(cols) != 256 or len(set(cols)) != 256:
        faults.append("palette.gpl: %d colours, %d distinct" % (len(cols), len(set(cols))))
    fixed = {pal.WHITE: (255, 255, 255), pal.KEY: (255, 0, 255), pal.BLACK: (0, 0, 0)}
    for i, c in fixed.items():
        if i < len(cols) and cols[i] != c:
            faults.append("palette.gpl: colour %d is %r, must be %r" % (i, cols[i], c))
    keys = [i for i, c in enumerate(cols) if c == (255, 0, 255)]
    if keys != [pal.KEY]:
        faults.append("palette.gpl: (255, 0, 255) at %r, must be only at %d" % (keys, pal.KEY))


def load_indexed(rel, faults):
    path = os.path.join(ART, rel)
    if not os.path.exists(path):
        faults.append("%s: missing" % rel)
        return None
    img = Image.open(path)
    if img.mode != "P":
        faults.append("%s: mode %s, must be indexed (P)" % (rel, img.mode))
        return None
    p = img.getpalette()
    if p is None or p[:768] != pal.flat():
        faults.append("%s: embedded palette is not the game palette" % rel)
    return np.array(img)


def check_indexed(rel, w, h, kind, faults):
    a = load_indexed(rel, faults)
    if a is None:
        return
    if a.shape != (h, w):
        faults.append("%s: %dx%d, must be %dx%d" % (rel, a.shape[1], a.shape[0], w, h))
    keyed = a == pal.KEY
    if kind == OPAQUE:
        if keyed.any():
            ys, xs = np.nonzero(keyed)
            faults.append("%s: opaque picture holds %d pixels of index 236, first (%d, %d)"
                          % (rel, keyed.sum(), xs[0], ys[0]))
        return
    if not keyed.ravel()[:-1].any():
        faults.append("%s: needs transparent pixels (236) but has none" % rel)
    if keyed.all():
        faults.append("%s: nothing but transparency" % rel)
    if kind == CUTOUT:
        border = np.concatenate([a[0], a[-1], a[:, 0], a[:, -1]])
        if not (border == pal.KEY).all():
            faults.append("%s: content touches the picture's edge" % rel)
        near_key = ~keyed & np.any([np.roll(keyed, s, ax) for s in (1, -1) for ax in (0, 1)], axis=0)
        rgb = pal.to_rgb(a).astype(int)
        pink = (rgb[..., 0] > 150) & (rgb[..., 2] > 150) & (rgb[..., 1] < 90)
        if (near_key & pink).any():
            faults.append("%s: %d magenta-tinged edge pixels" % (rel, (near_key & pink).sum()))


def check_rgba(rel, w, h, faults):
    path = os.path.join(ART, rel)
    if not os.path.exists(path):
        faults.append("%s: missing" % rel)
        return None
    img = Image.open(path)
    if img.mode != "RGBA" or img.size != (w, h):
        faults.append("%s: %s %dx%d, must be RGBA %dx%d" % (rel, img.mode, img.width, img.height, w, h))
        return None
    alpha = np.array(img)[:, :, 3]
    if not np.isin(alpha, (0, 255)).all():
        faults.append("%s: alpha must be 0 or 255 (no smeared edges)" % rel)
    return alpha


def check_cursor(faults):
    alpha = check_rgba("cursor.png", 32, 32, faults)
    path = os.path.join(ART, "cursor.hotspot")
    if not os.path.exists(path):
        faults.append("cursor.hotspot: missing")
        return
    with open(path) as f:
        parts = f.read().split()
    if len(parts) != 2 or not all(p.isdigit() for p in parts):
        faults.append("cursor.hotspot: must read \"X Y\"")
        return
    x, y = int(parts[0]), int(parts[1])
    if not (0 <= x < 32 and 0 <= y < 32):
        faults.append("cursor.hotspot: (%d, %d) is off the cursor" % (x, y))
    elif alpha is not None and alpha[y, x] == 0:
        faults.append("cursor.hotspot: (%d, %d) is a transparent pixel" % (x, y))


def check_grass_wraps(faults):
    """Grass repeats across the map; its opposite edges must continue each
    other as well as any two neighbouring columns inside the tile do."""
    path = os.path.join(ART, "tiles/tile00.png")
    if not os.path.exists(path):
        return
    rgb = pal.to_rgb(np.array(Image.open(path))).astype(float)
    inner = np.abs(np.diff(rgb, axis=1)).mean()
    seam_x = np.abs(rgb[:, 0] - rgb[:, -1]).mean()
    seam_y = np.abs(rgb[0, :] - rgb[-1, :]).mean()
    if max(seam_x, seam_y) > 1.6 * inner:
        faults.append("tile00.png: grass shows a seam (%.1f vs %.1f inside)" % (max(seam_x, seam_y), inner))


# Open sides of the four deflector kinds, as the map's rules have them.
DEFLECTOR_SIDES = {0: "right bottom", 1: "left bottom", 2: "left top", 3: "top right"}

# Where the level-complete screen puts its pictures: the frame painted on
# the background around the photograph (with its shadow), and the banner's
# top-left corner.
PHOTO_FRAME = (4, 94, 285, 299)       # x0, y0, x1, y1, inclusive
BANNER_AT = (200, 105)


def side_middles(a):
    h, w = a.shape
    return {"left": a[h // 2, 0], "right": a[h // 2, w - 1], "top": a[0, w // 2], "bottom": a[h - 1, w // 2]}


def check_deflectors(faults):
    """Each deflector's pipe leaves its cell through the middles of its two
    open sides and only there, on the map and in the hand; the offered one
    stays inside the slot's frame."""
    grass = set(pal.RAMP["grass"])
    for kind, sides in DEFLECTOR_SIDES.items():
        for rel, empty in (("tiles/tile%02d.png" % (kind + 2), lambda i: i in grass),
                           ("deflectors/carried%d.png" % kind, lambda i: i == pal.KEY)):
            path = os.path.join(ART, rel)
            if not os.path.exists(path):
                continue
            for side, i in side_middles(np.array(Image.open(path))).items():
                if (side in sides.split()) == empty(int(i)):
                    faults.append("%s: the middle of the %s side is %s" % (
                        rel, side, "empty but open" if empty(int(i)) else "covered but closed"))
        path = os.path.join(ART, "deflectors/offer%d.png" % kind)
        if os.path.exists(path):
            a = np.array(Image.open(path))
            frame = np.concatenate([a[0], a[-1], a[:, 0], a[:, -1]])
            if not np.isin(frame, (pal.RAMP["panel"][0], pal.RAMP["panel"][4])).all():
                faults.append("offer%d.png: the pipe runs over the slot's frame" % kind)


def check_rocks(faults):
    """A rock piece blocks its whole cell, so it must look like rock across
    it: at most a quarter of it may show the grass around the stone."""
    grass = pal.RAMP["grass"]
    for t in range(12, 28):
        path = os.path.join(ART, "tiles/tile%02d.png" % t)
        if os.path.exists(path):
            share = np.isin(np.array(Image.open(path)), grass).mean()
            if share > 0.25:
                faults.append("tile%02d.png: a rock piece that is %d%% grass" % (t, round(share * 100)))


def check_banners_clear_of_photo(faults):
    x0, y0, x1, y1 = PHOTO_FRAME
    for i in range(6):
        path = os.path.join(ART, "banners/banner%d.png" % i)
        if not os.path.exists(path):
            continue
        ys, xs = np.nonzero(np.array(Image.open(path)) != pal.KEY)
        xs, ys = xs + BANNER_AT[0], ys + BANNER_AT[1]
        over = (xs >= x0) & (xs <= x1) & (ys >= y0) & (ys <= y1)
        if over.any():
            faults.append("banner%d.png: %d pixels over the framed photograph" % (i, over.sum()))


def check_title_plate(faults):
    """The score box on the title background is exactly the panel colour,
    so the game's fill on the game-over screen changes nothing around it."""
    path = os.path.join(ART, "screens/titlebg.png")
    if os.path.exists(path) and (np.array(Image.open(path))[11:28, 315:405] != pal.PANEL).any():
        faults.append("titlebg.png: score box (315, 11, 90 x 17) is not all index %d" % pal.PANEL)


def run():
    faults = []
    check_palette(faults)
    for rel, w, h, kind in expected():
        check_indexed(rel, w, h, kind, faults)
    check_cursor(faults)
    check_rgba("icon.png", 64, 64, faults)
    check_grass_wraps(faults)
    check_title_plate(faults)
    check_deflectors(faults)
    check_rocks(faults)
    check_banners_clear_of_photo(faults)
    return faults


def main():
    faults = run()
    for f in faults:
        print("FAULT", f)
    n = len(expected()) + 3
    print("%d pictures checked, %d faults" % (n, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
