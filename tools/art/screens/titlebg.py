#!/usr/bin/python3
"""The dark title and game-over background (set 260, picture 5).

A clear night over a sleeping village; the transmitter mast on the right
(where the play field has its mast too) sends rings of signal into the sky.
The middle of the sky, where the slogan and the game-over lettering tremble,
is left to a quiet gradient. The score plate in the top right frames the box
the game fills with the panel colour on the game-over screen; on the title
screen the same box shows as an empty, unlit display.
"""

import numpy as np

import artlib as A

H, W = A.H, A.W
CALM = (66, 110, 360, 233)              # x0, y0, x1, y1 of the lettering
BOX = (315, 11, 405, 28)                # the game's score box
PLATE = (258, 5, 411, 34)
MAST_X, MAST_TOP, MAST_FOOT = 383, 66, 262


def in_calm(x, y, pad=0):
    x0, y0, x1, y1 = CALM
    return x0 - pad <= x < x1 + pad and y0 - pad <= y < y1 + pad


def sky():
    img = A.vgrad(H, W, [(0.0, (8, 10, 26)), (0.35, (16, 20, 48)),
                         (0.62, (30, 28, 70)), (0.76, (52, 38, 88)),
                         (0.84, (78, 50, 98))])
    # a faint glow on the horizon, left of the mast where the town would be
    yy, xx = np.mgrid[0:H, 0:W]
    g = np.exp(-(((xx - 150) / 190.0) ** 2 + ((yy - 250) / 34.0) ** 2))
    img += g[..., None] * np.array([38, 18, 20])
    # thin high clouds lit by the moon, kept off the lettering
    n = A.fbm(H, W, 60, 4, seed=11)
    band = np.exp(-((yy - 78) / 26.0) ** 2) * (xx < 250)
    band += np.exp(-((yy - 36) / 14.0) ** 2) * (xx > 120) * (xx < 300) * 0.6
    cl = np.clip((n - 0.52) * 4, 0, 1) * band
    img = A.lerp(img, np.array([54, 56, 104]), np.clip(cl, 0, 0.55))
    return img


def stars(img, rng):
    for _ in range(330):
        x, y = rng.integers(0, W), int(rng.beta(1.1, 2.2) * 240)
        if in_calm(x, y, 4) and rng.random() < 0.85:
            continue
        b = rng.random() ** 2.5
        col = A.lerp(np.array([120, 130, 190]), np.array([250, 246, 226]), b)
        img[y, x] = A.lerp(img[y, x], col, 0.45 + 0.55 * b)
    # a handful of bright ones with a small cross, none in the quiet middle
    for x, y in [(128, 22), (205, 58), (30, 132), (252, 88), (18, 200), (340, 96),
                 (170, 14), (300, 60), (96, 84)]:
        img[y, x] = (255, 250, 230)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img[y + dy, x + dx] = A.lerp(img[y + dy, x + dx], np.array([170, 180, 230]), 0.7)


def moon(img):
    cx, cy, r = 46, 48, 15
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.hypot(xx - cx, yy - cy)
    halo = np.exp(-((d - r).clip(0)) / 16.0) * 0.55
    img[:] = A.lerp(img, np.array([96, 104, 160]), halo)
    disc = A.shape_mask(H, W, A.ellipse(cx, cy, r, r))
    # lit from the upper left: the rim toward the lower right falls off
    t = np.clip(((xx - cx) * 0.6 + (yy - cy) * 0.8) / r, -1, 1)
    body = A.ramp(t, [(-1, (252, 248, 226)), (0.2, (226, 222, 206)), (1, (160, 160, 176))])
    n = A.fbm(H, W, 6, 3, seed=5)
    mare = np.clip((n - 0.55) * 3, 0, 1) * 0.35
    body = A.lerp(body, np.array([150, 150, 170]), mare)
    A.put(img, disc, body)


def rings(img):
    """Signal rings from the mast top, brightest near it, gone before they
    reach the lettering."""
    cx, cy = MAST_X, MAST_TOP - 10
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.hypot(xx - cx, yy - cy)
    ang = np.arctan2(yy - cy, xx - cx)
    acc = np.zeros((H, W))
    for k, r in enumerate([11, 21, 33, 47, 63, 81]):
        fade = 1.0 - k / 6.5
        ringw = 0.9 + k * 0.25
        a = np.exp(-((d - r) / ringw) ** 2) * fade
        # open toward the right edge and the plate above: arcs, not circles
        a *= np.clip((np.cos(ang) * -1 + 0.35) * 2.0, 0, 1)
        acc = np.maximum(acc, a)
    calm = np.zeros((H, W))
    x0, y0, x1, y1 = CALM
    calm[y0 - 6:y1, x0 - 6:x1] = 1
    calm = A.blur(calm, 5)
    acc *= 1 - calm * 0.9
    glow = A.blur(acc, 2.0)
    img[:] = A.lerp(img, np.array([0, 120, 160]), np.clip(glow * 0.6, 0, 1))
    img[:] = A.lerp(img, np.array([120, 236, 255]), np.clip(acc, 0, 1) * 0.85)


