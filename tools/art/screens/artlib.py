"""Brushes shared by the full-screen pictures.

Everything is painted in floating-point RGB (numpy arrays, H x W x 3, 0..255)
with a separate coverage mask where a picture has a transparent surround,
and only at the very end pushed into the game's 256-colour palette. The
palette is read from resources/palette.gpl, so the pictures follow it when
its colours are retuned: run make_all.py again.

Light comes from the top left in every picture, as in the rest of the game.
"""

import os
import sys
import time

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
PALETTE_PATH = os.path.join(ROOT, "resources", "palette.gpl")
SCREENS = os.path.join(ROOT, "resources", "art", "screens")
BANNERS = os.path.join(ROOT, "resources", "art", "banners")

KEY = 236          # colour key: the blitter skips it
KEY_RGB = (255, 0, 255)
PANEL = 73         # the game fills the score box with this index

W, H = 420, 300


# ---------------------------------------------------------------- palette

def read_gpl(path):
    cols = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and all(p.isdigit() for p in parts[:3]):
                cols.append(tuple(int(p) for p in parts[:3]))
    if len(cols) != 256:
        raise ValueError("%s: %d colours, want 256" % (path, len(cols)))
    return np.array(cols, dtype=np.uint8)


def palette(wait=True):
    """The game palette. DIDAVAV_PALETTE may point at a draft palette; the
    real one may still be on its way when the generators are first run, so
    wait for it rather than paint against a guess."""
    path = os.environ.get("DIDAVAV_PALETTE", PALETTE_PATH)
    t0 = time.time()
    while True:
        try:
            return read_gpl(path)
        except (OSError, ValueError):
            if not wait or time.time() - t0 > 3600:
                raise
            print("waiting for", path, file=sys.stderr)
            time.sleep(20)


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
    cube so that error diffusion stays affordable in pure Python."""

    LEVELS = 64

    def __init__(self, pal, allowed=None):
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


def save_indexed(path, idx, pal):
    img = Image.fromarray(np.asarray(idx, dtype=np.uint8), "P")
    img.putpalette(pal.astype(np.uint8).flatten().tolist())
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=False)
    print("wrote", os.path.relpath(path, ROOT))


def finish(path, rgb, pal, mode="diffuse", mask=None, strength=0.9,
           amount=14.0, allowed=None, locks=None):
    """Quantise a painting and write it as an indexed PNG.

    mask: coverage (True = opaque); everything else becomes the key.
    locks: list of (bool array, index) painted with a fixed index afterwards,
    for pixels the game relies on (the score box) or hard outlines.
    """
    q = Quantiser(pal, allowed)
    rgb = np.clip(rgb, 0, 255)
    if mode == "diffuse":
        idx = q.diffuse(rgb, mask, strength)
    elif mode == "ordered":
        idx = q.ordered(rgb, amount)
    else:
        idx = q.nearest(rgb)
    if locks:
        for m, i in locks:
            idx[m] = i
    if mask is not None:
        idx[~np.asarray(mask, bool)] = KEY
    save_indexed(path, idx, pal)
    return idx


def indexed_to_rgb(idx, pal):
    return pal[np.asarray(idx)].astype(np.float64)


# ---------------------------------------------------------------- raster helpers

def blank(h, w, col=(0, 0, 0)):
    return np.ones((h, w, 3)) * np.array(col, dtype=np.float64)


def box_blur(a, r, axis):
    if r <= 0:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="edge")
    c = np.cumsum(p, axis=axis)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * r + 1)


def blur(a, sigma):
    """Three box passes per axis: close enough to a Gaussian."""
    if sigma <= 0:
        return a
    r = max(1, int(round(sigma * 0.85)))
    a = np.asarray(a, dtype=np.float64)
    for axis in (0, 1):
        for _ in range(3):
            a = box_blur(a, r, axis)
    return a


def shift(a, dx, dy, fill=0):
    out = np.full_like(a, fill)
    h, w = a.shape[:2]
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = a[ys, xs]
    return out


def dilate(mask, r):
    """Round dilation of a boolean mask by r pixels."""
    m = np.asarray(mask, bool)
    out = m.copy()
    ri = int(np.ceil(r))
    for dy in range(-ri, ri + 1):
        for dx in range(-ri, ri + 1):
            if (dx or dy) and dx * dx + dy * dy <= r * r + 0.5:
                out |= shift(m, dx, dy, False)
    return out


def erode(mask, r):
    return ~dilate(~np.asarray(mask, bool), r)


def lerp(a, b, t):
    t = np.asarray(t, dtype=np.float64)
    if t.ndim and np.asarray(a).ndim and t.shape[-1:] != (3,):
        t = t[..., None]
    return np.asarray(a, dtype=np.float64) * (1 - t) + np.asarray(b, dtype=np.float64) * t


def ramp(t, stops):
    """Colour at t (array) along [(pos, (r,g,b)), ...]."""
    t = np.asarray(t, dtype=np.float64)
    pos = np.array([s[0] for s in stops])
    cols = np.array([s[1] for s in stops], dtype=np.float64)
    out = np.empty(t.shape + (3,))
    for c in range(3):
        out[..., c] = np.interp(t, pos, cols[:, c])
    return out


def vgrad(h, w, stops, y0=0, y1=None):
    y1 = h if y1 is None else y1
    t = (np.arange(h) - y0) / max(1, (y1 - y0))
    col = ramp(t, stops)
    return np.repeat(col[:, None, :], w, axis=1)


def fbm(h, w, scale, octaves=4, seed=0, gain=0.5):
    """Smooth value noise in 0..1 for textures and brush variation."""
    rng = np.random.default_rng(seed)
    acc = np.zeros((h, w))
    amp, tot = 1.0, 0.0
    s = float(scale)
    for _ in range(octaves):
        gh, gw = max(2, int(h / s) + 2), max(2, int(w / s) + 2)
        g = rng.random((gh, gw)).astype(np.float32)
        im = Image.fromarray(g, "F").resize((int(gw * s), int(gh * s)), Image.BICUBIC)
        acc += amp * np.asarray(im)[:h, :w]
        tot += amp
        amp *= gain
        s /= 2
        if s < 1:
            break
    return np.clip(acc / tot, 0, 1)


def shape_mask(h, w, draw_fn, ss=4):
    """Antialiased coverage (0..1) of whatever draw_fn(draw, s) paints with
    fill=255 on an s-times supersampled canvas (coordinates times s)."""
    im = Image.new("L", (w * ss, h * ss), 0)
    draw_fn(ImageDraw.Draw(im), ss)
    im = im.resize((w, h), Image.BOX)
    return np.asarray(im, dtype=np.float64) / 255.0


def poly(points):
    def fn(d, s):
        d.polygon([(x * s, y * s) for x, y in points], fill=255)
    return fn


def ellipse(cx, cy, rx, ry):
    def fn(d, s):
        d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], fill=255)
    return fn


def rect(x0, y0, x1, y1):
    def fn(d, s):
        d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=255)
    return fn


def line(points, width):
    def fn(d, s):
        pts = [(x * s, y * s) for x, y in points]
        d.line(pts, fill=255, width=max(1, int(round(width * s))), joint="curve")
        r = width * s / 2
        for x, y in (pts[0], pts[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return fn


def put(canvas, cov, col):
    """Paint colour (constant or array) over canvas with coverage cov."""
    cov = np.clip(np.asarray(cov, dtype=np.float64), 0, 1)[..., None]
    col = np.asarray(col, dtype=np.float64)
    canvas[:] = canvas * (1 - cov) + col * cov
    return canvas


def relief(cov, sigma, light=(-0.7, -0.7)):
    """Pseudo-lighting of a shape from its blurred coverage used as a height
    field: +1 where it faces the top-left light, -1 where it turns away."""
    hgt = blur(np.asarray(cov, dtype=np.float64), sigma)
    gy, gx = np.gradient(hgt)
    lx, ly = light
    n = -(gx * lx + gy * ly)
    m = np.abs(n).max() + 1e-9
    return np.clip(n / (m * 0.5), -1, 1)


# ---------------------------------------------------------------- type

FONT_FILES = {
    "spartan-black": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
    "spartan-xbold": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-ExtraBold.otf",
    "spartan-bold": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
    "bebas": "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
    "lobster": "/usr/share/fonts/opentype/lobster/lobster.otf",
    "leckerli": "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf",
    "sans-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "sans-cond-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "free-bold": "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
    "nimbus-bold": "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
    "nimbus-narrow-bold": "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Bold.otf",
    "gothic-demi": "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf",
}


def font(name, size):
    return ImageFont.truetype(FONT_FILES[name], size)


def text_cov(h, w, x, y, text, fnt, tracking=0.0, anchor="la", ss=1):
    """Coverage (0..1) of a line of text. anchor as PIL's ('la', 'ma', 'ms'...).
    With tracking the letters are set one by one (PIL's kerning is lost,
    which spaced capitals do not miss)."""
    im = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(im)
    if ss != 1:
        fnt = fnt.font_variant(size=fnt.size * ss)
    if not tracking:
        d.text((x * ss, y * ss), text, font=fnt, fill=255, anchor=anchor)
    else:
        total = text_width(text, fnt, tracking * ss)
        h0 = anchor[0]
        cx = x * ss - (total / 2 if h0 == "m" else total if h0 == "r" else 0)
        for ch in text:
            d.text((cx, y * ss), ch, font=fnt, fill=255, anchor="l" + anchor[1])
            cx += fnt.getlength(ch) + tracking * ss
    if ss != 1:
        im = im.resize((w, h), Image.BOX)
    return np.asarray(im, dtype=np.float64) / 255.0


def text_width(text, fnt, tracking=0.0):
    if not tracking:
        return fnt.getlength(text)
    return sum(fnt.getlength(c) for c in text) + tracking * (len(text) - 1)


# ---------------------------------------------------------------- paint

def paint(src, seed=1, layers=((7, 0.0), (4, 18.0), (2.2, 14.0)), jitter=10.0,
          length=2.6, ss=2):
    """Re-paint an RGB picture in brush strokes, coarse to fine.

    Each layer lays strokes of the given radius on a jittered grid, oriented
    along the picture's edges (across the luminance gradient) and coloured
    from the picture itself with a small random shift in value and hue; a
    finer layer only touches places where the canvas still differs from the
    picture by more than its threshold, so flat areas keep broad strokes and
    edges get detail. The result is painted ss-times larger and scaled back
    down, which softens the strokes like a photographed painting.
    """
    rng = np.random.default_rng(seed)
    h, w = src.shape[:2]
    big = np.asarray(Image.fromarray(np.clip(src, 0, 255).astype(np.uint8)).resize(
        (w * ss, h * ss), Image.BICUBIC), dtype=np.float64)
    H2, W2 = big.shape[:2]
    lum = blur(big @ np.array([0.3, 0.59, 0.11]), 2.0 * ss)
    gy, gx = np.gradient(lum)
    ang = np.arctan2(gy, gx) + np.pi / 2          # along the edge
    gmag = np.hypot(gx, gy)
    canvas = Image.fromarray(np.clip(blur(big, layers[0][0] * ss * 0.7), 0, 255).astype(np.uint8))
    for radius, thresh in layers:
        r = radius * ss
        cnow = np.asarray(canvas, dtype=np.float64)
        diff = np.abs(cnow - big).sum(-1) / 3
        ref = blur(big, r * 0.35) if r > 2 else big
        d = ImageDraw.Draw(canvas)
        step = max(1.0, r * 0.9)
        ys = np.arange(0, H2, step)
        xs = np.arange(0, W2, step)
        pts = [(x + rng.uniform(-step / 2, step / 2), y + rng.uniform(-step / 2, step / 2))
               for y in ys for x in xs]
        rng.shuffle(pts)
        for px, py in pts:
            ix, iy = int(np.clip(px, 0, W2 - 1)), int(np.clip(py, 0, H2 - 1))
            if thresh and diff[iy, ix] < thresh:
                continue
            col = ref[iy, ix]
            v = rng.normal(0, jitter)
            col = col + v + rng.normal(0, jitter * 0.35, 3)
            a = ang[iy, ix] if gmag[iy, ix] > 0.02 else rng.uniform(0, np.pi)
            a += rng.normal(0, 0.25)
            L = r * length * rng.uniform(0.7, 1.3)
            dx, dy = np.cos(a) * L / 2, np.sin(a) * L / 2
            c = tuple(int(v) for v in np.clip(col, 0, 255))
            wdt = max(1, int(round(r * rng.uniform(0.8, 1.15))))
            d.line([(px - dx, py - dy), (px + dx, py + dy)], fill=c, width=wdt)
            rr = wdt / 2
            d.ellipse([px - dx - rr, py - dy - rr, px - dx + rr, py - dy + rr], fill=c)
            d.ellipse([px + dx - rr, py + dy - rr, px + dx + rr, py + dy + rr], fill=c)
    out = canvas.resize((w, h), Image.LANCZOS)
    return np.asarray(out, dtype=np.float64)


def canvas_grain(h, w, amount=5.0, seed=3):
    """Faint woven texture of a painting's canvas."""
    rng = np.random.default_rng(seed)
    n = rng.normal(0, 1, (h, w))
    weave = (np.sin(np.arange(w)[None, :] * 2.1) + np.sin(np.arange(h)[:, None] * 2.3)) * 0.35
    return (blur(n, 0.6) * 1.3 + weave) * amount


