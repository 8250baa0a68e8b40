#!/usr/bin/env python3
"""Plans the deflectors that bring the signal through the first house of
the map in a game state (JSON on stdin, as the page's didavav.state()
gives it), with the scenarios' own planner, so the browser test can play
a game that scores. Prints {"wanted": [[column, row, kind], ...],
"spare": [[column, row], ...]} or exits 1 when no route is found."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
from didavav import follow_signal, ground_cells, is_house, plan_route, tiles  # noqa: E402


def main():
    state = json.load(sys.stdin)
    house = next(i for i, tile in enumerate(tiles(state)) if is_house(tile))
    wanted = plan_route(state, houses=[house])
    if wanted is None:
        return 1
    way = set(follow_signal(tiles(state), wanted)[0])
    json.dump({"wanted": [[c, r, k] for (c, r), k in wanted.items()],
               "spare": [list(cell) for cell in ground_cells(state, way)]}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
