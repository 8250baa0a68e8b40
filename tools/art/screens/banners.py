#!/usr/bin/python3
"""The sponsor's promotional banners (set 246, pictures 0-5), shown on the
level-complete screen at (200, 105), where the picture's box reaches over
the framed photograph: the plate itself keeps to the right of the frame,
the rest of the picture is see-through, so the photograph stays whole.

Each is a small enamel-like plate with its copy in two parts, each wrapped
onto two lines where it must, and the Solvind sun-and-signal emblem where
the copy leaves room for it; a stippled drop shadow to the lower right lets
the light background show through, as a half-transparent shadow would,
without any colour but the key around it.
"""

import numpy as np

import artlib as A

W, H = 199, 64
# The game draws the banner at x 200; the photograph's frame and its shadow
# end at x 286 of the screen, so nothing of the banner may stand left of
# banner x 87.
FRAME_RIGHT = 287 - 200
PLATE = (88, 1, 194, 58)         # x0, y0, x1, y1 (exclusive)
OUTLINE = (8, 10, 24)

COPY = [
    ("Solvind digital-tv", "Skarp bild i hela Sverige", "blue"),
    ("Fler kanaler", "in i varje hem", "red"),
    ("Kristallklar bild", "med Solvind digital-tv", "teal"),
    ("Solvind sänder", "dygnet runt, året om", "blue"),
    ("Byt till digitalt!", "Enkelt med Solvind", "violet"),
    ("Tv för alla", "från Ystad till Kiruna", "red"),
]

PLATES = {
    # dark -> light: body, gloss
    "blue": [(0.0, (120, 160, 222)), (0.48, (58, 92, 168)), (0.52, (38, 62, 128)), (1.0, (24, 40, 92))],
    "red": [(0.0, (240, 130, 104)), (0.48, (196, 62, 42)), (0.52, (156, 44, 30)), (1.0, (104, 26, 20))],
    "teal": [(0.0, (110, 220, 236)), (0.48, (20, 150, 178)), (0.52, (0, 112, 140)), (1.0, (0, 62, 84))],
    "violet": [(0.0, (190, 150, 214)), (0.48, (110, 72, 140)), (0.52, (86, 54, 116)), (1.0, (50, 30, 76))],
}

TITLE = [(0.0, (255, 252, 224)), (0.5, (255, 226, 120)), (1.0, (246, 176, 52))]
LINE2 = [(0.0, (255, 255, 255)), (1.0, (210, 222, 240))]


def rounded(x0, y0, x1, y1, r):
    def fn(d, s):
        d.rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=r * s, fill=255)
    return fn


def wrap(name, size, smallest, text, width):
    """The text as one line at the largest size from `size` down to
    `smallest` that fits, or else as two lines split at the space that
    balances them best, at the largest size where both fit."""
    for s in range(size, smallest - 1, -1):
        if A.text_width(text, A.font(name, s)) <= width:
            return [text], A.font(name, s)
    words = text.split()
    splits = [(" ".join(words[:k]), " ".join(words[k:])) for k in range(1, len(words))]
    for s in range(size, 7, -1):
        f = A.font(name, s)
        fitting = [p for p in splits if max(A.text_width(t, f) for t in p) <= width]
        if fitting:
            best = min(fitting, key=lambda p: abs(A.text_width(p[0], f) - A.text_width(p[1], f)))
            return list(best), f
    return [text], A.font(name, 8)


def emblem(rgb, m, cx, cy, small=False):
    """A sun with signal arcs: the sponsor's mark."""
    r0, arcs = (4.5, (8, 12)) if small else (8, (13, 18))
    sun = A.shape_mask(H, W, A.ellipse(cx - 3, cy + 3, r0, r0))
    sh = A.relief(sun, 1.5)
    col = A.ramp(sh, [(-1, (214, 120, 24)), (0, (250, 190, 52)), (1, (255, 246, 190))])
    ring = A.dilate(sun > 0.3, 1.5)
    rgb[ring] = OUTLINE
    core = sun > 0.3
    rgb[core] = col[core]
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.hypot(xx - (cx - 3), yy - (cy + 3))
    ang = np.arctan2(yy - (cy + 3), xx - (cx - 3))
    quad = (ang < -0.15) & (ang > -np.pi / 2 + 0.15)
    for r in arcs:
        arc = (np.abs(d - r) < (1.0 if small else 1.25)) & quad
        rgb[A.dilate(arc, 1) & ~core & ~ring] = OUTLINE
        rgb[arc] = (230, 250, 255)
        m |= A.dilate(arc, 1)
    m |= ring


