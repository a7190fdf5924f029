#!/usr/bin/env python3
"""Synthesises the game's sound effects (WAV) and its music loop (OGG Vorbis through sox).

usage: sounds.py OUT_SOUNDS_DIR WORK_DIR [NAME_FILTER]
"""

import math
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import (add, buffer, envelope, fade, noise, normalise, note_hz,  # noqa: E402
                   soft_clip, tone, write_wav)
from music import music_loop  # noqa: E402


def finish(sig, fade_out=0.02):
    return normalise(fade(sig, 0.003, fade_out))


def button_click():
    """A soft pop: a short sine that drops in pitch, with a little breath of noise."""
    out = buffer(0.09)
    add(out, envelope(tone(880, 0.09, sweep_to=420), 0.002, 0.03, release=0.02))
    add(out, envelope(noise(0.03, 1, 3000), 0.001, 0.008, release=0.01), gain=0.15)
    return finish(out)


def wave_open():
    """A rising fanfare: a bright arpeggio up to a held, shimmering top note."""
    out = buffer(0.82)
    notes = ["C5", "E5", "G5", "C6"]
    for i, n in enumerate(notes):
        at = i * 0.1
        length = 0.16 if i < 3 else 0.62
        f = note_hz(n)
        v = tone(f, length, "square", vibrato=0.004 if i == 3 else 0.0)
        add(out, envelope(v, 0.006, 0.25 if i == 3 else 0.08, sustain=0.35 if i == 3 else 0.2,
                          release=0.12 if i == 3 else 0.03), at, 0.35)
        add(out, envelope(tone(f * 2, length, "sine"), 0.004, 0.1, release=0.03), at, 0.2)
    for n in ("E5", "G5"):   # a chord under the top note
        add(out, envelope(tone(note_hz(n), 0.5, "triangle"), 0.02, 0.3, 0.3, release=0.14), 0.3, 0.25)
    return finish(out, 0.06)


def merge():
    """A sparkly whoosh: rising filtered noise with little bell twinkles climbing on top."""
    out = buffer(0.6)
    whoosh = noise(0.6, 7, 600, 6000, highpass=300)
    n = len(whoosh)
    for i in range(n):
        x = i / n
        whoosh[i] *= math.sin(math.pi * x) ** 1.5
    add(out, whoosh, 0, 0.9)
    rnd = random.Random(3)
    for k in range(9):
        at = 0.04 + k * 0.055 + rnd.uniform(0.0, 0.015)
        f = 1200 * 2 ** (k / 6.0) * rnd.choice((1.0, 1.25, 1.5))
        add(out, envelope(tone(f, 0.12, "sine", harmonics=[(2.76, 0.3)]), 0.002, 0.05, release=0.03),
            at, 0.35)
    return finish(out, 0.05)


def block_move():
    """A soft swish: band-limited noise swelling and fading."""
    sig = noise(0.16, 11, 900, 2500, highpass=250)
    n = len(sig)
    for i in range(n):
        sig[i] *= math.sin(math.pi * i / n) ** 2
    return finish(sig)


def slime_die():
    """A squishy splat: a wobbling low tone that drops, with a wet noise burst."""
    out = buffer(0.36)
    body = tone(320, 0.36, "sine", sweep_to=70, vibrato=0.12, vib_rate=28)
    add(out, envelope(body, 0.004, 0.14, release=0.05), 0, 0.8)
    add(out, envelope(noise(0.2, 5, 1800, 500), 0.002, 0.05, release=0.04), 0, 0.6)
    add(out, envelope(tone(160, 0.08, "sine", sweep_to=420), 0.002, 0.03, release=0.02), 0.02, 0.3)
    return finish(soft_clip(out, 1.4), 0.05)