def save_rgb_preview(path, rgb):
    Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8)).save(path)


# ---------------------------------------------------------------- lettering

def lettering(cov, fill, outline=(10, 12, 30), outline_r=2.0, bevel=0.35,
              glow=None, glow_r=0, shadow=None, shadow_off=(2, 2)):
    """Solid display lettering for a picture with a transparent surround.

    cov: text coverage (0..1); fill: RGB array (e.g. a vertical ramp) for
    the letters. The letters keep their antialiased inner edge against the
    outline colour, but the outer boundary is hard, so nothing ever blends
    with the colour key. glow: a colour painted as a ring outside the
    outline, stippled out over glow_r pixels by an ordered pattern, the old
    way of fading a halo without translucency. shadow: a solid drop shadow.
    Returns (rgb, opaque mask).
    """
    cov = np.asarray(cov, dtype=np.float64)
    h, w = cov.shape
    core = cov > 0.08
    rgb = np.zeros((h, w, 3))
    opaque = np.zeros((h, w), bool)
    if shadow is not None:
        sm = shift(dilate(core, outline_r), shadow_off[0], shadow_off[1], False)
        rgb[sm] = shadow
        opaque |= sm
    ring = dilate(core, outline_r)
    if glow is not None and glow_r > 0:
        yy, xx = np.mgrid[0:h, 0:w]
        far = ring.copy()
        dist = np.full((h, w), np.inf)
        dist[ring] = 0
        for r in range(1, int(glow_r) + 1):
            d = dilate(ring, r)
            dist[d & ~far] = r
            far |= d
        t = bayer(4)
        thr = np.tile(t, (h // 4 + 1, w // 4 + 1))[:h, :w]
        keep = far & ~ring & ((1 - (dist - 1) / glow_r) > thr)
        keep |= dilate(ring, 1) & ~ring          # one solid pixel of glow
        g = np.asarray(glow, dtype=np.float64)
        rgb[keep & ~opaque] = g
        rgb[keep & opaque] = lerp(rgb[keep & opaque], g, 0.5)
        opaque |= keep
    rgb[ring] = outline
    opaque |= ring
    col = np.asarray(fill, dtype=np.float64)
    if col.ndim == 1:
        col = np.ones((h, w, 3)) * col
    if bevel:
        sh = relief(cov, 1.2)
        col = col + sh[..., None] * bevel * 120
    a = np.clip(cov, 0, 1)[..., None]
    rgb = np.where(core[..., None], rgb * (1 - a) + col * a, rgb)
    return rgb, opaque


def finish_cutout(path, rgb, opaque, pal, mode="nearest", strength=0.5, amount=10.0):
    """Quantise a picture with a transparent surround; every pixel outside
    `opaque` is the key, every pixel inside is a real colour."""
    q = Quantiser(pal)
    rgb = np.clip(rgb, 0, 255)
    if mode == "diffuse":
        idx = q.diffuse(rgb, opaque, strength)
    elif mode == "ordered":
        idx = q.ordered(rgb, amount)
    else:
        idx = q.nearest(rgb)
    idx[~opaque] = KEY
    save_indexed(path, idx, pal)
    return idx


def volume(img, cov, stops, sigma=3.0, light=(-0.7, -0.7), tex=None):
    """Fill a shape with a colour ramp chosen by how its rounded surface
    faces the light: stops run from the turned-away side (-1) to the lit
    side (+1). tex: optional array added to the shading for a worn look."""
    s = relief(cov, sigma, light)
    if tex is not None:
        s = np.clip(s + tex, -1, 1)
    return put(img, cov, ramp(s, stops))
