#!/usr/bin/env python3
"""Makes the flight game's sound effects in data/audio/ (16-bit mono WAV, 22050 Hz), from sine tones and
seeded noise, so each file can be remade and changed: python3 tools/audio/make_runner_sounds.py"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parents[2] / "data" / "audio"


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def coin():
    # Two bright notes, the second a fifth above, each with a quick decay.
    out = []
    for i in range(int(0.25 * RATE)):
        t = i / RATE
        f = 1318.5 if t > 0.07 else 987.8
        start = 0.07 if t > 0.07 else 0.0
        env = math.exp(-(t - start) * 18) * min(1.0, (t - start) * 400)
        out.append(0.5 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)))
    return out


def crash():
    # A noise burst, darkened as it fades, over a falling thud.
    rng = random.Random(7)
    out, low = [], 0.0
    for i in range(int(0.6 * RATE)):
        t = i / RATE
        low += (rng.uniform(-1, 1) - low) * (0.5 * math.exp(-t * 6) + 0.03)
        thud = math.sin(2 * math.pi * (90 - 60 * t) * t) * math.exp(-t * 7)
        out.append(0.8 * math.exp(-t * 5) * low + 0.6 * thud)
    return out


def button():
    out = []
    for i in range(int(0.08 * RATE)):
        t = i / RATE
        out.append(0.45 * math.exp(-t * 60) * math.sin(2 * math.pi * 660 * t))
    return out


if __name__ == "__main__":
    write("runner_coin.wav", coin())
    write("runner_crash.wav", crash())
    write("runner_button.wav", button())
