#!/usr/bin/python3
"""Repaint the art from scratch, then check it.

    /usr/bin/python3 tools/art/generate.py            everything
    /usr/bin/python3 tools/art/generate.py play       the play field's pictures (seconds)
    /usr/bin/python3 tools/art/generate.py screens    the full screens and banners (minutes)

The full-screen painters are independent programs; they run side by side.
"""

import os
import subprocess
import sys

import palette
import tiles
import sprites
import playfield
import check

HERE = os.path.dirname(os.path.abspath(__file__))
SCREENS = ["titlebg.py", "slogan.py", "gameover.py", "levelbg.py", "banners.py", "photos.py"]


def paint_play_field():
    palette.write_gpl(palette.GPL_PATH)
    tiles.main()
    sprites.main()
    playfield.main()


def paint_screens():
    folder = os.path.join(HERE, "screens")
    jobs = [subprocess.Popen([sys.executable, os.path.join(folder, s)], cwd=folder) for s in SCREENS]
    failed = [s for s, j in zip(SCREENS, jobs) if j.wait() != 0]
    if failed:
        sys.exit("failed: " + " ".join(failed))


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "all"
    if what not in ("all", "play", "screens"):
        sys.exit(__doc__)
    if what in ("all", "play"):
        paint_play_field()
    if what in ("all", "screens"):
        paint_screens()
    return check.main()


if __name__ == "__main__":
    sys.exit(main())
