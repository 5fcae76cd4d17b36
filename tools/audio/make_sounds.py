#!/usr/bin/env python3
"""Synthesises every sound of the game: the effects, the flight game's effects and the music loops.

Synthesises 16-bit mono samples with the standard library only (effects heard again and again get further
takes at other pitches, <name>_2.ogg and on, the clip's asset counting them in "variants"), encodes each clip as Ogg Vorbis with oggenc
(Debian package vorbis-tools) into data/audio/<name>.ogg, and writes an AudioClip asset data/assets/audio/<name>.json
for it (its file, its length in seconds, which the engine uses as the voice's duration, and whether the front-end
streams it from the file: the music loops). Deterministic: fixed noise seeds and a fixed stream serial number per
clip, so running it again with the same oggenc rewrites identical files.

Then it listens to what it wrote, as far as numbers can: it decodes every .ogg back with oggdec and prints one line
per clip with its length, peak and RMS level, and it fails (exit 1) when a clip clips (samples beyond full scale
before they are clamped), is silent, or decodes to another length than its asset says.

Run from the project folder: python3 tools/audio/make_sounds.py
"""
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
AUDIO = os.path.join(ROOT, "data", "audio")
ASSETS = os.path.join(ROOT, "data", "assets", "audio")
TAU = 2 * math.pi
QUALITY = 4  # oggenc's quality scale, -1..10: about 64 kbit/s for these mono clips


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, shape="sine", vol=1.0, freq_end=None, attack=0.005, release=None):
    """One note: a sine, square, saw or triangle sweeping from freq to freq_end under an attack/decay envelope."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    f1 = freq if freq_end is None else freq_end
    rel = seconds if release is None else release
    for i in range(n):
        t = i / RATE
        f = freq + (f1 - freq) * (i / max(1, n - 1))
        phase += f / RATE
        p = phase % 1.0
        if shape == "square":
            s = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            s = 2.0 * p - 1.0
        elif shape == "triangle":
            s = 4.0 * abs(p - 0.5) - 1.0
        else:
            s = math.sin(TAU * p)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= max(0.0, 1.0 - (t - (seconds - rel)) / rel) if t > seconds - rel else 1.0
        out.append(s * env * vol)
    return out


def noise(seconds, rng, vol=1.0, lowpass=1.0, decay=4.0):
    """Noise, low-passed by a one-pole filter (lowpass 0..1, 1 = none), fading exponentially."""
    n = int(seconds * RATE)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * vol * math.exp(-decay * i / RATE))
    return out


def mix(*tracks, offsets=None):
    offsets = offsets or [0.0] * len(tracks)
    length = max(int(o * RATE) + len(t) for t, o in zip(tracks, offsets))
    out = [0.0] * length
    for t, o in zip(tracks, offsets):
        start = int(o * RATE)
        for i, s in enumerate(t):
            out[start + i] += s
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def note(name):
    """Frequency of a note name such as "A4" or "C#3"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    return 440.0 * 2 ** ((names[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12)


def music(bpm, chords, lead, bass_shape, lead_shape, rng, drums=True, peak=0.55):
    """A looping piece of one bar per chord: a pad holding the chord, a bass on each chord's root, an arpeggio over
    the chord, a lead line (one entry per beat, None for a rest) and optional drums with a fill in the last bar.
    Its length is a whole number of bars, and what rings past the end is folded back onto the start, so the loop
    has neither a gap nor a click where it wraps."""
    beat = 60.0 / bpm
    bars = len(chords)
    n = int(bars * 4 * beat * RATE)
    out = [0.0] * n

    def put(samples, at):
        start = int(at * RATE)
        for i, s in enumerate(samples):
            out[(start + i) % n] += s

    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        for name in chord:
            put(tone(note(name), 4 * beat, "sine", 0.06, attack=0.3, release=beat), t0)
            put(tone(note(name) * 1.004, 4 * beat, "sine", 0.04, attack=0.4, release=beat), t0)
        for b in range(4):
            put(tone(note(chord[0]) / 2, beat * 0.9, bass_shape, 0.35, release=beat * 0.5), t0 + b * beat)
        for k in range(8):
            f = note(chord[k % len(chord)])
            put(tone(f, beat * 0.45, "triangle", 0.16, release=beat * 0.3), t0 + k * beat / 2)
        if drums:
            last = bar == bars - 1
            for b in range(4):
                kick = tone(110, 0.12, "sine", 0.5, freq_end=45, release=0.1)
                put(kick if b % 2 == 0 else noise(0.1, rng, 0.25, 0.6, 30), t0 + b * beat)
                put(noise(0.03, rng, 0.08, 1.0, 80), t0 + b * beat + beat / 2)
                if last and b >= 2:  # a fill leading back to the top
                    put(noise(0.08, rng, 0.18, 0.6, 35), t0 + b * beat + beat / 4)
                    put(noise(0.08, rng, 0.2, 0.6, 35), t0 + b * beat + 3 * beat / 4)
    for i, name in enumerate(lead):
        if name:
            put(tone(note(name), beat * 0.95, lead_shape, 0.22, attack=0.02, release=beat * 0.6), i * beat)
    return normalise(out, peak)


def effects(rng):
    return {
        "wing_beat": normalise(seq(noise(0.09, rng, 1.0, 0.08, 18), noise(0.14, rng, 0.6, 0.05, 14)), 0.5),
        "fireball": normalise(mix(noise(0.55, rng, 1.0, 0.25, 5),
                                  tone(220, 0.5, "saw", 0.4, freq_end=70, release=0.35)), 0.75),
        "hit": normalise(mix(noise(0.18, rng, 1.0, 0.5, 25), tone(160, 0.15, "square", 0.5, freq_end=60)), 0.8),
        "pickup": normalise(seq(tone(note("E6"), 0.07, "square", 0.6), tone(note("B6"), 0.16, "square", 0.6)), 0.5),
        "checkpoint": normalise(mix(tone(note("C5"), 0.5, "sine", 0.6, release=0.45),
                                    tone(note("G5"), 0.45, "sine", 0.5, release=0.4),
                                    tone(note("C6"), 0.4, "triangle", 0.4, release=0.35),
                                    offsets=[0.0, 0.06, 0.12]), 0.6),
        "tower_shot": normalise(mix(tone(1200, 0.16, "square", 0.5, freq_end=300, release=0.12),
                                    noise(0.08, rng, 0.5, 0.9, 40)), 0.55),
        "explosion": normalise(mix(noise(1.1, rng, 1.0, 0.12, 3.5),
                                   tone(80, 0.6, "sine", 0.8, freq_end=30, release=0.5)), 0.85),
        "click": normalise(tone(1800, 0.035, "square", 1.0, freq_end=900, attack=0.001), 0.4),
        "win": normalise(seq(*(tone(note(n), d, "square", 0.5, release=d * 0.6) for n, d in
                               [("C5", 0.14), ("E5", 0.14), ("G5", 0.14), ("C6", 0.5)])), 0.6),
        "loss": normalise(seq(*(tone(note(n), d, "triangle", 0.6, release=d * 0.7) for n, d in
                                [("G4", 0.25), ("F#4", 0.25), ("F4", 0.25), ("E4", 0.7)])), 0.6),
    }


def runner_effects(rng):
    """The flight game's effects, name: (samples, what the clip is)."""
    coin = mix(tone(note("B5"), 0.07, "sine", 0.5, release=0.06), tone(note("B6"), 0.07, "sine", 0.15, release=0.06),
               tone(note("E6"), 0.18, "sine", 0.5, release=0.17), tone(note("E7"), 0.18, "sine", 0.15, release=0.17),
               offsets=[0.0, 0.0, 0.07, 0.07])
    crash = mix(noise(0.6, rng, 0.8, 0.35, 5), tone(90, 0.6, "sine", 0.6, freq_end=30, release=0.5))
    return {
        "runner_coin": (normalise(coin, 0.55), "The runner's coin pick-up chime."),
        "runner_crash": (normalise(crash, 0.8), "The runner dragon's crash."),
        "runner_button": (normalise(tone(660, 0.08, "sine", 1.0, release=0.075), 0.45), "A runner screen button press."),
    }


def game_event_effects(rng):
    """Effects of the story enemies, the race start and the tower-defence build menu, name: (samples, what)."""
    growl = mix(tone(150, 0.28, "saw", 0.5, freq_end=95, attack=0.01, release=0.2),
                tone(226, 0.28, "saw", 0.25, freq_end=140, attack=0.01, release=0.2),
                noise(0.22, rng, 0.6, 0.3, 14))
    roar = mix(tone(210, 1.1, "saw", 0.45, freq_end=60, attack=0.06, release=0.8),
               tone(318, 1.0, "saw", 0.25, freq_end=85, attack=0.08, release=0.7),
               noise(1.1, rng, 0.5, 0.15, 2.5),
               tone(70, 0.5, "sine", 0.7, freq_end=35, release=0.4), offsets=[0.0, 0.02, 0.0, 0.55])
    clank = lambda f: mix(tone(f, 0.09, "square", 0.35, release=0.08), noise(0.05, rng, 0.5, 0.8, 60))
    build = mix(clank(520), clank(610), tone(note("C5"), 0.25, "triangle", 0.45, release=0.2),
                tone(note("G5"), 0.3, "triangle", 0.45, release=0.25), offsets=[0.0, 0.13, 0.28, 0.36])
    upgrade = mix(*(tone(note(n), 0.22, "triangle", 0.45, release=0.18) for n in ("C5", "E5", "G5", "C6")),
                  tone(note("E6"), 0.35, "sine", 0.3, release=0.3), offsets=[0.0, 0.07, 0.14, 0.21, 0.28])
    sell = mix(tone(note("E6"), 0.12, "sine", 0.45, release=0.1), tone(note("B5"), 0.12, "sine", 0.45, release=0.1),
               tone(note("E5"), 0.22, "sine", 0.45, release=0.2), noise(0.04, rng, 0.25, 0.9, 70),
               offsets=[0.0, 0.09, 0.18, 0.0])
    pop = mix(noise(0.3, rng, 0.9, 0.4, 12), tone(260, 0.22, "square", 0.35, freq_end=70, release=0.18),
              tone(520, 0.12, "sine", 0.3, freq_end=180, release=0.1))
    return {
        "dragon_hurt": (normalise(growl, 0.7), "A story enemy dragon struck."),
        "dragon_death": (normalise(roar, 0.8), "A story enemy dragon's death roar."),
        "countdown_beep": (normalise(tone(880, 0.16, "square", 0.5, release=0.12), 0.45), "A race countdown number."),
        "countdown_go": (normalise(mix(tone(1320, 0.55, "square", 0.4, release=0.4),
                                       tone(660, 0.55, "triangle", 0.4, release=0.4)), 0.55), "The race's GO!"),
        "tower_build": (normalise(build, 0.6), "A tower built."),
        "tower_upgrade": (normalise(upgrade, 0.6), "A tower upgraded."),
        "tower_sell": (normalise(sell, 0.55), "A tower sold."),
        "enemy_death": (normalise(pop, 0.7), "A tower-defence enemy destroyed."),
    }


# Effects heard over and over get further takes, each a little higher or lower (resampled, then fitted to the
# first take's length, so every take lasts what the clip's asset says): name -> pitch ratio of each extra take.
TAKES = {"tower_shot": (0.93, 1.08), "hit": (0.9, 1.1), "wing_beat": (0.94, 1.06), "enemy_death": (0.88, 1.12),
         "dragon_hurt": (0.9, 1.1), "runner_coin": (1.06, 0.95)}


def take(samples, ratio):
    """The clip played `ratio` times faster (linear interpolation), cut or padded with silence to its length, the
    last 10 ms faded out where it is cut."""
    n = len(samples)
    out = []
    for i in range(n):
        x = i * ratio
        k = int(x)
        if k + 1 >= n:
            out.append(0.0)
            continue
        out.append(samples[k] + (samples[k + 1] - samples[k]) * (x - k))
    fade = int(0.01 * RATE)
    if ratio < 1:
        for i in range(fade):
            out[n - 1 - i] *= i / fade
    return out


def chord(root, kind="major"):
    """The three notes of a triad on root ("C4"), major or minor."""
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    i, octave = names.index(root[:-1]), int(root[-1])
    steps = (0, 4, 7) if kind == "major" else (0, 3, 7)
    return [names[(i + s) % 12] + str(octave + (i + s) // 12) for s in steps]


def loops(rng):
    """One loop per mode of play, each in its own key and tempo: the menus calm, the story levels adventurous,
    tower defence tense, the flight game driving, the race fastest."""
    m, M = "minor", "major"
    _ = None
    return {
        "music_menu": music(84, [chord("C4"), chord("A3", m), chord("F3"), chord("G3"),
                                 chord("C4"), chord("A3", m), chord("D4", m), chord("G3")],
                            ["E5", _, "G5", _, "A5", _, "G5", "E5", "F5", _, "E5", _, "D5", _, _, _,
                             "E5", _, "C5", _, "A4", _, "C5", "E5", "F5", _, "A5", _, "G5", _, _, _],
                            "sine", "sine", rng, drums=False),
        "music_story": music(100, [chord("D4", m), chord("A#3"), chord("C4"), chord("A3"),
                                   chord("D4", m), chord("A#3"), chord("G3", m), chord("A3")],
                             ["A5", "F5", "D5", "F5", "A#5", "A5", "F5", _, "G5", "E5", "C5", "E5", "E5", "C#5", "A4", _,
                              "D5", "F5", "A5", "D6", "D6", "A#5", "F5", _, "G5", "A#5", "D6", "A#5", "A5", _, "C#5", _],
                             "triangle", "triangle", rng),
        "music_defence": music(116, [chord("E4", m), chord("C4"), chord("D4"), chord("B3"),
                                     chord("E4", m), chord("C4"), chord("A3", m), chord("B3")],
                               ["E5", _, "B4", _, "G5", _, "E5", _, "F#5", _, "D5", _, "D#5", _, "B4", _,
                                "E5", "G5", "B5", _, "C6", _, "G5", _, "A5", "C6", "E5", _, "D#5", "F#5", "B5", _],
                               "saw", "square", rng),
        "music_runner": music(140, [chord("A3", m), chord("F3"), chord("C4"), chord("G3"),
                                    chord("A3", m), chord("F3"), chord("G3"), chord("E3")],
                              ["A5", "E5", "A5", "C6", "A5", "F5", "A5", "C6", "G5", "E5", "G5", "C6", "B5", "G5", "D5", "B5",
                               "C6", "A5", "E5", "A5", "C6", "A5", "F5", "A5", "B5", "G5", "D5", "G5", "G#5", "E5", "B4", "E5"],
                              "square", "square", rng),
        "music_race": music(152, [chord("G3"), chord("D4"), chord("E4", m), chord("C4"),
                                  chord("G3"), chord("D4"), chord("C4"), chord("D4")],
                            ["G5", "B5", "D6", "B5", "A5", "F#5", "D5", "F#5", "G5", "E5", "B4", "E5", "C6", "G5", "E5", "G5",
                             "D6", "B5", "G5", "B5", "A5", "D6", "F#5", "A5", "G5", "C6", "E5", "G5", "F#5", "A5", "D6", _],
                            "saw", "triangle", rng),
    }


def encode(name, samples, serial, streaming, comment, variants=1):
    """Encodes the clip as data/audio/<name>.ogg and writes its asset (none for a further take, comment None);
    returns how many samples lay beyond full scale before clamping."""
    pcm = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm)
        # A fixed serial number: oggenc picks a random one otherwise, and the file would differ on every run.
        subprocess.run(["oggenc", "--quiet", "--quality", str(QUALITY), "--serial", str(serial),
                        "--output", os.path.join(AUDIO, name + ".ogg"), wav], check=True)
    if comment is None:
        return sum(1 for s in samples if abs(s) > 1.0)
    asset = {"type": "AudioClip", "comment": comment, "file": name + ".ogg",
             "length": round(len(samples) / RATE, 4)}
    if streaming:
        asset["streaming"] = True
    if variants > 1:
        asset["variants"] = variants
    with open(os.path.join(ASSETS, name + ".json"), "w") as f:
        json.dump(asset, f, indent=2)
        f.write("\n")
    return sum(1 for s in samples if abs(s) > 1.0)


def listen(name, expected_count, clipped):
    """Decodes the written file back and prints its length, peak and RMS; the fault that makes it unusable, or None."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        subprocess.run(["oggdec", "--quiet", "--output", wav, os.path.join(AUDIO, name + ".ogg")], check=True)
        with wave.open(wav, "rb") as w:
            count = w.getnframes()
            channels = w.getnchannels()
            frames = w.readframes(count)
    values = struct.unpack("<%dh" % (count * channels), frames) if count else ()
    peak = max((abs(v) for v in values), default=0) / 32767
    rms = math.sqrt(sum(v * v for v in values) / max(1, len(values))) / 32767
    db = lambda x: 20 * math.log10(x) if x > 0 else float("-inf")
    print("%-16s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  %6.1f kB" %
          (name, count / RATE, db(peak), db(rms), os.path.getsize(os.path.join(AUDIO, name + ".ogg")) / 1024))
    if clipped:
        return "%d samples clip" % clipped
    if count == 0 or peak < 0.05 or db(rms) < -40:
        return "silent (peak %.1f dBFS, rms %.1f dBFS)" % (db(peak), db(rms))
    if count != expected_count:
        # The engine ends a voice after the asset's length: a file of another length is cut off or leaves a gap.
        return "decodes to %d samples, made %d" % (count, expected_count)
    return None


def main():
    for tool in ("oggenc", "oggdec"):
        if shutil.which(tool) is None:
            print("make_sounds: %s is missing (Debian package vorbis-tools, see scripts/setup)" % tool, file=sys.stderr)
            return 1
    os.makedirs(AUDIO, exist_ok=True)
    os.makedirs(ASSETS, exist_ok=True)
    rng = random.Random(1977)
    clips = [(name, samples, False, "Sound effect, made by tools/audio/make_sounds.py.")
             for name, samples in effects(rng).items()]
    clips += [(name, samples, True, "Music loop, streamed, made by tools/audio/make_sounds.py.")
              for name, samples in loops(rng).items()]
    clips += [(name, samples, False, what + " Made by tools/audio/make_sounds.py.")
              for name, (samples, what) in runner_effects(random.Random(7)).items()]
    # Each set of clips draws its noise from a generator of its own, so adding one leaves the others' files as
    # they were.
    clips += [(name, samples, False, what + " Made by tools/audio/make_sounds.py.")
              for name, (samples, what) in game_event_effects(random.Random(19)).items()]
    firsts = {name: samples for name, samples, _, _ in clips}
    clips += [("%s_%d" % (name, k + 2), take(firsts[name], ratio), False, None)
              for name, ratios in TAKES.items() for k, ratio in enumerate(ratios)]
    made = {name + ".ogg" for name, _, _, _ in clips}
    for old in sorted(os.listdir(AUDIO)):
        if old not in made and os.path.splitext(old)[1] in (".wav", ".ogg"):
            os.remove(os.path.join(AUDIO, old))  # a clip no longer made, or the format it was made in before
    faults = []
    for serial, (name, samples, streaming, comment) in enumerate(clips, start=1):
        takes = 1 + len(TAKES.get(name, ()))
        fault = listen(name, len(samples), encode(name, samples, serial, streaming, comment, takes))
        if fault:
            faults.append("%s: %s" % (name, fault))
    total = sum(os.path.getsize(os.path.join(AUDIO, f)) for f in made)
    print("%d clips, %.1f kB" % (len(clips), total / 1024))
    for fault in faults:
        print("make_sounds: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
