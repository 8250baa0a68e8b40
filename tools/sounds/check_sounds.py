#!/usr/bin/python3
"""Looks at the sounds the way an ear would not: length against the length
each one must have, format, peak, how quietly each starts and ends, and for
the transmission loop how big the jump is where the end runs into the start.

    /usr/bin/python3 tools/sounds/check_sounds.py

Exits 1 when a sound is off. `sox FILE -n stat` gives a second opinion.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "..", "resources", "sounds")

# name: (length in seconds, loops)
EXPECTED = {
    "transmission": (1.78, True), "remove": (0.17, False), "house": (0.31, False),
    "failure": (1.03, False), "place": (0.09, False), "deflector": (0.21, False),
    "title": (1.11, False), "fanfare1": (0.86, False), "fanfare2": (1.39, False),
}


def chunks(image):
    assert image[:4] == b"RIFF" and image[8:12] == b"WAVE", "not a RIFF WAVE image"
    end = 8 + struct.unpack_from("<I", image, 4)[0]
    assert end == len(image), f"RIFF size says {end} bytes, file has {len(image)}"
    pos = 12
    while pos + 8 <= end:
        tag = image[pos:pos + 4]
        size = struct.unpack_from("<I", image, pos + 4)[0]
        yield tag, image[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)


def check(name, seconds, loops):
    with open(os.path.join(SOUNDS, name + ".wav"), "rb") as f:
        found = dict(chunks(f.read()))
    problems = []
    fmt = found[b"fmt "]
    tag, channels, rate, per_second, align, bits = struct.unpack("<HHIIHH", fmt)
    if (len(fmt), tag, channels, rate, per_second, align, bits) != (16, 1, 1, 8000, 8000, 1, 8):
        problems.append("format is not 16-byte PCM mono 8000 Hz 8-bit")
    data = found[b"data"]
    length = len(data) / 8000
    if abs(length - seconds) > 0.1 * seconds:
        problems.append(f"{length:.3f} s, wants {seconds} s")
    peak = max(abs(b - 128) for b in data)
    if peak >= 127:
        problems.append(f"peak {peak} touches full scale")
    head = max(abs(b - 128) for b in data[:4])
    tail = max(abs(b - 128) for b in data[-4:])
    seam = abs(data[0] - data[-1])
    if loops:
        # Across the seam the step should be no bigger than between any
        # two neighbours inside the loop.
        steepest = max(abs(a - b) for a, b in zip(data, data[1:]))
        if seam > steepest:
            problems.append(f"loop seam jumps {seam}, steepest inside is {steepest}")
        if abs(data[0] - 128) > 2:
            problems.append(f"loop starts at {data[0] - 128}, not near silence: its first play clicks")
    elif head > 2 or tail > 2:
        problems.append(f"ends not silent (start {head}, end {tail})")
    extra = sorted(t.decode() for t in found if t not in (b"fmt ", b"data"))
    print(f"{name:13s} {length:6.3f} s  peak {peak:3d}  start {head:2d}  end {tail:2d}"
          f"  seam {seam:3d}  {'+' + ','.join(extra) if extra else ''}")
    for p in problems:
        print(f"  {name}: {p}")
    return not problems


def main():
    ok = all([check(name, *wanted) for name, wanted in EXPECTED.items()])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
