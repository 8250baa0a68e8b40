#!/usr/bin/env python3
"""Starts the real didavav.exe under Wine on a private Xvfb display, inside
a Wine virtual desktop (which draws the window frames, there being no window
manager), plays it with real X input (xdotool) and checks screenshots taken
from the X server and the registry values it leaves. Every wait is bounded;
Xvfb and Wine are always cleaned up.

usage: window_under_wine.py <path to didavav.exe> <resources folder>
Environment: WINEPREFIX (an initialised prefix), DIDAVAV_WINE (default wine).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import play_under_xvfb as desktop  # noqa: E402  the same screenshots and checks
from play_under_xvfb import FIELD_H, FIELD_W, MENU_H, TITLE, Art, Failure, changed, check, find_grass_cell, wait_for  # noqa: E402

WINE = os.environ.get("DIDAVAV_WINE", "wine")
KEY = r"HKCU\SOFTWARE\plomek\solvind"
DESKTOP_SIZE = "1024x768"


class WineSession(desktop.Session):
    def __init__(self, program, resources, workdir):
        super().__init__(program, resources, workdir)
        self.desktop_name = "didavav-test-%d" % os.getpid()

    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        return env

    def registry(self):
        """The values under the game's key, as `reg query` lists them."""
        result = self.run(WINE, "reg", "query", KEY, timeout=60)
        values = {}
        for line in result.stdout.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1] == "REG_DWORD":
                values[parts[0]] = int(parts[2], 16)
        return values

    def forget_settings(self):
        self.run(WINE, "reg", "delete", KEY, "/f", timeout=60)

    def dialog(self, caption):
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^" + caption + "$").stdout.split()
        return found[0] if found else None

    def start_game(self):
        self.log = open(os.path.join(self.workdir, "game-%d.log" % self.shots), "w")
        self.game = subprocess.Popen([WINE, "explorer", "/desktop=%s,%s" % (self.desktop_name, DESKTOP_SIZE), self.program],
                                     env=self.env(), stdout=self.log, stderr=self.log)

        def window():
            if self.game.poll() is not None:
                raise Failure("didavav.exe ended at start with code %d" % self.game.returncode)
            return self.dialog(TITLE)

        self.window_id = wait_for(window, 60, "the game's window")
        time.sleep(1.0)
        geometry = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.window_id).splitlines():
            key, _, value = line.partition("=")
            geometry[key] = int(value) if value.lstrip("-").isdigit() else value
        width, height = geometry["WIDTH"], geometry["HEIGHT"]
        self.scale = width // FIELD_W
        border = (width - FIELD_W * self.scale) // 2
        self.outer = (geometry["X"], geometry["Y"], width, height, border)
        client_left, client_top = geometry["X"] + border, geometry["Y"] + height - border - FIELD_H * self.scale
        check(self.scale >= 1 and 0 <= border <= 12 and client_top > geometry["Y"] + 20,
              "a frame with a caption and a menu bar around the field at a whole scale (%dx%d, scale %d)" %
              (width, height, self.scale))
        # The checks of the desktop test place the field below a menu strip.
        self.left, self.top = client_left, client_top - MENU_H * self.scale
        self.xdotool("mousemove", str(client_left + 10), str(client_top + FIELD_H * self.scale - 10))
        time.sleep(0.3)

    def close_box(self):
        x, y, width, _, border = self.outer
        self.xdotool("mousemove", str(x + width - border - 10), str(y + border + 8))
        time.sleep(0.3)
        self.xdotool("click", "1")
        try:
            self.game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("didavav.exe did not end on the close box")
        wait_for(lambda: self.dialog(TITLE) is None, 10, "the window to go")
        check(True, "the close box ends the game")
        self.game = None


