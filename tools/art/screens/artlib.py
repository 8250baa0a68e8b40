"""Brushes shared by the full-screen pictures.

Everything is painted in floating-point RGB (numpy arrays, H x W x 3, 0..255)
with a separate coverage mask where a picture has a transparent surround,
and only at the very end pushed into the game's 256-colour palette by the
toolkit's quantiser (tools/art/quantise.py), so the pictures follow the
palette when its colours are retuned: run tools/art/generate.py again.

Light comes from the top left in every picture, as in the rest of the game.
"""

import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))   # the toolkit one floor up

import palette as P  # noqa: E402
from pixel import shift  # noqa: E402
from quantise import bayer, quantise  # noqa: E402

KEY, PANEL, ROOT = P.KEY, P.PANEL, P.ROOT

SCREENS = os.path.join(ROOT, "resources", "art", "screens")
BANNERS = os.path.join(ROOT, "resources", "art", "banners")

W, H = 420, 300


# ---------------------------------------------------------------- palette

def palette():
    """The palette the pictures are painted against (256 x 3)."""
    return P.colours()


def finish(path, rgb, pal, mode="diffuse", mask=None, strength=0.9,
           amount=14.0, allowed=None, locks=None):
    """Quantise a painting and write it as an indexed PNG.

    mask: coverage (True = opaque); everything else becomes the key.
    locks: list of (bool array, index) painted with a fixed index afterwards,
    for pixels the game relies on (the score box) or hard outlines.
    """
    idx = quantise(rgb, pal, mode, mask, strength, amount, allowed)
    if locks:
        for m, i in locks:
            idx[m] = i
    if mask is not None:
        idx[~np.asarray(mask, bool)] = KEY
    P.save_png(path, idx, pal)
    print("wrote", os.path.relpath(path, ROOT))
    return idx


def finish_cutout(path, rgb, opaque, pal, mode="nearest", strength=0.5, amount=10.0):
    """Quantise a picture with a transparent surround; every pixel outside
    `opaque` is the key, every pixel inside is a real colour."""
    return finish(path, rgb, pal, mode, opaque, strength, amount)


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


def volume(img, cov, stops, sigma=3.0, light=(-0.7, -0.7), tex=None):
    """Fill a shape with a colour ramp chosen by how its rounded surface
    faces the light: stops run from the turned-away side (-1) to the lit
    side (+1). tex: optional array added to the shading for a worn look."""
    s = relief(cov, sigma, light)
    if tex is not None:
        s = np.clip(s + tex, -1, 1)
    return put(img, cov, ramp(s, stops))
