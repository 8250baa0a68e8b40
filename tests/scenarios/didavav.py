"""Drives didavav-headless through its script language, interactively
(SCRIPT "-"), and knows where things are on the 420 x 300 play field."""

import json
import os
import subprocess
import sys
import tempfile

# The play field's geometry, as the game's header has it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))
import geometry  # noqa: E402

COLUMNS, ROWS = geometry.MAP_COLUMNS, geometry.MAP_ROWS
ORIGIN_X, ORIGIN_Y, CELL = geometry.MAP_ORIGIN_X, geometry.MAP_ORIGIN_Y, geometry.CELL_SIZE
TRAY = (geometry.TRAY_X, geometry.TRAY_Y)
MAST_TOP = (geometry.MAST_TOP_X, geometry.MAST_TOP_Y)
LEFT, DOWN, RIGHT, UP = 2, 1, 0, 3

GRASS, TREE = 0, 1


def cell_centre(column, row):
    return ORIGIN_X + CELL * column + CELL // 2, ORIGIN_Y + CELL * row + CELL // 2


def is_house(tile):
    return tile in (6, 8, 10)


def is_lit(tile):
    return tile in (7, 9, 11)


def is_rock(tile):
    return 12 <= tile <= 27


def is_deflector(tile):
    return 2 <= tile <= 5


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Runner:
    """One run of the program. `passes` is the next pass a line may name;
    every state and event read so far is kept."""

    def __init__(self, binary, *options):
        # With DIDAVAV_REPLAY_CHECK set every run is recorded, and replayed
        # when it ends: the replay must print the run's event lines, byte
        # for byte, and find the record's outcome.
        self.binary = binary
        self.record = None
        if os.environ.get("DIDAVAV_REPLAY_CHECK"):
            handle, self.record = tempfile.mkstemp(suffix=".didavav-record")
            os.close(handle)
            options = ("--record", self.record, *options)
        self.process = subprocess.Popen([binary, *options, "-"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.next = 0
        self.events = []
        self.event_lines = []
        self.closed = False

    def send(self, pass_, *command):
        check(pass_ >= self.next - 1, "pass numbers never decrease")
        self.process.stdin.write(f"{pass_} {' '.join(str(word) for word in command)}\n")
        self.process.stdin.flush()

    def _read_until_state(self):
        while True:
            line = self.process.stdout.readline()
            check(line, "the program ended before its report")
            record = json.loads(line)
            if "event" in record:
                self.events.append(record)
                self.event_lines.append(line)
            else:
                return record

    def dump(self, pass_=None):
        """The state after pass `pass_` (default: the next pass)."""
        pass_ = self.next if pass_ is None else pass_
        self.send(pass_, "dump")
        state = self._read_until_state()
        check(state["pass"] == pass_, f"report for pass {state['pass']}, asked for {pass_}")
        self.next = pass_ + 1
        return state

    def step(self, count=1):
        """Runs `count` more passes and returns the state after the last."""
        return self.dump(self.next + count - 1)

    def inputs(self, *commands):
        """Queues input commands before the next pass."""
        for command in commands:
            self.send(self.next, *command)

    def click(self, x, y):
        """Clicks and returns the state after the pass whose update saw the
        click: the three messages take one pass each, the poll of the pass
        after them turns the release into the click."""
        self.inputs(("click", x, y))
        return self.step(4)

    def press_on(self, x, y):
        """Moves there and presses the left button; the update of the pass
        after the button-down sees it held. Returns that state."""
        self.inputs(("move", x, y), ("ldown",))
        return self.step(3)

    def release(self):
        self.inputs(("lup",))
        return self.step(1)

    def finish(self):
        """Ends the script and returns every event of the run."""
        if not self.closed:
            self.process.stdin.close()
            for line in self.process.stdout:
                record = json.loads(line)
                check("event" in record, "a report after the end")
                self.events.append(record)
                self.event_lines.append(line)
            self.process.wait(timeout=60)
            self.closed = True
            check(self.process.returncode == 0, f"exit status {self.process.returncode}")
            if self.record:
                self._check_replay()
        return self.events

    def _check_replay(self):
        try:
            replay = subprocess.run([self.binary, "--replay", self.record], capture_output=True, text=True,
                                    encoding="utf-8", timeout=120)
        finally:
            os.unlink(self.record)
        check(replay.returncode == 0, f"replay exit status {replay.returncode}: {replay.stderr}")
        lines = replay.stdout.splitlines(keepends=True)
        check(lines, "the replay printed nothing")
        check(lines[:-1] == self.event_lines, "the replay prints the run's event lines, byte for byte")
        end = json.loads(lines[-1])
        check(end["event"] == "replayEnd" and end["matches"], f"the replay ends as the run did: {lines[-1]} {replay.stderr}")

    def events_of(self, kind, **members):
        return [e for e in self.events if e["event"] == kind and all(e.get(k) == v for k, v in members.items())]

    def run_until(self, condition, limit, chunk=1):
        state = None
        for _ in range(0, limit, chunk):
            state = self.step(chunk)
            if condition(state):
                return state
        raise Failure(f"condition not met within {limit} passes")


def tiles(state):
    return state["map"]["tiles"]


def tile_at(state, column, row):
    return tiles(state)[column + row * COLUMNS]


def start_playing(runner):
    """From the first start: past the rules and the title hold, then a
    click that leaves the title. Returns the state of the first update of
    play."""
    runner.step(21)
    state = runner.click(200, 150)
    check(not state["game"]["onTitle"], "the click left the title")
    return state


# --- deflector placement --------------------------------------------------

# (moving direction, tile) -> new direction, for the four deflector tiles.
TURNS = {
    (RIGHT, 3): DOWN, (RIGHT, 4): UP,
    (DOWN, 4): LEFT, (DOWN, 5): RIGHT,
    (LEFT, 2): DOWN, (LEFT, 5): UP,
    (UP, 2): RIGHT, (UP, 3): LEFT,
}
STEP = {RIGHT: (1, 0), DOWN: (0, 1), LEFT: (-1, 0), UP: (0, -1)}


def deflector_for(moving, turned):
    for (direction, tile), result in TURNS.items():
        if direction == moving and result == turned:
            return tile - 2
    raise ValueError("no deflector turns that way")


def place_deflectors(runner, wanted, spare_cells):
    """Takes offers until every (column, row) -> kind in `wanted` holds its
    deflector; offers of kinds no longer wanted go to `spare_cells`.
    Returns the spare cells used and the last state."""
    wanted = dict(wanted)
    spare_cells = list(spare_cells)
    used = []
    state = None
    while wanted:
        state = runner.click(*TRAY)
        kind = state["cursor"]["heldKind"]
        check(kind >= 0, "taking the offer fills the hand")
        target = next((cell for cell, k in wanted.items() if k == kind), None)
        if target is None:
            check(spare_cells, "out of spare cells")
            target = spare_cells.pop(0)
            used.append(target)
        else:
            del wanted[target]
        state = runner.press_on(*cell_centre(*target))
        check(tile_at(state, *target) == kind + 2, f"deflector {kind} placed at {target}")
        runner.release()
        state = wait_for_hand(runner)
    return used, state


def wait_for_hand(runner):
    return runner.run_until(lambda s: s["cursor"]["pauseFrames"] == 0, 200, 5)


def ground_cells(state, avoid):
    """Grass cells off the signal's way, from the bottom left."""
    cells = []
    for row in range(ROWS - 2, 0, -1):
        for column in range(1, 5):
            if tile_at(state, column, row) == GRASS and (column, row) not in avoid:
                cells.append((column, row))
    return cells


def follow_signal(t, deflectors, limit=2000):
    """The cells the signal crosses on map tiles `t` with `deflectors`
    ({(column, row): kind}) added, from the top-right cell moving left,
    and whether it was stopped (by a rock, a wrong deflector or the edge)
    rather than going round for ever."""
    t = list(t)
    for (column, row), kind in deflectors.items():
        t[column + row * COLUMNS] = kind + 2
    column, row, moving = COLUMNS - 1, 0, LEFT
    way = []
    for _ in range(limit):
        if not (0 <= column < COLUMNS and 0 <= row < ROWS):
            return way, True
        tile = t[column + row * COLUMNS]
        if is_rock(tile):
            return way, True
        way.append((column, row))
        if is_deflector(tile):
            if (moving, tile) not in TURNS:
                return way, True
            moving = TURNS[(moving, tile)]
        dx, dy = STEP[moving]
        column, row = column + dx, row + dy
    return way, False


def route_works(t, deflectors, houses=None):
    way, _ = follow_signal(t, deflectors)
    houses = {i for i, tile in enumerate(t) if is_house(tile)} if houses is None else set(houses)
    seen = set()
    for position, (column, row) in enumerate(way):
        seen.add(column + row * COLUMNS)
        if houses <= seen:
            # One more cell keeps the first pulse going until the second
            # one has lit the last house.
            return position + 1 < len(way)
    return False


def plan_route(state, max_turns=10, houses=None):
    """Deflectors ({(column, row): kind}) that bring the signal from the
    top-right cell through every house (or the house indexes given), fewest
    first; None if there are none within `max_turns`."""
    import heapq
    t = tiles(state)
    if houses is None:
        houses = [i for i, tile in enumerate(t) if is_house(tile)]
    houses = list(houses)
    full = (1 << len(houses)) - 1
    start = (COLUMNS - 1, 0, LEFT, 0)
    queue = [(0, 0, start, ())]
    best = {}
    order = 0
    while queue:
        turns, _, (column, row, moving, mask), placed = heapq.heappop(queue)
        if turns > max_turns:
            return None
        if not (0 <= column < COLUMNS and 0 <= row < ROWS):
            continue
        index = column + row * COLUMNS
        tile = t[index]
        if is_rock(tile):
            continue
        if index in houses:
            mask |= 1 << houses.index(index)
        key = (column, row, moving, mask)
        if best.get(key, max_turns + 1) <= turns:
            continue
        best[key] = turns
        if mask == full:
            deflectors = dict(placed)
            if len(deflectors) == len(placed) and route_works(t, deflectors, houses):
                return deflectors
        options = [(moving, ())]
        if tile in (GRASS, TREE) and all(cell != (column, row) for cell, _ in placed):
            for turned in ((moving + 1) % 4, (moving + 3) % 4):
                options.append((turned, (((column, row), deflector_for(moving, turned)),)))
        for turned, extra in options:
            dx, dy = STEP[turned]
            order += 1
            heapq.heappush(queue, (turns + len(extra), order, (column + dx, row + dy, turned, mask), placed + extra))
    return None
