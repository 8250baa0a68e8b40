#!/usr/bin/python3
"""The game's 256-colour palette.

Run it to write resources/palette.gpl. The other generators import it to
name colours by ramp (`RAMP["grass"][3]`) instead of by bare index, so the
palette can be rearranged without repainting anything.

Every ramp runs dark to light. Shadows lean cool and highlights lean warm,
because the whole game is lit by one sun in the top-left corner.
"""

import os
import sys

NAME = "Solvind Didavav ED"

WHITE = 0
PANEL = 73          # the box behind the final score on the game-over screen
TRANSPARENT = 236   # colour key: never a visible colour
KEY = TRANSPARENT
BLACK = 255

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GPL_PATH = os.path.join(ROOT, "resources", "palette.gpl")

FIXED = {
    WHITE: (255, 255, 255),
    TRANSPARENT: (255, 0, 255),
    BLACK: (0, 0, 0),
}

# name, first index, colours dark -> light
_RAMPS = [
    ("grey", 1, [(22, 22, 24), (36, 36, 38), (50, 50, 52), (64, 64, 66),
                 (79, 79, 80), (94, 94, 95), (110, 110, 110), (126, 126, 125),
                 (142, 142, 140), (158, 158, 156), (174, 174, 171),
                 (190, 190, 187), (206, 206, 203), (222, 222, 218),
                 (238, 238, 234)]),
    ("grass", 16, [(20, 46, 24), (30, 66, 28), (42, 88, 32), (58, 110, 38),
                   (78, 132, 44), (104, 154, 52), (136, 176, 66),
                   (178, 202, 96)]),
    ("foliage", 24, [(10, 28, 30), (14, 44, 40), (20, 62, 48), (30, 82, 56),
                     (44, 102, 62), (62, 122, 66), (90, 144, 72),
                     (128, 168, 86)]),
    ("wood", 32, [(34, 20, 16), (54, 32, 22), (76, 46, 28), (98, 62, 36),
                  (122, 80, 46), (148, 102, 60), (174, 128, 80),
                  (204, 162, 110)]),
    ("rock", 40, [(40, 34, 34), (60, 52, 48), (82, 72, 62), (104, 94, 80),
                  (128, 116, 100), (152, 140, 122), (178, 166, 148),
                  (206, 196, 178)]),
    ("stone", 48, [(30, 34, 44), (46, 52, 64), (64, 72, 86), (84, 94, 108),
                   (106, 116, 130), (130, 140, 154), (156, 166, 178),
                   (186, 194, 204)]),
    ("metal", 56, [(20, 26, 40), (36, 46, 66), (56, 70, 94), (80, 98, 124),
                   (110, 130, 156), (146, 166, 188), (186, 204, 220),
                   (230, 240, 248)]),
    ("panel", 64, [(10, 12, 22), (26, 36, 62), (38, 52, 86), (54, 72, 112),
                   (76, 98, 142), (104, 128, 170), (140, 162, 198),
                   (186, 202, 226)]),
    ("well", 72, [(4, 6, 12)]),   # 73, right after it, is PANEL
    ("led", 74, [(52, 18, 24), (110, 20, 18), (180, 28, 20), (240, 56, 32),
                 (255, 120, 70), (255, 200, 160)]),
    ("roof", 80, [(40, 10, 12), (66, 16, 16), (96, 24, 20), (126, 34, 24),
                  (156, 46, 30), (186, 64, 40), (212, 92, 58),
                  (236, 134, 96)]),
    ("tile", 88, [(50, 22, 14), (78, 34, 18), (108, 46, 22), (140, 62, 28),
                  (170, 80, 34), (198, 104, 48), (222, 134, 72),
                  (240, 172, 112)]),
    ("ochre", 96, [(104, 80, 30), (140, 110, 40), (176, 142, 54),
                   (206, 174, 72), (228, 202, 102), (244, 226, 148)]),
    ("plaster", 102, [(178, 170, 150), (206, 198, 178), (228, 222, 204),
                      (246, 242, 228)]),
    ("glass", 106, [(8, 12, 22), (16, 24, 40), (26, 38, 60), (40, 56, 82),
                    (64, 84, 112), (110, 136, 164)]),
    ("glow", 112, [(120, 60, 10), (176, 96, 16), (226, 146, 30),
                   (250, 196, 60), (255, 230, 120), (255, 248, 200)]),
    ("signal", 118, [(0, 50, 70), (0, 96, 120), (0, 150, 180),
                     (20, 200, 230), (110, 240, 255), (210, 255, 255)]),
    ("crt", 124, [(20, 28, 26), (34, 46, 42), (54, 70, 64), (84, 104, 96)]),
    ("sky", 128, [(24, 44, 96), (34, 62, 124), (46, 82, 150), (62, 104, 174),
                  (82, 126, 194), (106, 150, 210), (132, 172, 224),
                  (160, 194, 234), (190, 214, 242), (220, 234, 250)]),
    ("dusk", 138, [(120, 48, 24), (168, 72, 30), (210, 104, 40),
                   (238, 140, 56), (250, 178, 86), (255, 212, 140)]),
    ("pink", 144, [(110, 40, 60), (150, 56, 80), (190, 80, 100),
                   (222, 112, 124), (242, 152, 156), (252, 196, 190)]),
    ("violet", 150, [(20, 12, 34), (34, 20, 54), (50, 30, 76), (68, 42, 98),
                     (88, 56, 120), (110, 72, 140), (134, 92, 160),
                     (160, 116, 180), (188, 146, 202), (216, 184, 226)]),
    ("skin", 160, [(60, 30, 22), (90, 48, 34), (122, 70, 48), (152, 94, 66),
                   (180, 120, 88), (204, 146, 112), (222, 170, 136),
                   (236, 192, 160), (246, 212, 184), (252, 230, 210)]),
    ("cloth", 170, [(16, 24, 56), (26, 42, 90), (40, 62, 128), (58, 86, 164),
                    (86, 116, 196), (126, 154, 220)]),
]

