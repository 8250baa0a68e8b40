#!/usr/bin/python3
"""Small sprites: LED digits and colon, the signal's wave fronts, the
television pictures, the mouse cursor and the application icon.

Run it to rewrite resources/art/digits/, pulses/, tv/, cursor.* and icon.png.
"""

import math
import os

import numpy as np
from PIL import Image

import palette as pal
from pixel import (R, T, ART, canvas, grid, ramp_pick, sprite, paste, outline,
                   shift, fill_rect, save, to_rgb)

LED = R["led"]

# --- digits ------------------------------------------------------------

# Seven segments, two pixels thick with mitred ends, in an 8 x 12 box; the
# ninth column and thirteenth row take the drop shadow.
SEGMENTS = {
    "a": [(1, 0, 6, 0), (2, 1, 5, 1)],
    "b": [(7, 1, 7, 5), (6, 2, 6, 4)],
    "c": [(7, 6, 7, 10), (6, 7, 6, 9)],
    "d": [(2, 10, 5, 10), (1, 11, 6, 11)],
    "e": [(0, 6, 0, 10), (1, 7, 1, 9)],
    "f": [(0, 1, 0, 5), (1, 2, 1, 4)],
    "g": [(2, 5, 5, 5), (2, 6, 5, 6)],
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc",
                  "abc", "abcdefg", "abcdfg"]


def digit(d):
    m = np.zeros((13, 9), dtype=bool)
    for s in DIGIT_SEGMENTS[d]:
        for x0, y0, x1, y1 in SEGMENTS[s]:
            m[y0:y1 + 1, x0:x1 + 1] = True
    return lit_glyph(m)


def lit_glyph(m):
    """Glowing LED glyph: solid segments with a hot rim where the light
    from the top-left catches them, and a dim red glow down-right that
    doubles as the shadow."""
    a = canvas(m.shape[1], m.shape[0])
    a[m] = LED[3]
    top = m & ~shift(m, 0, 1)
    left = m & ~shift(m, 1, 0)
    a[top] = LED[4]
    a[top & left] = LED[5]
    sh = (shift(m, 1, 1) | shift(m, 1, 0)) & ~m
    a[sh] = LED[1]
    return a


def colon():
    m = np.zeros((7, 3), dtype=bool)
    m[1:3, 0:2] = True
    m[4:6, 0:2] = True
    return lit_glyph(m)


# --- wave fronts -------------------------------------------------------

def pulse_right():
    """Three nested arcs of the front moving right: the leading arc
    white-hot, the ones behind it fading into cyan."""
    w = 13
    x, y = grid(w, w)
    a = canvas(w, w)
    cx, cy = 0.5, 6.5
    r = np.sqrt((x - cx) ** 2 + (y - cy) ** 2)
    ang = np.abs(np.arctan2(y - cy, x - cx))
    S = R["signal"]
    arcs = [(10.6, 1.0, S[5], S[4], 0.78), (7.2, 0.85, S[4], S[3], 0.92),
            (4.0, 0.75, S[3], S[2], 1.05)]
    for rad, half, core, edge, span in arcs:
        m = (np.abs(r - rad) <= half) & (ang <= span)
        a[m] = edge
        a[m & (np.abs(r - rad) <= half * 0.5)] = core
    # The leading arc glows white where it is strongest.
    lead = (np.abs(r - 10.6) <= 0.6) & (ang <= 0.3)
    a[lead] = pal.WHITE
    # A deep rim on its outside keeps it readable over bright tiles.
    rim = (r - 10.6 > 1.0) & (r - 10.6 <= 1.9) & (ang <= 0.72)
    a[rim & (a == T)] = S[1]
    return a


def pulses():
    p = pulse_right()
    # np.rot90 turns counter-clockwise; down is a quarter turn clockwise.
    return [p, np.rot90(p, -1).copy(), np.rot90(p, 2).copy(), np.rot90(p, 1).copy()]


# --- television --------------------------------------------------------

TV_W, TV_H = 59, 48


def screen_mask():
    """The picture tube's face: a rectangle with rounded corners."""
    x, y = grid(TV_W, TV_H)
    rx, ry = TV_W / 2, TV_H / 2
    dx = np.maximum(np.abs(x - rx) - (rx - 6), 0)
    dy = np.maximum(np.abs(y - ry) - (ry - 6), 0)
    return dx * dx + dy * dy <= 6.2 * 6.2


def snow(seed):
    """One frame of analogue snow: grain per pixel, brighter and darker
    line bands, and a rolling sync bar."""
    rng = np.random.RandomState(seed)
    g = rng.rand(TV_H, TV_W)
    # Grain smears a little along the scan line.
    g = 0.65 * g + 0.35 * np.roll(g, 1, axis=1)
    band = rng.rand(TV_H, 1) * 0.25 - 0.12
    bar = (seed * 11) % TV_H
    roll = np.zeros((TV_H, 1))
    for k in range(6):
        roll[(bar + k) % TV_H] = -0.18 + 0.03 * k
    v = np.clip(g + band + roll, 0, 1)
    ramp = [pal.BLACK, R["grey"][0], R["grey"][2], R["grey"][5], R["grey"][8],
            R["grey"][11], R["grey"][13], pal.WHITE]
    idx = np.clip((v * len(ramp)).astype(int), 0, len(ramp) - 1)
    return np.array(ramp, dtype=np.uint8)[idx]


