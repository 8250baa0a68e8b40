#!/usr/bin/python3
"""The play-field frame (420 x 300, opaque), drawn under everything else
during play: the map well, the mast with its dish, the offer tray, the
television set and the status bar.

The positions below are where the game draws its sprites and numbers on
top of this picture; moving anything here means moving it in the game.

Run it to rewrite resources/art/playfield.png.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import geometry as geo
import palette as pal
from pixel import (R, T, canvas, grid, ramp_pick, sprite, paste,
                   edge_of, shift, value_noise, fill_rect, bevel, line, save)
import sprites

W, H = 420, 300
P = R["panel"]
M = R["metal"]

GRID_X, GRID_Y, CELL = geo.MAP_ORIGIN_X, geo.MAP_ORIGIN_Y, geo.CELL_SIZE
COLS, ROWS = geo.MAP_COLUMNS, geo.MAP_ROWS
MAST_X = 382                      # centre line of the mast
SKY = (341, 3, 416, 166)          # the window onto the mast's sky
DISH = (372, 14, 380, 26)         # the dish that sends the signal left
TRAY = (370, 174, 389, 191)       # offer icon area
TV = (349, 201, 407, 248)         # television picture area
DIGIT_BOXES = {                   # label, digits area (inclusive)
    "houses": ("HUS KVAR", (155, geo.STATUS_ROW_Y, geo.HOUSES_LEFT_X - 1, geo.STATUS_ROW_Y + 12)),
    "score": ("POÄNG", (202, geo.STATUS_ROW_Y, geo.SCORE_X - 1, geo.STATUS_ROW_Y + 12)),
    "clock": ("SÄNDNING OM", (284, geo.STATUS_ROW_Y, geo.CLOCK_X + geo.CLOCK_SECONDS_GAP - 1, geo.STATUS_ROW_Y + 12)),
}

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
URW_DIR = "/usr/share/fonts/opentype/urw-base35/"


def sunken(a, x0, y0, x1, y1, depth=2):
    """A well pressed into the panel: its top and left walls are in shadow,
    its bottom and right walls catch the light."""
    bevel(a, x0, y0, x1, y1, P[0], P[5])
    if depth > 1:
        bevel(a, x0 + 1, y0 + 1, x1 - 1, y1 - 1, pal.RAMP["well"][0], P[3])


def raised(a, x0, y0, x1, y1):
    bevel(a, x0, y0, x1, y1, P[6], P[0])
    bevel(a, x0 + 1, y0 + 1, x1 - 1, y1 - 1, P[4], P[1])


def rivet(a, x, y):
    a[y, x] = P[6]
    a[y, x + 1] = P[4]
    a[y + 1, x] = P[4]
    a[y + 1, x + 1] = P[0]


def text(a, s, x, y, size, colour, shadow, font="DejaVuSansCondensed-Bold.ttf",
         anchor="la", path=FONT_DIR):
    """Crisp text: the font is rasterised without smoothing so every pixel
    is a palette colour, then set with a drop shadow down-right."""
    f = ImageFont.truetype(path + font, size)
    m = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(m)
    d.fontmode = "1"
    # At label sizes the two dots of an umlaut melt into one bar (it reads
    # as a ring), so set a plain letter and dot it by hand.
    plain = s.replace("Ä", "A").replace("Ö", "O")
    d.text((x, y), plain, font=f, fill=255, anchor=anchor)
    mask = np.array(m) > 127
    left = x - (f.getlength(plain) // 2 if anchor[0] == "m" else 0)
    for i, ch in enumerate(s):
        if ch in "ÄÖ":
            gx0 = int(round(left + f.getlength(plain[:i])))
            gx1 = int(round(left + f.getlength(plain[:i + 1])))
            cols = np.nonzero(mask[:, gx0:gx1 + 1].any(axis=0))[0]
            rows = np.nonzero(mask[:, gx0:gx1 + 1].any(axis=1))[0]
            l, r, top = gx0 + cols[0], gx0 + cols[-1], rows[0]
            mask[top:top + 1, :] &= False
            for dx in (l + 1, r - 1):
                mask[top - 2, dx] = True
    if shadow is not None:
        a[shift(mask, 1, 1) & ~mask] = shadow
    a[mask] = colour
    return mask


def panel_base(a):
    # The console: brushed slate-blue metal, lighter towards the top.
    x, y = grid(W, H)
    v = 0.55 - y / H * 0.25 + (value_noise(W, H, 4, 40.0) - 0.5) * 0.12
    brushed = (np.random.RandomState(9).rand(H, 1) - 0.5) * 0.05
    a[:, :] = ramp_pick(P[2:5], v + brushed, dither=0.6)
    bevel(a, 0, 0, W - 1, H - 1, P[6], P[0])


def map_well(a):
    x0, y0 = GRID_X, GRID_Y
    x1, y1 = GRID_X + COLS * CELL - 1, GRID_Y + ROWS * CELL - 1
    raised(a, x0 - 5, y0 - 5, x1 + 5, y1 + 4)
    fill_rect(a, x0 - 3, y0 - 3, x1 + 3, y1 + 2, P[3])
    sunken(a, x0 - 2, y0 - 2, x1 + 2, y1 + 2)
    # The field itself: dark, with a faint grid so an empty map still
    # shows where the cells are.
    fill_rect(a, x0, y0, x1, y1, R["grass"][0])
    for c in range(COLS + 1):
        a[y0:y1 + 1, min(x0 + c * CELL, x1)] = R["foliage"][0]
    for r in range(ROWS + 1):
        a[min(y0 + r * CELL, y1), x0:x1 + 1] = R["foliage"][0]


def sky_window(a):
    """The view of the mast: a summer sky over a wooded ridge."""
    x0, y0, x1, y1 = SKY
    raised(a, x0 - 3, y0 - 1, x1 + 2, y1 + 3)
    x, y = grid(W, H)
    sky = ramp_pick(R["sky"][1:10], (y - y0) / (y1 - y0) * 1.05, dither=0.9)
    a[y0 + 1:y1, x0 + 1:x1] = sky[y0 + 1:y1, x0 + 1:x1]
    # Clouds drift behind the mast.
    for cx, cy, s in ((356, 62, 1.0), (402, 92, 0.8), (364, 120, 0.6)):
        m = ((((x - cx) / (11 * s)) ** 2 + ((y - cy) / (3.2 * s)) ** 2) < 1) | \
            ((((x - cx + 3) / (6 * s)) ** 2 + ((y - cy + 3) / (3.6 * s)) ** 2) < 1)
        m &= (x > x0) & (x < x1) & (y > y0) & (y < y1)
        a[m] = R["sky"][9]
        a[m & ~shift(m, 0, -1)] = pal.WHITE
        a[m & ~shift(m, 0, 1)] = R["sky"][7]
    # A wooded ridge in the distance and a meadow in front.
    ridge = 146 + 4 * np.sin(x / 7.0) + 2 * np.sin(x / 2.3 + 1)
    m = (y > ridge) & (x > x0) & (x < x1) & (y < y1)
    a[m] = R["foliage"][2]
    a[m & ~shift(m, 0, 1)] = R["foliage"][4]
    meadow = 157 + 3 * np.sin(x / 11.0 + 2)
    m = (y > meadow) & (x > x0) & (x < x1) & (y < y1)
    a[m] = ramp_pick(R["grass"][2:6], 1 - (y - 157) / 10.0, dither=0.8)[m]
    sunken(a, x0, y0, x1, y1)
    signal_way_in(a)


def signal_way_in(a):
    """The duct through the frame between the sky window and row 0 of the
    map, where the signal enters the grid. Its walls carry on the map
    well's and the window's sunken edges, so the frame reads as one piece
    with a passage in it; inside, dim chevrons point the way in, and a
    dotted beam leads from the dish's feed horn to the duct."""
    x0, x1 = GRID_X + COLS * CELL, SKY[0] + 1        # map's right edge .. window's left wall
    gy0, gy1 = GRID_Y + 1, GRID_Y + CELL - 1         # row 0 inside the map's grid line
    mid = GRID_Y + CELL // 2
    a[gy0 - 1, x0:x1 + 1] = P[0]                    # top wall in shadow
    a[gy0, x0:x1 + 1] = R["well"][0]
    a[gy0 + 1:gy1, x0:x1 + 1] = R["glass"][1]       # the duct's dark inside
    a[gy1, x0:x1 + 1] = P[3]                        # bottom wall catches the light
    a[gy1 + 1, x0:x1 + 1] = P[5]
    S = R["signal"]
    for k, cx in enumerate(range(x1 - 2, x0, -5)):
        for dy in range(-3, 4):
            px = cx - (3 - abs(dy))
            if x0 <= px <= x1:
                a[mid + dy, px] = S[2] if abs(dy) < 3 else S[1]
    a[mid, x0:x1 + 1][a[mid, x0:x1 + 1] == R["glass"][1]] = S[0]
    for xx in range(x1 + 2, DISH[0] - 4, 3):
        a[mid, xx] = S[4]
        a[mid - 1, xx] = R["sky"][8]
        a[mid + 1, xx] = R["sky"][8]


