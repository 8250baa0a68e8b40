#!/usr/bin/env python3
"""CPU time and peak memory of didavav under Xvfb, side by side in one run:
playing (a transmission with its pulses and sound loop), waiting in a dialog
(the rules of the first start, untouched), and the minimal SDL2 program that
presents a same-size streaming texture 25 times a second. CPU is counted
over the same stretch of each, after start-up. Run by hand; prints the
figures and the ratios against their goals: play at most 1.5 times the
minimal program's CPU and 1.3 times its peak memory, a waiting dialog at
most 0.3 times the CPU of play.

usage: compare_resources.py <didavav> <minimal_sdl_reference> [seconds]
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

from play_under_xvfb import FIELD_W, FIELD_H, MENU_H, Failure, Session

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def measured(process, seconds, stop):
    """CPU seconds of the process over the next `seconds`, and its peak
    resident set in MiB once it has ended (stopped with SIGTERM if `stop`)."""
    start = cpu_seconds(process.pid)
    time.sleep(seconds)
    cpu = cpu_seconds(process.pid) - start
    if stop and process.poll() is None:
        process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return cpu, usage.ru_maxrss / 1024.0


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

        # The first start: the rules wait for OK.
        session.start_game()
        time.sleep(2.0)
        dialog_cpu, _ = measured(session.game, seconds, True)
        session.game = None

        session.start_game()
        session.click_field(210, 150)       # play
        time.sleep(3.0)
        session.click_field(380, 183)       # take the offer
        session.click_field(381, 55)        # start the transmission: pulses and the sound loop
        time.sleep(1.0)
        game_cpu, game_peak = measured(session.game, seconds, True)
        session.game = None

        width, height = FIELD_W * session.scale, (FIELD_H + MENU_H) * session.scale
        ref = subprocess.Popen([reference, str(int(seconds + 3)), str(width), str(height)], env=session.env())
        time.sleep(1.5)
        ref_cpu, ref_peak = measured(ref, seconds, False)
    except Failure as error:
        print("FAILED:", error, "(logs in %s)" % workdir)
        return 1
    finally:
        session.stop()
    print("didavav, %.0f s playing:        CPU %.2f s, peak memory %.1f MiB" % (seconds, game_cpu, game_peak))
    print("didavav, %.0f s in a dialog:    CPU %.2f s" % (seconds, dialog_cpu))
    print("minimal SDL2 program:           CPU %.2f s, peak memory %.1f MiB" % (ref_cpu, ref_peak))
    print("ratios: CPU %.2f (goal <= 1.5), peak memory %.2f (goal <= 1.3), waiting dialog / play %.2f (goal <= 0.3)" %
          (game_cpu / max(ref_cpu, 1e-6), game_peak / max(ref_peak, 1e-6), dialog_cpu / max(game_cpu, 1e-6)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
