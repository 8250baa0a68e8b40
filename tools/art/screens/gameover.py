#!/usr/bin/python3
"""The game-over lettering (set 260, picture 6), shown where the title
slogan trembles: the signal has been cut, in hot red with the same dark
outline and blue halo as the title lettering, and that the game is over."""

import numpy as np

import artlib as A
from slogan import ICE, OUTLINE, HALO

W, H = 210, 66

EMBER = [(0.0, (255, 226, 180)), (0.3, (255, 140, 80)), (0.65, (236, 58, 34)), (1.0, (150, 24, 20))]


def build():
    f = A.font("bebas", 36)
    cov = A.text_cov(H, W, W / 2, 35, "SIGNALEN BRÖTS!", f, tracking=0.6, anchor="ms", ss=2)
    big = A.lettering(cov, A.vgrad(H, W, EMBER, 8, 36), outline=OUTLINE, outline_r=2.5,
                      bevel=0.4, glow=HALO, glow_r=2, shadow=(4, 6, 14), shadow_off=(2, 2))
    f = A.font("lobster", 20)
    cov = A.text_cov(H, W, W / 2, 55, "Spelet är slut", f, anchor="ms", ss=2)
    small = A.lettering(cov, A.vgrad(H, W, ICE, 44, 60), outline=OUTLINE, outline_r=1.6,
                        bevel=0.2, glow=HALO, glow_r=1, shadow=(4, 6, 14), shadow_off=(1, 1))
    rgb = np.where(small[1][..., None], small[0], big[0])
    return rgb, big[1] | small[1]


def main():
    pal = A.palette()
    rgb, m = build()
    A.finish_cutout(A.SCREENS + "/gameover.png", rgb, m, pal, mode="ordered", amount=10)


if __name__ == "__main__":
    main()