def game_over():
    """A sad, gently descending jingle that ends on a low, wobbling note."""
    out = buffer(1.25)
    seq = [("G4", 0.0, 0.3), ("F#4", 0.25, 0.3), ("F4", 0.5, 0.3), ("E4", 0.75, 0.5)]
    for name, at, length in seq:
        f = note_hz(name)
        last = name == "E4"
        v = tone(f, length, "triangle", vibrato=0.012 if last else 0.0, vib_rate=6)
        add(out, envelope(v, 0.01, 0.4 if last else 0.2, sustain=0.3, release=0.15 if last else 0.05), at, 0.6)
        add(out, envelope(tone(f / 2, length, "sine"), 0.01, 0.3, 0.2, release=0.08), at, 0.35)
    return finish(out, 0.12)


def merge_pop():
    """Two blocks merging: a round bubble pop that rises."""
    out = buffer(0.14)
    add(out, envelope(tone(420, 0.14, "sine", sweep_to=980), 0.002, 0.05, release=0.03))
    add(out, envelope(tone(840, 0.1, "sine", sweep_to=1960), 0.002, 0.03, release=0.02), 0, 0.25)
    return finish(out)


def heal():
    """A warm shimmer: a quick major arpeggio with a soft chorus."""
    out = buffer(0.62)
    for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        f = note_hz(n)
        for det in (0.997, 1.003):
            add(out, envelope(tone(f * det, 0.34, "sine"), 0.01, 0.18, release=0.08), i * 0.06, 0.3)
    return finish(out, 0.08)


def hit_alarm():
    """Health lost: two soft alarm beeps, high then lower."""
    out = buffer(0.36)
    for at, f in ((0.0, 988.0), (0.17, 740.0)):
        add(out, envelope(tone(f, 0.15, "square"), 0.004, 0.2, sustain=0.6, release=0.03), at, 0.6)
    return finish(out)


def slime_saved():
    """A cheerful little hop: two quick rising blips."""
    out = buffer(0.3)
    add(out, envelope(tone(note_hz("E6"), 0.1, "triangle", sweep_to=note_hz("G6")), 0.003, 0.05, release=0.02), 0, 0.6)
    add(out, envelope(tone(note_hz("A6"), 0.18, "triangle", sweep_to=note_hz("C7")), 0.003, 0.08, release=0.04), 0.09, 0.6)
    return finish(out, 0.04)


def trap_repair():
    """A trap mended: a soft knock followed by a bright chime."""
    out = buffer(0.5)
    add(out, envelope(tone(180, 0.1, "sine", sweep_to=90), 0.002, 0.03, release=0.02), 0, 0.7)
    add(out, envelope(noise(0.06, 9, 1200), 0.001, 0.015, release=0.01), 0, 0.3)
    for f, g in ((note_hz("G5"), 0.4), (note_hz("D6"), 0.3)):
        add(out, envelope(tone(f, 0.42, "sine", harmonics=[(2.0, 0.2), (3.01, 0.1)]), 0.003, 0.16, release=0.06),
            0.06, g)
    return finish(out, 0.06)


def _merge_chime(top, seconds, body_gain=1.0):
    """A merge: a round bubble pop that rises to `top`, with a bell ping on `top`."""
    out = buffer(seconds)
    f = note_hz(top)
    add(out, envelope(tone(f / 2.2, 0.12, "sine", sweep_to=f), 0.002, 0.05, release=0.03), 0, 0.8 * body_gain)
    add(out, envelope(tone(f, seconds - 0.04, "sine", harmonics=[(2.0, 0.25), (3.01, 0.08)]),
                      0.003, seconds * 0.4, release=0.04), 0.04, 0.45)
    return out


def merge_2():
    """A level-2 merge: a pop that rises to G5."""
    return finish(_merge_chime("G5", 0.2), 0.03)


def merge_3():
    """A level-3 merge: the same pop a fourth higher, to C6, with a fifth above it."""
    out = _merge_chime("C6", 0.24)
    add(out, envelope(tone(note_hz("G6"), 0.16, "sine"), 0.003, 0.07, release=0.03), 0.07, 0.2)
    return finish(out, 0.03)


