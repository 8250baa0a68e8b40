#!/usr/bin/env python3
"""CPU time and peak memory of didavav playing for a while under Xvfb,
against the minimal SDL2 program that presents a same-size streaming
texture 25 times a second, in one run. Run by hand; prints the figures and
the ratios (goal: CPU at most 1.5 times, peak memory at most 1.3 times).

usage: compare_resources.py <didavav> <minimal_sdl_reference> [seconds]
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

from play_under_xvfb import FIELD_W, FIELD_H, MENU_H, Failure, Session


def measured(process, seconds, stop):
    """Waits for the process (stopping it after `seconds` if `stop`), and
    gives its CPU seconds and peak resident set in MiB."""
    deadline = time.monotonic() + seconds
    while stop and time.monotonic() < deadline and process.poll() is None:
        time.sleep(0.1)
    if stop and process.poll() is None:
        process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, reference = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    workdir = tempfile.mkdtemp(prefix="didavav-compare-")
    session = Session(program, os.path.join(os.path.dirname(__file__), "..", "..", "resources"), workdir)
    try:
        session.start_xvfb()
        # Sound is mixed as when playing, and thrown away.
        os.environ["SDL_DISKAUDIOFILE"] = os.devnull
        session.audio = os.devnull
        session.start_game()
        start = time.monotonic()
        session.key("Return")               # the rules of the first start
        session.click_field(210, 150)       # play
        time.sleep(3.0)
        session.click_field(380, 183)       # take the offer
        session.click_field(381, 55)        # start the transmission: pulses and the sound loop
        game_cpu, game_peak = measured(session.game, seconds - (time.monotonic() - start), True)
        session.game = None
        width, height = FIELD_W * session.scale, (FIELD_H + MENU_H) * session.scale
        ref = subprocess.Popen([reference, str(int(seconds)), str(width), str(height)], env=session.env())
        ref_cpu, ref_peak = measured(ref, seconds + 10, False)
    except Failure as error:
        print("FAILED:", error, "(logs in %s)" % workdir)
        return 1
    finally:
        session.stop()
    print("didavav, %.0f s playing:  CPU %.2f s, peak memory %.1f MiB" % (seconds, game_cpu, game_peak))
    print("minimal SDL2 program:     CPU %.2f s, peak memory %.1f MiB" % (ref_cpu, ref_peak))
    print("ratios: CPU %.2f (goal <= 1.5), peak memory %.2f (goal <= 1.3)" %
          (game_cpu / max(ref_cpu, 1e-6), game_peak / max(ref_peak, 1e-6)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
