#!/usr/bin/python3
"""Repaint every picture of the play field from scratch, then check it.

    /usr/bin/python3 tools/art/generate.py
"""

import sys

import palette
import tiles
import sprites
import playfield
import check

if __name__ == "__main__":
    palette.write_gpl(palette.os.path.join(check.ROOT, "resources", "palette.gpl"))
    tiles.main()
    sprites.main()
    playfield.main()
    sys.exit(check.main())