def merge_complete():
    """A completing merge: the pop up to E6, then a sparkling C major arpeggio that rings on."""
    out = _merge_chime("E6", 0.56)
    for i, n in enumerate(["G6", "C7", "E7"]):
        f = note_hz(n)
        add(out, envelope(tone(f, 0.3, "sine", harmonics=[(2.76, 0.2)]), 0.003, 0.14, release=0.06),
            0.08 + i * 0.06, 0.3)
    return finish(out, 0.06)


def new_best():
    """A new best: a quick upbeat fanfare, G5 C6 E6, up to a held, twinkling G6."""
    out = buffer(0.9)
    seq = [("G5", 0.0, 0.1), ("C6", 0.09, 0.1), ("E6", 0.18, 0.1), ("G6", 0.27, 0.6)]
    for name, at, length in seq:
        f = note_hz(name)
        last = name == "G6"
        v = tone(f, length, "square", vibrato=0.005 if last else 0.0)
        add(out, envelope(v, 0.005, 0.3 if last else 0.06, sustain=0.3 if last else 0.2,
                          release=0.15 if last else 0.02), at, 0.3)
        add(out, envelope(tone(f * 2, length, "sine"), 0.004, 0.12, release=0.03), at, 0.15)
    rnd = random.Random(17)
    for k in range(6):   # twinkles over the held note
        f = note_hz("G6") * rnd.choice((1.5, 2.0, 2.5))
        add(out, envelope(tone(f, 0.1, "sine"), 0.002, 0.04, release=0.03), 0.34 + k * 0.08, 0.18)
    return finish(out, 0.08)


def board_rescue():
    """The board set free: a soft glassy sweep that rises into an open fifth."""
    out = buffer(0.62)
    sweep = noise(0.4, 21, 500, 5000, highpass=400)
    n = len(sweep)
    for i in range(n):
        sweep[i] *= math.sin(math.pi * i / n) ** 2
    add(out, sweep, 0, 0.5)
    add(out, envelope(tone(note_hz("C5"), 0.3, "triangle", sweep_to=note_hz("C6")), 0.01, 0.2, sustain=0.4,
                      release=0.05), 0, 0.35)
    for f in (note_hz("C6"), note_hz("G6")):
        add(out, envelope(tone(f, 0.34, "sine", harmonics=[(2.0, 0.15)]), 0.004, 0.16, release=0.08), 0.26, 0.3)
    return finish(out, 0.06)


EFFECTS = {
    "button_click": button_click,
    "wave_open": wave_open,
    "merge": merge,
    "block_move": block_move,
    "slime_die": slime_die,
    "game_over": game_over,
    "merge_pop": merge_pop,
    "heal": heal,
    "hit_alarm": hit_alarm,
    "slime_saved": slime_saved,
    "trap_repair": trap_repair,
    "merge_2": merge_2,
    "merge_3": merge_3,
    "merge_complete": merge_complete,
    "new_best": new_best,
    "board_rescue": board_rescue,
}


def main():
    out_dir, work_dir = sys.argv[1], sys.argv[2]
    name_filter = sys.argv[3] if len(sys.argv) > 3 else ""
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    count = 0
    for name, make in EFFECTS.items():
        if name_filter in name:
            write_wav(os.path.join(out_dir, name + ".wav"), make())
            count += 1
    if name_filter in "music_loop":
        wav = os.path.join(work_dir, "music_loop.wav")
        write_wav(wav, music_loop())
        # -R: repeatable output (fixed stream serial number), so a rebuild gives the same file.
        subprocess.run(["sox", "-R", wav, "-C", "3", os.path.join(out_dir, "music_loop.ogg")], check=True)
        count += 1
    print(f"sounds: {count} files in {out_dir}")


if __name__ == "__main__":
    main()
