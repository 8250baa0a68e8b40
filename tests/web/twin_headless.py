#!/usr/bin/env python3
"""Runs the Linux didavav-headless and the Node build side by side on the
same arguments and the same script, and stands in for the Linux program:
its output goes on, the Node program's is kept. When both have ended, every
line they printed, every shot and every settings file they wrote must be the
same bytes; otherwise the differences go to stderr and the exit status is 3.

Usage: twin_headless.py LINUX_BINARY NODE_SCRIPT [OPTIONS] SCRIPT
The Node program writes its shots and settings beside the Linux program's,
with ".node" added to their names."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

NODE_SUFFIX = ".node"


def node_arguments(arguments):
    """The Node program's arguments: settings files of its own, copied from
    the Linux program's before either starts."""
    twin, files = [], []
    i = 0
    while i < len(arguments):
        twin.append(arguments[i])
        if arguments[i] == "--settings" and i + 1 < len(arguments):
            original = arguments[i + 1]
            copy = original + NODE_SUFFIX
            if os.path.exists(original):
                shutil.copyfile(original, copy)
            twin.append(copy)
            files.append((original, copy))
            i += 1
        i += 1
    return twin, files


def node_line(line, shots):
    """A script line for the Node program: its shots go to files of its own."""
    words = line.split()
    if len(words) == 3 and words[1] == "shot":
        shots.append((words[2], words[2] + NODE_SUFFIX))
        return f"{words[0]} shot {words[2]}{NODE_SUFFIX}\n"
    return line


def read_all(stream, into):
    # Everything a stream says, kept until the end.
    for chunk in iter(lambda: stream.read(4096), b""):
        into.append(chunk)


def written(path):
    # A shot ends with its PNG end chunk once it is written whole.
    try:
        with open(path, "rb") as f:
            f.seek(0, os.SEEK_END)
            if f.tell() < 12:
                return False
            f.seek(-12, os.SEEK_END)
            return f.read() == b"\0\0\0\0IEND\xaeB`\x82"
    except OSError:
        return False


def same_file(first, second):
    if not os.path.exists(first) and not os.path.exists(second):
        return True
    if not os.path.exists(first) or not os.path.exists(second):
        return False
    with open(first, "rb") as a, open(second, "rb") as b:
        return a.read() == b.read()


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    linux, node_script, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    twin_arguments, settings = node_arguments(arguments)
    script = arguments[-1]
    shots = []

    if script != "-":
        # A script file: the Node program reads its own copy with its shots
        # renamed.
        with open(script, encoding="utf-8") as f:
            text = "".join(node_line(line, shots) for line in f)
        # Beside nothing of the caller's: several runs may share one script.
        handle, node_copy = tempfile.mkstemp(suffix=".script")
        with os.fdopen(handle, "w", encoding="utf-8") as f:
            f.write(text)
        twin_arguments[-1] = node_copy

    first = subprocess.Popen([linux, *arguments], stdin=subprocess.PIPE if script == "-" else subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    second = subprocess.Popen(["node", node_script, *twin_arguments],
                              stdin=subprocess.PIPE if script == "-" else subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    kept = {"err": [], "first_err": []}
    readers = [threading.Thread(target=read_all, args=(second.stderr, kept["err"])),
               threading.Thread(target=read_all, args=(first.stderr, kept["first_err"]))]
    for reader in readers:
        reader.start()
    problems = []
    counts = {"linux": 0, "node": 0}

    def compare_shots():
        # A shot is compared as soon as both programs have written it whole,
        # before the caller may take its folder away; either program may be
        # the first, or still writing.
        for original, copy in list(shots):
            if written(original) and written(copy):
                if not same_file(original, copy):
                    problems.append(f"{original} and its Node twin differ")
                os.remove(copy)
                shots.remove((original, copy))

    def forward():
        # Lock step: a line of the Linux program goes on only once the Node
        # program has printed its own line there too.
        for line in iter(first.stdout.readline, b""):
            counts["linux"] += 1
            twin = second.stdout.readline()
            if twin:
                counts["node"] += 1
            if twin != line and not any(p.startswith("output line") for p in problems):
                problems.append(f"output line {counts['linux']} differs:\n  Linux: {line[:300]!r}\n  Node:  {twin[:300]!r}")
            compare_shots()
            sys.stdout.buffer.write(line)
            sys.stdout.buffer.flush()
        for _ in iter(second.stdout.readline, b""):
            counts["node"] += 1

    forwarder = threading.Thread(target=forward)
    forwarder.start()

    if script == "-":
        for line in sys.stdin:
            for process, text in ((first, line), (second, node_line(line, shots))):
                try:
                    process.stdin.write(text.encode("utf-8"))
                    process.stdin.flush()
                except BrokenPipeError:
                    pass
        for process in (first, second):
            try:
                process.stdin.close()
            except BrokenPipeError:
                pass

    first.wait(timeout=300)
    second.wait(timeout=300)
    forwarder.join()
    for reader in readers:
        reader.join()
    sys.stderr.buffer.write(b"".join(kept["first_err"]))
    compare_shots()

    if first.returncode != second.returncode:
        problems.append(f"exit status {first.returncode} (Linux) and {second.returncode} (Node)")
    if counts["linux"] != counts["node"]:
        problems.append(f"{counts['linux']} output lines (Linux) and {counts['node']} (Node)")
    if b"".join(kept["first_err"]) != b"".join(kept["err"]):
        problems.append("the error output differs:\n  Linux: %r\n  Node:  %r" % (b"".join(kept["first_err"])[:300], b"".join(kept["err"])[:300]))
    for original, copy in shots + settings:
        if os.path.exists(original) and not same_file(original, copy):
            problems.append(f"{original} and its Node twin differ")
        if os.path.exists(copy):
            os.remove(copy)
    if script != "-":
        os.remove(twin_arguments[-1])
    if problems:
        print("twin_headless: the Node program differs from the Linux program:", file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        return 3
    return first.returncode


if __name__ == "__main__":
    sys.exit(main())
