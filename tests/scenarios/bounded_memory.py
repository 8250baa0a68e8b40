#!/usr/bin/env python3
"""Memory stays bounded over any number of new games: F1 held for 100,000
passes (a new game every pass) takes no more memory than 2,000 passes.

usage: bounded_memory.py DIDAVAV-HEADLESS"""
import json
import os
import subprocess
import sys
import tempfile

SHORT, LONG = 2000, 100000
# A few kilobytes kept per game would come to hundreds of megabytes here.
ALLOWED_GROWTH_KB = 4096


def peak_kb(binary, passes, workdir):
    script = os.path.join(workdir, "f1-%d.script" % passes)
    with open(script, "w") as f:
        f.write("0 key F1 down\n%d dump\n%d key F1 up\n" % (passes, passes))
    out_path = os.path.join(workdir, "out-%d.jsonl" % passes)
    with open(out_path, "w") as out:
        child = subprocess.Popen([binary, script], stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit("FAILED: didavav-headless ended with status %d after %d passes" % (status, passes))
    reports = []
    with open(out_path) as f:
        for line in f:
            entry = json.loads(line)
            if "event" not in entry:
                reports.append(entry)
    if not reports or reports[-1].get("frameCount", 99) > 2:
        raise SystemExit("FAILED: F1 held did not start a new game every pass (%s)" % (reports[-1:] or "no report"))
    return usage.ru_maxrss


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="didavav-memory-") as workdir:
        short = peak_kb(sys.argv[1], SHORT, workdir)
        long = peak_kb(sys.argv[1], LONG, workdir)
    growth = long - short
    print("peak memory: %d KB after %d new games, %d KB after %d" % (short, SHORT, long, LONG))
    if growth > ALLOWED_GROWTH_KB:
        print("FAILED: %d KB more for %d more new games" % (growth, LONG - SHORT))
        return 1
    print("memory stays bounded over new games")
    return 0


if __name__ == "__main__":
    sys.exit(main())
