#!/usr/bin/python3
"""The sponsor's promotional banners (set 246, pictures 0-5), shown on the
level-complete screen across the photograph's top-right corner.

Each is a small enamel-like plate with the Solvind sun-and-signal emblem
and two lines of copy; a stippled drop shadow to the lower right lets the
light background and the photograph show through, as a half-transparent
shadow would, without any colour but the key around it.
"""

import numpy as np

import artlib as A

W, H = 199, 64
PLATE = (1, 1, 194, 58)          # x0, y0, x1, y1 (exclusive)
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


def fit(name, size, text, width, tracking=0.0):
    while size > 8 and A.text_width(text, A.font(name, size), tracking) > width:
        size -= 1
    return A.font(name, size)


def emblem(rgb, m, cx, cy):
    """A sun with signal arcs: the sponsor's mark."""
    sun = A.shape_mask(H, W, A.ellipse(cx - 3, cy + 3, 8, 8))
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
    for r in (13, 18):
        arc = (np.abs(d - r) < 1.25) & quad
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
    # a fine rule under the first line
    m |= plate

    emblem(rgb, m, 26, 24)

    tx = 118
    f1 = fit("spartan-black", 19, line1, 140)
    c1 = A.text_cov(H, W, tx, 29, line1, f1, anchor="ms", ss=2)
    l1, m1 = A.lettering(c1, A.vgrad(H, W, TITLE, 14, 29), outline=OUTLINE, outline_r=1.8,
                         bevel=0.35, shadow=(6, 8, 18), shadow_off=(1, 2))
    rgb = np.where(m1[..., None], l1, rgb)
    f2 = fit("spartan-bold", 13, line2, 146)
    c2 = A.text_cov(H, W, tx, 48, line2, f2, anchor="ms", ss=2)
    l2, m2 = A.lettering(c2, A.vgrad(H, W, LINE2, 38, 48), outline=OUTLINE, outline_r=1.3, bevel=0)
    rgb = np.where(m2[..., None], l2, rgb)
    return rgb, m | m1 | m2


def main():
    pal = A.palette()
    for i in range(len(COPY)):
        rgb, m = build(i)
        A.finish_cutout(A.BANNERS + "/banner%d.png" % i, rgb, m, pal, mode="ordered", amount=8)


if __name__ == "__main__":
    main()