def hills(img):
    xs = np.arange(W)
    far = 236 + 6 * np.sin(xs / 37.0) + 4 * np.sin(xs / 13.0 + 1.0) - 10 * np.exp(-((xs - 300) / 60.0) ** 2)
    mid = 250 + 5 * np.sin(xs / 29.0 + 2.0) + 3 * np.sin(xs / 9.0) - 12 * np.exp(-((xs - 385) / 45.0) ** 2)
    yy = np.arange(H)[:, None]
    for ridge, top, bot in ((far, (40, 34, 76), (30, 26, 60)), (mid, (26, 24, 54), (18, 16, 40))):
        cov = np.clip(yy - ridge[None, :] + 0.5, 0, 1)
        col = A.vgrad(H, W, [(0, top), (1, bot)], int(ridge.min()), H)
        # moonlight grazes the ridge from the left
        rim = np.clip(1 - np.abs(yy - ridge[None, :] - 0.8), 0, 1) * (xs[None, :] < 330) * 0.5
        col = A.lerp(col, np.array([90, 84, 132]), rim)
        A.put(img, cov, col)
    # distant farm lights on the far hill
    for x in (20, 58, 104, 140, 233, 276):
        y = int(far[x]) + 4
        img[y, x] = (240, 190, 90)


def spruce(cov_draw, x, base, hgt, wdt):
    pts = []
    tiers = 4
    for i in range(tiers):
        t0 = base - hgt * i / tiers * 0.8
        t1 = base - hgt * (i + 1.4) / tiers
        ww = wdt * (1 - i / (tiers + 0.6))
        pts.append([(x - ww / 2, t0), (x, t1), (x + ww / 2, t0)])
    return pts