def clear_picture():
    """Sunny summer landscape on the broadcast: the channel's own mast on
    the hill, a red cottage, and the channel logo in the corner."""
    x, y = grid(TV_W, TV_H)
    sky = ramp_pick(list(reversed(R["sky"][2:9])), y / 30.0, dither=0.8)
    a = sky.copy()
    # Sun with a soft halo.
    d = np.sqrt((x - 13) ** 2 + (y - 10) ** 2)
    a[d < 7.5] = R["sky"][9]
    a[d < 5.5] = R["glow"][5]
    a[d < 4.2] = R["glow"][4]
    # Clouds.
    for cx, cy, s in ((38, 8, 1.0), (48, 12, 0.7)):
        m = ((((x - cx) / (7 * s)) ** 2 + ((y - cy) / (2.4 * s)) ** 2) < 1) | \
            ((((x - cx + 2) / (4 * s)) ** 2 + ((y - cy + 2) / (2.6 * s)) ** 2) < 1)
        a[m] = pal.WHITE
        a[m & ~shift(m, 0, -1)] = R["sky"][8]
    # Far hills, blue-green with distance.
    far = 27 + 3 * np.sin(x / 9.0 + 1.0) + 1.5 * np.sin(x / 4.0)
    a[y > far] = R["foliage"][4]
    a[(y > far) & (y < far + 1)] = R["foliage"][6]
    # Near meadow.
    near = 33 + 4 * np.sin(x / 14.0 + 2.2)
    mead = ramp_pick(list(reversed(R["grass"][3:8])), (y - 30) / 18.0, dither=0.8)
    a[y > near] = mead[y > near]
    a[(y > near) & (y < near + 1)] = R["grass"][7]
    # The mast on the far hill.
    mx = 44
    for yy in range(12, 28):
        a[yy, mx] = R["metal"][2]
        if yy % 3 == 0:
            a[yy, mx - 1] = R["metal"][4]
            a[yy, mx + 1] = R["metal"][1]
    a[11, mx] = R["led"][3]
    a[19, mx - 2:mx + 3] = R["metal"][3]
    # A red cottage in the meadow.
    c = sprite(["...kkkkkk...",
                "..kkkkkkkk..",
                ".kkkkkkkkkk.",
                "kkkkkkkkkkkk",
                ".wrrrrrrrrw.",
                ".wrgwrrrgwr.",
                ".wrgwrddrrw.",
                ".wrrrrddrrw.",
                ".sssssssss.."],
               {"k": R["stone"][2], "w": R["plaster"][3], "r": R["roof"][4],
                "g": R["glass"][3], "d": R["wood"][2], "s": R["grass"][1]})
    paste(a, c, 14, 32)
    a[32, 17:24] = R["stone"][4]
    # Channel logo: a white "S" on a red tab in the top-right corner.
    logo = sprite(["rrrrrrr",
                   "rwwwwwr",
                   "rwrrrrr",
                   "rwwwwwr",
                   "rrrrrwr",
                   "rwwwwwr",
                   "rrrrrrr"],
                  {"r": R["roof"][4], "w": pal.WHITE})
    paste(a, logo, 47, 4)
    return a


