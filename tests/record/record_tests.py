#!/usr/bin/env python3
"""Records outside the happy path: the record of a run's best game, records
whose inputs were edited, damaged, cut short or made elsewhere, and what a
replay may and may not do. Usage: record_tests.py HEADLESS NAME (or "all")."""

import json
import os
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenarios"))
import records  # noqa: E402
from didavav import Runner, check, Failure, tiles, is_house, start_playing, MAST_TOP  # noqa: E402
from scenarios import play_route  # noqa: E402

TESTS = {}


def test(function):
    TESTS[function.__name__] = function
    return function


def replay(binary, path, *options, cwd=None):
    result = subprocess.run([binary, "--replay", path, *options], capture_output=True, text=True, timeout=120, cwd=cwd)
    last = result.stdout.splitlines()[-1] if result.stdout else ""
    return result, (json.loads(last) if last.startswith("{") else None)


def play_best_game(binary, directory):
    """A game that scores and ends, then a second game that scores nothing
    and ends too; returns the full record, the best game's record and the
    best score."""
    full = os.path.join(directory, "full.rec")
    best = os.path.join(directory, "best.rec")
    r = Runner(binary, "--record", full, "--best-record", best)
    state = start_playing(r)
    house = next(i for i, tile in enumerate(tiles(state)) if is_house(tile))
    play_route(r, state, houses=[house])
    r.click(*MAST_TOP)
    r.inputs(("dialog", 135, "press", 2))
    state = r.run_until(lambda s: s["gameFinished"], 1500, 5)
    score = state["bestScore"]
    check(score > 0, "the first game scored")
    r.inputs(("key", "F1", "down"), ("key", "F1", "up"))
    r.step(2)
    r.run_until(lambda s: not s["game"]["holding"], 30)
    r.click(200, 150)
    r.click(*MAST_TOP)
    state = r.run_until(lambda s: s["gameFinished"], 400, 4)
    check(state["game"]["score"] == 0 and state["bestScore"] == score, "the second game scored nothing")
    r.finish()
    return full, best, score


@test
def best_game_record(binary):
    with tempfile.TemporaryDirectory() as directory:
        full, best, score = play_best_game(binary, directory)
        result, end = replay(binary, best, "--verify")
        check(result.returncode == 0, f"the best game's record verifies: {result.stdout} {result.stderr}")
        check(end["bestScore"] == score and end["score"] == score and end["gameFinished"],
              f"it ends with the finished game that made the best score: {end}")
        whole = records.read(full)
        check(end["passes"] < whole.passes, "it stops where that game ended, before the rest of the run")
        check(records.read(best).inputs == whole.inputs[:len(records.read(best).inputs)],
              "it is the start of the run's own record")
        result, end = replay(binary, full, "--verify")
        check(result.returncode == 0 and end["passes"] == whole.passes, "the whole run verifies as well")


def recorded_run(binary, directory):
    """A short scripted run with clicks, recorded."""
    path = os.path.join(directory, "run.rec")
    script = os.path.join(HERE, "..", "scenarios", "title_and_click.script")
    result = subprocess.run([binary, "--record", path, script], capture_output=True, timeout=60, cwd=directory)
    check(result.returncode == 0, result.stderr.decode())
    return path


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