def village(img, rng):
    """Foreground: dark houses with lit windows, aerials on the roofs."""
    fg = A.vgrad(H, W, [(0, (14, 14, 34)), (1, (6, 6, 16))], 258, H)
    xs = np.arange(W)
    ground = 268 + 3 * np.sin(xs / 23.0) + 2 * np.sin(xs / 7.0 + 0.5)
    yy = np.arange(H)[:, None]
    A.put(img, np.clip(yy - ground[None, :] + 0.5, 0, 1), fg)

    houses = [(8, 30, 16, 1), (52, 24, 14, 0), (96, 34, 18, 1), (150, 22, 12, 0),
              (196, 30, 17, 1), (246, 26, 14, 0), (292, 32, 16, 1), (336, 20, 12, 0)]
    trees = [(42, 26), (86, 20), (138, 30), (184, 18), (232, 24), (283, 22), (328, 28),
             (364, 20), (412, 26), (2, 18)]
    body_col = np.array([20, 18, 40])
    edge_col = np.array([58, 52, 96])
    for x, hw, hh, gable in houses:
        base = int(ground[min(W - 1, x + hw // 2)]) + 2
        top = base - hh
        roof_h = hw * 0.42
        shape = [(x, base), (x, top), (x + hw / 2, top - roof_h), (x + hw, top), (x + hw, base)]
        cov = A.shape_mask(H, W, A.poly(shape))
        A.put(img, cov, body_col)
        # moonlit roof edge on the left slope
        A.put(img, A.shape_mask(H, W, A.line([(x - 0.5, top + 0.3), (x + hw / 2, top - roof_h)], 1.0)) * 0.8,
              edge_col)
        # chimney and aerial
        chx = x + hw * 0.72
        A.put(img, A.shape_mask(H, W, A.rect(chx, top - roof_h * 0.55 - 4, chx + 3, top)), body_col)
        ax, ay = x + hw * 0.35, top - roof_h * 0.7
        A.put(img, A.shape_mask(H, W, A.line([(ax, ay), (ax, ay - 9)], 0.8)), (74, 72, 116))
        for k, hwid in enumerate((4.5, 3.5, 2.5)):
            yk = ay - 9 + k * 2.2
            A.put(img, A.shape_mask(H, W, A.line([(ax - hwid, yk), (ax + hwid, yk)], 0.7)), (74, 72, 116))
        # windows: warm, a few already dark
        nwin = 2 if hw < 28 else 3
        for k in range(nwin):
            wx = int(x + hw * (k + 0.5) / nwin) - 2
            wy = top + 4
            lit = rng.random() < 0.78
            col = np.array([250, 200, 92]) if lit else np.array([34, 34, 62])
            img[wy:wy + 5, wx:wx + 4] = col
            if lit:
                img[wy:wy + 2, wx:wx + 2] = (255, 236, 160)
                img[wy + 2, wx:wx + 4] = A.lerp(col, np.array([20, 18, 40]), 0.5)
                # light spilling onto the snowless yard below
                gl = np.zeros((H, W))
                gl[wy + 6:wy + 9, wx - 2:wx + 6] = 1
                A.put(img, A.blur(gl, 1.5) * 0.35, (110, 80, 50))
        if gable:
            dx = int(x + hw / 2) - 1
            img[top - int(roof_h * 0.45):top - int(roof_h * 0.45) + 3, dx:dx + 3] = (230, 176, 80)
    tree_col = np.array([10, 12, 26])
    for x, h in trees:
        base = ground[min(W - 1, x)] + 3
        cov = np.zeros((H, W))
        for tri in spruce(None, x, base, h, h * 0.55):
            cov = np.maximum(cov, A.shape_mask(H, W, A.poly(tri)))
        A.put(img, cov, tree_col)
        A.put(img, A.shape_mask(H, W, A.line([(x - 0.3, base - h * 0.98), (x - h * 0.25, base - h * 0.25)], 0.7)) * 0.35,
              (60, 58, 100))


def mast(img):
    """A lattice tower seen against the sky, moonlight on its left legs."""
    x, top, foot = MAST_X, MAST_TOP, MAST_FOOT
    dark = np.array([60, 60, 100])
    lit = np.array([176, 176, 220])
    half_foot, half_top = 15, 3.5

    def leg_x(side, y):
        t = (y - top) / (foot - top)
        return x + side * (half_top + (half_foot - half_top) * t)

    cov = np.zeros((H, W))
    rim = np.zeros((H, W))
    for side in (-1, 1):
        c = A.shape_mask(H, W, A.line([(leg_x(side, top), top), (leg_x(side, foot), foot)], 1.8))
        cov = np.maximum(cov, c)
        if side < 0:
            rim = np.maximum(rim, A.shape_mask(H, W, A.line([(leg_x(side, top) - 0.5, top), (leg_x(side, foot) - 0.6, foot)], 0.7)))
    ys = [top]
    y = top
    seg = 9.0
    while y < foot - 2:
        y = min(foot, y + seg)
        ys.append(y)
        seg *= 1.1
    for a, b in zip(ys, ys[1:]):
        for p, q in (((leg_x(-1, a), a), (leg_x(1, b), b)), ((leg_x(1, a), a), (leg_x(-1, b), b)),
                     ((leg_x(-1, b), b), (leg_x(1, b), b))):
            cov = np.maximum(cov, A.shape_mask(H, W, A.line([p, q], 0.8)))
    # antenna on top and two platforms
    cov = np.maximum(cov, A.shape_mask(H, W, A.line([(x, top), (x, top - 18)], 1.2)))
    cov = np.maximum(cov, A.shape_mask(H, W, A.rect(x - 5, top - 1, x + 6, top + 2)))
    py = top + 64
    cov = np.maximum(cov, A.shape_mask(H, W, A.rect(leg_x(-1, py) - 3, py, leg_x(1, py) + 4, py + 2)))
    A.put(img, cov, dark)
    A.put(img, rim, lit)
    # aircraft warning lights with a soft red glow
    for lx, ly, s in ((x, top - 18, 1.0), (x, top + 1, 0.7), (leg_x(-1, py) - 2, py, 0.5), (leg_x(1, py) + 3, py, 0.5)):
        g = np.zeros((H, W))
        g[int(ly), int(lx)] = 1
        A.put(img, np.clip(A.blur(g, 2.0) * 30 * s, 0, 0.6), (200, 40, 36))
        img[int(ly), int(lx)] = (255, 120, 90)


def score_plate(img):
    """A bevelled little panel with a recessed display; the recess is the
    game's score box."""
    x0, y0, x1, y1 = PLATE
    bx0, by0, bx1, by1 = BOX
    yy, xx = np.mgrid[0:H, 0:W]
    # drop shadow to the lower right, the light being top left
    sh = np.zeros((H, W))
    sh[y0 + 3:y1 + 3, x0 + 3:x1 + 3] = 1
    A.put(img, A.blur(sh, 1.5) * 0.6, (4, 4, 12))
    face = A.vgrad(H, W, [(0, (84, 104, 146)), (0.5, (58, 76, 114)), (1, (40, 54, 88))], y0, y1)
    # brushed-metal streaks
    n = A.fbm(H, W, 3, 2, seed=21)
    face += ((n - 0.5) * 10)[..., None] * np.array([1, 1, 1.1])
    plate = np.zeros((H, W), bool)
    plate[y0:y1, x0:x1] = True
    plate[y0, x0] = plate[y0, x1 - 1] = plate[y1 - 1, x0] = plate[y1 - 1, x1 - 1] = False
    img[plate] = face[plate]
    # bevel: light top and left, dark bottom and right
    img[y0, x0 + 1:x1 - 1] = (168, 186, 214)
    img[y0 + 1:y1 - 1, x0] = (140, 160, 196)
    img[y0 + 1, x0 + 1:x1 - 1] = (118, 138, 178)
    img[y1 - 1, x0 + 1:x1 - 1] = (16, 20, 38)
    img[y0 + 1:y1 - 1, x1 - 1] = (20, 26, 46)
    # recess around the box: dark above/left, a light lip below/right
    img[by0 - 1, bx0 - 1:bx1 + 1] = (12, 14, 26)
    img[by0 - 1:by1 + 1, bx0 - 1] = (12, 14, 26)
    img[by1, bx0 - 1:bx1 + 1] = (130, 150, 188)
    img[by0 - 1:by1 + 1, bx1] = (118, 138, 178)
    img[by0:by1, bx0:bx1] = (18, 24, 46)
    # rivets
    for rx, ry in ((x0 + 3, y0 + 3), (x0 + 3, y1 - 4), (x1 - 4, y0 + 3), (x1 - 4, y1 - 4)):
        if bx0 - 1 <= rx <= bx1 and by0 - 1 <= ry <= by1:
            continue
        img[ry, rx] = (190, 204, 226)
        img[ry + 1, rx + 1] = (26, 32, 56)
    # the label in raised letters, pixelled by hand (type this small blurs
    # or loses the umlaut), a dark shadow to the lower right
    t = np.zeros((H, W), bool)
    glyphs = [LABEL_GLYPHS[c] for c in "POÄNG"]
    width = sum(len(g[-1]) for g in glyphs) + 2 * (len(glyphs) - 1)
    x = (x0 + 3 + bx0 - 1 - width) // 2
    base = 24                                  # last row of the capitals
    for g in glyphs:
        for r, row in enumerate(g):
            y = base - len(g) + 1 + r
            for c, ch in enumerate(row):
                if ch == "#":
                    t[y, x + c] = True
        x += len(g[-1]) + 2
    img[A.shift(t, 1, 1, False) & ~t] = (16, 22, 44)
    img[t] = (214, 224, 242)
    img[t & ~A.shift(t, 0, 1, False)] = (255, 255, 255)
    img[t & ~A.shift(t, 0, -1, False)] = (170, 184, 214)


LABEL_GLYPHS = {
    "P": ["######.", "##...##", "##...##", "##...##", "######.", "##.....", "##.....", "##.....", "##....."],
    "O": [".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."],
    "Ä": [".##.##.", ".##.##.", ".......",
          "..###..", ".##.##.", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##"],
    "N": ["##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##", "##...##"],
    "G": [".#####.", "##...##", "##.....", "##.....", "##.####", "##...##", "##...##", "##...##", ".#####."],
}


def footer(img):
    f = A.font("spartan-bold", 11)
    t = A.text_cov(H, W, 210, 292, "KLICKA FÖR ATT SPELA", f, tracking=1.4, anchor="ms")
    A.put(img, np.clip(A.dilate(t > 0.35, 1) * 1.0, 0, 1) * 0.9, (6, 6, 16))
    A.put(img, t, (176, 168, 214))


def build():
    rng = np.random.default_rng(7)
    img = sky()
    stars(img, rng)
    moon(img)
    rings(img)
    hills(img)
    mast(img)
    village(img, rng)
    footer(img)
    score_plate(img)
    return img


def main():
    pal = A.palette()
    img = build()
    box = np.zeros((H, W), bool)
    bx0, by0, bx1, by1 = BOX
    box[by0:by1, bx0:bx1] = True
    A.finish(A.SCREENS + "/titlebg.png", img, pal, mode="diffuse", strength=0.55,
             locks=[(box, A.PANEL)])


if __name__ == "__main__":
    main()