def blocks(a, n, seed, noise_mix):
    """A picture on its way in: digital blocks of n pixels and some snow."""
    h, w = a.shape
    out = a.copy()
    rng = np.random.RandomState(seed)
    if n > 1:
        for by in range(0, h, n):
            for bx in range(0, w, n):
                blk = a[by:by + n, bx:bx + n]
                vals, counts = np.unique(blk, return_counts=True)
                out[by:by + n, bx:bx + n] = vals[counts.argmax()]
        # Some blocks arrive late and show the neighbouring one.
        for _ in range(int(w * h / (n * n) * 0.12)):
            bx, by = rng.randint(0, w // n) * n, rng.randint(0, h // n) * n
            sx = min(max(bx + n * rng.choice([-1, 1]), 0), w - n)
            out[by:by + n, bx:bx + n] = out[by:by + n, sx:sx + n]
    if noise_mix > 0:
        s = snow(seed + 100)
        m = rng.rand(h, w) < noise_mix
        out[m] = s[m]
    return out


def bezel_corners(a):
    """The opaque pictures still sit behind a rounded tube face: paint the
    corners the cabinet's bezel colour instead of cutting holes."""
    a = a.copy()
    a[~screen_mask()] = R["metal"][0]
    return a


def tv_frames():
    frames = []
    sm = screen_mask()
    for i in range(5):
        s = snow(i * 7 + 1)
        s[~sm] = T
        frames.append(s)
    clear = clear_picture()
    frames.append(bezel_corners(blocks(clear, 6, 5, 0.45)))
    frames.append(bezel_corners(blocks(clear, 4, 6, 0.18)))
    frames.append(bezel_corners(blocks(clear, 2, 7, 0.04)))
    frames.append(bezel_corners(clear))
    return frames


# --- cursor and icon ---------------------------------------------------

# The classic arrow, outlined; "#" is the inside, shaded below.
CURSOR = [
    "o",
    "oo",
    "o#o",
    "o##o",
    "o###o",
    "o####o",
    "o#####o",
    "o######o",
    "o#######o",
    "o########o",
    "o#########o",
    "o######ooooo",
    "o###o##o",
    "o##oo##o",
    "o#o  o##o",
    "oo   o##o",
    "o     o##o",
    "      o##o",
    "       oo",
]


def cursor_rgba():
    S = R["signal"]
    a = canvas(32, 32)
    for y, row in enumerate(CURSOR):
        for x, ch in enumerate(row):
            if ch == "o":
                a[y, x] = R["panel"][0]
            elif ch == "#":
                right = row[x + 1] if x + 1 < len(row) else " "
                below = CURSOR[y + 1][x] if x < len(CURSOR[y + 1]) else " "
                if x == 1:
                    a[y, x] = S[5]
                elif right == "o" or below == "o":
                    a[y, x] = S[2]
                elif x == 2:
                    a[y, x] = S[4]
                else:
                    a[y, x] = S[3]
    return rgba(a)


def rgba(a):
    rgb = to_rgb(a)
    alpha = np.where(a == T, 0, 255).astype(np.uint8)
    return np.dstack([rgb, alpha])


def icon():
    """64 x 64: the mast on a hill sending its waves into a dusk sky."""
    S = 64
    x, y = grid(S, S)
    a = canvas(S, S)
    # Rounded square of sky.
    dx = np.maximum(np.abs(x - 32) - 26, 0)
    dy = np.maximum(np.abs(y - 32) - 26, 0)
    body = dx * dx + dy * dy <= 36
    sky = ramp_pick([R["violet"][2], R["violet"][4], R["pink"][2], R["dusk"][3], R["dusk"][4]],
                    y / 54.0, dither=0.9)
    a[body] = sky[body]
    hill = y > 50 + 5 * np.cos((x - 32) / 14.0)
    a[body & hill] = R["grass"][2]
    a[body & hill & (y < 51 + 5 * np.cos((x - 32) / 14.0) + 1.5)] = R["grass"][5]
    # Waves leaving the dish to the left.
    cxw, cyw = 36.0, 22.0
    r = np.sqrt((x - cxw) ** 2 + (y - cyw) ** 2)
    ang = np.arctan2(y - cyw, x - cxw)
    facing = np.abs(np.abs(ang) - math.pi) < 0.62
    for rad, c in ((9, R["signal"][5]), (16, R["signal"][4]), (23, R["signal"][3])):
        m = body & facing & (np.abs(r - rad) <= 1.3)
        a[m] = c
    # The lattice mast.
    for yy in range(18, 57):
        half = 2 + (yy - 18) * 8 // 39
        xl, xr = 41 - half, 41 + half
        a[yy, xl] = R["metal"][7]
        a[yy, xl + 1] = R["metal"][5]
        a[yy, xr - 1] = R["metal"][3]
        a[yy, xr] = R["metal"][2]
        k = (yy - 18) % 6
        if k == 0:
            a[yy, xl:xr + 1] = R["metal"][5]
        else:
            a[yy, xl + 1 + (k * (xr - xl - 2)) // 6] = R["metal"][4]
            a[yy, xr - 1 - (k * (xr - xl - 2)) // 6] = R["metal"][2]
    for yy in range(8, 18):
        a[yy, 40] = R["metal"][6]
        a[yy, 41] = R["metal"][3]
    fill_rect(a, 39, 5, 42, 7, R["led"][3])
    a[5, 39] = R["led"][5]
    a[5, 40] = R["led"][4]
    # Dish facing left.
    dish = sprite(["..ab",
                   ".abb",
                   "abbc",
                   "abbc",
                   ".bcc",
                   "..cc"],
                  {"a": R["metal"][7], "b": R["metal"][5], "c": R["metal"][3]})
    paste(a, dish, 35, 19)
    a = outline(a, R["panel"][0])
    return rgba(a)


def save_rgba(rel, arr):
    path = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(arr, "RGBA").save(path)


def main():
    for d in range(10):
        save("digits/digit%d.png" % d, digit(d))
    save("digits/colon.png", colon())
    for i, p in enumerate(pulses()):
        save("pulses/pulse%d.png" % i, p)
    for i, f in enumerate(tv_frames()):
        save("tv/tv%d.png" % i, f)
    save_rgba("cursor.png", cursor_rgba())
    with open(os.path.join(ART, "cursor.hotspot"), "w") as f:
        f.write("0 0\n")
    save_rgba("icon.png", icon())


if __name__ == "__main__":
    main()