def mast(a):
    cx = MAST_X
    # Lattice tower, legs spreading towards the ground.
    top, foot = 52, 170
    legs = []
    for yy in range(top, foot + 1):
        half = 3 + (yy - top) * 13 // (foot - top)
        legs.append((yy, cx - half, cx + half))
    seg = 12
    for yy, xl, xr in legs:
        a[yy, xl] = M[6]
        a[yy, xl + 1] = M[4]
        a[yy, xr - 1] = M[2]
        a[yy, xr] = M[1]
    for y0 in range(top, foot - seg + 1, seg):
        _, l0, r0 = legs[y0 - top]
        _, l1, r1 = legs[y0 + seg - top]
        line(a, l0 + 1, y0, r1 - 1, y0 + seg, M[3])
        line(a, r0 - 1, y0, l1 + 1, y0 + seg, M[2])
        a[y0, l0:r0 + 1] = M[5]
        a[y0 + 1, l0 + 1:r0] = M[2]
    # Aviation lights on the legs.
    for yy in (88, 136):
        _, xl, xr = legs[yy - top]
        a[yy, xl - 1:xl + 1] = R["led"][3]
        a[yy, xr:xr + 2] = R["led"][3]
        a[yy - 1, xl - 1] = R["led"][5]
    # The antenna cylinder: red and white bands, round under the sun.
    for yy in range(24, top + 1):
        band = ((yy - 24) // 7) % 2
        ramp = [R["roof"][2], R["roof"][4], R["roof"][6]] if band else \
               [R["plaster"][0], R["plaster"][2], R["plaster"][3]]
        for xx in range(cx - 3, cx + 4):
            t = (xx - cx) / 3.5
            k = 2 if t < -0.3 else 1 if t < 0.5 else 0
            a[yy, xx] = ramp[k]
        a[yy, cx - 4] = P[0]
        a[yy, cx + 4] = P[0]
    a[23, cx - 4:cx + 5] = P[0]
    a[top, cx - 3:cx + 4] = M[5]
    # The whip on top with its warning light.
    for yy in range(6, 23):
        a[yy, cx] = M[6]
        a[yy, cx + 1] = M[2]
    a[8, cx - 2:cx + 4] = M[4]
    a[12, cx - 1:cx + 3] = M[3]
    light = sprite([".ab.",
                    "abcd",
                    ".cd."], {"a": R["led"][5], "b": R["led"][4], "c": R["led"][3], "d": R["led"][2]})
    paste(a, light, cx - 1, 3)
    # The dish: a bowl turned to the left with its feed horn in front.
    dish = sprite(["......ok",
                   "....ohhk",
                   "...ohwmk",
                   "..ohwmmk",
                   "..ohwmdk",
                   ".ohwmmdk",
                   ".ohwmddk",
                   ".ohwmmdk",
                   "..ohwmdk",
                   "..ohmmdk",
                   "...ohmdk",
                   "....oddk",
                   "......ok"],
                  {"o": P[0], "h": M[7], "w": M[6], "m": M[5], "d": M[3], "k": M[1]})
    paste(a, dish, DISH[0] + 1, DISH[1])
    # Bracket to the cylinder.
    a[19:22, DISH[2]:cx - 3] = M[2]
    a[19, DISH[2]:cx - 3] = M[5]
    # Feed horn and its struts; the signal leaves from its mouth.
    line(a, DISH[0] + 3, DISH[1] + 2, DISH[0] - 1, 20, M[4])
    line(a, DISH[0] + 3, DISH[3] - 2, DISH[0] - 1, 20, M[3])
    fill_rect(a, DISH[0] - 2, 19, DISH[0], 21, M[2])
    a[19, DISH[0] - 2:DISH[0] + 1] = M[5]
    a[20, DISH[0] - 3] = R["signal"][4]
    a[19, DISH[0] - 3] = R["signal"][2]
    a[21, DISH[0] - 3] = R["signal"][2]


def tray(a):
    x0, y0, x1, y1 = TRAY
    # A box bolted onto the mast's legs.
    raised(a, x0 - 6, y0 - 5, x1 + 6, y1 + 5)
    fill_rect(a, x0 - 4, y0 - 3, x1 + 4, y1 + 3, P[4])
    sunken(a, x0 - 2, y0 - 2, x1 + 2, y1 + 2)
    fill_rect(a, x0, y0, x1, y1, R["well"][0])
    for xx, yy in ((x0 - 5, y0 - 4), (x1 + 4, y0 - 4), (x0 - 5, y1 + 3), (x1 + 4, y1 + 3)):
        rivet(a, xx, yy)


def television(a):
    x0, y0, x1, y1 = TV
    # Teak cabinet with a silver bezel, knobs and a speaker grille below.
    cx0, cy0, cx1, cy1 = x0 - 6, y0 - 4, x1 + 6, y1 + 10
    wood = R["wood"]
    x, y = grid(W, H)
    grain = value_noise(W, H, 12, 3.0) * 0.5 + np.sin(y * 1.7 + x * 0.15) * 0.25
    cab = ramp_pick(wood[3:7], 0.45 + grain * 0.4 - (x - cx0) / 400.0, dither=0.4)
    a[cy0:cy1 + 1, cx0:cx1 + 1] = cab[cy0:cy1 + 1, cx0:cx1 + 1]
    bevel(a, cx0, cy0, cx1, cy1, wood[7], wood[1])
    a[cy1 + 1, cx0 + 1:cx1 + 2] = P[0]          # shadow on the panel
    a[cy0 + 1:cy1 + 2, cx1 + 1] = P[0]
    # Feet.
    for fx in (cx0 + 4, cx1 - 6):
        fill_rect(a, fx, cy1 + 1, fx + 2, cy1 + 2, wood[1])
        a[cy1 + 1, fx] = wood[3]
    # Bezel around the tube.
    bevel(a, x0 - 2, y0 - 2, x1 + 2, y1 + 2, M[6], M[3])
    bevel(a, x0 - 1, y0 - 1, x1 + 1, y1 + 1, M[2], M[5])
    # The tube face, dead while nothing is broadcast: dark glass with the
    # window's reflection in its top-left corner.
    face = np.full((y1 - y0 + 1, x1 - x0 + 1), M[0], dtype=np.uint8)
    sm = sprites.screen_mask()
    fx, fy = grid(x1 - x0 + 1, y1 - y0 + 1)
    bulge = np.sqrt(((fx - 29.5) / 30) ** 2 + ((fy - 24) / 24) ** 2)
    glass = ramp_pick(R["crt"][:3], 0.95 - bulge * 0.9, dither=0.5)
    face[sm] = glass[sm]
    # The room's window mirrored in the curved glass: a short bright arc
    # following the tube's top-left corner.
    r = np.sqrt((fx - 30) ** 2 + (fy - 27) ** 2)
    ang = np.degrees(np.arctan2(fy - 27, fx - 30))
    arc = sm & (np.abs(r - 24.5) < 0.75) & (ang > -160) & (ang < -118)
    face[arc] = R["crt"][3]
    arc2 = sm & (np.abs(r - 22.5) < 0.6) & (ang > -150) & (ang < -130)
    face[arc2] = R["crt"][2]
    a[y0:y1 + 1, x0:x1 + 1] = face
    # Controls strip.
    sy = y1 + 4
    for gx in range(x0 + 2, x0 + 30, 2):
        a[sy:sy + 4, gx] = wood[1]
    for kx in (x1 - 20, x1 - 12, x1 - 4):
        knob = sprite([".ab.", "abbc", "bbcc", ".cc."], {"a": M[7], "b": M[5], "c": M[2]})
        paste(a, knob, kx - 1, sy)
    a[sy + 1, x1 - 28] = R["led"][3]           # the standby lamp


def status_bar(a):
    y0, y1 = 263, H - 3
    raised(a, 2, y0, W - 3, y1)
    # Labelled wells for the numbers.
    for key, (label, (dx0, dy0, dx1, dy1)) in DIGIT_BOXES.items():
        bx0, by0, bx1, by1 = dx0 - 4, dy0 - 3, dx1 + 3, dy1 + 3
        sunken(a, bx0, by0, bx1, by1)
        fill_rect(a, bx0 + 2, by0 + 2, bx1 - 2, by1 - 2, pal.PANEL)
        text(a, label, (bx0 + bx1) // 2, by0 - 2, 9, R["ochre"][5], P[0],
             anchor="ms")
    # The game's name, left of the numbers.
    text(a, "Didavav ED", 10, 285, 17, R["signal"][4], P[0],
         font="NimbusSans-Bold.otf", path=URW_DIR, anchor="ls")
    text(a, "SOLVIND DIGITAL-TV", 11, 294, 8, P[7], P[0], anchor="ls")
    # Solvind's sun to the right of the clock.
    sun_badge(a, 378, 281)


def sun_badge(a, cx, cy):
    x, y = grid(W, H)
    d = np.sqrt((x - cx - 0.5) ** 2 + (y - cy - 0.5) ** 2)
    ang = np.arctan2(y - cy - 0.5, x - cx - 0.5)
    rays = (d < 14) & (d > 9) & (np.cos(ang * 8) > 0.55)
    a[rays] = R["glow"][3]
    a[rays & (y < cy)] = R["glow"][4]
    disc = d < 7.5
    light = 1.0 - np.clip(((x - cx + 3) ** 2 + (y - cy + 3) ** 2) / 120.0, 0, 1)
    a[disc] = ramp_pick(R["glow"][1:6], light, dither=0.6)[disc]
    a[edge_of(disc)] = R["glow"][0]
    # Three wind strokes blowing through it.
    for k, yy in enumerate((cy - 3, cy + 1, cy + 5)):
        xa = cx - 13 + k * 2
        a[yy, xa:xa + 22 - k * 4] = pal.WHITE
        a[yy + 1, xa + 1:xa + 22 - k * 4] = R["sky"][5]


def playfield():
    a = canvas(W, H, P[2])
    panel_base(a)
    map_well(a)
    sky_window(a)
    mast(a)
    tray(a)
    television(a)
    status_bar(a)
    assert not (a == T).any()
    return a


def main():
    save("playfield.png", playfield())


if __name__ == "__main__":
    main()
