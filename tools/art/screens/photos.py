#!/usr/bin/python3
"""The three "photographs" of the level-complete screen (set 260, pictures
1-3): a family in front of the television, a village under its mast at
dusk, a red house with its aerial on a summer day.

Each scene is first laid out at twice its size with plain shapes, colour
ramps and soft light, then repainted in brush strokes (artlib.paint), scaled
down and dithered into the palette by error diffusion, which keeps the
brushwork and the glow of the light.
"""

import sys

import numpy as np
from PIL import Image

import artlib as A

SIZES = {"photo1": (270, 195), "photo2": (267, 194), "photo3": (268, 195)}


class Scene:
    def __init__(self, w, h, ss=2):
        self.ss = ss
        self.w, self.h = w * ss, h * ss
        self.img = A.blank(self.h, self.w)
        self.yy, self.xx = np.mgrid[0:self.h, 0:self.w]
        # fine things a brush would smear (lattice, aerials, window bars)
        # are drawn again over the painting
        self.after = []

    # every coordinate below is in final-picture pixels; the scene scales

    def poly(self, pts):
        s = self.ss
        return A.shape_mask(self.h, self.w, A.poly([(x * s, y * s) for x, y in pts]), ss=2)

    def ell(self, cx, cy, rx, ry):
        s = self.ss
        return A.shape_mask(self.h, self.w, A.ellipse(cx * s, cy * s, rx * s, ry * s), ss=2)

    def rect(self, x0, y0, x1, y1):
        s = self.ss
        return A.shape_mask(self.h, self.w, A.rect(x0 * s, y0 * s, x1 * s, y1 * s), ss=2)

    def line(self, pts, width):
        s = self.ss
        return A.shape_mask(self.h, self.w, A.line([(x * s, y * s) for x, y in pts], width * s), ss=2)

    def put(self, cov, col):
        A.put(self.img, cov, col)

    def vol(self, cov, stops, sigma=3.0, tex=None, light=(-0.7, -0.7)):
        A.volume(self.img, cov, stops, sigma * self.ss, light, tex)

    def glow(self, cx, cy, r, col, strength):
        s = self.ss
        d = np.hypot(self.xx - cx * s, self.yy - cy * s) / (r * s)
        A.put(self.img, np.exp(-d * d) * strength, col)

    def grad(self, stops, y0, y1):
        s = self.ss
        return A.vgrad(self.h, self.w, stops, y0 * s, y1 * s)

    def X(self):
        return self.xx / self.ss

    def Y(self):
        return self.yy / self.ss


# ---------------------------------------------------------------- 2: village at dusk

def village_dusk():
    w, h = SIZES["photo2"]
    S = Scene(w, h)
    X, Y = S.X(), S.Y()
    S.img[:] = S.grad([(0.0, (52, 56, 122)), (0.25, (104, 76, 146)), (0.5, (206, 110, 124)),
                       (0.72, (244, 160, 90)), (0.85, (255, 206, 130))], 0, 150)
    # the sun just above the far hills, a little left of centre
    sx, sy = 92, 121
    S.glow(sx, sy, 70, (255, 190, 110), 0.45)
    S.glow(sx, sy, 22, (255, 236, 170), 0.7)
    S.put(S.ell(sx, sy, 9, 9), (255, 246, 210))
    # streaks of cloud lit from below
    n = A.fbm(S.h, S.w, 50, 4, seed=61)
    for cy, th, cx0, cx1 in ((34, 7, 40, 220), (58, 5, 120, 267), (82, 4, 0, 140), (100, 3, 150, 267)):
        band = np.exp(-((Y - cy) / th) ** 2) * np.clip((X - cx0) / 30, 0, 1) * np.clip((cx1 - X) / 30, 0, 1)
        c = np.clip((band * (0.55 + n * 0.9) - 0.5) * 3, 0, 1)
        below = np.clip((Y - cy) / th, -1, 1)
        col = A.ramp(below, [(-1, (120, 82, 140)), (0.2, (210, 120, 130)), (1, (255, 190, 120))])
        S.put(c, col)

    xs = np.arange(S.w) / S.ss
    ridge_far = 128 + 6 * np.sin(xs / 23 + 1) + 4 * np.sin(xs / 9.0)
    ridge_mid = 142 + 8 * np.sin(xs / 31 + 2.5) - 10 * np.exp(-((xs - 170) / 40) ** 2)
    for ridge, top, bot in ((ridge_far, (150, 100, 140), (120, 80, 124)), (ridge_mid, (100, 74, 96), (80, 62, 74))):
        cov = np.clip((Y - ridge[None, :]) * S.ss + 0.5, 0, 1)
        col = S.grad([(0, top), (1, bot)], 120, 195)
        # the low sun grazes the crests
        rim = np.clip(1 - np.abs(Y - ridge[None, :] - 0.8), 0, 1) * np.exp(-((X - sx) / 90) ** 2)
        col = A.lerp(col, np.array([255, 170, 110]), rim * 0.8)
        S.put(cov, col)
    # spruce forest on the middle ridge
    rng = np.random.default_rng(62)
    forest = np.zeros((S.h, S.w))
    for x in np.arange(0, w, 3.2):
        if 130 < x < 200 or rng.random() < 0.2:
            continue
        base = ridge_mid[int(x * S.ss)] + 6
        hh = rng.uniform(7, 14)
        forest = np.maximum(forest, S.poly([(x - hh * 0.28, base), (x, base - hh), (x + hh * 0.28, base)]))
    S.put(forest, (52, 40, 70))

    # the mast on the right hill, lit on its left side
    mx, top, foot = 170, 14, 136
    S.after.append(lambda: mast_dusk(S, mx, top, foot))

    # near meadow
    near_meadow(S, xs, rng)
    return S


