#!/usr/bin/env python3
"""Stands in for didavav-headless in the scenario runner: runs the Linux
program and the Windows one under Wine side by side on the same input, hands
the Linux program's output on, and afterwards compares the two runs byte for
byte: standard output, standard error, exit status, every shot and the
settings file. Any difference is appended to DIDAVAV_MISMATCH_LOG and makes
the exit status 99.

Environment: DIDAVAV_LINUX_HEADLESS, DIDAVAV_WINDOWS_HEADLESS (the .exe),
DIDAVAV_WINE (default "wine"), DIDAVAV_MISMATCH_LOG.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading

WINDOWS_SUFFIX = ".windows"


def windows_arguments(arguments):
    """The Windows run keeps its settings file apart, starting from a copy."""
    out, settings = [], []
    i = 0
    while i < len(arguments):
        out.append(arguments[i])
        if arguments[i] == "--settings" and i + 1 < len(arguments):
            path = arguments[i + 1]
            settings.append(path)
            if os.path.exists(path):
                shutil.copyfile(path, path + WINDOWS_SUFFIX)
            elif os.path.exists(path + WINDOWS_SUFFIX):
                os.remove(path + WINDOWS_SUFFIX)
            out.append(path + WINDOWS_SUFFIX)
            i += 1
        i += 1
    return out, settings


class Shots:
    """Both programs write their frames into a folder of ours, since the
    caller may remove its own folder before the runs end; the Linux frame
    is copied to the place asked for before the next line is handed on."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="didavav-lockstep-")
        self.pending = []  # (the caller's path, the Linux copy)
        self.pairs = []  # (Linux copy, Windows copy)

    def rewrite(self, line):
        words = line.split()
        if len(words) != 3 or words[1] != "shot":
            return line.encode(), line.encode()
        n = len(self.pairs)
        mine, theirs = os.path.join(self.folder, f"{n}.png"), os.path.join(self.folder, f"{n}{WINDOWS_SUFFIX}.png")
        self.pairs.append((mine, theirs))
        self.pending.append((words[2], mine))
        return f"{words[0]} shot {mine}\n".encode(), f"{words[0]} shot {theirs}\n".encode()

    def deliver(self):
        for wanted, mine in list(self.pending):
            if os.path.exists(mine):
                shutil.copyfile(mine, wanted)
                self.pending.remove((wanted, mine))


def collect(stream, into):
    into.append(stream.read())


def main():
    linux = os.environ["DIDAVAV_LINUX_HEADLESS"]
    windows = os.environ["DIDAVAV_WINDOWS_HEADLESS"]
    wine = os.environ.get("DIDAVAV_WINE", "wine")
    log = os.environ["DIDAVAV_MISMATCH_LOG"]
    arguments = sys.argv[1:]
    win_arguments, settings = windows_arguments(arguments)
    shots = Shots()
    script = None
    if arguments and arguments[-1] != "-" and os.path.exists(arguments[-1]):
        # A script file is handed to both as their standard input.
        script = open(arguments[-1], encoding="utf-8").read().splitlines(keepends=True)
        arguments = arguments[:-1] + ["-"]
        win_arguments = win_arguments[:-1] + ["-"]

    first = subprocess.Popen([linux, *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    second = subprocess.Popen([wine, windows, *win_arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
    second_out, second_err, first_err = [], [], []
    readers = [threading.Thread(target=collect, args=(second.stdout, second_out)),
               threading.Thread(target=collect, args=(second.stderr, second_err)),
               threading.Thread(target=collect, args=(first.stderr, first_err))]
    for reader in readers:
        reader.start()

    # The Linux output goes on as it comes, so an interactive caller sees it.
    first_out = bytearray()

    def relay():
        for line in iter(first.stdout.readline, b""):
            first_out.extend(line)
            shots.deliver()
            sys.stdout.buffer.write(line)
            sys.stdout.buffer.flush()

    relayer = threading.Thread(target=relay)
    relayer.start()
    for line in script if script is not None else sys.stdin:
        mine, theirs = shots.rewrite(line)
        for process, data in ((first, mine), (second, theirs)):
            try:
                process.stdin.write(data)
                process.stdin.flush()
            except BrokenPipeError:
                pass
    for process in (first, second):
        try:
            process.stdin.close()
        except BrokenPipeError:
            pass
    relayer.join()
    first.wait(timeout=120)
    second.wait(timeout=120)
    for reader in readers:
        reader.join()
    shots.deliver()
    sys.stderr.buffer.write(first_err[0])

    problems = []
    if bytes(first_out) != second_out[0]:
        problems.append("standard output differs")
    if first_err[0] != second_err[0]:
        problems.append(f"standard error differs: {first_err[0]!r} / {second_err[0]!r}")
    if first.returncode != second.returncode:
        problems.append(f"exit status {first.returncode} / {second.returncode}")
    pairs = shots.pairs + [(path, path + WINDOWS_SUFFIX) for path in settings]
    for mine, theirs in pairs:
        read = [open(p, "rb").read() if os.path.exists(p) else None for p in (mine, theirs)]
        if read[0] != read[1]:
            problems.append(f"{mine} differs")
    shutil.rmtree(shots.folder, ignore_errors=True)
    if problems:
        with open(log, "a", encoding="utf-8") as out:
            out.write(f"{' '.join(arguments)}: " + "; ".join(problems) + "\n")
        return 99
    return first.returncode


if __name__ == "__main__":
    sys.exit(main())
