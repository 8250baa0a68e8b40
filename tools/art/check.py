#!/usr/bin/python3
"""Check the committed art against what the game expects of it.

Every indexed picture must have its exact size, be an indexed PNG carrying
the game palette, and use the transparent key 236 exactly as its role
demands: pictures with transparency must hold it at some pixel other than
the last one (the loader ignores the last pixel when it decides whether a
picture is transparent), and opaque pictures must not hold it at all,
because an opaque blit would paint it as bright magenta.

    /usr/bin/python3 tools/art/check.py        exit status 1 on any fault
"""

import os
import re
import sys

import numpy as np
from PIL import Image

import palette as pal
from pixel import ART, ROOT

OPAQUE, TRANSPARENT = "opaque", "transparent"


def expected():
    """(relative path, width, height, transparency) of every picture."""
    out = [("playfield.png", 420, 300, OPAQUE)]
    out += [("digits/digit%d.png" % d, 9, 13, TRANSPARENT) for d in range(10)]
    out += [("digits/colon.png", 3, 7, TRANSPARENT)]
    out += [("deflectors/offer%d.png" % k, 20, 18, OPAQUE) for k in range(4)]
    out += [("deflectors/carried%d.png" % k, 25, 25, TRANSPARENT) for k in range(4)]
    out += [("tiles/tile%02d.png" % t, 25, 25, OPAQUE) for t in range(28)]
    out += [("tv/tv%d.png" % i, 59, 48, TRANSPARENT if i < 5 else OPAQUE) for i in range(9)]
    out += [("pulses/pulse%d.png" % i, 13, 13, TRANSPARENT) for i in range(4)]
    return out


def check_palette(faults):
    path = os.path.join(ROOT, "resources", "palette.gpl")
    with open(path) as f:
        lines = f.read().splitlines()
    if lines[:3] != ["GIMP Palette", "Name: " + pal.NAME, "Columns: 16"]:
        faults.append("palette.gpl: header is %r" % lines[:3])
    cols = []
    for ln in lines[3:]:
        m = re.match(r"\s*(\d+)\s+(\d+)\s+(\d+)", ln)
        if m:
            cols.append(tuple(int(v) for v in m.groups()))
    if cols != pal.COLOURS:
        faults.append("palette.gpl is stale: run tools/art/palette.py")
    if len(cols) != 256 or len(set(cols)) != 256:
        faults.append("palette.gpl: %d colours, %d distinct" % (len(cols), len(set(cols))))
    fixed = {0: (255, 255, 255), 236: (255, 0, 255), 255: (0, 0, 0)}
    for i, c in fixed.items():
        if i < len(cols) and cols[i] != c:
            faults.append("palette.gpl: colour %d is %r, must be %r" % (i, cols[i], c))
    keys = [i for i, c in enumerate(cols) if c == (255, 0, 255)]
    if keys != [236]:
        faults.append("palette.gpl: (255, 0, 255) at %r, must be only at 236" % keys)


def check_indexed(rel, w, h, kind, faults):
    path = os.path.join(ART, rel)
    if not os.path.exists(path):
        faults.append("%s: missing" % rel)
        return
    img = Image.open(path)
    if img.mode != "P":
        faults.append("%s: mode %s, must be indexed (P)" % (rel, img.mode))
        return
    if img.size != (w, h):
        faults.append("%s: %dx%d, must be %dx%d" % (rel, img.width, img.height, w, h))
    p = img.getpalette()
    if p is None or p[:768] != pal.flat():
        faults.append("%s: embedded palette is not the game palette" % rel)
    a = np.array(img)
    keyed = (a.ravel()[:-1] == pal.TRANSPARENT).any()
    if kind == TRANSPARENT and not keyed:
        faults.append("%s: needs transparent pixels (236) but has none" % rel)
    if kind == OPAQUE and (a == pal.TRANSPARENT).any():
        n = int((a == pal.TRANSPARENT).sum())
        faults.append("%s: opaque picture holds %d pixels of index 236" % (rel, n))
    if kind == TRANSPARENT and (a != pal.TRANSPARENT).sum() == 0:
        faults.append("%s: nothing but transparency" % rel)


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
        m = re.fullmatch(r"(\d+) (\d+)\n?", f.read())
    if not m:
        faults.append("cursor.hotspot: must read \"X Y\"")
        return
    x, y = int(m.group(1)), int(m.group(2))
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
    rgb = np.array(pal.COLOURS, dtype=float)[np.array(Image.open(path))]
    inner = np.abs(np.diff(rgb, axis=1)).mean()
    seam_x = np.abs(rgb[:, 0] - rgb[:, -1]).mean()
    seam_y = np.abs(rgb[0, :] - rgb[-1, :]).mean()
    if max(seam_x, seam_y) > 1.6 * inner:
        faults.append("tile00.png: grass shows a seam (%.1f vs %.1f inside)" % (max(seam_x, seam_y), inner))


def run():
    faults = []
    check_palette(faults)
    for rel, w, h, kind in expected():
        check_indexed(rel, w, h, kind, faults)
    check_cursor(faults)
    check_rgba("icon.png", 64, 64, faults)
    check_grass_wraps(faults)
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