def build(i):
    line1, line2, colour = COPY[i]
    x0, y0, x1, y1 = PLATE
    plate = A.shape_mask(H, W, rounded(x0, y0, x1, y1, 7)) > 0.5
    rgb = np.zeros((H, W, 3))
    m = np.zeros((H, W), bool)

    # stippled shadow, offset toward the lower right
    sh = A.shift(plate, 4, 4, False) & ~plate
    yy, xx = np.mgrid[0:H, 0:W]
    sh &= (xx + yy) % 2 == 0
    rgb[sh] = (10, 12, 24)
    m |= sh

    body = A.vgrad(H, W, PLATES[colour], y0, y1)
    # soft sheen that brightens toward the top-left
    body = body * (1.0 + 0.12 * (1 - (xx - x0) / (x1 - x0)))[..., None]
    inner = A.erode(plate, 1)
    rgb[plate] = OUTLINE
    rgb[inner] = body[inner]
    bevel_hi = inner & ~A.shift(inner, 1, 1, False)
    bevel_lo = inner & ~A.shift(inner, -1, -1, False)
    rgb[bevel_hi] = A.lerp(rgb[bevel_hi], np.array([255, 255, 255]), 0.55)
    rgb[bevel_lo] = A.lerp(rgb[bevel_lo], np.array([0, 0, 0]), 0.45)
    m |= plate

    cx = (x0 + x1) // 2 + 1
    lines1, f1 = wrap("spartan-black", 14, 14, line1, x1 - x0 - 10)
    lines2, f2 = wrap("spartan-bold", 11, 10, line2, x1 - x0 - 8)
    if len(lines1) + len(lines2) == 4:
        lines1, f1 = wrap("spartan-black", 13, 13, line1, x1 - x0 - 10)
        lines2, f2 = wrap("spartan-bold", 10, 10, line2, x1 - x0 - 8)
    # Baselines by how many lines each part takes; where the copy is two
    # short lines, the sponsor's mark stands above it.
    layout = {(1, 1): ([34], [49], 14), (2, 1): ([19, 33], [48], None),
              (1, 2): ([22], [37, 49], None), (2, 2): ([14, 27], [41, 52], None)}
    tops, bottoms, mark = layout[(len(lines1), len(lines2))]
    if mark is not None:
        emblem(rgb, m, cx + 3, y0 + mark - 3, small=True)
    for y, text in zip(tops, lines1):
        c1 = A.text_cov(H, W, cx, y, text, f1, anchor="ms", ss=2)
        l1, m1 = A.lettering(c1, A.vgrad(H, W, TITLE, y - f1.size, y), outline=OUTLINE, outline_r=1.5,
                             bevel=0.35, shadow=(6, 8, 18), shadow_off=(1, 1))
        rgb = np.where(m1[..., None], l1, rgb)
        m |= m1
    for y, text in zip(bottoms, lines2):
        c2 = A.text_cov(H, W, cx, y, text, f2, anchor="ms", ss=2)
        l2, m2 = A.lettering(c2, A.vgrad(H, W, LINE2, y - f2.size, y), outline=OUTLINE, outline_r=1.2,
                             bevel=0)
        rgb = np.where(m2[..., None], l2, rgb)
        m |= m2
    assert not m[:, :FRAME_RIGHT].any(), "the banner reaches over the photograph's frame"
    return rgb, m


def main():
    pal = A.palette()
    for i in range(len(COPY)):
        rgb, m = build(i)
        A.finish_cutout(A.BANNERS + "/banner%d.png" % i, rgb, m, pal, mode="ordered", amount=8)


if __name__ == "__main__":
    main()
