#!/usr/bin/env python3
"""Scenario tests: whole games played through didavav-headless, checked
against its JSON reports. Usage: scenarios.py BINARY NAME (or "all"), or
scenarios.py --list for the names of every scenario, one a line."""

import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from didavav import (  # noqa: E402
    CELL,
    COLUMNS,
    DOWN,
    Failure,
    GRASS,
    LEFT,
    MAST_TOP,
    ORIGIN_Y,
    RIGHT,
    ROWS,
    Runner,
    TRAY,
    TREE,
    UP,
    cell_centre,
    check,
    follow_signal,
    ground_cells,
    is_deflector,
    is_house,
    is_lit,
    is_rock,
    place_deflectors,
    plan_route,
    start_playing,
    tile_at,
    tiles,
    wait_for_hand,
)

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def sounds(runner, sound_id, action="play"):
    return runner.events_of("sound", id=sound_id, action=action)


def first_pulse(state):
    # Newest first: the oldest pulse is the last of the list.
    return state["pulses"][-1] if state["pulses"] else None


def read_png(path):
    """Width, height, palette and the rows of indexes of our own shots."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "a PNG signature")
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        check(zlib.crc32(kind + body) == struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0], "chunk CRC")
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    check((depth, colour) == (8, 3), "8-bit indexed")
    raw = zlib.decompress(chunks[b"IDAT"])
    rows = [raw[y * (width + 1) + 1:(y + 1) * (width + 1)] for y in range(height)]
    return width, height, chunks[b"PLTE"], rows


# --- the title --------------------------------------------------------------

@scenario
def title(binary):
    r = Runner(binary)
    state = r.dump(0)
    check(r.events_of("dialog", template=129, caption="Spelregler"), "the rules open at the first start")
    check(r.events_of("settingsWrite", name="hasDisplayedInstructions", value=1), "the flag is written")
    check(sounds(r, 320), "the title sound plays")
    game = state["game"]
    check(game["onTitle"] and game["holding"] and game["holdCounter"] == 19, f"title hold: {game}")
    check(state["rendered"] == 0, "frame 0 is not drawn")

    # A click during the hold is used up by it.
    state = r.click(200, 150)
    check(state["game"]["onTitle"], "a click in the first 20 updates keeps the title")
    state = r.run_until(lambda s: not s["game"]["holding"], 30)
    check(state["game"]["onTitle"], "the hold ending alone keeps the title")
    state = r.click(200, 150)
    check(not state["game"]["onTitle"], "a click after the hold starts the level")
    clock = state["clock"]
    check((clock["minutes"], clock["minutesLeft"], clock["seconds"], clock["expired"]) == (9, 9, 59, False),
          f"a 10-minute clock starts: {clock}")
    check(state["rendered"] == state["frameCount"] - 1, "every step on time is drawn")

    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "title.png")
        r.send(r.next - 1, "shot", path)
        r.dump(r.next - 1)
        width, height, palette, rows = read_png(path)
        check((width, height, len(palette)) == (420, 300, 768), "a 420 x 300 shot with 256 colours")
        check(len(set(b for row in rows for b in row)) > 4, "the shot holds a picture")
    r.finish()


# --- the hand ---------------------------------------------------------------

@scenario
def placement(binary):
    r = Runner(binary)
    state = start_playing(r)
    offered = state["tray"]["offeredKind"]
    state = r.click(*TRAY)
    check(state["cursor"]["heldKind"] == offered, "the hand takes the kind that was offered")
    check(state["cursor"]["pauseFrames"] == 0 and state["cursor"]["visible"], "taking costs nothing")

    t = tiles(state)
    grass = [(c, rr) for rr in range(1, 9) for c in range(1, 12) if t[c + rr * COLUMNS] == GRASS]
    trees = [(c, rr) for rr in range(1, 9) for c in range(1, 12) if t[c + rr * COLUMNS] == TREE]
    house = next((c, rr) for rr in range(ROWS) for c in range(COLUMNS) if is_house(t[c + rr * COLUMNS]))
    rock = next((c, rr) for rr in range(ROWS) for c in range(COLUMNS) if is_rock(t[c + rr * COLUMNS]))

    # Pressing on a house or a rock with a deflector in hand does nothing.
    for cell in (house, rock):
        state = r.press_on(*cell_centre(*cell))
        check(tile_at(state, *cell) == t[cell[0] + cell[1] * COLUMNS], f"nothing placed on {cell}")
        check(state["cursor"]["heldKind"] == offered, "the hand keeps its deflector")
        r.release()

    kind = state["cursor"]["heldKind"]
    state = r.press_on(*cell_centre(*grass[0]))
    check(tile_at(state, *grass[0]) == kind + 2, "placed on grass")
    check((state["cursor"]["pauseFrames"], state["cursor"]["busy"], state["tray"]["visible"]) == (15, False, True),
          f"grass costs a short pause: {state['cursor']}")
    check(sounds(r, 310), "the placing sound")
    r.release()
    state = r.click(*TRAY)
    check(state["cursor"]["heldKind"] == -1, "a click during the pause is lost")
    state = wait_for_hand(r)

    state = r.click(*TRAY)
    kind = state["cursor"]["heldKind"]
    state = r.press_on(*cell_centre(*trees[0]))
    check(tile_at(state, *trees[0]) == kind + 2, "placed on a tree")
    check((state["cursor"]["pauseFrames"], state["cursor"]["busy"]) == (50, True), f"a tree costs more: {state['cursor']}")
    state = r.step()
    check(not state["tray"]["visible"], "the offer hides while busy")
    r.release()
    state = wait_for_hand(r)
    check(state["tray"]["visible"] and not state["cursor"]["busy"], "the offer is back")

    # An empty hand on grass does nothing; on a deflector it removes it.
    state = r.press_on(*cell_centre(*grass[1]))
    check(tile_at(state, *grass[1]) == GRASS and state["cursor"]["pauseFrames"] == 0, "empty hand on grass")
    r.release()
    removed_before = len(sounds(r, 305))
    state = r.press_on(*cell_centre(*trees[0]))
    check(tile_at(state, *trees[0]) == GRASS, "removing leaves grass, the tree is gone")
    check((state["cursor"]["pauseFrames"], state["cursor"]["busy"]) == (100, True), "removing costs 4 s")
    check(len(sounds(r, 305)) == removed_before + 1, "the removing sound")
    r.release()
    state = wait_for_hand(r)

    # Replacing: a deflector in hand pressed on a placed one.
    state = r.click(*TRAY)
    kind = state["cursor"]["heldKind"]
    state = r.press_on(*cell_centre(*grass[0]))
    check(tile_at(state, *grass[0]) == kind + 2 and state["cursor"]["heldKind"] == -1, "replaced")
    check((state["cursor"]["pauseFrames"], state["cursor"]["busy"]) == (100, True), "replacing costs 4 s")
    r.release()

    # Holding the button after placing on grass takes the deflector off
    # again once the short pause is over.
    state = wait_for_hand(r)
    state = r.click(*TRAY)
    kind = state["cursor"]["heldKind"]
    state = r.press_on(*cell_centre(*grass[2]))
    check(tile_at(state, *grass[2]) == kind + 2, "placed")
    state = r.step(15)
    check(tile_at(state, *grass[2]) == kind + 2, "still there during the pause")
    state = r.step(1)
    check(tile_at(state, *grass[2]) == GRASS, "the held button removes it after the pause")
    r.release()

    # The cursor hides when the window loses the focus.
    state = wait_for_hand(r)
    state = r.click(*TRAY)
    check(state["cursor"]["visible"], "a full hand shows")
    r.inputs(("focus", "off"))
    state = r.step()
    check(not state["cursor"]["visible"], "no focus, no cursor")
    r.inputs(("focus", "on"))
    state = r.step()
    check(state["cursor"]["visible"], "the cursor is back with the focus")
    check(state["game"]["score"] == 0, "placing costs time, not points")
    r.finish()


# --- the mast ---------------------------------------------------------------

@scenario
def mast_and_edge(binary):
    r = Runner(binary)
    start_playing(r)
    state = r.step(60)
    shown = (state["clock"]["minutesLeft"], state["clock"]["seconds"])
    state = r.click(*MAST_TOP)
    clock = state["clock"]
    check(clock["expired"], "the first click on the mast starts the transmission")
    check(len(state["pulses"]) == 1 and first_pulse(state)["x"] == 370, "the first pulse leaves in the same frame")
    frozen = (clock["minutesLeft"], clock["seconds"])
    check(frozen <= shown, "the clock stood where it was")
    state = r.step(40)
    check((state["clock"]["minutesLeft"], state["clock"]["seconds"]) == frozen, "the clock is frozen")
    check(state["tv"]["transmitting"] and state["tv"]["visible"], "the television shows the transmission")
    check(state["tray"]["emitInterval"] == 10, "pulses every 10 frames at speed 2")

    state = r.click(*MAST_TOP)
    check(state["tray"]["requestedSpeed"] == 6, "a second click asks for speed 6")
    state = r.run_until(lambda s: s["tray"]["currentSpeed"] == 6, 12)
    check(state["tray"]["emitInterval"] == 3, "at speed 6 pulses leave every 3 frames")

    # No deflector on row 0: the first pulse runs along it and off the
    # left edge, which stops the signal.
    state = r.run_until(lambda s: s["game"]["gameOver"], 400)
    pulse = first_pulse(state)
    check(pulse["direction"] == LEFT and pulse["x"] < 7 and pulse["blinking"], f"stopped at the edge: {pulse}")
    check(all(tile_at(state, c, 0) in (GRASS, TREE) for c in range(COLUMNS)), "row 0 holds only grass and trees")
    check(state["map"]["visited"][:COLUMNS] == [1] * COLUMNS, "every cell of row 0 was crossed")
    check(state["cursor"]["signalStopped"] and state["game"]["lives"] == 0, "the one life is lost")
    check(state["game"]["holding"] and state["game"]["holdCounter"] == 70, "the game-over hold")
    check(sounds(r, 290, "stop") and sounds(r, 309), "the transmission stops and the failure sound plays")
    r.finish()


# --- the signal and the deflectors ----------------------------------------------

def ring_route(state):
    """All four deflector kinds on the outer ring: left along row 0, down
    column 0, right along row 9, up column 12, left along row 1."""
    return {(0, 0): 0, (0, ROWS - 1): 3, (COLUMNS - 1, ROWS - 1): 2, (COLUMNS - 1, 1): 1}


@scenario
def deflector_turns(binary):
    r = Runner(binary)
    state = start_playing(r)
    wanted = ring_route(state)
    for cell in wanted:
        check(tile_at(state, *cell) in (GRASS, TREE), f"the ring cell {cell} is free")
    spare = ground_cells(state, set(follow_signal(tiles(state), wanted)[0]))
    spare_used, state = place_deflectors(r, wanted, spare)
    state = r.click(*MAST_TOP)
    # Where the first pulse turns: (direction after, coordinate, where it must sit).
    expected = [(DOWN, "x", cell_centre(0, 0)[0]), (RIGHT, "y", cell_centre(0, 9)[1]),
                (UP, "x", cell_centre(12, 9)[0]), (LEFT, "y", cell_centre(12, 1)[1])]
    direction = LEFT
    while expected:
        state = r.step()
        check(not state["game"]["gameOver"] or first_pulse(state)["direction"] != direction, "stopped too early")
        pulse = first_pulse(state)
        if pulse["direction"] != direction:
            turned, axis, where = expected.pop(0)
            check(pulse["direction"] == turned, f"turned to {turned}: {pulse}")
            check(pulse[axis] == where, f"put on the middle of the cell: {pulse}")
            direction = turned
    check(len(sounds(r, 317)) >= 4, "the deflector sound at each deflector")
    for cell in wanted:
        check(state["map"]["visited"][cell[0] + cell[1] * COLUMNS] == 1, f"{cell} crossed")
    r.finish()


@scenario
def rock_stops(binary):
    r = Runner(binary)
    state = start_playing(r)
    t = tiles(state)
    column = None
    for c in range(1, COLUMNS - 1):
        below = [t[c + row * COLUMNS] for row in range(1, ROWS)]
        first = next((tile for tile in below if tile not in (GRASS, TREE)), GRASS)
        if is_rock(first) and t[c] in (GRASS, TREE):
            column = c
            break
    check(column is not None, "a column leads down to a rock")
    spare = [cell for cell in ground_cells(state, set()) if cell[0] != column]
    place_deflectors(r, {(column, 0): 0}, spare)
    r.click(*MAST_TOP)
    state = r.run_until(lambda s: s["game"]["gameOver"], 600, 5)
    pulse = first_pulse(state)
    check(pulse["direction"] == DOWN, "turned down towards the rock")
    row = (int(pulse["y"]) - ORIGIN_Y) // CELL
    check(is_rock(tile_at(state, column, row)), f"stopped in the rock's cell: {pulse}")
    check(sounds(r, 309), "the failure sound")
    r.finish()


@scenario
def wrong_deflector(binary):
    r = Runner(binary)
    state = start_playing(r)
    # Moving left, the signal cannot enter deflectors 1 and 2 (they open
    # to the left only from below or above).
    state = r.click(*TRAY)
    while state["cursor"]["heldKind"] not in (1, 2):
        spare = next(cell for cell in ground_cells(state, set()))
        state = r.press_on(*cell_centre(*spare))
        r.release()
        wait_for_hand(r)
        state = r.click(*TRAY)
    state = r.press_on(*cell_centre(COLUMNS - 1, 0))
    r.release()
    wait_for_hand(r)
    r.click(*MAST_TOP)
    state = r.run_until(lambda s: s["game"]["gameOver"], 200)
    pulse = first_pulse(state)
    check(pulse["direction"] == LEFT and 318 <= pulse["x"] <= 320, f"blocked at the middle of the cell: {pulse}")
    check(state["map"]["visited"][COLUMNS - 1] == 1 and sounds(r, 317), "the deflector sound as well")
    r.finish()


# --- houses, levels, game over -------------------------------------------------

def play_route(r, state, houses=None):
    wanted = plan_route(state, houses=houses)
    check(wanted is not None, "a way through the houses")
    way = set(follow_signal(tiles(state), wanted)[0])
    spare_used, state = place_deflectors(r, wanted, ground_cells(state, way))
    return spare_used, state


@scenario
def houses_and_level(binary):
    r = Runner(binary)
    state = start_playing(r)
    spare_used, state = play_route(r, state)
    state = r.click(*MAST_TOP)
    minutes = state["clock"]["minutesLeft"]
    check(minutes > 0, "started early")
    score, houses_left = state["game"]["score"], state["game"]["housesLeft"]
    check(houses_left == 3, "three houses on the first level")
    while houses_left > 0:
        state = r.step()
        check(not state["game"]["gameOver"], "the signal reaches every house")
        if state["game"]["housesLeft"] < houses_left:
            check(state["game"]["housesLeft"] == houses_left - 1, "one house at a time")
            check(state["game"]["score"] == score + 10 + minutes, f"a house scores 10 + {minutes}")
            houses_left, score = state["game"]["housesLeft"], state["game"]["score"]
    check(len(sounds(r, 308)) == 3, "the house sound for each")
    lit = [tile for tile in tiles(state) if is_lit(tile)]
    check(len(lit) == 3 and not any(is_house(tile) for tile in tiles(state)), "every house is lit")
    check(state["game"]["levelComplete"] and state["game"]["holdCounter"] == 40, "completing holds 40 updates")

    before = state
    state = r.step(41)
    game = state["game"]
    check(game["onLevelScreen"] and game["level"] == 4, f"the level-complete screen for level 4: {game}")
    visited = before["map"]["visited"]
    untouched = sum(1 for i, tile in enumerate(tiles(before)) if is_deflector(tile) and not visited[i])
    check(untouched == len(spare_used), "the spare deflectors were never crossed")
    check(game["score"] == score + 50 - 5 * untouched, f"+50, -5 for each of {untouched} deflectors never crossed")
    check(sounds(r, 321) or sounds(r, 322), "a level sound")
    check(sounds(r, 290, "stop"), "the transmission sound stops")

    state = r.click(200, 150)
    check(state["game"]["onLevelScreen"], "clicks in the first 40 updates of the screen are ignored")
    state = r.run_until(lambda s: not s["game"]["holding"], 60)
    state = r.click(200, 150)
    game = state["game"]
    check(not game["onLevelScreen"] and game["housesLeft"] == 4, f"the next level has four houses: {game}")
    check(sum(1 for tile in tiles(state) if is_house(tile)) == 4 and state["pulses"] == [], "a new map")
    check(state["clock"]["minutesLeft"] == 9 and not state["clock"]["expired"], "the clock starts again")
    r.finish()


@scenario
def game_over_and_prompt(binary):
    r = Runner(binary)
    state = start_playing(r)
    t = tiles(state)
    house = next(i for i, tile in enumerate(t) if is_house(tile))
    # Through one house only, so the signal ends the game with houses left.
    play_route(r, state, houses=[house])
    state = r.click(*MAST_TOP)
    minutes = state["clock"]["minutesLeft"]
    r.inputs(("menu", 40006))  # nothing while the game runs
    state = r.run_until(lambda s: s["game"]["gameOver"], 1500, 2)
    check(state["game"]["score"] >= 10 + minutes, "a house was lit before the end")
    score = state["game"]["score"]
    check(state["game"]["holding"] and not state["gameFinished"], "the game-over hold")
    r.inputs(("menu", 40006))
    state = r.step(30)
    check(state["game"]["holdCounter"] >= 38 and state["rendered"] > 0, "the play field is still drawn")
    r.inputs(("dialog", 135, "press", 2))  # "Nej / No"
    state = r.run_until(lambda s: s["gameFinished"], 60)
    check(state["bestScore"] == score, "the best score of the run")
    state = r.step(1)
    check(r.events_of("dialog", template=135, caption="Registrera / Register"), "the submit prompt after the hold")
    check(not r.events_of("dialog", template=131), "no registration during play or the hold, nor after No")

    # Declined: no prompt again for the same best, but the menu still
    # offers registration while the finished game is shown.
    r.inputs(("menu", 40006), ("dialog", 131, "escape"))
    state = r.step(2)
    check(r.events_of("dialog", template=131), "registration from the menu after the game")
    check(r.events_of("dialogClosed", template=131, button=2), "cancelled")

    r.inputs(("key", "F1", "down"))
    state = r.step(1)
    r.inputs(("key", "F1", "up"))
    start_again = r.step(1)
    check(start_again["game"]["onTitle"] and start_again["frameCount"] < 5, "F1 started a new game")
    state = r.run_until(lambda s: not s["game"]["holding"], 30)
    r.click(200, 150)
    r.click(*MAST_TOP)
    state = r.run_until(lambda s: s["gameFinished"], 400, 4)
    state = r.step(2)
    check(state["game"]["score"] == 0 and state["bestScore"] == score, "a lower score keeps the best")
    check(len(r.events_of("dialog", template=135)) == 1, "no prompt again for the same best score")
    r.finish()


@scenario
def abandoned_best(binary):
    r = Runner(binary)
    state = start_playing(r)
    house = next(i for i, tile in enumerate(tiles(state)) if is_house(tile))
    play_route(r, state, houses=[house])
    r.click(*MAST_TOP)
    state = r.run_until(lambda s: s["game"]["housesLeft"] < 3, 1500)
    score = state["game"]["score"]
    check(score > 0 and state["bestScore"] == score and not state["game"]["gameOver"], "a house lit, the game goes on")
    r.inputs(("key", "F1", "down"), ("key", "F1", "up"))
    state = r.step(2)
    check(state["game"]["onTitle"] and state["bestScore"] == score, "abandoned with F1, its score stays the best")
    check(not r.events_of("dialog", template=135), "no prompt for the abandoned game")

    # The prompt for it comes when a later game finishes, even with 0 points.
    r.run_until(lambda s: not s["game"]["holding"], 30)
    r.click(200, 150)
    r.click(*MAST_TOP)
    r.inputs(("dialog", 135, "press", 1), ("dialog", 131, "press", 2))
    state = r.run_until(lambda s: s["gameFinished"], 500, 5)
    state = r.step(2)
    check(state["game"]["score"] == 0, "the later game scored nothing")
    check(r.events_of("dialog", template=135), "the submit prompt for the earlier best")
    opened = r.events_of("dialog", template=131)
    check(opened and opened[0]["caption"].endswith(f"({score})"), "Yes opens the registration with that score")
    check(r.events_of("dialogClosed", template=135)[0]["pass"] == opened[0]["pass"], "in the same pass")
    r.finish()


@scenario
def new_games(binary):
    r = Runner(binary)
    first = start_playing(r)
    r.inputs(("menu", 40001))
    r.step(1)
    state = r.step(1)
    check(state["game"]["onTitle"] and state["frameCount"] == 1, f"the menu starts a new game: {state['frameCount']}")
    check(tiles(state) != tiles(first), "a new game seeds a new map from the clock")

    r.inputs(("key", "F1", "down"), ("key", "F1", "up"))
    state = r.step(2)
    check(state["game"]["onTitle"] and state["frameCount"] == 1, "F1 pressed and released between passes still counts")

    state = r.run_until(lambda s: not s["game"]["holding"], 30)
    r.click(200, 150)
    r.click(*MAST_TOP)
    state = r.run_until(lambda s: s["game"]["gameOver"], 400, 2)
    check(state["game"]["holding"], "in the game-over hold")
    state = r.click(200, 150)
    state = r.step(1)
    check(state["game"]["onTitle"] and not state["gameFinished"], "a click in the hold starts a new game at once")
    check(not r.events_of("dialog", template=135), "no prompt for a game that was never finished")
    r.finish()


@scenario
def password_hidden(binary):
    r = Runner(binary, "--http-missing")
    play_to_game_over(r)
    r.inputs(("menu", 40006), ("dialog", 131, "set", 1003, '"spelare@example.org"', "set", 1004, '"hemligt"', "press", 1))
    r.step(2)
    check(r.events_of("url"), "without the HTTP library a page of the platform opens")
    check(r.events_of("dialogClosed", template=131), "the dialog closed after its answers ran out")
    r.inputs(("menu", 40006))
    r.step(2)
    opened = r.events_of("dialog", template=131)
    check(len(opened) == 2, "opened twice")
    texts = opened[1]["texts"]
    check(texts["1003"] == "spelare@example.org" and texts["1004"] == "*******", f"the password is masked: {texts}")
    events = r.finish()
    check(not any("hemligt" in json.dumps(e, ensure_ascii=False) for e in events), "the password appears nowhere")


# --- the window ---------------------------------------------------------------

@scenario
def window_and_menu(binary):
    r = Runner(binary)
    start_playing(r)
    r.step(10)
    r.inputs(("menu", 40002))
    before = r.step(1)  # the command is dispatched at the end of this pass
    state = r.step(1)
    rules = r.events_of("dialog", template=129)
    check(len(rules) == 2 and rules[1]["pass"] == before["pass"] + 1, "the rules open in the next pass")
    check(rules[1]["caption"] == "Spelregler" and before["informationPage"] == 0, "page 0 from the menu")
    check(state["frameCount"] == before["frameCount"] + 1 and state["time"] == before["time"]
          and state["rendered"] == before["rendered"], "after OK the next step runs at once and is not drawn")
    after = r.step(1)
    check(after["time"] == state["time"] + 40 and after["rendered"] == state["rendered"] + 1,
          "the one after it sleeps to the boundary and is drawn")

    # Below the map, where a press does nothing to the game.
    r.inputs(("move", 200, 290, "left", "shift"))
    state = r.step(2)
    check(state["mouse"]["primaryHeld"] == 0 and (state["mouse"]["x"], state["mouse"]["y"]) == (200, 290),
          "a move with shift held moves without holding the button")
    r.inputs(("move", 201, 290, "left"))
    state = r.step(2)
    check(state["mouse"]["primaryHeld"] == 1, "a move with the left button alone holds it")
    r.inputs(("lup",))
    r.step(1)
    state = r.step(1)
    check(state["mouse"]["primaryHeld"] == 0 and state["mouse"]["primaryEvent"] == 1, "its release is a click")
    r.finish()

    # The close box and "Avsluta" both end in one quit that saves the play time.
    for command in (("close",), ("menu", 40003)):
        r = Runner(binary, "--start-time", "2000000")
        start_playing(r)
        state = r.step(20)
        r.inputs(command)
        events = r.finish()
        ended = state["pass"] + 1
        written = r.events_of("settingsWrite", name="time")
        check(len(written) == 1 and written[0]["pass"] == ended, f"{command[0]}: the play time once, when handled")
        check(events[-1] == {"event": "quit", "pass": ended + 1, "exitCode": 0}, f"{command[0]}: quit with 0")


# --- settings and pacing -------------------------------------------------------

def play_to_game_over(r):
    start_playing(r)
    r.step(100)
    r.click(*MAST_TOP)
    return r.run_until(lambda s: s["gameFinished"], 500, 5)


@scenario
def settings(binary):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "didavav", "settings")
        first = Runner(binary, "--settings", path)
        play_to_game_over(first)
        events = first.finish()
        check(first.events_of("dialog", template=129), "the rules at the first start")
        written = first.events_of("settingsWrite", name="time")
        check(len(written) == 1 and written[0]["value"] > 4000, f"the play time at quit: {written}")
        check(events[-1] == {"event": "quit", "pass": events[-1]["pass"], "exitCode": 0}, "quit with exit code 0")
        text = open(path).read()
        check(text == f"hasDisplayedInstructions=1\ntime={written[0]['value']}\n", f"the settings file: {text!r}")

        second = Runner(binary, "--settings", path, "--start-time", "5000000")
        play_to_game_over(second)
        second.finish()
        check(not second.events_of("dialog", template=129), "the rules only once")
        check(not second.events_of("settingsWrite", name="hasDisplayedInstructions"), "the flag is not written again")
        again = second.events_of("settingsWrite", name="time")
        check(again[0]["value"] > written[0]["value"], "play time accumulates over runs")

    for _ in range(2):
        r = Runner(binary, "--settings-unavailable")
        r.step(3)
        r.finish()
        check(r.events_of("dialog", template=129), "without the key the rules come at every start")
        check(not r.events_of("settingsWrite"), "and nothing is kept")


@scenario
def late_frames(binary):
    for work, drawn in ((50, False), (30, True)):
        r = Runner(binary, "--work-ms", str(work))
        start = r.dump(0)
        state = r.step(50)
        check(state["frameCount"] == start["frameCount"] + 50, "one update per pass, whatever the load")
        check(state["time"] - start["time"] == 50 * max(work, 40), f"virtual time with {work} ms of work")
        if drawn:
            check(state["rendered"] == state["frameCount"] - 1, "on time: every frame after the first is drawn")
        else:
            check(state["rendered"] == 0, "late: no frame is drawn, and no update is lost")
        r.finish()


@scenario
def same_output(binary):
    script = os.path.join(HERE, "title_and_click.script")
    outputs = []
    for _ in range(2):
        with tempfile.TemporaryDirectory() as directory:
            result = subprocess.run([binary, script], cwd=directory, capture_output=True, timeout=60)
            check(result.returncode == 0, result.stderr.decode())
            shot = open(os.path.join(directory, "shot.png"), "rb").read()
            outputs.append((result.stdout, shot))
    check(outputs[0] == outputs[1], "the same script gives the same output, byte for byte")
    lines = outputs[0][0].decode().splitlines()
    check(lines[-1].startswith('{"event": "quit"'), "the run ends with its quit event")

    # Reports only look: without the trace the game plays exactly the same.
    quiet = "".join(line for line in open(script) if " trace " not in line)
    with tempfile.TemporaryDirectory() as directory:
        result = subprocess.run([binary, "-"], input=quiet.encode(), capture_output=True, timeout=60, cwd=directory)
    traced = [json.loads(line) for line in lines]
    untraced = [json.loads(line) for line in result.stdout.decode().splitlines()]
    extra = [line for line in traced if "event" not in line and 60 <= line["pass"] <= 62]
    check([line["pass"] for line in extra] == [60, 61, 62], "trace on at 60, off at 62: a state after each pass")
    check([line for line in traced if line not in extra] == untraced, "the same run with and without the trace")


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(sorted(SCENARIOS)))
        return 0
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    names = sorted(SCENARIOS) if name == "all" else [name]
    failed = 0
    for n in names:
        try:
            SCENARIOS[n](binary)
            print(f"ok   {n}")
        except Failure as failure:
            failed += 1
            print(f"FAIL {n}: {failure}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