def mast_dusk(S, mx, top, foot):
    X, Y = S.X(), S.Y()

    def leg(side, y):
        t = (y - top) / (foot - top)
        return mx + side * (1.0 + 9 * t)
    mast = np.zeros((S.h, S.w))
    for side in (-1, 1):
        mast = np.maximum(mast, S.line([(leg(side, top), top), (leg(side, foot), foot)], 1.2))
    y = top
    while y < foot - 3:
        y2 = min(foot, y + 6 + (y - top) * 0.06)
        mast = np.maximum(mast, S.line([(leg(-1, y), y), (leg(1, y2), y2)], 0.6))
        mast = np.maximum(mast, S.line([(leg(1, y), y), (leg(-1, y2), y2)], 0.6))
        y = y2
    mast = np.maximum(mast, S.line([(mx, top), (mx, top - 12)], 0.9))
    band = ((Y - (top - 12)) // 10) % 2 == 0
    col = np.where(band[..., None], np.array([196, 60, 50]), np.array([236, 214, 200]))
    col = col * np.where((X < mx)[..., None], 1.0, 0.62)
    mast *= 1 - S.front
    S.put(mast, col * 0.85)
    for ly in (top - 12, top + 30, top + 70):
        S.glow(mx, ly, 3.5, (255, 60, 40), 0.8)
        S.put(S.ell(mx, ly, 0.9, 0.9), (255, 170, 140))
    # faint rings of signal around its top
    d = np.hypot(X - mx, Y - (top - 8))
    for k, r in enumerate((9, 17, 26, 36)):
        S.put(np.exp(-((d - r) / 0.8) ** 2) * (0.35 - k * 0.07), (200, 240, 255))


def near_meadow(S, xs, rng):
    Y = S.Y()
    ridge_near = 145 + 4 * np.sin(xs / 27) + 2 * np.sin(xs / 11 + 1)
    cov = np.clip((Y - ridge_near[None, :]) * S.ss + 0.5, 0, 1)
    tex = A.fbm(S.h, S.w, 6, 3, seed=63)
    col = A.ramp(np.clip((Y - 145) / 50 + (tex - 0.5) * 0.5, 0, 1),
                 [(0, (112, 96, 62)), (0.4, (70, 70, 44)), (1, (38, 40, 30))])
    col = A.lerp(col, np.array([230, 150, 90]), np.clip(1 - (Y - ridge_near[None, :]) / 6, 0, 1) * 0.5)
    S.put(cov, col)
    # a gravel road winding into the village
    road = S.poly([(112, 195), (160, 195), (140, 176), (128, 162), (122, 150), (119, 150), (116, 162), (106, 178)])
    S.put(road, S.grad([(0, (200, 150, 110)), (1, (120, 96, 80))], 150, 195))
    cov = np.maximum(cov, road)

    S.front = cov.copy()
    # the village: falu-red houses, the sunlit gable toward the sun
    houses = [(20, 150, 24, 14), (52, 146, 18, 12), (84, 155, 28, 16), (148, 150, 22, 14),
              (176, 158, 30, 18), (232, 152, 20, 13), (6, 168, 24, 16), (194, 176, 34, 20)]
    houses.sort(key=lambda t: t[1])
    covers = []
    for hx, hb, hw, hh in houses:
        lit_w = hw * 0.38
        rh = hh * 0.6
        wall_l = S.rect(hx, hb - hh, hx + lit_w, hb)
        wall_r = S.rect(hx + lit_w, hb - hh, hx + hw, hb)
        roof = S.poly([(hx + lit_w, hb - hh), (hx + lit_w / 2, hb - hh - rh), (hx + hw - lit_w / 2 + 4, hb - hh - rh),
                       (hx + hw + 1, hb - hh)])
        gable = S.poly([(hx - 0.5, hb - hh), (hx + lit_w / 2, hb - hh - rh), (hx + lit_w + 0.5, hb - hh)])
        S.put(wall_l, (176, 70, 52))        # gable end facing the low sun
        S.put(wall_r, (104, 36, 36))
        S.put(roof, (54, 40, 56))
        S.put(gable, (196, 86, 60))
        S.put(S.line([(hx - 0.5, hb - hh), (hx + lit_w / 2, hb - hh - rh)], 0.7), (240, 220, 200))
        S.put(S.line([(hx, hb - hh), (hx, hb)], 0.8), (236, 210, 190))
        covers.append(np.maximum.reduce([wall_l, wall_r, roof, gable]))
    # birches and bushes in the foreground, backlit
    trees = np.zeros((S.h, S.w))
    for bx, by, hgt in ((256, 198, 60), (238, 196, 38), (10, 196, 50), (24, 198, 30)):
        tree = np.zeros((S.h, S.w))
        tiers = 6
        for k in range(tiers):
            t0 = by - hgt * k / tiers * 0.85
            half = hgt * 0.26 * (1 - k / (tiers + 1))
            tree = np.maximum(tree, S.poly([(bx - half, t0), (bx, t0 - hgt * 0.3), (bx + half, t0)]))
        S.vol(tree, [(-1, (18, 26, 24)), (0.2, (32, 44, 34)), (1, (120, 96, 60))], 2.5)
        trees = np.maximum(trees, tree)
    S.front = np.maximum.reduce([S.front, trees] + covers)

    def details():
        # windows lit from inside, and an aerial on every roof: drawn over
        # the painting, hidden by whatever stands in front of them
        for i, (hx, hb, hw, hh) in enumerate(houses):
            ahead = np.maximum.reduce([trees] + covers[i + 1:])
            lit_w = hw * 0.38
            rh = hh * 0.6
            win = np.zeros((S.h, S.w))
            for k in range(2 + (hw > 24)):
                wx = hx + lit_w + 3 + k * 6
                if wx + 3 > hx + hw:
                    break
                win = np.maximum(win, S.rect(wx, hb - hh + 4, wx + 3.5, hb - hh + 8.5))
                S.glow(wx + 1.7, hb - hh + 6, 4, (255, 170, 80), 0.18)
            S.put(win * (1 - ahead), (255, 214, 110))
            ax = hx + hw * 0.7
            ay = hb - hh - rh
            aer = S.line([(ax, ay), (ax, ay - 7)], 0.55)
            for kk in range(3):
                aer = np.maximum(aer, S.line([(ax - 3 + kk * 0.5, ay - 7 + kk * 1.6),
                                              (ax + 3 - kk * 0.5, ay - 7 + kk * 1.6)], 0.45))
            S.put(aer * (1 - ahead), (40, 30, 40))
    S.after.insert(0, details)
    S.img += A.canvas_grain(S.h, S.w, 3.0, seed=64)[..., None]
    return S


# ---------------------------------------------------------------- 3: house with an aerial

def house_aerial():
    w, h = SIZES["photo3"]
    S = Scene(w, h)
    X, Y = S.X(), S.Y()
    S.img[:] = S.grad([(0.0, (58, 104, 178)), (0.5, (110, 156, 214)), (1.0, (186, 214, 238))], 0, 130)
    # summer cumulus, lit from the upper left
    rng = np.random.default_rng(71)
    for cx, cy, sc in ((60, 30, 1.0), (200, 22, 0.8), (250, 60, 0.6), (130, 70, 0.5)):
        cl = np.zeros((S.h, S.w))
        for _ in range(14):
            cl = np.maximum(cl, S.ell(cx + rng.normal(0, 18 * sc), cy + rng.normal(0, 5 * sc) - 2,
                                      rng.uniform(8, 15) * sc, rng.uniform(6, 10) * sc))
        cl *= np.clip((cy + 10 * sc - Y) / 3, 0, 1)       # flat bottoms
        S.vol(cl, [(-1, (160, 176, 206)), (-0.2, (220, 228, 240)), (1, (255, 255, 252))], 5)
    # distant forest edge
    xs = np.arange(S.w) / S.ss
    edge = 118 + 5 * np.sin(xs / 13) + 3 * np.sin(xs / 5 + 2)
    cov = np.clip((Y - edge[None, :]) * S.ss + 0.5, 0, 1)
    S.put(cov, S.grad([(0, (70, 104, 90)), (1, (52, 84, 66))], 110, 140))
    # lawn
    lawn_top = 140
    tex = A.fbm(S.h, S.w, 4, 3, seed=72)
    lawn = A.ramp(np.clip((Y - lawn_top) / 55 + (tex - 0.5) * 0.5, 0, 1),
                  [(0, (150, 190, 80)), (0.5, (104, 160, 56)), (1, (66, 120, 40))])
    S.put(np.clip((Y - lawn_top) * S.ss, 0, 1), lawn)

    # the house: two storeys, Falu red, white corner boards and windows;
    # the long front lit by the sun at the upper left, the gable end in shade
    fx0, fx1, fy0, fy1 = 58, 160, 76, 160     # front wall
    dx, dy = 40, -12                            # depth of the house
    ridge_y = 34
    boards = (np.sin(X * np.pi / 2.2) > 0.6)[..., None] * -14
    side = S.poly([(fx1, fy0), (fx1 + dx / 2, ridge_y + 4), (fx1 + dx, fy0 + dy), (fx1 + dx, fy1 + dy), (fx1, fy1)])
    S.put(side, S.grad([(0, (130, 38, 30)), (1, (104, 30, 24))], ridge_y, fy1) + boards * 0.6)
    front = S.rect(fx0, fy0, fx1, fy1)
    S.put(front, S.grad([(0, (200, 60, 40)), (1, (164, 46, 32))], fy0, fy1) + boards)
    # roof: dark tiles in rows, warmer toward the light
    roof = S.poly([(fx0 - 5, fy0 + 2), (fx1 + 3, fy0 + 2), (fx1 + dx / 2 + 2, ridge_y), (fx0 + dx / 2 - 5, ridge_y)])
    rows = ((Y - ridge_y) % 4.5 < 1.1)[..., None] * -16
    S.put(roof, S.grad([(0, (104, 84, 88)), (1, (66, 52, 60))], ridge_y, fy0) + rows
          + ((1 - (X - fx0) / 140) * 12)[..., None])
    # the gable's white barge boards and the ridge
    S.put(S.line([(fx1 + 3, fy0 + 2), (fx1 + dx / 2 + 2, ridge_y), (fx1 + dx + 3, fy0 + dy + 1)], 1.3), (232, 228, 220))
    S.put(S.line([(fx0 + dx / 2 - 5, ridge_y), (fx1 + dx / 2 + 2, ridge_y)], 1.1), (128, 108, 110))
    S.put(S.line([(fx0 - 5, fy0 + 2), (fx0 + dx / 2 - 5, ridge_y)], 0.9), (150, 130, 130))
    # chimney
    S.vol(S.rect(128, 24, 137, 44), [(-1, (110, 50, 40)), (1, (196, 116, 92))], 1.5)
    S.put(S.rect(127, 22, 138, 25), (60, 50, 50))
    # white trim and corner boards
    S.put(S.rect(fx0, fy0, fx0 + 3, fy1), (248, 244, 234))
    S.put(S.rect(fx1 - 3, fy0, fx1, fy1), (226, 222, 214))
    S.put(S.rect(fx0, fy0, fx1, fy0 + 2.5), (240, 236, 226))
    S.put(S.rect(fx1 + dx - 2.5, fy0 + dy, fx1 + dx, fy1 + dy), (160, 152, 150))
    # a small window up in the gable
    S.put(S.poly([(fx1 + 16, 58), (fx1 + 24, 56), (fx1 + 24, 66), (fx1 + 16, 68)]), (200, 196, 190))
    S.put(S.poly([(fx1 + 17, 59), (fx1 + 23, 57.5), (fx1 + 23, 65), (fx1 + 17, 66.5)]), (50, 64, 90))
    # windows: glass reflecting the sky, painted; frames come crisp later
    wins = [(68, 88), (102, 88), (136, 88), (68, 122), (136, 122)]
    for wx, wy in wins:
        S.put(S.rect(wx - 1, wy - 1, wx + 15, wy + 21), (250, 248, 240))
        glass = S.rect(wx + 1, wy + 1, wx + 13, wy + 19)
        S.put(glass, S.grad([(0, (160, 190, 224)), (0.5, (70, 96, 130)), (1, (40, 56, 80))], wy, wy + 20))
        S.put(S.rect(wx - 2, wy + 21, wx + 16, wy + 23), (120, 40, 30))  # shadow under the sill
    # the front door with a little porch roof
    S.put(S.rect(101, 126, 117, 160), (40, 70, 110))
    S.put(S.rect(103, 128, 115, 158), (58, 96, 140))
    # foundation and step
    S.put(S.rect(fx0, fy1 - 3, fx1, fy1), (150, 146, 140))
    S.put(S.poly([(fx1, fy1 - 3), (fx1 + dx, fy1 + dy - 3), (fx1 + dx, fy1 + dy), (fx1, fy1)]), (110, 106, 104))
    S.put(S.rect(97, 160, 121, 164), (176, 172, 166))

    def details():
        # trim a brush would fray: barge boards, corner boards, eaves board
        S.put(S.line([(fx1 + 3, fy0 + 2), (fx1 + dx / 2 + 2, ridge_y), (fx1 + dx + 3, fy0 + dy + 1)], 1.3),
              (232, 228, 220))
        S.put(S.rect(fx0, fy0, fx0 + 3, fy1 - 3), (248, 244, 234))
        S.put(S.rect(fx0 + 0.6, fy0, fx0 + 1.4, fy1 - 3), (255, 255, 250))
        S.put(S.rect(fx1 - 3, fy0, fx1, fy1 - 3), (214, 210, 202))
        S.put(S.rect(fx0, fy0, fx1, fy0 + 2.5), (240, 236, 226))
        S.put(S.rect(fx1 + dx - 2.5, fy0 + dy, fx1 + dx, fy1 + dy - 3), (150, 144, 142))
        for wx, wy in wins:
            frame = np.clip(S.rect(wx - 1, wy - 1, wx + 15, wy + 21) - S.rect(wx + 1, wy + 1, wx + 13, wy + 19), 0, 1)
            frame = np.maximum(frame, S.rect(wx + 6.4, wy, wx + 7.6, wy + 20))
            frame = np.maximum(frame, S.rect(wx, wy + 9.4, wx + 14, wy + 10.6))
            S.put(frame, (250, 248, 240))
            S.put(S.rect(wx - 2, wy + 20.5, wx + 16, wy + 22), (236, 232, 222))
            S.put(S.line([(wx + 2.5, wy + 8), (wx + 5, wy + 2.5)], 0.7) * 0.6, (235, 244, 255))
        door = np.clip(S.rect(101, 126, 117, 160) - S.rect(103, 128, 115, 158), 0, 1)
        S.put(door, (246, 242, 232))
        S.put(S.ell(112.5, 143, 1.0, 1.0), (240, 206, 110))
        S.put(S.poly([(96, 126), (122, 126), (119, 119), (99, 119)]), (76, 60, 66))
        S.put(S.line([(96, 126), (122, 126)], 0.8), (240, 236, 226))

        # the aerial on the ridge: a mast with a long yagi, pointing left
        # toward the transmitter, dark against the sky, a glint on top
        ax, base, tip = 96, ridge_y + 1, 2
        dark, glint = (52, 54, 64), (226, 230, 238)
        S.put(S.line([(ax, base), (ax, tip)], 1.4), dark)
        S.put(S.line([(ax - 0.5, base), (ax - 0.5, tip)], 0.45), glint)
        for by, x0, x1, n, tall in ((9, ax - 44, ax + 10, 11, 6.0), (22, ax - 26, ax + 8, 7, 4.0)):
            S.put(S.line([(x0, by), (x1, by)], 1.0), dark)
            S.put(S.line([(x0, by - 0.45), (x1, by - 0.45)], 0.35), glint)
            for k in range(n):
                ex = x0 + 2 + k * (x1 - x0 - 4) / (n - 1)
                half = tall * (1.35 if k == n - 1 else 1.0 - k * 0.02)
                S.put(S.line([(ex, by - half), (ex, by + half)], 0.65), dark)
                S.put(S.line([(ex - 0.35, by - half), (ex - 0.35, by)], 0.3), glint)
        # stays and the cable down over the roof
        for sx in (ax - 16, ax + 18):
            S.put(S.line([(ax, 14), (sx, ridge_y + 6)], 0.35), (70, 70, 80))
        S.put(S.line([(ax + 0.8, base), (ax + 10, 52), (fx1 - 6, fy0 + 1), (fx1 - 6, fy0 + 30)], 0.45), (36, 36, 40))
    S.after.append(details)

    # cast shadow of the house on the lawn, to the lower right
    shadow = S.poly([(fx1, fy1), (fx1 + dx, fy1 + dy), (fx1 + dx + 34, fy1 + 4), (fx1 + 30, fy1 + 14)])
    S.put(A.blur(shadow, 2 * S.ss) * 0.5, (40, 70, 30))

    # birch on the left, leaves catching the light
    tr = np.zeros((S.h, S.w))
    tr = np.maximum(tr, S.line([(30, 170), (32, 120), (28, 70), (32, 30)], 3.2))
    S.put(tr, S.grad([(0, (240, 238, 226)), (1, (210, 206, 196))], 30, 170))
    S.put(S.line([(33.2, 170), (34.2, 120), (30.8, 70), (33.6, 30)], 1.0), (160, 156, 150))
    for k in range(10):
        yk = 40 + k * 13 + rng.uniform(-3, 3)
        S.put(S.rect(29, yk, 33, yk + 1.4), (40, 36, 34))
    crown = np.zeros((S.h, S.w))
    for cx0, cy0, sp in ((30, 30, 9), (18, 52, 8), (42, 50, 8), (24, 76, 7), (40, 80, 6), (31, 100, 5)):
        for _ in range(16):
            cx, cy = cx0 + rng.normal(0, sp), cy0 + rng.normal(0, sp * 0.8)
            crown = np.maximum(crown, S.ell(cx, cy, rng.uniform(3, 5.5), rng.uniform(2.5, 4)))
    crown *= np.clip((Y - 8) / 4, 0, 1)
    tex2 = (A.fbm(S.h, S.w, 3, 2, seed=73) - 0.5) * 0.8
    S.vol(crown, [(-1, (30, 70, 36)), (-0.2, (64, 116, 48)), (0.5, (120, 166, 66)), (1, (190, 210, 110))], 4, tex2)
    # lilac bush by the house and flowers along the foundation
    bush = np.zeros((S.h, S.w))
    for _ in range(26):
        bush = np.maximum(bush, S.ell(206 + rng.normal(0, 10), 150 + rng.normal(0, 6), 6, 5))
    bush *= np.clip((166 - Y), 0, 1)
    S.vol(bush, [(-1, (40, 80, 40)), (0, (70, 120, 54)), (1, (130, 170, 80))], 4, tex2)
    for _ in range(40):
        fx, fy = rng.uniform(200, 228), rng.uniform(136, 156)
        S.put(S.ell(fx, fy, 1.6, 1.3), (190, 140, 210) if rng.random() < 0.7 else (236, 210, 240))
    for _ in range(50):
        fx, fy = rng.uniform(60, 168), rng.uniform(160, 168)
        S.put(S.ell(fx, fy, 1.0, 1.0), [(240, 220, 80), (250, 250, 250), (220, 80, 80)][rng.integers(3)])
    # white picket fence in front
    fence = np.zeros((S.h, S.w))
    for x in np.arange(-2, w + 4, 7):
        fence = np.maximum(fence, S.poly([(x, 195), (x, 178), (x + 2, 175), (x + 4, 178), (x + 4, 195)]))
    fence = np.maximum(fence, S.rect(0, 181, w, 183.5))
    fence = np.maximum(fence, S.rect(0, 189, w, 191.5))
    S.vol(fence, [(-1, (170, 170, 176)), (0, (226, 226, 226)), (1, (255, 255, 250))], 1.2)
    S.img += A.canvas_grain(S.h, S.w, 3.0, seed=74)[..., None]
    return S


# ---------------------------------------------------------------- 1: the family

def family_tv():
    w, h = SIZES["photo1"]
    S = Scene(w, h)
    X, Y = S.X(), S.Y()
    rng = np.random.default_rng(81)
    # the room: warm wallpaper, lamp-lit from the upper left
    S.img[:] = S.grad([(0, (206, 164, 110)), (0.7, (180, 136, 90)), (1, (150, 108, 72))], 0, 130)
    stripes = ((X % 9) < 4.5)[..., None] * np.array([10, 8, 4])
    S.img += stripes
    lamp_x, lamp_y = 28, 38
    S.img = S.img * (0.5 + 0.85 * np.exp(-(((X - lamp_x) / 120) ** 2 + ((Y - lamp_y) / 100) ** 2)))[..., None]
    # skirting and floor boards
    floor_y = 140
    S.put(np.clip((Y - floor_y) * S.ss, 0, 1),
          A.ramp(np.clip((Y - floor_y) / 67, 0, 1), [(0, (128, 82, 46)), (1, (176, 120, 70))]))
    S.put(S.rect(0, floor_y - 4, w, floor_y), (200, 180, 150))
    # a rug
    rug = S.poly([(40, 156), (250, 156), (270, 195), (20, 195)])
    S.put(rug, S.grad([(0, (120, 40, 40)), (1, (160, 60, 50))], 156, 195))
    S.put(S.poly([(46, 159), (244, 159), (262, 192), (28, 192)]) - S.poly([(52, 162), (238, 162), (254, 189), (36, 189)]),
          (220, 180, 100))

    # the window at the back: a blue evening outside
    S.put(S.rect(92, 16, 150, 84), (230, 220, 200))
    S.put(S.rect(95, 19, 147, 81), S.grad([(0, (30, 40, 90)), (1, (90, 80, 130))], 19, 81))
    S.put(S.poly([(95, 70), (105, 62), (118, 66), (132, 58), (147, 64), (147, 81), (95, 81)]), (30, 30, 50))
    stars = [(rng.uniform(97, 145), rng.uniform(22, 54)) for _ in range(9)]

    def window_bars():
        # frame, cross bars and stars stay sharp, behind the family
        ahead = np.maximum.reduce(people)
        bars = np.clip(S.rect(92, 16, 150, 84) - S.rect(95, 19, 147, 81), 0, 1)
        bars = np.maximum(bars, S.rect(120, 19, 122, 81))
        bars = np.maximum(bars, S.rect(95, 49, 147, 50.5))
        S.put(bars * (1 - ahead), (226, 216, 196))
        S.put(S.rect(95, 19, 147, 20) * (1 - ahead), (150, 140, 130))
        for x, y in stars:
            S.put(S.rect(x, y, x + 0.6, y + 0.6) * (1 - ahead), (250, 250, 230))
    # curtains
    for cx0, cx1 in ((82, 96), (146, 160)):
        cur = S.rect(cx0, 10, cx1, 100)
        folds = (np.sin(X * 1.3) * 0.5)
        S.vol(cur, [(-1, (90, 110, 70)), (0, (130, 150, 90)), (1, (190, 200, 130))], 2, folds)

    # floor lamp, warm light
    S.put(S.line([(lamp_x, 44), (lamp_x, 140)], 1.8), (70, 56, 40))
    S.put(S.ell(lamp_x, 140, 8, 2), (50, 40, 30))
    shade = S.poly([(lamp_x - 10, 46), (lamp_x + 10, 46), (lamp_x + 6, 28), (lamp_x - 6, 28)])
    S.put(shade, S.grad([(0, (255, 236, 170)), (1, (250, 196, 100))], 28, 46))
    S.glow(lamp_x, 40, 40, (255, 210, 140), 0.35)
    S.glow(lamp_x, 50, 14, (255, 240, 200), 0.5)

    # the television on a low cabinet, right of the family; its screen the
    # brightest thing in the room. It stands clear of the top-right corner,
    # where the sponsor's banner is laid over the photograph.
    S.vol(S.rect(160, 124, 248, 152), [(-1, (70, 40, 24)), (0, (118, 74, 44)), (1, (176, 122, 74))], 2)
    S.put(S.rect(162, 138, 246, 139.2), (60, 34, 20))
    for kx in (182, 226):
        S.put(S.ell(kx, 145, 1.6, 1.2), (220, 190, 120))
    tv = S.rect(166, 76, 242, 124)
    S.vol(tv, [(-1, (24, 22, 26)), (0, (54, 50, 56)), (1, (124, 118, 120))], 2.5)
    sx0, sy0, sx1, sy1 = 171, 81, 228, 119
    screen = S.rect(sx0, sy0, sx1, sy1)
    pic = S.grad([(0, (130, 196, 255)), (0.6, (196, 228, 255)), (0.61, (100, 180, 76)), (1, (66, 140, 54))],
                 sy0, sy1)
    S.put(screen, pic)
    # the digital box under the set, its little green light on
    S.vol(S.rect(176, 126, 212, 133), [(-1, (20, 20, 24)), (1, (80, 80, 88))], 1)
    # a rubber plant in the corner
    rng2 = np.random.default_rng(85)
    S.vol(S.rect(250, 128, 266, 146), [(-1, (110, 50, 30)), (1, (210, 120, 80))], 2)
    leaves = np.zeros((S.h, S.w))
    for _ in range(14):
        lx, ly = 258 + rng2.normal(0, 7), 112 + rng2.normal(0, 12)
        leaves = np.maximum(leaves, S.ell(lx, ly, 4.5, 2.4))
    S.vol(leaves, [(-1, (20, 50, 30)), (0, (40, 90, 44)), (1, (120, 170, 90))], 2)

    def on_screen():
        # a sunny hill with the mast and a red house: the picture is clear
        S.put(S.ell(219, 88, 4, 4) * screen, (255, 244, 160))
        S.put(S.line([(186, 110), (189, 86)], 0.9) * screen, (230, 60, 50))
        S.put(S.line([(192, 110), (189, 86)], 0.9) * screen, (230, 60, 50))
        S.put(S.poly([(171, 109), (196, 102), (228, 108), (228, 119), (171, 119)]) * screen, (80, 150, 60))
        S.put(S.rect(206, 107, 216, 114) * screen, (210, 60, 40))
        S.put(S.poly([(204, 107), (211, 102), (218, 107)]) * screen, (70, 60, 70))
        d = np.hypot(X - 189, Y - 86)
        for r in (4, 8, 12):
            S.put(np.exp(-((d - r) / 0.5) ** 2) * screen * 0.6, (255, 255, 255))
        # the glass bulges: a highlight in its upper left corner
        S.put(S.ell(178, 86, 5, 2.5) * screen * 0.35, (255, 255, 255))
        S.put(S.rect(232, 84, 238, 89), (190, 190, 196))
        S.put(S.rect(232, 93, 238, 98), (190, 190, 196))
        S.put(S.rect(206, 128.5, 208.5, 130.5), (90, 255, 120))
        # the lamp's shade glowing, lit from inside
        S.glow(lamp_x, 40, 16, (255, 220, 150), 0.35)
        S.put(shade, S.grad([(0, (255, 246, 200)), (0.6, (255, 214, 120)), (1, (236, 160, 70))], 28, 46))
        S.put(S.line([(lamp_x - 10, 46), (lamp_x + 10, 46)], 0.8), (255, 250, 230))
    S.after.append(on_screen)
    S.glow(200, 100, 40, (170, 210, 255), 0.4)

    # the sofa, from behind, the family's backs to us
    sofa_top = 130
    back = S.poly([(14, 195), (14, sofa_top + 6), (20, sofa_top), (176, sofa_top), (182, sofa_top + 6), (182, 195)])
    tex = (A.fbm(S.h, S.w, 3, 2, seed=82) - 0.5) * 0.5
    people = [np.zeros((S.h, S.w))]
    S.after.insert(0, window_bars)

    def person(cx, top, head_r, shoulder_w, shirt, hair, hair_style):
        body = S.poly([(cx - shoulder_w / 2, sofa_top + 8), (cx - shoulder_w / 2 + 2, top + head_r * 2.2),
                       (cx - shoulder_w * 0.2, top + head_r * 1.7), (cx + shoulder_w * 0.2, top + head_r * 1.7),
                       (cx + shoulder_w / 2 - 2, top + head_r * 2.2), (cx + shoulder_w / 2, sofa_top + 8)])
        S.vol(body, shirt, 4, tex)
        people.append(body)
        neck = S.rect(cx - head_r * 0.4, top + head_r * 1.2, cx + head_r * 0.4, top + head_r * 1.9)
        S.vol(neck, [(-1, (120, 70, 50)), (1, (220, 160, 120))], 1.5)
        head = S.ell(cx, top + head_r, head_r * 0.92, head_r)
        S.vol(head, hair, 3, tex * 1.4)
        people.append(head)
        if hair_style == "bun":
            S.vol(S.ell(cx - 1, top - head_r * 0.1, head_r * 0.45, head_r * 0.4), hair, 2)
        elif hair_style == "pigtails":
            for sgn in (-1, 1):
                S.vol(S.ell(cx + sgn * head_r * 1.05, top + head_r * 1.4, head_r * 0.3, head_r * 0.55), hair, 1.5)
        # ears catch the lamp
        S.vol(S.ell(cx - head_r * 0.95, top + head_r * 1.1, head_r * 0.18, head_r * 0.28),
              [(-1, (140, 80, 60)), (1, (236, 176, 140))], 1)
        # the screen's blue light on the right-hand rims
        rim = np.clip(np.maximum(head, body) - A.shift(np.maximum(head, body), 2 * S.ss, 0), 0, 1)
        S.put(rim * 0.35, (160, 200, 255))

    person(58, 70, 13, 50, [(-1, (40, 50, 90)), (0, (60, 80, 140)), (1, (110, 140, 200))],
           [(-1, (30, 20, 16)), (0, (60, 40, 28)), (1, (110, 80, 56))], "short")
    person(108, 78, 12, 44, [(-1, (110, 40, 60)), (0, (170, 70, 90)), (1, (230, 130, 140))],
           [(-1, (120, 80, 30)), (0, (190, 140, 70)), (1, (240, 210, 130))], "bun")
    person(148, 94, 9.5, 32, [(-1, (40, 90, 50)), (0, (70, 140, 70)), (1, (140, 200, 110))],
           [(-1, (90, 40, 20)), (0, (160, 80, 40)), (1, (220, 140, 80))], "pigtails")
    S.vol(back, [(-1, (70, 90, 60)), (-0.2, (110, 130, 80)), (1, (170, 180, 110))], 5, tex)
    people.append(back)
    # rolled arms at both ends, a little higher than the back
    for ax in (12, 184):
        arm = np.maximum(S.ell(ax, sofa_top + 6, 9, 7), S.rect(ax - 9, sofa_top + 6, ax + 9, 195))
        S.vol(arm, [(-1, (60, 80, 52)), (-0.2, (104, 124, 76)), (1, (180, 190, 120))], 3, tex)
        people.append(arm)
    # seams of the cushions
    for sx in (66, 130):
        S.put(S.line([(sx, sofa_top + 4), (sx, 195)], 0.8) * back, (70, 84, 54))
    S.put(S.line([(20, sofa_top + 1.2), (176, sofa_top + 1.2)], 1.0), (200, 206, 140))
    # a cat on the rug watching too
    cat = np.maximum(S.ell(212, 176, 13, 8), S.ell(222, 164, 6, 5.5))
    cat = np.maximum(cat, S.poly([(218, 161), (219, 154), (222, 159)]))
    cat = np.maximum(cat, S.poly([(224, 159), (227, 154), (228, 161)]))
    cat = np.maximum(cat, S.line([(200, 180), (192, 184), (188, 178)], 2.4))
    S.vol(cat, [(-1, (30, 26, 26)), (0, (70, 60, 56)), (1, (140, 126, 116))], 3)
    
    # warm light and a touch of the screen's cool light across the room
    S.glow(lamp_x, 40, 110, (255, 200, 120), 0.18)
    S.glow(200, 100, 70, (150, 200, 255), 0.2)
    # a vignette as in an indoor snapshot
    v = np.hypot((X - w / 2) / (w * 0.7), (Y - h / 2) / (h * 0.7))
    S.img *= np.clip(1.15 - v * 0.45, 0.6, 1.05)[..., None]
    S.img += A.canvas_grain(S.h, S.w, 3.0, seed=84)[..., None]
    return S


SCENES = {"photo1": family_tv, "photo2": village_dusk, "photo3": house_aerial}
SEEDS = {"photo1": 91, "photo2": 92, "photo3": 93}


def render(name):
    S = SCENES[name]()
    w, h = SIZES[name]
    # brushes in the doubled scene: broad, then medium, then fine on edges
    S.img = A.paint(S.img, seed=SEEDS[name], layers=((6, 0.0), (3.5, 14.0), (1.8, 12.0)),
                    jitter=4.0, length=3.0, ss=1)
    for fn in S.after:
        fn()
    small = Image.fromarray(np.clip(S.img, 0, 255).astype(np.uint8)).resize((w, h), Image.LANCZOS)
    return np.asarray(small, dtype=np.float64), S


def main():
    names = sys.argv[1:] or list(SCENES)
    pal = A.palette()
    for name in names:
        rgb, _ = render(name)
        A.save_rgb_preview("/tmp/%s_rgb.png" % name, rgb)
        A.finish(A.SCREENS + "/%s.png" % name, rgb, pal, mode="diffuse", strength=0.7)


if __name__ == "__main__":
    main()