GENERAL_FIRST = 176  # from here to 254 (bar the key) a spread for photographs


def _dist2(a, b):
    # Weighted RGB: close enough to perception for choosing a spread.
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    rm = (a[0] + b[0]) / 2
    return (2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db


def _spread(taken, count):
    """Farthest-point picks from a colour grid: each new colour fills the
    biggest hole the ramps left, so dithered photographs find a neighbour."""
    # Photographs are mostly muted mid-tones: take candidates from a fine
    # grid but leave out the neon corners of the cube, which no painted
    # village or living room needs and which would waste entries.
    steps = range(0, 256, 17)
    cands = [(r, g, b) for r in steps for g in steps for b in steps
             if max(r, g, b) - min(r, g, b) <= 40 + (r + g + b) // 8]
    key = FIXED[TRANSPARENT]
    cands = [c for c in cands if _dist2(c, key) > 60 * 60 * 9]
    near = [min(_dist2(c, t) for t in taken) for c in cands]
    # A hole among greys and browns costs a photograph more than one among
    # candy colours, so muted candidates win ties by a wide margin.
    weight = [1.0 / (1.0 + ((max(c) - min(c)) / 70.0) ** 2) for c in cands]
    out = []
    for _ in range(count):
        i = max(range(len(cands)), key=lambda k: near[k] * weight[k])
        c = cands[i]
        out.append(c)
        near = [min(n, _dist2(c, d)) for n, d in zip(near, cands)]
    return out


def build():
    colours = [None] * 256
    for i, c in FIXED.items():
        colours[i] = c
    colours[PANEL] = (18, 24, 46)
    ramps = {}
    for name, first, cols in _RAMPS:
        idx = list(range(first, first + len(cols)))
        for i, c in zip(idx, cols):
            assert colours[i] is None, "ramp %s runs into index %d" % (name, i)
            colours[i] = c
        ramps[name] = idx
    ramps["well"].append(PANEL)
    free = [i for i in range(GENERAL_FIRST, 256) if colours[i] is None]
    assert all(colours[i] is not None for i in range(GENERAL_FIRST)), \
        [i for i in range(GENERAL_FIRST) if colours[i] is None]
    taken = [c for c in colours if c is not None]
    picks = _spread(taken, len(free))
    picks.sort(key=lambda c: (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]))
    for i, c in zip(free, picks):
        colours[i] = c
    ramps["general"] = free
    assert len(set(colours)) == 256, "duplicate colours in the palette"
    assert [i for i, c in enumerate(colours) if c == (255, 0, 255)] == [TRANSPARENT]
    return colours, ramps


COLOURS, RAMP = build()


def flat():
    """The palette as the flat list PIL's putpalette wants."""
    return [v for c in COLOURS for v in c]


def write_gpl(path):
    names = {WHITE: "white", PANEL: "panel (score box)",
             TRANSPARENT: "transparent key", BLACK: "black"}
    for name, idx in RAMP.items():
        for n, i in enumerate(idx):
            names.setdefault(i, "%s %d" % (name, n))
    with open(path, "w") as f:
        f.write("GIMP Palette\nName: %s\nColumns: 16\n#\n" % NAME)
        for i, (r, g, b) in enumerate(COLOURS):
            f.write("%3d %3d %3d\t%d %s\n" % (r, g, b, i, names[i]))


def read_gpl(path):
    """The colours of a GIMP palette file, in order."""
    cols = []
    with open(path) as f:
        for ln in f:
            parts = ln.split()
            if len(parts) >= 3 and all(p.isdigit() for p in parts[:3]):
                cols.append(tuple(int(p) for p in parts[:3]))
    return cols


def colours():
    """The palette to paint against, as a 256 x 3 array: ours, or a draft
    that DIDAVAV_PALETTE points at while colours are being retuned."""
    import numpy as np
    draft = os.environ.get("DIDAVAV_PALETTE")
    cols = read_gpl(draft) if draft else COLOURS
    if len(cols) != 256:
        sys.exit("%s: %d colours, want 256" % (draft, len(cols)))
    return np.array(cols, dtype=np.uint8)


def save_png(path, pixels, cols=None):
    """Write a 2-D array of palette indices as an indexed PNG with the
    palette embedded, so any paint program shows the game's colours."""
    import numpy as np
    from PIL import Image
    a = np.asarray(pixels, dtype=np.uint8)
    img = Image.fromarray(a, "P")
    img.putpalette(flat() if cols is None else np.asarray(cols, dtype=np.uint8).flatten().tolist())
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    img.save(path, optimize=False)


def to_rgb(a, cols=None):
    """Indices to colours, for previews and for measuring a picture."""
    import numpy as np
    return np.asarray(COLOURS if cols is None else cols, dtype=np.uint8)[np.asarray(a)]


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else GPL_PATH
    write_gpl(out)
    print("wrote", os.path.normpath(out))
