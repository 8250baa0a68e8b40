#!/usr/bin/env python3
"""Stands in for the game's replay verifier in the server's tests: the
"record" is one word telling it how to behave, so that every verdict the
server must reach, and every way a verifier can go wrong, can be had at will.
usage: fake_verifier.py --replay FILE --verify"""
import json
import os
import signal
import sys
import time

if sys.argv[1:2] != ["--replay"] or sys.argv[3:] != ["--verify"]:
    sys.exit(2)
with open(sys.argv[2], "rb") as f:
    words = f.read().decode("latin-1").split()
what = words[0] if words else ""
end = {"event": "replayEnd", "passes": 900, "score": 0, "level": 1, "gameFinished": True}
if what == "match":
    print(json.dumps(dict(end, bestScore=int(words[1]), matches=True)))
elif what == "mismatch":
    print(json.dumps(dict(end, bestScore=int(words[1]), matches=False)))
    sys.exit(1)
elif what == "hang":
    time.sleep(3600)
elif what == "memory":
    hog = bytearray(4 << 30)
    print(json.dumps(dict(end, bestScore=len(hog), matches=True)))
elif what == "crash":
    os.kill(os.getpid(), signal.SIGSEGV)
elif what == "slow":
    time.sleep(float(words[1]))
    print(json.dumps(dict(end, bestScore=int(words[2]), matches=True)))
else:
    sys.exit(2)
