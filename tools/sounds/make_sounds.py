#!/usr/bin/python3
"""The game's nine sounds, made from sine partials.

Run it to rewrite resources/sounds/*.wav:  /usr/bin/python3 tools/sounds/make_sounds.py

Every sound is PCM, one channel, 8000 samples per second, 8 bits per sample
(unsigned, silence 128), with a 16-byte "fmt " chunk. Three of them carry a
trailing INFO list, and one has an odd number of samples, so the game's
reader meets chunk padding and skipped chunks in its own data.

The sample rate leaves us 4 kHz of bandwidth: every partial is dropped
before it gets near that, so nothing folds back as a harsh alias. Each
sound fades in and out over a few milliseconds so it never starts or ends
with a click, and peaks well below full scale so nothing clips.
"""

import math
import os
import struct
import sys

import numpy as np

RATE = 8000
TOP_PARTIAL_HZ = 3600.0  # keeps every partial clear of the 4 kHz limit
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "sounds")


def times(seconds, extra=0):
    return np.arange(int(round(seconds * RATE)) + extra) / RATE


def note(name):
    """Equal-tempered frequency of a note such as "A4" or "C#5"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    semis += 12 * (int(rest) - 4)
    return 440.0 * 2.0 ** (semis / 12.0)


def partials(t, freq, amps, detune_cents=0.0, vibrato=(0.0, 0.0), phase=0.0):
    """A tone of harmonics 1, 2, 3 ... with the given amplitudes; partials
    at or above the limit are left out."""
    rate_hz, depth = vibrato
    bend = 2.0 ** (detune_cents / 1200.0)
    wobble = depth * np.sin(2 * math.pi * rate_hz * t) if depth else 0.0
    out = np.zeros_like(t)
    for k, a in enumerate(amps, start=1):
        f = freq * bend * k
        if f >= TOP_PARTIAL_HZ or a == 0:
            continue
        out += a * np.sin(2 * math.pi * f * t + k * wobble + phase * k)
    return out


def chorus(t, freq, amps, cents=6.0, vibrato=(5.0, 0.0)):
    """Three voices a few cents apart: the slow beating between them is what
    makes a plain additive tone sound like a played instrument."""
    return (partials(t, freq, amps, 0.0, vibrato)
            + 0.6 * partials(t, freq, amps, cents, vibrato, 0.7)
            + 0.6 * partials(t, freq, amps, -cents, vibrato, 1.9)) / 2.2


def adsr(t, attack, decay, sustain, release, length):
    """Attack, decay to a sustain level, hold, release to zero at `length`."""
    env = np.zeros_like(t)
    a = t < attack
    env[a] = t[a] / attack
    d = (t >= attack) & (t < attack + decay)
    env[d] = 1.0 - (1.0 - sustain) * (t[d] - attack) / decay
    s = (t >= attack + decay) & (t < length - release)
    env[s] = sustain
    r = (t >= length - release) & (t < length)
    env[r] = sustain * (length - t[r]) / release
    return env


def strike(t, attack, half_life):
    """A struck or plucked envelope: a quick rise and an exponential fall."""
    env = np.exp(-np.log(2) * np.maximum(t - attack, 0.0) / half_life)
    rise = t < attack
    env[rise] = t[rise] / attack
    return env


def place(signal, start, part):
    """Adds `part` into `signal` starting at `start` seconds."""
    i = int(round(start * RATE))
    n = min(len(part), len(signal) - i)
    signal[i:i + n] += part[:n]


def edge_fades(signal, fade_in_ms=4.0, fade_out_ms=8.0):
    """Raised-cosine fades at both ends, so the first and last samples are
    silence and the ear hears no step."""
    out = signal.copy()
    n_in = max(2, int(RATE * fade_in_ms / 1000))
    n_out = max(2, int(RATE * fade_out_ms / 1000))
    out[:n_in] *= 0.5 - 0.5 * np.cos(np.linspace(0, math.pi, n_in))
    out[-n_out:] *= 0.5 + 0.5 * np.cos(np.linspace(0, math.pi, n_out))
    return out


def normalise(signal, peak):
    return signal * (peak / np.max(np.abs(signal)))


def to_unsigned8(signal):
    return np.clip(np.round(128 + 127 * signal), 1, 255).astype(np.uint8)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, n)


def smooth(x, taps):
    """A plain moving average: a soft low-pass for noise."""
    kernel = np.ones(taps) / taps
    return np.convolve(x, kernel, mode="same")


# --- the sounds --------------------------------------------------------

def transmission():
    """The hum of the transmitter while the signal runs: a soft open fifth
    with a slow shimmer on top, heard for minutes at a time, so nothing in
    it is sharp. It loops: every partial, the tremolo and the vibrato make
    a whole number of cycles in the loop, so the end runs into the start
    with no seam at all."""
    length = 1.78
    t = times(length)
    cycle = 1.0 / length  # every frequency below is a whole multiple of this

    def tone(k, amps, vib_cycles, vib_depth, shift=0.0):
        f = k * cycle
        out = np.zeros_like(t)
        wobble = vib_depth * np.sin(2 * math.pi * vib_cycles * cycle * t + shift)
        for h, a in enumerate(amps, start=1):
            if f * h < TOP_PARTIAL_HZ:
                out += a * np.sin(2 * math.pi * f * h * t + h * wobble + h * shift)
        return out

    warm = [1.0, 0.45, 0.2, 0.08]
    # A2 and E3 with a neighbour one cycle per loop apart: a slow chorus beat.
    body = (tone(196, warm, 3, 0.05) + 0.7 * tone(197, warm, 2, 0.04, 1.1)
            + 0.8 * tone(294, warm, 3, 0.04, 0.4) + 0.5 * tone(295, warm, 2, 0.03, 2.3))
    # The octave and a soft tenth, breathing with a gentle tremolo.
    upper = (0.35 * tone(392, [1.0, 0.3], 4, 0.02, 0.9)
             + 0.18 * tone(494, [1.0, 0.2], 4, 0.02, 1.7))
    tremolo = 0.8 + 0.2 * np.sin(2 * math.pi * 4 * cycle * t)
    # The "data" shimmer: eight soft pulses of a high partial per loop.
    pulse = 0.5 - 0.5 * np.cos(2 * math.pi * 8 * cycle * t)
    shimmer = 0.12 * pulse ** 3 * tone(1568, [1.0], 8, 0.3)
    hum = normalise(body + upper * tremolo + shimmer, 0.55)
    # No fades: a loop has no ends. Instead the loop is turned round so it
    # begins at a rising zero crossing in its quietest stretch, and its very
    # first play starts from silence like any other sound.
    loudness = np.convolve(np.concatenate([hum[-200:], hum, hum[:200]]) ** 2, np.ones(401), mode="valid")
    rising = np.flatnonzero((np.roll(hum, 1) < 0) & (hum >= 0))
    start = rising[np.argmin(loudness[rising] + 1000 * np.abs(hum[rising]))]
    return np.roll(hum, -start)


def remove():
    """A soft "bloop": a tone that drops an octave and a half while it dies."""
    t = times(0.17, extra=1)  # an odd sample count: the data chunk gets a pad byte
    freq = 260.0 + 640.0 * np.exp(-t / 0.035)
    phase = 2 * math.pi * np.cumsum(freq) / RATE
    tone = np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.1 * np.sin(3 * phase)
    return edge_fades(normalise(tone * strike(t, 0.003, 0.04), 0.8), 2.0, 20.0)


def bell(t, freq, half_life):
    """Bell partials: the slightly stretched upper ratios give the glassy
    ring; the higher ones die faster, as on a real bell."""
    out = np.zeros_like(t)
    for ratio, amp, speed in ((1.0, 1.0, 1.0), (2.0, 0.5, 1.4), (2.76, 0.35, 2.0),
                              (4.07, 0.2, 3.0), (5.4, 0.1, 4.0)):
        f = freq * ratio
        if f < TOP_PARTIAL_HZ:
            out += amp * np.sin(2 * math.pi * f * t) * strike(t, 0.002, half_life / speed)
    return out


def house():
    """A two-note chime when the signal reaches a house: up a fourth."""
    length = 0.31
    t = times(length)
    s = np.zeros_like(t)
    place(s, 0.0, 0.8 * bell(times(length), note("E5"), 0.07))
    place(s, 0.07, bell(times(length - 0.07), note("A5"), 0.08))
    return edge_fades(normalise(s, 0.82), 2.0, 25.0)


def failure():
    """The signal breaks: a burst of static, then three falling notes on a
    reedy tone, the last one drooping and trembling as it fades."""
    length = 1.03
    t = times(length)
    s = np.zeros_like(t)
    reed = [1.0, 0.0, 0.5, 0.0, 0.3, 0.0, 0.18, 0.0, 0.1]
    for start, name, dur in ((0.06, "G4", 0.2), (0.27, "E4", 0.2), (0.48, "C#4", 0.55)):
        tt = times(dur)
        f = note(name)
        if name == "C#4":
            # The last note sags a little and wavers like a weak carrier.
            sag = f * (1.0 - 0.03 * tt / dur)
            ph = 2 * math.pi * np.cumsum(sag) / RATE + 0.25 * np.sin(2 * math.pi * 6 * tt)
            tone = sum(a * np.sin(k * ph) for k, a in enumerate(reed, start=1)
                       if a and f * k < TOP_PARTIAL_HZ)
            env = adsr(tt, 0.015, 0.1, 0.7, 0.35, dur)
        else:
            tone = chorus(tt, f, reed, 8.0, (6.0, 0.002))
            env = adsr(tt, 0.012, 0.06, 0.6, 0.06, dur)
        place(s, start, 0.8 * tone * env)
    crackle = smooth(noise(len(t), 309), 3) * np.exp(-t / 0.08)
    crackle *= (noise(len(t), 310) > 0.2) * 0.8 + 0.2  # broken-up, not a smooth hiss
    s += 0.5 * crackle
    return edge_fades(normalise(s, 0.8), 3.0, 30.0)


def place_click():
    """A short wooden "tock": a knock high up over a low thump."""
    t = times(0.09)
    knock = np.sin(2 * math.pi * 1250 * t) * strike(t, 0.0015, 0.008)
    body = np.sin(2 * math.pi * 190 * t) * strike(t, 0.003, 0.018)
    tick = smooth(noise(len(t), 310), 4) * strike(t, 0.001, 0.003)
    return edge_fades(normalise(knock + 0.8 * body + 0.3 * tick, 0.8), 1.5, 15.0)


def deflector():
    """A bright blip when the signal turns: two quick rising steps."""
    length = 0.21
    t = times(length)
    s = np.zeros_like(t)
    square = [1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14]
    for start, name in ((0.0, "A5"), (0.06, "E6")):
        tt = times(length - start)
        place(s, start, partials(tt, note(name), square) * strike(tt, 0.003, 0.035))
    return edge_fades(normalise(s, 0.75), 2.0, 30.0)


def brass(t, freq, dur, amps=None):
    """A brassy tone: the upper harmonics open up during the attack, as a
    horn brightens when it is blown harder."""
    amps = amps or [1.0, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1]
    bright = np.minimum(t / 0.04, 1.0)
    out = np.zeros_like(t)
    for k, a in enumerate(amps, start=1):
        f = freq * k
        if f >= TOP_PARTIAL_HZ:
            continue
        weight = a * (bright if k > 2 else 1.0)
        voice = (np.sin(2 * math.pi * f * t + 0.004 * k * np.sin(2 * math.pi * 5.5 * t))
                 + 0.5 * np.sin(2 * math.pi * f * 1.004 * t + 1.3 * k))
        out += weight * voice / 1.5
    return out * adsr(t, 0.02, 0.08, 0.75, min(0.08, dur / 3), dur)


def tune(length, notes, peak, fade_ms):
    """Notes as (start, name, duration, loudness), laid on a brass voice."""
    t = times(length)
    s = np.zeros_like(t)
    for start, name, dur, loud in notes:
        tt = times(dur)
        place(s, start, loud * brass(tt, note(name), dur))
    return edge_fades(normalise(s, peak), 3.0, fade_ms)


def title():
    """The title jingle: a rising C major arpeggio that lands on a chord,
    with a bell doubling the top note."""
    length = 1.11
    jingle = [(0.00, "C5", 0.16, 0.8), (0.13, "E5", 0.16, 0.8), (0.26, "G5", 0.16, 0.85),
              (0.39, "C6", 0.70, 0.9), (0.39, "G5", 0.70, 0.5), (0.39, "E5", 0.70, 0.45),
              (0.39, "C4", 0.70, 0.5)]
    s = tune(length, jingle, 0.7, 60.0)
    t = times(length)
    ring = np.zeros_like(t)
    place(ring, 0.39, bell(times(length - 0.39), note("C6"), 0.18))
    return edge_fades(normalise(s + 0.3 * ring, 0.82), 3.0, 60.0)


def fanfare1():
    """Level done: a short "ta-ta-taaa" up to the tonic chord."""
    notes = [(0.00, "G4", 0.12, 0.8), (0.14, "G4", 0.12, 0.8),
             (0.28, "C5", 0.56, 1.0), (0.28, "E5", 0.56, 0.6), (0.28, "G4", 0.56, 0.5)]
    return tune(0.86, notes, 0.82, 60.0)


def fanfare2():
    """Level done, the longer call: up the chord, a turn, and a held top."""
    notes = [(0.00, "C5", 0.14, 0.8), (0.15, "E5", 0.14, 0.8), (0.30, "G5", 0.14, 0.85),
             (0.45, "E5", 0.12, 0.7), (0.58, "G5", 0.14, 0.85),
             (0.74, "C6", 0.65, 1.0), (0.74, "G5", 0.65, 0.55), (0.74, "E5", 0.65, 0.5),
             (0.74, "C4", 0.65, 0.45)]
    return tune(1.39, notes, 0.82, 80.0)


# --- the file ----------------------------------------------------------

def chunk(tag, body):
    """One RIFF chunk, padded to an even length."""
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def info_list(name, comment):
    texts = [(b"INAM", name), (b"ICMT", comment), (b"ISFT", "tools/sounds/make_sounds.py")]
    body = b"INFO" + b"".join(chunk(tag, text.encode("ascii") + b"\0") for tag, text in texts)
    return chunk(b"LIST", body)


def wave_image(samples, info=None):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    chunks = chunk(b"fmt ", fmt) + chunk(b"data", samples.tobytes())
    if info:
        chunks += info_list(*info)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


SOUNDS = [
    ("transmission", transmission, ("Transmission", "The mast hums while the signal runs; loops.")),
    ("remove", remove, ("Remove", "A deflector comes off the map.")),
    ("house", house, None),
    ("failure", failure, None),
    ("place", place_click, None),
    ("deflector", deflector, None),
    ("title", title, ("Title", "Played on the title screen.")),
    ("fanfare1", fanfare1, None),
    ("fanfare2", fanfare2, None),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make, info in SOUNDS:
        samples = to_unsigned8(make())
        path = os.path.join(OUT, name + ".wav")
        with open(path, "wb") as f:
            f.write(wave_image(samples, info))
        print(f"{path}: {len(samples)} samples, {len(samples) / RATE:.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
