#!/usr/bin/env python3
"""Starts the real didavav on a private Xvfb display, plays it with real X
input (xdotool) and checks screenshots taken from the X server, the
settings file it leaves, and the sound it writes through SDL's disk audio
driver. Every wait is bounded; Xvfb and the game are always cleaned up.

Every game played is recorded (--record) and its record verified by
didavav-headless --replay --verify; one record is also watched in the
window (--replay).

usage: play_under_xvfb.py <path to didavav> <resources folder> <path to close_box> <path to didavav-headless>
"""
import json
import os
import shutil
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

# The play field's geometry, as the game's header has it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))
import geometry  # noqa: E402

FIELD_W, FIELD_H, MENU_H = 420, 300, 20
SCREEN_W, SCREEN_H = 1280, 1024
TITLE = "Solvind Didavav ED"
TRANSPARENT = (255, 0, 255)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


def read_rgb(path):
    """Width, height and RGB bytes of an image, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True, timeout=30)
    width, height = (int(v) for v in size.stdout.split()[:2])
    raw = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], check=True, capture_output=True, timeout=30)
    return width, height, raw.stdout


def read_palette(path):
    colours = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and all(p.isdigit() for p in parts[:3]):
                colours.add(tuple(int(p) for p in parts[:3]))
    return colours


class Art:
    """A picture of the game's art as RGB rows."""

    def __init__(self, path):
        self.width, self.height, self.rgb = read_rgb(path)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


