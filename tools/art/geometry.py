"""Where the game puts things on the 420 x 300 play field, read from the
game's own game/PlayFieldGeometry.h, so the art, the game and the tests
agree on one set of numbers. Each constant of the header becomes a name of
this module (MAP_ORIGIN_X, CELL_SIZE, TRAY_X, ...)."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "PlayFieldGeometry.h")


def read(path=HEADER):
    with open(path, encoding="utf-8") as text:
        found = dict((name, int(value)) for name, value in
                     re.findall(r"^constexpr int32_t (\w+) = (-?\d+);", text.read(), re.M))
    if not found:
        raise RuntimeError(f"no play-field geometry in {path}")
    return found


globals().update(read())
