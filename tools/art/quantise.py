"""The one way a painting enters the palette.

Nearest colour by CIELAB distance, looked up in a 64^3 cube so that error
diffusion stays affordable in plain Python; the colour key 236 is never a
candidate, so a painted picture cannot punch holes in itself by accident.
Error diffusion suits photographs and painted backgrounds, the ordered
(Bayer) pattern lettering, plates and skies.
"""

import numpy as np

import palette
from palette import KEY


def srgb_to_lab(rgb):
    c = np.asarray(rgb, dtype=np.float64) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m = np.array([[0.4124, 0.3576, 0.1805],
                  [0.2126, 0.7152, 0.0722],
                  [0.0193, 0.1192, 0.9505]])
    xyz = lin @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    L = 116 * f[..., 1] - 16
    a = 500 * (f[..., 0] - f[..., 1])
    b = 200 * (f[..., 1] - f[..., 2])
    return np.stack([L, a, b], axis=-1)


class Quantiser:
    """Nearest palette colour by CIELAB distance, through a 64^3 lookup
    cube. `allowed` limits the choice to some indices (a ramp, say)."""

    LEVELS = 64

    def __init__(self, pal=None, allowed=None):
        pal = palette.colours() if pal is None else np.asarray(pal)
        self.pal = pal.astype(np.float64)
        if allowed is None:
            allowed = [i for i in range(256) if i != KEY]
        allowed = [i for i in allowed if i != KEY]   # never a visible colour
        self.allowed = np.array(allowed)
        lab = srgb_to_lab(self.pal[self.allowed])
        n = self.LEVELS
        g = np.linspace(0, 255, n)
        cube = np.stack(np.meshgrid(g, g, g, indexing="ij"), -1).reshape(-1, 3)
        lut = np.empty(len(cube), dtype=np.uint8)
        step = 8192
        for s in range(0, len(cube), step):
            q = srgb_to_lab(cube[s:s + step])
            d = ((q[:, None, :] - lab[None, :, :]) ** 2).sum(-1)
            lut[s:s + step] = self.allowed[d.argmin(1)]
        self.lut = lut.reshape(n, n, n)

    def _cell(self, rgb):
        q = np.clip(np.rint(np.asarray(rgb) * (self.LEVELS - 1) / 255.0), 0, self.LEVELS - 1)
        return q.astype(np.intp)

    def nearest(self, rgb):
        q = self._cell(rgb)
        return self.lut[q[..., 0], q[..., 1], q[..., 2]]

    def ordered(self, rgb, amount=16.0, size=4):
        """Bayer dither: a regular, quiet pattern for skies and flat plates."""
        h, w = rgb.shape[:2]
        m = bayer(size)
        t = np.tile(m, (h // size + 1, w // size + 1))[:h, :w]
        return self.nearest(rgb + (t[..., None] - 0.5) * amount)

    def diffuse(self, rgb, mask=None, strength=0.9):
        """Serpentine Floyd-Steinberg for the painted pictures. Error never
        leaks into pixels outside `mask` (they stay transparent)."""
        h, w = rgb.shape[:2]
        buf = [list(map(list, row)) for row in np.asarray(rgb, dtype=np.float64)]
        out = np.zeros((h, w), dtype=np.uint8)
        pal = self.pal.tolist()
        lut = self.lut
        k = (self.LEVELS - 1) / 255.0
        msk = np.ones((h, w), bool) if mask is None else np.asarray(mask, bool)
        mrows = msk.tolist()
        for y in range(h):
            row = buf[y]
            nxt = buf[y + 1] if y + 1 < h else None
            mr = mrows[y]
            mn = mrows[y + 1] if y + 1 < h else None
            if y % 2 == 0:
                xs, d = range(w), 1
            else:
                xs, d = range(w - 1, -1, -1), -1
            orow = out[y]
            for x in xs:
                if not mr[x]:
                    continue
                r, g, b = row[x]
                r = 0.0 if r < 0 else 255.0 if r > 255 else r
                g = 0.0 if g < 0 else 255.0 if g > 255 else g
                b = 0.0 if b < 0 else 255.0 if b > 255 else b
                i = lut[int(r * k + 0.5), int(g * k + 0.5), int(b * k + 0.5)]
                orow[x] = i
                p = pal[i]
                er = (r - p[0]) * strength
                eg = (g - p[1]) * strength
                eb = (b - p[2]) * strength
                xn = x + d
                if 0 <= xn < w and mr[xn]:
                    c = row[xn]
                    c[0] += er * 0.4375; c[1] += eg * 0.4375; c[2] += eb * 0.4375
                if nxt is not None:
                    for xx, f in ((x - d, 0.1875), (x, 0.3125), (x + d, 0.0625)):
                        if 0 <= xx < w and mn[xx]:
                            c = nxt[xx]
                            c[0] += er * f; c[1] += eg * f; c[2] += eb * f
        return out


def bayer(n):
    m = np.array([[0.0]])
    while m.shape[0] < n:
        m = np.block([[4 * m, 4 * m + 2], [4 * m + 3, 4 * m + 1]])
    return (m + 0.5) / m.size


def quantise(rgb, pal=None, mode="diffuse", mask=None, strength=0.9, amount=14.0, allowed=None):
    """A painting (H x W x 3, 0..255) as palette indices: mode "diffuse"
    (error diffusion kept inside mask), "ordered" (a Bayer pattern of
    `amount` levels) or "nearest"."""
    q = Quantiser(pal, allowed)
    rgb = np.clip(rgb, 0, 255)
    if mode == "diffuse":
        return q.diffuse(rgb, mask, strength)
    if mode == "ordered":
        return q.ordered(rgb, amount)
    return q.nearest(rgb)
