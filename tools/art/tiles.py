#!/usr/bin/python3
"""Map tiles (25 x 25, opaque) and the deflector pictures built from the
same pipe: the offer icons (20 x 18) and the carried ones (25 x 25 with
transparent corners).

Run it to rewrite resources/art/tiles/ and resources/art/deflectors/.
"""

import math

import numpy as np

import geometry as geo
from pixel import (R, T, canvas, grid, ramp_pick, shade_normals, height_normals,
                   sprite, paste, edge_of, shift, periodic_noise,
                   value_noise, fill_rect, bevel, save)

CELL = geo.CELL_SIZE
G = R["grass"]


# --- grass -------------------------------------------------------------

# A tuft: two lit blade tips over a shadowed root. Placed with wrap-around,
# so tufts cut by the tile edge continue on the neighbouring tile.
TUFTS = [(2, 3), (14, 1), (20, 6), (7, 9), (17, 12), (1, 15), (11, 17),
         (22, 19), (5, 21), (15, 23), (9, 4), (23, 13)]
FLECKS = [(5, 6), (12, 11), (19, 3), (3, 12), (21, 16), (8, 19), (16, 7),
          (24, 22), (13, 21), (0, 8), (10, 0), (18, 18)]


def grass(w=CELL, h=CELL):
    """Seamless grass, w and h multiples of the tile so bigger pictures
    (boulders) sit on exactly the grass of the tiles around them."""
    # Patches finer than the tile, so the repeat doesn't print a grid of
    # blobs across the map.
    n = periodic_noise(CELL, CELL, seed=7, octaves=((3, 1.0), (5, 0.7), (8, 0.4)))
    k = np.full((CELL, CELL), 3, dtype=int)
    k[n > 0.68] = 4
    k[n < 0.28] = 2
    t = k.copy()
    for (x, y) in TUFTS:
        for dx, dy, v in ((0, 0, 5), (2, 0, 5), (1, 1, 2), (0, 1, 3), (2, 1, 3)):
            xx, yy = (x + dx) % CELL, (y + dy) % CELL
            t[yy, xx] = v if v < 4 else min(6, t[yy, xx] + 2)
    for (x, y) in FLECKS:
        t[y % CELL, x % CELL] = min(6, t[y % CELL, x % CELL] + 1)
        t[(y + 1) % CELL, x % CELL] = max(1, t[(y + 1) % CELL, x % CELL] - 1)
    tile = np.array(G, dtype=np.uint8)[t]
    return np.tile(tile, (h // CELL, w // CELL))


def darken_grass(a, mask, steps=2):
    """Cast shadow: move grass pixels under mask down the ramp."""
    lut = np.arange(256, dtype=np.uint8)
    for i, c in enumerate(G):
        lut[c] = G[max(0, i - steps)]
    a[mask] = lut[a[mask]]


def ellipse_mask(w, h, cx, cy, rx, ry):
    x, y = grid(w, h)
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


# --- tree --------------------------------------------------------------

def tree():
    a = grass()
    x, y = grid(CELL, CELL)
    F = R["foliage"]
    # Shadow falls to the bottom right, away from the sun.
    darken_grass(a, ellipse_mask(CELL, CELL, 15.0, 18.0, 9.5, 5.5), 2)
    darken_grass(a, ellipse_mask(CELL, CELL, 14.0, 21.0, 5.0, 2.2), 1)
    # Trunk, lit on its left, flaring into roots.
    trunk = sprite(["ab.",
                    "abc",
                    "abc",
                    "abc",
                    "bbcc"],
                   {"a": R["wood"][4], "b": R["wood"][2], "c": R["wood"][1]})
    paste(a, trunk, 11, 18)
    # Canopy: leaf clumps painted back to front, each its own shaded ball,
    # so the crown reads as bunches of leaves and not one smooth sphere.
    clumps = [(12.5, 5.0, 4.4), (8.0, 7.5, 4.3), (17.0, 7.0, 4.3),
              (12.5, 9.5, 5.0), (6.8, 11.8, 4.0), (18.2, 11.5, 4.0),
              (10.0, 14.2, 4.2), (15.2, 14.0, 4.2)]
    crown = np.zeros((CELL, CELL), dtype=bool)
    can = canvas(CELL, CELL)
    for i, (cx, cy, r) in enumerate(clumps):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        m = d2 <= r * r
        nx, ny = (x - cx) / r, (y - cy) / r
        nz = np.sqrt(np.clip(1 - nx * nx - ny * ny, 0, 1))
        light = shade_normals(nx, ny, nz, ambient=0.15)
        # Clumps low in the crown sit in its shade.
        light = light * (1.0 - 0.25 * (cy - 5) / 10)
        pic = ramp_pick(F[1:], light, dither=0.55, ox=i, oy=i * 2)
        rim = m & ~shift(m, -1, -1) & crown     # shadow side, over a clump behind
        can[m] = pic[m]
        can[rim] = F[1]
        crown |= m
    can[edge_of(crown)] = F[0]
    # A few sunlit leaves on the crown's top-left.
    for px, py in ((9, 4), (11, 2), (6, 6), (10, 8), (13, 6), (5, 10), (16, 4)):
        if crown[py, px] and can[py, px] != F[0]:
            can[py, px] = F[7]
    paste(a, can, 0, 0)
    return a


# --- deflector pipes ---------------------------------------------------

# Open sides per deflector kind, as (horizontal, vertical): +1 right or
# bottom, -1 left or top. The pipe runs from the middle of one open side to
# the middle of the cell, bends there and leaves through the middle of the
# other, so its two mouths line up with the pipes of the cells around it
# and each kind has a silhouette of its own: an elbow pointing its own way.
KIND_SIDES = {0: (1, 1), 1: (-1, 1), 2: (-1, -1), 3: (1, -1)}


def elbow_distance(kind, w, h, bend):
    """Distance of every pixel centre from the pipe's centre line, and the
    line's own coordinates (u along the horizontal arm, v along the
    vertical one, both 0 at the middle of the cell)."""
    sx, sy = KIND_SIDES[kind]
    x, y = grid(w, h)
    u, v = sx * (x - w / 2), sy * (y - h / 2)
    d_h = np.where(u >= bend, np.abs(v), np.hypot(bend - u, v))
    d_v = np.where(v >= bend, np.abs(u), np.hypot(bend - v, u))
    corner = (u <= bend) & (v <= bend)
    d_arc = np.where(corner, np.abs(np.hypot(u - bend, v - bend) - bend), np.inf)
    return np.minimum(np.minimum(d_h, d_v), d_arc), u, v


def pipe(kind, w, h, half, bend, collar=3, seam=True):
    """Return (picture with T outside the pipe, mask) of one elbow: a
    bright metal tube with a dark rim, a wider collar at each mouth and the
    signal's groove along its middle. Bright against dark keeps the shape
    when the colours are gone."""
    d, u, v = elbow_distance(kind, w, h, bend)
    mw, mh = w / 2, h / 2                    # how far the mouths are from the middle
    at_mouth = ((u > mw - collar) & (np.abs(v) <= half + 1.5)) | \
               ((v > mh - collar) & (np.abs(u) <= half + 1.5))
    body = d <= half
    mask = body | at_mouth
    # Round tube: the surface turns away from the centre line; the collar
    # is a wider ring of the same tube.
    radius = np.where(at_mouth, half + 1.5, half)
    t = np.clip(d / radius, 0, 1)
    gy, gx = np.gradient(d)
    g = np.maximum(np.hypot(gx, gy), 1e-6)
    nz = np.sqrt(np.maximum(0, 1 - t * t))
    light = shade_normals(gx / g * t, gy / g * t, nz, ambient=0.3, power=1.2)
    pic = ramp_pick(R["metal"][2:], light, dither=0.45)
    groove = body & ~at_mouth & (d < 1.0)
    pic[groove] = R["signal"][2]
    pic[groove & (light > 0.7)] = R["signal"][4]
    # A dark seam where each collar is clamped on, and a dark rim all round
    # except where the pipe leaves the picture.
    if seam:
        inside = np.ones_like(at_mouth)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            inside &= shift(at_mouth, dx, dy, fill=True)
        pic[at_mouth & ~inside & body & ~edge_of(mask)] = R["metal"][1]
    pic[~mask] = T
    sides = np.zeros_like(mask)
    sides[:, -1 if KIND_SIDES[kind][0] > 0 else 0] = True
    sides[-1 if KIND_SIDES[kind][1] > 0 else 0, :] = True
    pic[edge_of(mask) & ~sides] = R["metal"][0]
    return pic, mask


def deflector_tile(kind):
    a = grass()
    pic, mask = pipe(kind, CELL, CELL, 5.0, 5.5)
    # Shadow: the pipe's own shape, a step down-right, on the grass.
    darken_grass(a, shift(mask, 1, 2) & ~mask, 3)
    paste(a, pic, 0, 0)
    return a


def carried(kind):
    pic, mask = pipe(kind, CELL, CELL, 5.0, 5.5)
    return pic


def offer_icon(kind):
    """The deflector on offer, in the slot's dark well: the pipe keeps one
    pixel of well between itself and the slot's frame, so its mouths sit on
    the frame instead of running over it."""
    w, h = 20, 18
    a = canvas(w, h, R["well"][0])
    bevel(a, 0, 0, w - 1, h - 1, R["panel"][0], R["panel"][4])
    pic, mask = pipe(kind, w - 4, h - 4, 3.6, 3.5, collar=0, seam=False)
    paste(a, pic, 2, 2)
    return a


# --- houses ------------------------------------------------------------

def window(a, x, y, w, h, lit, frame):
    """A window with frame and cross bars. Unlit glass is night-dark with
    one reflected glint; lit glass glows warm from a lamp in the room."""
    fill_rect(a, x - 1, y - 1, x + w, y + h, frame)
    if lit:
        fill_rect(a, x, y, x + w - 1, y + h - 1, R["glow"][3])
        fill_rect(a, x, y + h - 1, x + w - 1, y + h - 1, R["glow"][2])
        a[y, x] = R["glow"][5]
        if w > 2:
            a[y, x + 1] = R["glow"][4]
        if h > 2:
            a[y + 1, x] = R["glow"][4]
    else:
        fill_rect(a, x, y, x + w - 1, y + h - 1, R["glass"][1])
        fill_rect(a, x, y, x + w - 1, y, R["glass"][2])
        a[y, x] = R["glass"][4]


def aerial(a, x, y, lit):
    """A rooftop TV aerial: mast with three elements; when the signal has
    arrived a cyan spark sits on its tip."""
    m = R["metal"]
    assert y >= 1, "the aerial's tip needs a row above it"
    for yy in range(y, y + 6):
        a[yy, x] = m[2]
    a[y + 1, x - 2:x + 3] = m[4]
    a[y + 3, x - 3:x + 4] = m[3]
    a[y + 5, x - 1:x + 2] = m[2]
    if lit:
        a[y - 1, x] = R["signal"][5]
        a[y, x - 1] = R["signal"][3]
        a[y, x + 1] = R["signal"][3]
        a[y - 1, x - 1] = R["signal"][2]
        a[y - 1, x + 1] = R["signal"][2]
    else:
        a[y - 1, x] = m[1]


def house_shadow(a, x0, y0, x1, y1):
    m = np.zeros(a.shape, dtype=bool)
    m[y0 + 2:y1 + 3, x0 + 2:x1 + 3] = True
    darken_grass(a, m, 2)


def cottage(lit):
    """Falu-red cottage, white corners and window frames, dark roof."""
    a = grass()
    house_shadow(a, 3, 6, 21, 22)
    wl, pl, st = R["roof"], R["plaster"], R["stone"]
    # Walls: vertical boards.
    fill_rect(a, 3, 12, 21, 22, wl[3])
    for xx in range(4, 21, 3):
        a[12:23, xx] = wl[2]
    a[12, 3:22] = wl[1]                     # shade under the eaves
    a[12:23, 3] = pl[3]
    a[12:23, 21] = pl[1]
    # Side wall in shadow on the right.
    fill_rect(a, 22, 13, 22, 22, wl[1])
    # Roof: dark boards seen from above, lit towards the top-left.
    for yy in range(4, 12):
        x0, x1 = 5 - (yy - 4) // 2, 19 + (yy - 4) // 2
        k = 4 if yy < 6 else 3 if yy < 9 else 2
        a[yy, x0:x1 + 1] = st[k]
        if yy % 2 == 1:
            a[yy, x0 + 1:x1 + 1:3] = st[k - 1]
    a[4, 5:20] = st[6]                      # ridge catches the sun
    a[11, 1:24] = st[0]                     # eaves line
    for yy in range(4, 12):
        a[yy, 5 - (yy - 4) // 2] = st[5]
        a[yy, 19 + (yy - 4) // 2] = st[1]
    # Chimney.
    fill_rect(a, 15, 2, 17, 6, pl[2])
    a[2:7, 17] = pl[0]
    a[2, 15:18] = st[1]
    aerial(a, 8, 1, lit)
    window(a, 6, 15, 3, 3, lit, pl[3])
    window(a, 16, 15, 3, 3, lit, pl[3])
    # Door.
    fill_rect(a, 11, 15, 13, 22, pl[2])
    fill_rect(a, 12, 16, 12, 22, R["wood"][2])
    a[16:23, 11] = R["wood"][3]
    a[16:23, 13] = R["wood"][1]
    a[19, 13] = R["ochre"][4]
    # Stone footing.
    a[22, 3:23] = st[2]
    a[22, 3:23:3] = st[1]
    if lit:
        # Lamp light falls on the grass in front of the windows.
        for wx in (6, 16):
            a[23, wx:wx + 3] = G[6]
            a[24, wx + 1] = G[5]
    return a


def farmhouse(lit):
    """Ochre two-storey farmhouse with a red tiled hip roof."""
    a = grass()
    house_shadow(a, 2, 5, 22, 22)
    oc, pl, tl = R["ochre"], R["plaster"], R["roof"]
    fill_rect(a, 3, 9, 21, 22, oc[3])
    a[9:23, 3] = pl[3]
    a[9:23, 21] = oc[1]
    a[9, 3:22] = oc[1]
    fill_rect(a, 22, 10, 22, 22, oc[0])
    # Siding lines.
    for yy in range(11, 22, 3):
        a[yy, 4:21] = oc[2]
    # Hip roof.
    for yy in range(2, 9):
        x0, x1 = 6 - (yy - 2), 18 + (yy - 2)
        x0, x1 = max(x0, 1), min(x1, 23)
        k = 6 if yy < 3 else 5 if yy < 5 else 4 if yy < 7 else 3
        a[yy, x0:x1 + 1] = tl[k]
        if yy % 2 == 0:
            a[yy, x0 + (yy // 2) % 2:x1 + 1:2] = tl[k - 1]
        a[yy, x0] = tl[7]
        a[yy, x1] = tl[2]
    a[8, 1:24] = tl[1]
    # Upper and lower windows.
    for wx in (6, 16):
        window(a, wx, 11, 3, 3, lit, pl[3])
        window(a, wx, 17, 3, 3, lit, pl[3])
    # Door with a little porch roof.
    fill_rect(a, 11, 16, 13, 22, R["wood"][2])
    a[16:23, 11] = R["wood"][4]
    a[16:23, 13] = R["wood"][1]
    a[15, 10:15] = tl[3]
    a[19, 13] = oc[5]
    a[22, 3:23] = R["stone"][2]
    fill_rect(a, 17, 0, 18, 3, R["roof"][3])
    a[0:4, 18] = R["roof"][1]
    a[0, 17:19] = R["stone"][1]
    aerial(a, 9, 1, lit)
    if lit:
        for wx in (6, 16):
            a[23, wx:wx + 3] = G[6]
            a[24, wx + 1] = G[5]
        a[23, 11:14] = G[6]
    return a


def block(lit):
    """Grey concrete block of flats with a flat roof."""
    a = grass()
    house_shadow(a, 3, 2, 21, 22)
    st = R["stone"]
    fill_rect(a, 3, 4, 21, 22, st[5])
    # Floor slabs.
    for yy in (9, 14, 19):
        a[yy, 3:22] = st[6]
        a[yy + 1, 3:22] = st[4]
    a[4:23, 3] = st[7]
    a[4:23, 21] = st[3]
    fill_rect(a, 22, 5, 23, 22, st[2])
    a[5:23, 23] = st[1]
    # Flat roof with parapet.
    fill_rect(a, 3, 1, 21, 3, st[6])
    a[1, 3:22] = st[7]
    a[3, 3:22] = st[3]
    fill_rect(a, 22, 2, 23, 4, st[3])
    aerial(a, 17, 1, lit)
    a[2, 6:9] = st[4]
    # Three floors of windows, six a floor in two groups.
    pattern = {5: (5, 9, 13, 16), 10: (5, 9, 13, 16), 15: (5, 9, 13, 16)}
    dark_lit = {(9, 10), (16, 15)}          # somebody is out even tonight
    for wy, xs in pattern.items():
        for wx in xs:
            on = lit and (wx, wy) not in dark_lit
            window(a, wx, wy + 1, 2, 2, on, st[2])
    # Entrance.
    fill_rect(a, 10, 19, 13, 22, st[1])
    fill_rect(a, 11, 20, 12, 22, R["glass"][2] if not lit else R["glow"][2])
    a[19, 9:15] = st[7]
    a[22, 3:22] = st[2]
    if lit:
        a[23, 10:14] = G[6]
    return a


# --- boulders ----------------------------------------------------------

ROCK_SQUARENESS = 4.0


def boulder(cw, ch, seed, ramp):
    """One boulder painted across cw x ch cells, on grass."""
    W, H = cw * CELL, ch * CELL
    rng = np.random.RandomState(seed)
    x, y = grid(W, H)
    # The stone fills its block nearly to the corners (a squarish outline
    # with a rough edge), so every cell it blocks shows rock, not grass.
    cx, cy = W / 2, H / 2 - 0.5
    rx, ry = W / 2 - 0.5, H / 2 - 1.0
    ang = np.arctan2(y - cy, x - cx)
    wob = np.zeros_like(x)
    for f in (3, 5, 7, 11):
        wob += rng.uniform(0.01, 0.03) * np.cos(f * ang + rng.uniform(0, 6.3))
    d = (np.abs(x - cx) / rx) ** ROCK_SQUARENESS + (np.abs(y - cy) / ry) ** ROCK_SQUARENESS
    d = d ** (1 / ROCK_SQUARENESS) - wob
    mask = d <= 1.0
    # Flatten the underside a little so it sits on the ground.
    mask &= y < H - 1.0
    dome = np.sqrt(np.clip(1 - d * d, 0, 1)) * min(rx, ry) * 1.15
    # Chiselled facets: each Voronoi cell gets its own tilt.
    n = cw * ch * 2 + 3
    px = rng.uniform(cx - rx, cx + rx, n)
    py = rng.uniform(cy - ry, cy + ry, n)
    tx = rng.uniform(-0.35, 0.35, n)
    ty = rng.uniform(-0.35, 0.35, n)
    dist = (x[..., None] - px) ** 2 + (y[..., None] - py) ** 2
    cell = dist.argmin(axis=-1)
    srt = np.sort(dist, axis=-1)
    crease = np.sqrt(srt[..., 1]) - np.sqrt(srt[..., 0]) < 0.8
    hmap = dome + tx[cell] * (x - px[cell]) + ty[cell] * (y - py[cell])
    nx, ny, nz = height_normals(np.where(mask, hmap, 0), 1.0)
    light = shade_normals(nx, ny, nz, ambient=0.15, power=1.0)
    light += (value_noise(W, H, seed + 1, 3.0) - 0.5) * 0.12
    # Ground bounce is weak: the lower half of the stone sinks into shade.
    light -= np.clip((y - cy) / ry, 0, 1) * 0.18
    rock = ramp_pick(ramp[1:], light, dither=0.55)
    # Facet creases read as edges: dark on the shadow side of the stone.
    crease &= mask & ~edge_of(mask)
    dark = crease & (light < 0.75)
    rock[dark] = ramp[1]
    # The lip above a crease catches the sun.
    lip = shift(dark, 0, -1) & mask & ~crease & (light > 0.45)
    rock[lip] = np.minimum(rock[lip], ramp[-1])
    for i in range(len(ramp) - 1):
        rock[lip & (rock == ramp[i])] = ramp[i + 1]
    # A few cracks, walked by hand-rolled dice.
    for _ in range(max(1, cw * ch // 2)):
        sx, sy = rng.uniform(cx - rx * 0.6, cx + rx * 0.6), rng.uniform(cy - ry * 0.6, cy + ry * 0.6)
        a0 = rng.uniform(0, 6.3)
        for step in range(rng.randint(3, 6)):
            ix, iy = int(sx), int(sy)
            if 0 <= ix < W and 0 <= iy < H and mask[iy, ix]:
                rock[iy, ix] = ramp[0]
                if iy > 0 and mask[iy - 1, ix]:
                    rock[iy - 1, ix] = ramp[min(len(ramp) - 1, 5)]
            a0 += rng.uniform(-0.6, 0.6)
            sx += math.cos(a0)
            sy += math.sin(a0)
    rock[~mask] = T
    rock[edge_of(mask)] = ramp[0]
    a = grass(W, H)
    sh = (shift(mask, 3, 2) | shift(mask, 2, 3)) & ~mask
    darken_grass(a, sh, 2)
    darken_grass(a, shift(mask, 1, 1) & ~mask, 1)
    paste(a, rock, 0, 0)
    # Grass tufts grow over the foot of the stone.
    foot = mask & ~shift(mask, 0, -2)
    ys, xs = np.nonzero(foot)
    for i in range(0, len(xs), 5):
        xx, yy = xs[i], ys[i]
        if rng.rand() < 0.6 and yy >= 1:
            a[yy, xx] = G[5]
            a[yy - 1, xx] = G[6] if rng.rand() < 0.5 else G[4]
    return a


def cut(a):
    h, w = a.shape
    return [a[y:y + CELL, x:x + CELL] for y in range(0, h, CELL) for x in range(0, w, CELL)]


def all_tiles():
    tiles = [grass(), tree()]
    tiles += [deflector_tile(k) for k in range(4)]
    for make in (cottage, farmhouse, block):
        tiles += [make(False), make(True)]
    tiles += cut(boulder(3, 2, 11, R["rock"]))
    tiles += cut(boulder(2, 3, 23, R["stone"]))
    tiles += cut(boulder(2, 2, 5, R["rock"]))
    assert len(tiles) == 28
    return tiles


def main():
    for i, t in enumerate(all_tiles()):
        save("tiles/tile%02d.png" % i, t)
    for k in range(4):
        save("deflectors/offer%d.png" % k, offer_icon(k))
        save("deflectors/carried%d.png" % k, carried(k))


if __name__ == "__main__":
    main()