class Screen:
    """One screenshot of the X server, seen through the game window's layout."""

    def __init__(self, session, path):
        self.width, self.height, self.rgb = read_rgb(path)
        self.left, self.top, self.scale = session.left, session.top, session.scale

    def raw(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def field(self, x, y):
        """The colour shown for back-buffer pixel (x, y), at its centre."""
        s = self.scale
        return self.raw(self.left + x * s + s // 2, self.top + MENU_H * s + y * s + s // 2)

    def window(self, x, y):
        """A window pixel, in back-buffer units from the window's corner."""
        s = self.scale
        return self.raw(self.left + x * s + s // 2, self.top + y * s + s // 2)

    def matches(self, art, ax, ay, w, h, fx, fy):
        """Share of the opaque pixels of an art region shown unchanged at (fx, fy)."""
        same = total = 0
        for y in range(h):
            for x in range(w):
                colour = art.pixel(ax + x, ay + y)
                if colour == TRANSPARENT:
                    continue
                total += 1
                same += self.field(fx + x, fy + y) == colour
        return same / total if total else 0.0

    def share(self, predicate, x0, y0, x1, y1, window=False):
        hits = total = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                total += 1
                hits += predicate(self.window(x, y) if window else self.field(x, y))
        return hits / total


def changed(before, after, x0, y0, x1, y1):
    diff = sum(before.field(x, y) != after.field(x, y) for y in range(y0, y1) for x in range(x0, x1))
    return diff / ((x1 - x0) * (y1 - y0))


class Session:
    def __init__(self, program, resources, workdir):
        self.program = program
        self.resources = resources
        self.workdir = workdir
        self.config = os.path.join(workdir, "config")
        os.makedirs(self.config)
        self.audio = os.path.join(workdir, "audio.raw")
        self.xvfb = None
        self.game = None
        self.display = None
        self.shots = 0
        self.extra_env = {}

    def start_xvfb(self):
        # Xvfb picks a free display number itself and tells it through a
        # pipe once it takes connections, so two runs at once never share one.
        log = open(os.path.join(self.workdir, "xvfb.log"), "w")
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                      "-nolisten", "tcp"], stdout=log, stderr=log, pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 60
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([pipe], [], [], 1)
                if ready:
                    chunk = os.read(pipe.fileno(), 16)
                    if not chunk:
                        break
                    number += chunk
        if not number.strip().isdigit() or self.xvfb.poll() is not None:
            raise Failure("Xvfb did not start")
        self.display = ":" + number.strip().decode()

    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=os.path.join(self.workdir, "data"),
                   SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=self.audio, HOME=self.workdir)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(self.extra_env)
        return env

    def run(self, *args, timeout=15):
        return subprocess.run(list(args), env=self.env(), capture_output=True, text=True, timeout=timeout)

    def xdotool(self, *args):
        result = self.run("xdotool", *args)
        if result.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def start_game(self, *options):
        self.log = open(os.path.join(self.workdir, "game-%d.log" % (self.shots,)), "w")
        self.game = subprocess.Popen([self.program, *options], env=self.env(), stdout=self.log, stderr=self.log)

        def window():
            if self.game.poll() is not None:
                raise Failure("didavav ended at start with code %d" % self.game.returncode)
            found = self.run("xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$").stdout.split()
            return found[0] if found else None

        self.window_id = wait_for(window, 20, "the game's window")
        time.sleep(0.5)
        geometry = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.window_id).splitlines():
            key, _, value = line.partition("=")
            geometry[key] = int(value) if value.lstrip("-").isdigit() else value
        self.left, self.top = geometry["X"], geometry["Y"]
        self.scale = geometry["WIDTH"] // FIELD_W
        check(self.scale >= 1 and geometry["WIDTH"] == FIELD_W * self.scale and
              geometry["HEIGHT"] == (FIELD_H + MENU_H) * self.scale,
              "the window is the play field and the menu strip at a whole scale (%dx%d, scale %d)" %
              (geometry["WIDTH"], geometry["HEIGHT"], self.scale))
        check(abs(self.left - (SCREEN_W - geometry["WIDTH"]) // 2) <= 1 and
              abs(self.top - (SCREEN_H - geometry["HEIGHT"]) // 2) <= 1,
              "the window is centred on the screen for its size (at %d,%d)" % (self.left, self.top))
        # Without a window manager the keyboard goes where the pointer is,
        # whatever has the input focus: keep the pointer on the window.
        self.xdotool("mousemove", str(self.left + geometry["WIDTH"] // 2), str(self.top + geometry["HEIGHT"] - 4))
        self.xdotool("windowfocus", self.window_id)
        time.sleep(0.3)

    def shot(self, name):
        """A screenshot from the X server (never from the program)."""
        self.shots += 1
        path = os.path.join(self.workdir, "%02d-%s.png" % (self.shots, name))
        for _ in range(5):
            subprocess.run(["import", "-display", self.display, "-window", "root", path],
                           capture_output=True, timeout=30)
            if os.path.exists(path) and os.path.getsize(path) > 0:
                return Screen(self, path)
            time.sleep(0.3)
        raise Failure("no screenshot")

    def click_field(self, x, y, hold=0.0):
        s = self.scale
        self.xdotool("mousemove", str(self.left + x * s + s // 2), str(self.top + (MENU_H + y) * s + s // 2))
        time.sleep(0.15)
        self.xdotool("mousedown", "1")
        time.sleep(max(hold, 0.15))
        self.xdotool("mouseup", "1")
        time.sleep(0.15)

    def key(self, *keys):
        self.xdotool("key", "--delay", "120", *keys)
        time.sleep(0.3)

    def close_game(self, close_box=None):
        if close_box:
            how = "the close box"
            result = self.run(close_box, str(int(self.window_id)))
            if result.returncode != 0:
                raise Failure("close_box: " + result.stderr.strip())
        else:
            how = "Alt-F4"
            self.key("alt+F4")
        try:
            code = self.game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("didavav did not end after " + how)
        check(code == 0, how + " ends the game with exit code 0")
        self.game = None

    def stop(self):
        for process in (self.game, self.xvfb):
            if process and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=5)


def dialog_shown(screen):
    """The information dialog: a large pure-white text box in the middle."""
    white = screen.share(lambda c: c == (255, 255, 255), 150, 110, 270, 170, window=True)
    return white > 0.6


def dialog_opens_and_closes(session, name, what):
    check(dialog_shown(session.shot(name)), what)
    session.key("Return")
    check(not dialog_shown(session.shot(name + "-closed")), "OK closes it again")


def popup_share(screen):
    """How much of the place under "Spel" shows the menu popup's colour."""
    popup = (240, 240, 235)
    near = lambda c: all(abs(a - b) <= 2 for a, b in zip(c, popup))
    return screen.share(near, 2, 22, 50, 40, window=True)


def dark_runs(values):
    """(first, last) of each run of True in a list."""
    runs, start = [], None
    for i, dark in enumerate(values + [False]):
        if dark and start is None:
            start = i
        elif not dark and start is not None:
            runs.append((start, i - 1))
            start = None
    return runs


def is_text(colour):
    return sum(colour) < 300


def english_menu(session):
    """The last title, beyond the two blank entries, opens with the mouse;
    its items light up under the pointer and one click chooses."""
    s = session.scale
    strip = session.shot("bar")
    columns = [any(is_text(strip.raw(x, y)) for y in range(session.top + 4 * s, session.top + 16 * s))
               for x in range(session.left, session.left + FIELD_W * s)]
    # Letters a space apart make one title; the window's own "Visa / View"
    # comes after the game's last one.
    titles = []
    for first, last in dark_runs(columns):
        if titles and first - titles[-1][1] < 6 * s:
            titles[-1] = (titles[-1][0], last)
        else:
            titles.append((first, last))
    check(len(titles) >= 5, "the bar shows the game's titles and the window's own (%d)" % len(titles))
    last = titles[-2][1] + session.left
    session.xdotool("mousemove", str(last - 4 * s), str(session.top + 10 * s), "click", "1")
    time.sleep(0.6)
    popup = session.shot("english")
    left = last - 40 * s
    rows = [any(is_text(popup.raw(x, y)) for x in range(left, last))
            for y in range(session.top + MENU_H * s, session.top + (MENU_H + 80) * s)]
    lines = dark_runs(rows)
    check(len(lines) >= 3, "a click on \"In English\" opens its popup")
    # "How to play" is its second item.
    y = session.top + MENU_H * s + (lines[1][0] + lines[1][1]) // 2
    background = popup.raw(left - 2 * s, y)
    session.xdotool("mousemove", str(left), str(y))
    time.sleep(0.5)
    hovered = session.shot("how-to-play-hovered")
    check(hovered.raw(left - 2 * s, y) != background, "the item under the pointer is highlighted")
    session.key("Down")
    check(session.shot("down").raw(left - 2 * s, y) == background, "Down moves the highlight in a popup the mouse opened")
    session.key("Up")
    session.xdotool("click", "1")
    time.sleep(0.6)
    dialog_opens_and_closes(session, "how-to-play", "a click on \"How to play\" opens the information")


def find_grass_cell(screen, grass):
    for row in range(3, 10):
        for column in range(0, 12):
            x, y = geometry.MAP_ORIGIN_X + column * geometry.CELL_SIZE, geometry.MAP_ORIGIN_Y + row * geometry.CELL_SIZE
            if screen.matches(grass, 0, 0, 25, 25, x, y) > 0.95:
                return x, y
    return None


def audio_after(path, offset):
    with open(path, "rb") as f:
        f.seek(offset)
        data = f.read()
    return len(data), sum(1 for b in data if b != 0)


def verify(headless, record, what):
    """The record of a game played in the window, with real time and real
    input, replays headless to the outcome the window saw."""
    check(os.path.exists(record), what + ": the record is written")
    result = subprocess.run([headless, "--replay", record, "--verify"], capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, "%s: the record verifies headless (%d: %s %s)" %
          (what, result.returncode, result.stdout.strip(), result.stderr.strip()))
    return json.loads(result.stdout)


def watch(session, record, outcome):
    """Watching a record in the window: it plays on its own, faster with the
    right arrow, ignores the mouse, opens no page, keeps no settings, and
    the program ends when the record does."""
    config = os.path.join(session.workdir, "watch-config")
    os.makedirs(config)
    session.config, kept = config, session.config
    try:
        session.start_game("--replay", record, "--scale", "1", "--mute")
        check(session.scale == 1, "--scale 1 starts the window at the game's own size")
        wait_for(lambda: dialog_shown(session.shot("watch-rules")), 20, "the recorded rules dialog")
        check(True, "the record's rules dialog shows while it is watched")
        for _ in range(5):
            session.key("Right")  # 32 times as fast
        session.click_field(381, 55)  # a click of the watcher's is no input of the game's
        try:
            code = session.game.wait(timeout=90)
        except subprocess.TimeoutExpired:
            raise Failure("watching the record did not end by itself")
        session.game = None
        check(code == 0, "the watched record ends the program with exit code 0")
        check(not os.path.exists(os.path.join(config, "didavav")), "watching a record keeps no settings")
    finally:
        session.config = kept
    check(outcome["matches"], "the watched record is the one verified")


def loudest(path):
    """The largest sample of the disk driver's output (floats; a muted
    sample may be written as minus zero)."""
    with open(path, "rb") as f:
        data = f.read()
    count = len(data) // 4
    return max((abs(v) for v in struct.unpack("<%df" % count, data[:count * 4])), default=0.0)


def play(session, resources, close_box, headless):
    palette = read_palette(os.path.join(resources, "palette.gpl"))
    frame = Art(os.path.join(resources, "art", "playfield.png"))
    title = Art(os.path.join(resources, "art", "screens", "titlebg.png"))
    grass = Art(os.path.join(resources, "art", "tiles", "tile00.png"))

    first_record = os.path.join(session.workdir, "first.didavav-record")
    session.start_game("--record", first_record)
    check(session.run("xdotool", "getwindowname", session.window_id).stdout.strip() == TITLE, "the window's title")
    screen = wait_for(lambda: (lambda s: s if dialog_shown(s) else None)(session.shot("rules")), 10, "the rules")
    check(True, "the rules are shown at the first start")
    session.key("Return")
    screen = session.shot("title")
    check(not dialog_shown(screen), "OK closes the rules")
    check(screen.share(lambda c: c in palette, 0, 0, FIELD_W, FIELD_H) > 0.999,
          "every pixel of the field is a palette colour, shown one to one")
    check(screen.matches(title, 0, 0, FIELD_W, FIELD_H, 0, 0) > 0.5, "the title screen")

    session.click_field(210, 150)
    time.sleep(1.0)
    screen = session.shot("playing")
    check(screen.matches(frame, 0, 270, 150, 30, 0, 270) > 0.95, "a click starts the level: the play-field frame")
    cell = find_grass_cell(screen, grass)
    check(cell is not None, "a grass cell to place on")

    # The tray offers a deflector a moment after the level starts.
    empty_slot = screen
    def offered():
        s = session.shot("offer")
        return s if changed(empty_slot, s, 370, 174, 390, 192) > 0.2 else None
    before = wait_for(offered, 8, "a deflector offered")
    session.click_field(geometry.TRAY_X, geometry.TRAY_Y)
    time.sleep(0.5)
    taken = session.shot("taken")
    check(changed(before, taken, 370, 174, 390, 192) > 0.2, "a click takes the offered deflector")

    session.click_field(cell[0] + 12, cell[1] + 12)
    session.xdotool("mousemove", str(session.left + 10), str(session.top + (MENU_H + 290) * session.scale))
    time.sleep(0.5)
    placed = session.shot("placed")
    # A deflector tile keeps most of the grass around its piece.
    check(changed(taken, placed, cell[0], cell[1], cell[0] + 25, cell[1] + 25) > 0.08 and
          placed.matches(grass, 0, 0, 25, 25, cell[0], cell[1]) < 0.95, "the deflector is placed on the grass cell")

    before_mast = session.shot("before-mast")
    session.click_field(geometry.MAST_TOP_X, geometry.MAST_TOP_Y)
    time.sleep(1.5)
    # Whatever the placing sounded like is over by now; what is written from
    # here on is the transmission loop.
    audio_mark = os.path.getsize(session.audio) if os.path.exists(session.audio) else 0
    pulses = session.shot("pulses")
    check(changed(before_mast, pulses, 200, 8, 340, 34) > 0.02, "pulses travel along the top row after the mast click")
    wait_for(lambda: audio_after(session.audio, audio_mark)[1] > 1000, 5, "sound after the mast click")
    check(True, "the transmission loop comes out through the audio device after the mast click")
    session.click_field(geometry.MAST_TOP_X, geometry.MAST_TOP_Y)  # a second click speeds the signal up

    # The menu with the mouse: "Spel" opens its popup under the strip.
    s = session.scale
    session.xdotool("mousemove", str(session.left + 20 * s), str(session.top + 10 * s), "click", "1")
    time.sleep(0.6)
    check(popup_share(session.shot("menu")) > 0.3, "a click on the menu bar opens a popup")
    session.key("Escape")
    check(popup_share(session.shot("menu-closed")) < 0.05, "Esc closes it")
    # With the keyboard: Alt opens the first popup, Down, Enter: "Spelregler".
    session.key("alt")
    session.key("Down", "Return")
    time.sleep(0.5)
    dialog_opens_and_closes(session, "menu-rules", "Alt, Down, Enter in the menu opens the rules")
    english_menu(session)
    # Play time is counted when a game ends: let the signal run out.
    wait_for(lambda: session.shot("ending").matches(frame, 0, 270, 150, 30, 0, 270) < 0.5, 60, "the end of the game")
    check(True, "the signal runs until the game ends")
    session.close_game()
    outcome = verify(headless, first_record, "a game played to its end, closed with Alt-F4")
    check(outcome["gameFinished"] and outcome["passes"] > 100, "the record covers the whole game (%s)" % outcome)

    settings = os.path.join(session.config, "didavav", "settings.ini")
    check(os.path.exists(settings), "the settings file is in the XDG config directory")
    values = {}
    with open(settings, encoding="utf-8") as f:
        for line in f:
            name, _, value = line.strip().partition("=")
            if name:
                values[name] = int(value)
    check(values.get("time", 0) > 0, "the play time is stored (%d ms)" % values.get("time", 0))
    check(values.get("hasDisplayedInstructions") == 1, "the rules are marked as shown")

    second_record = os.path.join(session.workdir, "second.didavav-record")
    session.start_game("--record", second_record)
    time.sleep(1.5)
    second = session.shot("second-start")
    check(not dialog_shown(second) and second.matches(title, 0, 0, FIELD_W, FIELD_H, 0, 0) > 0.5,
          "a second start goes straight to the title")
    session.close_game(close_box)
    verify(headless, second_record, "a run closed with the close box")
    watch(session, first_record, outcome)


def highlight_around(screen, x, y, width):
    """The keys' highlight: a white frame along the top edge of a place."""
    white = lambda c: c == (255, 255, 255)
    return max(screen.share(white, x + 2, row, x + width - 2, row + 1) for row in (y - 1, y, y + 1)) > 0.8


def dialog_face(screen):
    """How much of the window's middle shows a dialog's face colour."""
    face = (212, 209, 199)
    return screen.share(lambda c: all(abs(a - b) <= 2 for a, b in zip(c, face)), 120, 110, 300, 190, window=True)


def keyboard_play(session, resources):
    """The arrows, Space and Enter play the game as the mouse does, and Enter
    in a dialog presses the button that has the focus."""
    frame = Art(os.path.join(resources, "art", "playfield.png"))
    grass = Art(os.path.join(resources, "art", "tiles", "tile00.png"))
    session.start_game()
    time.sleep(1.0)
    session.key("Right")
    check(highlight_around(session.shot("keys-shown"), 7 + 6 * 25, 8 + 5 * 25, 25),
          "the first arrow key shows the highlight on the middle cell")
    session.key("space")
    time.sleep(1.0)
    screen = session.shot("keys-playing")
    check(screen.matches(frame, 0, 270, 150, 30, 0, 270) > 0.95, "Space on the title starts the level")
    cell = find_grass_cell(screen, grass)
    check(cell is not None, "a grass cell to place on")
    column, row = (cell[0] - 7) // 25, (cell[1] - 8) // 25

    session.key(*["Right"] * 7)  # from the middle cell past the last column: the slot
    empty_slot = screen
    before = wait_for(lambda: (lambda s: s if changed(empty_slot, s, 370, 174, 390, 192) > 0.2 else None)(
        session.shot("keys-offer")), 8, "a deflector offered")
    check(highlight_around(before, 368, 171, 24), "Right from the last column goes to the slot")
    session.key("Return")
    time.sleep(0.5)
    check(changed(before, session.shot("keys-taken"), 370, 174, 390, 192) > 0.2, "Enter takes the offered deflector")
    session.key("Left", *["Left"] * (12 - column), *(["Up"] * (5 - row) if row < 5 else ["Down"] * (row - 5)))
    taken = session.shot("keys-at-cell")
    check(highlight_around(taken, cell[0], cell[1], 25), "the arrows bring the highlight to the grass cell")
    session.key("space")
    time.sleep(0.5)
    placed = session.shot("keys-placed")
    check(placed.matches(grass, 3, 3, 19, 19, cell[0] + 3, cell[1] + 3) < 0.95, "Space places the deflector there")

    session.key(*["Right"] * (13 - column), *(["Up"] if row >= 4 else []))
    before_mast = session.shot("keys-before-mast")
    check(highlight_around(before_mast, 356, 5, 50), "the highlight reaches the mast top")
    session.key("space")
    time.sleep(1.5)
    check(changed(before_mast, session.shot("keys-pulses"), 200, 8, 340, 34) > 0.02, "Space on the mast top starts the signal")
    wait_for(lambda: session.shot("keys-ending").matches(frame, 0, 270, 150, 30, 0, 270) < 0.5, 60, "the end of the game")
    time.sleep(2.5)  # the game-over hold runs out: the game is finished

    # The registration dialog from the keyboard: Alt, then Right twice to
    # "Koppla upp", whose first item it is.
    session.key("alt")
    session.key("Right", "Right", "Return")
    time.sleep(0.8)
    check(dialog_face(session.shot("registration")) > 0.3, "the registration dialog opens after a finished game")
    session.key("Tab", "Tab", "Tab")  # user name, password, OK: on to "Avbryt / Cancel"
    session.key("Return")
    time.sleep(0.5)
    check(dialog_face(session.shot("registration-cancelled")) < 0.05,
          "Enter presses the focused Cancel button: the dialog closes without sending")
    session.close_game()


def view_menu(session):
    """The window's own View menu: the high-score list of the games played
    so far, and choices that the next start remembers."""
    scores = os.path.join(session.workdir, "data", "didavav", "highscores.txt")
    check(os.path.exists(scores), "finished games are kept in the XDG data directory")
    with open(scores, encoding="utf-8") as f:
        rows = [line.split() for line in f if line.strip()]
    check(len(rows) >= 1 and all(len(r) == 4 and r[1] == "1" and int(r[2]) > 0 for r in rows),
          "the games played so far are listed with level and play time (%s)" % rows)

    session.start_game()
    time.sleep(1.0)
    # Alt opens the first popup; Left wraps round to the last, "Visa / View".
    session.key("alt")
    session.key("Left", *["Down"] * 5, "Return")
    time.sleep(0.8)
    check(dialog_face(session.shot("high-scores")) > 0.3, "View, High scores opens the list")
    session.key("Return")
    check(dialog_face(session.shot("high-scores-closed")) < 0.05, "OK closes it")
    for item in (3, 4):  # mute, reduced motion
        session.key("alt")
        session.key("Left", *["Down"] * item, "Return")
    session.key("F5")  # one size smaller
    session.close_game()
    values = {}
    with open(os.path.join(session.config, "didavav", "settings.ini"), encoding="utf-8") as f:
        for line in f:
            name, _, value = line.strip().partition("=")
            values[name] = value
    check(values.get("view.mute") == "1" and values.get("view.reducedMotion") == "1" and
          values.get("view.scale") == str(session.scale - 1) and "time" in values,
          "the choices are kept in their own names beside the game's values (%s)" % values)

    opened_at = session.scale
    session.start_game()
    check(session.scale == opened_at - 1, "the next start opens at the chosen scale")
    time.sleep(1.0)
    stills = [session.shot("still-%d" % i) for i in range(3)]
    check(all(changed(stills[0], other, 40, 90, 380, 200) == 0 for other in stills[1:]),
          "with reduced motion the title artwork stands still")
    check(os.path.getsize(session.audio) > 48000 and loudest(session.audio) == 0.0,
          "muted from the start: the title sound is silent")
    session.close_game()


def no_display(program, workdir):
    # As from a text console: no display of any kind, no runtime directory,
    # no video driver chosen, so SDL would fall back to a windowless one.
    gone = ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER")
    env = {k: v for k, v in os.environ.items() if k not in gone}
    env.update(XDG_CONFIG_HOME=os.path.join(workdir, "nodisplay"), SDL_AUDIODRIVER="dummy")
    try:
        result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("without a display didavav kept running")
    check(result.returncode != 0 and "didavav: no display" in result.stderr,
          "without a display it says so and ends with a non-zero code")
    # The command line needs no display: help and version print and end, a
    # wrong option or a record that cannot be watched is one line and 2.
    bad = os.path.join(workdir, "not-a-record")
    with open(bad, "wb") as f:
        f.write(b"hello")
    for args, code, out, err in ((["--help"], 0, "--replay FILE", ""), (["--version"], 0, "didavav 1.0", ""),
                                 (["--bogus"], 2, "", "unknown option '--bogus'"), (["--scale", "0"], 2, "", "--scale"),
                                 (["--replay", bad], 2, "", "not a record of this game")):
        result = subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=10)
        check(result.returncode == code and out in result.stdout and err in result.stderr and
              result.stderr.count("\n") == (1 if err else 0),
              "without a display, %s: exit %d (%d, %r)" % (" ".join(args), code, result.returncode, result.stderr))


def signals_end_it(session, headless):
    """SIGTERM and SIGINT end the game cleanly, even while a dialog waits,
    and the run's record is written."""
    settings = os.path.join(session.config, "didavav", "settings.ini")
    for sig, state in ((signal.SIGTERM, "the rules"), (signal.SIGINT, "the title")):
        if state == "the rules" and os.path.exists(settings):
            os.remove(settings)  # the rules are shown at the first start
        record = os.path.join(session.workdir, "%s.didavav-record" % sig.name)
        session.start_game("--record", record)
        if state == "the rules":
            wait_for(lambda: dialog_shown(session.shot("rules-before-signal")), 10, "the rules")
        else:
            time.sleep(1.0)
        session.game.send_signal(sig)
        try:
            code = session.game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("didavav did not end on %s during %s" % (sig.name, state))
        check(code == 0, "%s during %s ends the game with exit code 0" % (sig.name, state))
        session.game = None
        verify(headless, record, "a run ended by %s during %s" % (sig.name, state))


class TricklingServer:
    """Takes one request, answers its headers at once and then the body a
    byte a second: no time-out of silence ever fires."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.asked = threading.Event()
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        self.listener.settimeout(0.2)
        while not self.stopping.is_set():
            try:
                connection, _ = self.listener.accept()
            except socket.timeout:
                continue
            with connection:
                connection.settimeout(10)
                data = b""
                try:
                    while b"\r\n\r\n" not in data:
                        data += connection.recv(4096)
                    self.asked.set()
                    connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")
                    while not self.stopping.wait(1.0):
                        connection.sendall(b"0")
                except OSError:
                    pass

    def close(self):
        self.stopping.set()
        self.thread.join(timeout=5)
        self.listener.close()


def exchange_gives_way(session, resources, close_box):
    """The close box, Alt-F4, SIGTERM and SIGINT end a score exchange that
    trickles on for ever, and then the game."""
    frame = Art(os.path.join(resources, "art", "playfield.png"))
    for how in ("the close box", "Alt-F4", "SIGTERM", "SIGINT"):
        server = TricklingServer()
        session.extra_env = {"DIDAVAV_SERVER": "127.0.0.1:%d" % server.port}
        try:
            session.start_game()
            time.sleep(1.0)
            if dialog_shown(session.shot("exchange-start")):
                session.key("Return")  # the rules, at a first start
            # Only a finished game's score can be registered: start one, let
            # the mast send at once and fast, and wait for the title again.
            session.click_field(210, 150)
            time.sleep(1.0)
            session.click_field(geometry.MAST_TOP_X, geometry.MAST_TOP_Y)
            time.sleep(0.5)
            session.click_field(geometry.MAST_TOP_X, geometry.MAST_TOP_Y)
            wait_for(lambda: session.shot("exchange-ending").matches(frame, 0, 270, 150, 30, 0, 270) < 0.5, 60,
                     "the end of the game")
            time.sleep(4.0)
            # "Koppla upp", its first item: "Registrera high-score".
            session.key("alt")
            session.key("Right", "Right", "Return")
            time.sleep(0.8)
            session.xdotool("type", "--delay", "60", "anna@example.se")
            session.key("Tab")
            session.xdotool("type", "--delay", "60", "hemligt")
            session.key("Return")
            check(server.asked.wait(30), "the score goes out to the server (%s)" % how)
            time.sleep(1.0)
            started = time.monotonic()
            if how == "the close box":
                result = session.run(close_box, str(int(session.window_id)))
                if result.returncode != 0:
                    raise Failure("close_box: " + result.stderr.strip())
            elif how == "Alt-F4":
                session.key("alt+F4")
            else:
                session.game.send_signal(getattr(signal, how))
            try:
                code = session.game.wait(timeout=15)
            except subprocess.TimeoutExpired:
                raise Failure("didavav did not end on %s during a trickling exchange" % how)
            check(code == 0 and time.monotonic() - started < 10,
                  "%s during the exchange ends it and the game at once (code %d)" % (how, code))
            session.game = None
        finally:
            session.extra_env = {}
            server.close()


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    program, resources, close_box, headless = (os.path.abspath(a) for a in sys.argv[1:5])
    for tool in ("Xvfb", "xdotool", "import", "convert", "identify"):
        if not shutil.which(tool):
            print("missing tool:", tool)
            return 1
    workdir = tempfile.mkdtemp(prefix="didavav-desktop-")
    session = Session(program, resources, workdir)
    try:
        no_display(program, workdir)
        session.start_xvfb()
        play(session, resources, close_box, headless)
        keyboard_play(session, resources)
        view_menu(session)
        signals_end_it(session, headless)
        exchange_gives_way(session, resources, close_box)
    except (Failure, subprocess.TimeoutExpired) as error:
        print("FAILED:", error, "(screenshots and logs in %s)" % workdir, flush=True)
        return 1
    finally:
        session.stop()
    shutil.rmtree(workdir, ignore_errors=True)
    print("all desktop checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
