#!/usr/bin/python3
"""The light level-complete background (set 260, picture 0).

A bright morning sky with a faint sunburst behind the heading; on the left
a wooden frame waiting for one of the three photographs, whole within the
screen; on the right, below the sponsor's plate that hangs beside the
frame, a green hill where the mast sends its signal to a red cottage. The
photographs differ by a few pixels in size, so the frame's window is lined
with a dark backing that reads as the photo's own shadow.
"""

import numpy as np

import artlib as A
from slogan import GOLD, OUTLINE

H, W = A.H, A.W
WINDOW = (9, 99, 279, 294)           # the largest photograph, x0, y0, x1, y1 (exclusive)
FRAME = (4, 94, 284, 299)            # five pixels of wood around it, clear of the screen's edges


def sky():
    img = A.vgrad(H, W, [(0.0, (128, 172, 226)), (0.3, (170, 202, 238)),
                         (0.55, (214, 230, 248)), (1.0, (238, 242, 246))])
    yy, xx = np.mgrid[0:H, 0:W]
    # sunburst behind the heading
    ang = np.arctan2(yy - 30, xx - 210)
    d = np.hypot(xx - 210, (yy - 30) * 1.3)
    rays = (np.sin(ang * 14) > 0.15) * np.exp(-d / 180.0)
    img = A.lerp(img, np.array([250, 250, 236]), A.blur(rays.astype(float), 0.8) * 0.28)
    glow = np.exp(-(d / 90.0) ** 2)
    img = A.lerp(img, np.array([255, 252, 230]), glow * 0.45)
    # soft clouds drifting on the right
    n = A.fbm(H, W, 40, 4, seed=31)
    for cx, cy, rx, ry in ((350, 96, 70, 16), (60, 70, 70, 12), (400, 190, 50, 12)):
        e = np.exp(-(((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2))
        c = np.clip((e * (0.7 + n * 0.6) - 0.45) * 3.0, 0, 1)
        shade = A.ramp(np.clip((yy - cy) / ry, -1, 1), [(-1, (255, 255, 255)), (1, (206, 216, 236))])
        img = A.put(img, c, shade)
    return img


def hill(img):
    """Right part: the mast sending to a cottage over a green hill."""
    yy, xx = np.mgrid[0:H, 0:W]
    xs = np.arange(W)
    ridge = 246 - 16 * np.exp(-((xs - 392) / 40.0) ** 2) + 3 * np.sin(xs / 17.0)
    cov = np.clip(yy - ridge[None, :] + 0.5, 0, 1) * (xx >= 284)
    n = A.fbm(H, W, 8, 3, seed=41)
    grass = A.ramp(np.clip((yy - ridge[None, :]) / 50.0 + (n - 0.5) * 0.4, 0, 1),
                   [(0, (150, 196, 84)), (0.3, (104, 160, 56)), (1, (52, 108, 36))])
    A.put(img, cov, grass)
    rim = np.clip(1 - np.abs(yy - ridge[None, :] - 0.5), 0, 1) * (xx >= 284)
    A.put(img, rim * 0.7, (196, 224, 120))

    # the mast, red and white, on the hill's crest
    mx, top, foot = 396, 188, int(ridge[396]) + 1

    def leg(side, y):
        t = (y - top) / (foot - top)
        return mx + side * (1.5 + 8 * t)
    mast = np.zeros((H, W))
    for side in (-1, 1):
        mast = np.maximum(mast, A.shape_mask(H, W, A.line([(leg(side, top), top), (leg(side, foot), foot)], 1.3)))
    y = top
    while y < foot - 4:
        y2 = min(foot, y + 8)
        mast = np.maximum(mast, A.shape_mask(H, W, A.line([(leg(-1, y), y), (leg(1, y2), y2)], 0.7)))
        mast = np.maximum(mast, A.shape_mask(H, W, A.line([(leg(1, y), y), (leg(-1, y2), y2)], 0.7)))
        y = y2
    mast = np.maximum(mast, A.shape_mask(H, W, A.line([(mx, top), (mx, top - 12)], 1.1)))
    band = ((yy - (top - 12)) // 9) % 2 == 0
    col = np.where(band[..., None], np.array([214, 52, 36]), np.array([246, 246, 240]))
    shade = np.where((xx < mx)[..., None], 1.0, 0.78)
    A.put(img, mast, col * shade)
    img[top - 13, mx] = (255, 90, 60)

    # signal rings toward the cottage
    d = np.hypot(xx - mx, yy - (top - 8))
    ang = np.arctan2(yy - (top - 8), xx - mx)
    # towards the cottage, and low enough to stay clear of the banner
    sel = (np.cos(ang) < -0.2) & (np.sin(ang) > -0.3)
    for k, r in enumerate((10, 18, 27, 37)):
        a = np.exp(-((d - r) / 0.9) ** 2) * sel * (1 - k * 0.18)
        A.put(img, A.blur(a, 1.0) * 0.5, (40, 150, 200))
        A.put(img, a * 0.9, (20, 200, 230))

    # the cottage: Falu red, white corners, a dark roof with an aerial
    hx, hb = 306, int(ridge[330]) + 12
    hw, hh = 36, 19
    body = A.shape_mask(H, W, A.rect(hx, hb - hh, hx + hw, hb))
    wall = np.where((xx < hx + hw - 10)[..., None], np.array([176, 50, 34]), np.array([132, 36, 26]))
    A.put(img, body, wall)
    for cx in (hx, hx + hw - 2):
        A.put(img, A.shape_mask(H, W, A.rect(cx, hb - hh, cx + 2, hb)), (244, 240, 228))
    roof = A.shape_mask(H, W, A.poly([(hx - 4, hb - hh + 1), (hx + hw / 2 - 2, hb - hh - 11),
                                      (hx + hw + 4, hb - hh + 1)]))
    rs = np.where((xx < hx + hw / 2 - 2)[..., None], np.array([70, 60, 66]), np.array([44, 38, 46]))
    A.put(img, roof, rs)
    A.put(img, A.shape_mask(H, W, A.line([(hx - 4, hb - hh + 1), (hx + hw / 2 - 2, hb - hh - 11)], 0.9)),
          (120, 110, 112))
    for wx in (hx + 6, hx + 17):
        A.put(img, A.shape_mask(H, W, A.rect(wx, hb - hh + 5, wx + 5, hb - hh + 10)), (244, 240, 228))
        A.put(img, A.shape_mask(H, W, A.rect(wx + 1, hb - hh + 6, wx + 4, hb - hh + 9)), (255, 226, 130))
    A.put(img, A.shape_mask(H, W, A.rect(hx + 12, hb - 9, hx + 16, hb)), (92, 60, 40))
    ax, ay = hx + 8, hb - hh - 7
    A.put(img, A.shape_mask(H, W, A.line([(ax, ay), (ax, ay - 12)], 0.9)), (60, 60, 70))
    for k, half in enumerate((6, 5, 4, 3)):
        yk = ay - 12 + k * 2.5
        A.put(img, A.shape_mask(H, W, A.line([(ax - half, yk), (ax + half, yk)], 0.7)), (60, 60, 70))
    # a birch beside it
    bx = 360
    A.put(img, A.shape_mask(H, W, A.line([(bx, hb + 1), (bx + 1, hb - 34)], 2.0)), (236, 232, 220))
    for k in range(5):
        img[hb - 5 - k * 6, bx - 1:bx + 1] = (40, 40, 40)
    crown = np.zeros((H, W))
    rng = np.random.default_rng(5)
    for _ in range(26):
        cx, cy = bx + rng.normal(0, 7), hb - 36 + rng.normal(0, 7)
        crown = np.maximum(crown, A.shape_mask(H, W, A.ellipse(cx, cy, 4.5, 3.5)))
    sh = A.relief(crown, 2.5)
    A.put(img, crown, A.ramp(sh, [(-1, (46, 106, 44)), (0, (96, 154, 58)), (1, (176, 210, 96))]))


def mount(img):
    """A plain wooden frame around the photograph, whole on every side
    within the screen: lit on its top and left, in shade on its bottom and
    right, mitred at the corners, and casting a thin shadow down-right."""
    fx0, fy0, fx1, fy1 = FRAME
    wx0, wy0, wx1, wy1 = WINDOW
    yy, xx = np.mgrid[0:H, 0:W]
    shadow = np.zeros((H, W))
    shadow[fy0 + 2:fy1 + 1, fx0 + 2:fx1 + 2] = 1
    A.put(img, shadow * 0.45, (40, 50, 80))
    grain = A.fbm(H, W, 3, 2, seed=51)
    wood = A.ramp(grain, [(0, (98, 62, 36)), (1, (148, 102, 60))])
    frame = (yy >= fy0) & (yy < fy1) & (xx >= fx0) & (xx < fx1)
    # Which side of the frame a pixel belongs to: the nearer outer edge,
    # split along the diagonals of the corners (the mitres).
    left, right = xx - fx0, fx1 - 1 - xx
    top, bottom = yy - fy0, fy1 - 1 - yy
    near = np.argmin(np.stack([left, top, right, bottom]), axis=0)
    lit = np.array([1.12, 1.2, 0.78, 0.7])[near]
    img[frame] = (wood * lit[..., None])[frame]
    mitre = frame & ((np.abs(left - top) < 0.5) | (np.abs(right - top) < 0.5) |
                     (np.abs(left - bottom) < 0.5) | (np.abs(right - bottom) < 0.5))
    img[mitre] = (54, 32, 22)
    # outer edge: light where the sun meets it, dark away from it
    img[fy0, fx0:fx1] = (214, 176, 126)
    img[fy0:fy1, fx0] = (196, 152, 100)
    img[fy1 - 1, fx0:fx1] = (46, 28, 20)
    img[fy0:fy1, fx1 - 1] = (54, 32, 22)
    # inner edge: the rebate throws a shadow onto the photo's top and left
    img[wy0 - 1, wx0 - 1:wx1 + 1] = (46, 28, 20)
    img[wy0 - 1:wy1 + 1, wx0 - 1] = (54, 32, 22)
    img[wy1, wx0 - 1:wx1 + 1] = (204, 162, 110)
    img[wy0 - 1:wy1 + 1, wx1] = (186, 140, 90)
    # the dark backing shows where a photograph is a little smaller
    img[wy0:wy1, wx0:wx1] = (40, 34, 34)


def heading(img):
    f = A.font("spartan-black", 40)
    cov = A.text_cov(H, W, 210, 50, "NIVÅN KLAR!", f, tracking=1.0, anchor="ms", ss=2)
    rgb, m = A.lettering(cov, A.vgrad(H, W, GOLD, 20, 50), outline=OUTLINE, outline_r=2.5,
                         bevel=0.45, shadow=(60, 80, 130), shadow_off=(3, 3))
    # a white rim outside the outline lifts it off the sky
    rim = A.dilate(m, 1.5) & ~m
    img[rim] = A.lerp(img[rim], np.array([255, 255, 255]), 0.85)
    img[m] = rgb[m]
    f = A.font("lobster", 22)
    cov = A.text_cov(H, W, 210, 80, "Alla hus har fått digital-tv!", f, anchor="ms", ss=2)
    rgb, m = A.lettering(cov, A.vgrad(H, W, [(0, (46, 82, 150)), (1, (24, 44, 96))], 62, 80),
                         outline=(255, 255, 255), outline_r=1.6, bevel=0.2)
    img[m] = rgb[m]


def hint(img):
    f = A.font("spartan-bold", 11)
    for y, text in ((281, "KLICKA FÖR"), (294, "NÄSTA NIVÅ")):
        cov = A.text_cov(H, W, 354, y, text, f, tracking=1.2, anchor="ms")
        rgb, m = A.lettering(cov, np.array([255, 255, 255]), outline=(20, 52, 24), outline_r=1.3,
                             bevel=0)
        img[m] = rgb[m]


def build():
    img = sky()
    hill(img)
    mount(img)
    heading(img)
    hint(img)
    return img


def main():
    pal = A.palette()
    A.finish(A.SCREENS + "/levelbg.png", build(), pal, mode="diffuse", strength=0.5)


if __name__ == "__main__":
    main()