def play(session, resources):
    palette = desktop.read_palette(os.path.join(resources, "palette.gpl"))
    frame = Art(os.path.join(resources, "art", "playfield.png"))
    title = Art(os.path.join(resources, "art", "screens", "titlebg.png"))
    grass = Art(os.path.join(resources, "art", "tiles", "tile00.png"))

    session.forget_settings()
    session.start_game()
    check(session.run("xdotool", "getwindowname", session.window_id).stdout.strip() == TITLE, "the window's title")
    rules = wait_for(lambda: session.dialog("Spelregler"), 20, "the rules")
    check(True, "the rules are shown at the first start")
    session.xdotool("windowfocus", rules)
    session.key("Return")
    wait_for(lambda: session.dialog("Spelregler") is None, 10, "the rules to close")
    time.sleep(0.5)
    screen = session.shot("title")
    check(screen.share(lambda c: c in palette, 0, 0, FIELD_W, FIELD_H) > 0.999,
          "every pixel of the field is a palette colour, at a whole scale")
    check(screen.matches(title, 0, 0, FIELD_W, FIELD_H, 0, 0) > 0.5, "the title screen")

    session.click_field(210, 150)
    time.sleep(1.0)
    screen = session.shot("playing")
    check(screen.matches(frame, 0, 270, 150, 30, 0, 270) > 0.95, "a click starts the level: the play-field frame")
    cell = find_grass_cell(screen, grass)
    check(cell is not None, "a grass cell to place on")

    empty_slot = screen

    def offered():
        s = session.shot("offer")
        return s if changed(empty_slot, s, 370, 174, 390, 192) > 0.2 else None

    before = wait_for(offered, 10, "a deflector offered")
    session.click_field(380, 183)
    time.sleep(0.5)
    taken = session.shot("taken")
    check(changed(before, taken, 370, 174, 390, 192) > 0.2, "a click takes the offered deflector")
    session.click_field(cell[0] + 12, cell[1] + 12)
    session.xdotool("mousemove", str(session.left + 10), str(session.top + (MENU_H + 290) * session.scale))
    time.sleep(0.5)
    placed = session.shot("placed")
    check(changed(taken, placed, cell[0], cell[1], cell[0] + 25, cell[1] + 25) > 0.08 and
          placed.matches(grass, 0, 0, 25, 25, cell[0], cell[1]) < 0.95, "the deflector is placed on the grass cell")

    # Play time is counted when a game ends: start the signal, speed it up
    # and let it run out.
    session.click_field(381, 55)
    time.sleep(0.3)
    session.click_field(381, 55)
    wait_for(lambda: session.shot("ending").matches(frame, 0, 270, 150, 30, 0, 270) < 0.5, 90, "the end of the game")
    check(True, "the signal runs until the game ends")
    session.close_box()
    values = session.registry()
    check(values.get("hasDisplayedInstructions") == 1, "the rules are marked as shown in the registry")
    check(values.get("time", 0) > 0, "the play time is in the registry (%d ms)" % values.get("time", 0))

    session.start_game()
    time.sleep(3.0)
    second = session.shot("second-start")
    check(session.dialog("Spelregler") is None and second.matches(title, 0, 0, FIELD_W, FIELD_H, 0, 0) > 0.5,
          "a second start goes straight to the title")
    session.close_box()
    check(session.registry().get("time", 0) >= values["time"], "the second run keeps the play time")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, resources = (os.path.abspath(a) for a in sys.argv[1:3])
    for tool in ("Xvfb", "xdotool", "import", "convert", "identify", WINE):
        if not shutil.which(tool):
            print("missing tool:", tool)
            return 1
    workdir = tempfile.mkdtemp(prefix="didavav-wine-window-")
    session = WineSession(program, resources, workdir)
    try:
        session.start_xvfb()
        play(session, resources)
    except Failure as failure:
        print("FAIL:", failure, "(screenshots and logs in %s)" % workdir)
        return 1
    finally:
        session.stop()
    shutil.rmtree(workdir, ignore_errors=True)
    print("window under Wine: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
