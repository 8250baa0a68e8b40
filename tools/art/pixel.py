"""Small pixel-art toolkit shared by the generators.

Pictures are numpy arrays of palette indices (uint8, indexed [y, x]).
Shapes are shaded by computing a light value per pixel and picking from a
ramp with a 4 x 4 ordered threshold, the way sprites were dithered by hand:
a regular pattern, only where two ramp steps meet.
"""

import math
import os

import numpy as np

import palette as pal
from palette import ROOT
from quantise import bayer

T = pal.TRANSPARENT
R = pal.RAMP

ART = os.path.join(ROOT, "resources", "art")

# Light comes from the top-left, a little in front of the picture.
LIGHT = np.array([-0.55, -0.65, 0.75])
LIGHT = LIGHT / np.linalg.norm(LIGHT)

BAYER4 = bayer(4)


def canvas(w, h, fill=T):
    return np.full((h, w), fill, dtype=np.uint8)


def grid(w, h):
    """Pixel-centre coordinates: (x, y) arrays."""
    y, x = np.mgrid[0:h, 0:w]
    return x + 0.5, y + 0.5


def ramp_pick(ramp, v, dither=0.5, ox=0, oy=0):
    """Map light values v (0..1, any shape [h, w]) onto a ramp.

    dither is how much of one ramp step the ordered pattern may move a
    pixel; 0 gives clean bands."""
    ramp = list(ramp)
    n = len(ramp)
    h, w = v.shape
    th = np.tile(BAYER4, (h // 4 + 2, w // 4 + 2))[oy % 4:oy % 4 + h, ox % 4:ox % 4 + w]
    f = np.clip(v, 0, 1) * (n - 1) + (th - 0.5) * dither
    k = np.clip(np.rint(f), 0, n - 1).astype(int)
    return np.array(ramp, dtype=np.uint8)[k]


def shade_normals(nx, ny, nz, ambient=0.25, power=1.0):
    d = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
    d = np.clip(d, 0, 1) ** power
    return ambient + (1 - ambient) * d


def height_normals(hmap, scale=1.0):
    gy, gx = np.gradient(hmap * scale)
    nx, ny, nz = -gx, -gy, np.ones_like(hmap)
    n = np.sqrt(nx * nx + ny * ny + nz * nz)
    return nx / n, ny / n, nz / n


def sprite(rows, key):
    """An ASCII-art picture: each character maps through key to an index
    ('.' is transparent unless key says otherwise)."""
    h = len(rows)
    w = max(len(r) for r in rows)
    a = canvas(w, h)
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch in key:
                a[y, x] = key[ch]
            elif ch not in ". ":
                raise ValueError("unknown pixel %r" % ch)
    return a


def paste(dst, src, x, y, transparent=True):
    h, w = src.shape
    H, W = dst.shape
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, W), min(y + h, H)
    if x0 >= x1 or y0 >= y1:
        return
    s = src[y0 - y:y1 - y, x0 - x:x1 - x]
    d = dst[y0:y1, x0:x1]
    if transparent:
        m = s != T
        d[m] = s[m]
    else:
        d[:] = s


def outline(a, colour, diagonal=False):
    """Ring a sprite with `colour` on the transparent pixels next to it."""
    m = a != T
    ring = np.zeros_like(m)
    ring[1:, :] |= m[:-1, :]
    ring[:-1, :] |= m[1:, :]
    ring[:, 1:] |= m[:, :-1]
    ring[:, :-1] |= m[:, 1:]
    if diagonal:
        ring[1:, 1:] |= m[:-1, :-1]
        ring[1:, :-1] |= m[:-1, 1:]
        ring[:-1, 1:] |= m[1:, :-1]
        ring[:-1, :-1] |= m[1:, 1:]
    ring &= ~m
    a = a.copy()
    a[ring] = colour
    return a


def edge_of(mask):
    """Pixels of mask that touch a pixel outside it (4-neighbourhood)."""
    m = mask
    inner = m.copy()
    inner[1:, :] &= m[:-1, :]
    inner[:-1, :] &= m[1:, :]
    inner[:, 1:] &= m[:, :-1]
    inner[:, :-1] &= m[:, 1:]
    inner[0, :] &= False
    inner[-1, :] &= False
    inner[:, 0] &= False
    inner[:, -1] &= False
    return m & ~inner


def shift(a, dx, dy, fill=0):
    """a moved by (dx, dy); what comes in from the edge is fill. Works on
    masks, index pictures and colour arrays alike."""
    out = np.full_like(a, fill)
    h, w = a.shape[:2]
    xs0, xs1 = max(0, -dx), min(w, w - dx)
    ys0, ys1 = max(0, -dy), min(h, h - dy)
    if xs0 < xs1 and ys0 < ys1:
        out[ys0 + dy:ys1 + dy, xs0 + dx:xs1 + dx] = a[ys0:ys1, xs0:xs1]
    return out


def periodic_noise(w, h, seed, octaves=((3, 1.0), (6, 0.5), (12, 0.25))):
    """Smooth noise that wraps exactly at w x h (sums of whole-period
    waves), so a tile textured with it repeats without a seam."""
    rng = np.random.RandomState(seed)
    x, y = np.mgrid[0:h, 0:w][::-1]
    v = np.zeros((h, w))
    for freq, amp in octaves:
        for _ in range(4):
            fx = rng.randint(-freq, freq + 1)
            fy = rng.randint(-freq, freq + 1)
            if fx == 0 and fy == 0:
                fx = freq
            ph = rng.uniform(0, 2 * math.pi)
            v += amp * np.cos(2 * math.pi * (fx * x / w + fy * y / h) + ph)
    v -= v.min()
    return v / max(v.max(), 1e-9)


def value_noise(w, h, seed, cell=4.0):
    """Smooth, non-wrapping noise for big one-off pictures."""
    rng = np.random.RandomState(seed)
    gw, gh = int(w / cell) + 3, int(h / cell) + 3
    g = rng.rand(gh, gw)
    x, y = grid(w, h)
    fx, fy = x / cell, y / cell
    ix, iy = fx.astype(int), fy.astype(int)
    tx, ty = fx - ix, fy - iy
    tx = tx * tx * (3 - 2 * tx)
    ty = ty * ty * (3 - 2 * ty)
    a = g[iy, ix] * (1 - tx) + g[iy, ix + 1] * tx
    b = g[iy + 1, ix] * (1 - tx) + g[iy + 1, ix + 1] * tx
    return a * (1 - ty) + b * ty


def fill_rect(a, x0, y0, x1, y1, c):
    """Inclusive rectangle."""
    a[max(y0, 0):y1 + 1, max(x0, 0):x1 + 1] = c


def bevel(a, x0, y0, x1, y1, light, dark, width=1):
    """Raised edge: light on top and left, dark on bottom and right
    (swap the colours for a sunken one)."""
    for i in range(width):
        a[y0 + i, x0 + i:x1 - i + 1] = light
        a[y0 + i:y1 - i + 1, x0 + i] = light
        a[y1 - i, x0 + i:x1 - i + 1] = dark
        a[y0 + i:y1 - i + 1, x1 - i] = dark


def line(a, x0, y0, x1, y1, c):
    """Bresenham line."""
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        if 0 <= y0 < a.shape[0] and 0 <= x0 < a.shape[1]:
            a[y0, x0] = c
        if x0 == x1 and y0 == y1:
            break
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def save(rel, a):
    path = os.path.join(ART, rel)
    pal.save_png(path, a)
    return path


to_rgb = pal.to_rgb
