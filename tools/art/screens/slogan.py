#!/usr/bin/python3
"""The title lettering (set 260, picture 4): the sponsor's line, the game's
name in gold and the slogan, each ringed by a dark outline and a stippled
signal-blue halo so it reads on the night sky it trembles over."""

import numpy as np

import artlib as A

W, H = 288, 117

GOLD = [(0.0, (255, 250, 214)), (0.35, (252, 214, 96)), (0.7, (236, 158, 36)), (1.0, (196, 104, 22))]
ICE = [(0.0, (255, 255, 255)), (0.6, (206, 244, 255)), (1.0, (120, 210, 240))]
OUTLINE = (8, 10, 24)
HALO = (0, 96, 124)


def layer(cov, stops, y0, y1, **kw):
    fill = A.vgrad(H, W, stops, y0, y1)
    return A.lettering(cov, fill, **kw)


def over(base, top):
    rgb, m = base
    r2, m2 = top
    rgb = np.where(m2[..., None], r2, rgb)
    return rgb, m | m2


def build():
    rgb = np.zeros((H, W, 3))
    m = np.zeros((H, W), bool)
    art = (rgb, m)

    f = A.font("spartan-black", 12)
    cov = A.text_cov(H, W, W / 2, 14, "SOLVIND PRESENTERAR", f, tracking=3.2, anchor="ms")
    art = over(art, layer(cov, ICE, 4, 14, outline=OUTLINE, outline_r=1.5, bevel=0,
                          glow=HALO, glow_r=2))
    # small rules either side of the sponsor line
    rule = np.zeros((H, W))
    tw = A.text_width("SOLVIND PRESENTERAR", f, 3.2)
    for x0, x1 in ((W / 2 - tw / 2 - 34, W / 2 - tw / 2 - 8), (W / 2 + tw / 2 + 8, W / 2 + tw / 2 + 34)):
        rule[9:11, int(x0):int(x1)] = 1
    art = over(art, layer(rule, ICE, 4, 14, outline=OUTLINE, outline_r=1.0, bevel=0))

    f = A.font("spartan-black", 47)
    cov = A.text_cov(H, W, W / 2, 62, "DIDAVAV ED", f, tracking=0.5, anchor="ms", ss=2)
    art = over(art, layer(cov, GOLD, 28, 62, outline=OUTLINE, outline_r=2.5, bevel=0.45,
                          glow=HALO, glow_r=3, shadow=(4, 6, 14), shadow_off=(2, 3)))

    f = A.font("lobster", 27)
    cov = A.text_cov(H, W, W / 2, 98, "Digital-tv till varje hus!", f, anchor="ms", ss=2)
    art = over(art, layer(cov, ICE, 78, 100, outline=OUTLINE, outline_r=2.0, bevel=0.25,
                          glow=HALO, glow_r=2, shadow=(4, 6, 14), shadow_off=(1, 2)))
    return art


def main():
    pal = A.palette()
    rgb, m = build()
    A.finish_cutout(A.SCREENS + "/slogan.png", rgb, m, pal, mode="ordered", amount=10)


if __name__ == "__main__":
    main()