@test
def edited_inputs(binary):
    """Edited inputs with a valid checksum: the replay runs, and does not match."""
    with tempfile.TemporaryDirectory() as directory:
        full, _, _ = play_best_game(binary, directory)
        items = records.read(full).items()
        f1 = [i for i, (tag, values, _) in enumerate(items) if tag == "KEY" and values[0] == 0x70]
        check(f1, "the run reads F1")

        def another_map(r):
            # Every time a little later: the same pace, but another seed.
            r.set_items([(tag, [values[0] + 7] if tag == "TIME" else values, text) for tag, values, text in items])

        def f1_pressed(r):
            edited = list(items)
            edited[f1[len(f1) // 4]] = ("KEY", [0x70, 1], None)
            r.set_items(edited)

        def cut_short(r):
            r.set_items(items[:len(items) // 2])

        def higher_score(r):
            r.score += 10
            r.best += 10

        for name, change in (("another map", another_map), ("F1 pressed in the first game", f1_pressed),
                             ("inputs cut at half", cut_short), ("a higher score claimed", higher_score)):
            edited = records.read(full)
            change(edited)
            path = os.path.join(directory, "edited.rec")
            write(path, edited.encode())
            result, end = replay(binary, path, "--verify")
            check(result.returncode == 1 and end and not end["matches"], f"{name}: runs and does not match ({result.returncode} {end})")
            result, end = replay(binary, path)
            check(result.returncode == 0 and not end["matches"], f"{name}: the plain replay says so too")


@test
def refused_records(binary):
    """Records that cannot be replayed: exit 2, the reason on stderr, nothing on stdout."""
    with tempfile.TemporaryDirectory() as directory:
        path = recorded_run(binary, directory)
        data = open(path, "rb").read()
        good = records.read(path)

        def encoded(**changes):
            r = records.read(path)
            for key, value in changes.items():
                setattr(r, key, value)
            return r.encode()

        flipped = bytearray(data)
        flipped[len(flipped) // 2] ^= 0x40
        cases = [
            ("an empty file", b"", "not a record"),
            ("another file", b"\x89PNG\r\n\x1a\n" + b"\0" * 100, "not a record"),
            ("the magic only", data[:8], "truncated"),
            ("cut in the header", data[:20], "truncated"),
            ("cut in the inputs", data[:len(data) // 2], "truncated"),
            ("cut before the checksum", data[:-2], "truncated"),
            ("bytes after its end", data + b"\0", "after its end"),
            ("a flipped byte", bytes(flipped), "damaged"),
            ("another format version", encoded(format=2), "format 2"),
            ("another program version", encoded(version="0.9"), "version 0.9"),
            ("other resources", encoded(digest=good.digest ^ 1), "other resources"),
            ("more passes than its limit", encoded(passes=good.pass_limit + 1), "more passes"),
            ("more reads than declared", encoded(reads=good.reads + 1), "do not add up"),
            ("an absurd pass limit", encoded(pass_limit=0xFFFFFFFF, passes=1), "more passes"),
        ]
        # A length field claiming four gigabytes of inputs.
        r = records.read(path)
        body = r.encode()
        at = 8 + 2 + 1 + len(r.version) + 8 + 4 + 8
        huge = bytearray(body)
        huge[at:at + 4] = (0xFFFFFFF0).to_bytes(4, "little")
        huge[-4:] = zlib.crc32(bytes(huge[:-4])).to_bytes(4, "little")
        cases.append(("a huge length field", bytes(huge), "larger than any"))
        for name, content, reason in cases:
            bad = os.path.join(directory, "bad.rec")
            write(bad, content)
            for options in (("--verify",), ()):
                result, _ = replay(binary, bad, *options)
                check(result.returncode == 2, f"{name}: exit status 2, not {result.returncode}")
                check(reason in result.stderr and result.stderr.count("\n") == 1, f"{name}: says why ({result.stderr.strip()})")
                check(result.stdout == "", f"{name}: prints nothing else")
        script = os.path.join(HERE, "..", "scenarios", "title_and_click.script")
        result = subprocess.run([binary, "--record", os.path.join(directory, "no", "such.rec"), script],
                                capture_output=True, text=True, timeout=60)
        check(result.returncode == 2 and "cannot write" in result.stderr and result.stdout == "",
              "a record that cannot be written is refused before the game is played")
        result, _ = replay(binary, os.path.join(directory, "missing.rec"), "--verify")
        check(result.returncode == 2 and "cannot open" in result.stderr, "a missing file")
        big = os.path.join(directory, "big.rec")
        with open(big, "wb") as f:
            f.truncate(65 << 20)
        result, _ = replay(binary, big, "--verify")
        check(result.returncode == 2 and "larger than any record" in result.stderr, "an oversized file")


@test
def replay_stays_inside(binary):
    """A replay is the same bytes every time, reads and writes no file, and
    runs no more passes than its header allows."""
    with tempfile.TemporaryDirectory() as directory:
        path = recorded_run(binary, directory)
        sandbox = os.path.join(directory, "sandbox")
        os.makedirs(sandbox)
        outputs = [replay(binary, path, cwd=sandbox)[0].stdout for _ in range(2)]
        check(outputs[0] == outputs[1] and outputs[0], "the same record replays to the same bytes")
        check(os.listdir(sandbox) == [], "a replay writes nothing")

        limited = records.read(path)
        limited.pass_limit = limited.passes = 10
        short = os.path.join(directory, "limited.rec")
        write(short, limited.encode())
        result, end = replay(binary, short, "--verify")
        check(result.returncode == 1 and end["passes"] <= 10, f"a replay stops at its header's pass limit: {end}")

        for options, why in ((("--settings", "x"), "--settings"), (("script",), "script")):
            result = subprocess.run([binary, "--replay", path, *options], capture_output=True, text=True, timeout=30)
            check(result.returncode == 2 and why in result.stderr, f"--replay refuses {why}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    failed = 0
    for n in (sorted(TESTS) if name == "all" else [name]):
        try:
            TESTS[n](binary)
            print(f"ok   {n}")
        except Failure as failure:
            failed += 1
            print(f"FAIL {n}: {failure}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
