"""The game's music: a gentle marimba tune over bass, soft chord plucks and light drums.

16 bars of 4/4 at 120 beats a minute = exactly 32 s. Every note's tail that runs past
the end is mixed into the start, so the file loops without a seam."""

from synth import RATE, add, buffer, envelope, noise, normalise, note_hz, tone

BPM = 120
EIGHTH = 60.0 / BPM / 2
BAR = EIGHTH * 8

# One chord per bar: the tune's four phrases.
CHORDS = ["C", "Am", "F", "G",
          "C", "Am", "F", "G",
          "F", "G", "Em", "Am",
          "F", "G", "C", "G"]

CHORD_NOTES = {
    "C": ("C", "E", "G"),
    "Am": ("A", "C", "E"),
    "F": ("F", "A", "C"),
    "G": ("G", "B", "D"),
    "Em": ("E", "G", "B"),
}

# The tune, bar by bar: (note or "-" for a rest, length in eighths); each bar adds up to 8.
PHRASE_A = [
    [("E5", 2), ("G5", 2), ("C6", 2), ("G5", 1), ("E5", 1)],
    [("A5", 2), ("E5", 2), ("C5", 2), ("E5", 2)],
    [("F5", 2), ("A5", 2), ("C6", 3), ("A5", 1)],
    [("G5", 3), ("F5", 1), ("E5", 2), ("D5", 2)],
]
PHRASE_A2 = PHRASE_A[:3] + [[("G5", 2), ("B5", 2), ("D6", 2), ("B5", 2)]]
PHRASE_B = [
    [("C6", 1), ("A5", 1), ("F5", 2), ("A5", 1), ("C6", 1), ("D6", 2)],
    [("B5", 1), ("G5", 1), ("D5", 2), ("G5", 1), ("B5", 1), ("D6", 2)],
    [("E6", 2), ("D6", 1), ("B5", 1), ("G5", 2), ("B5", 2)],
    [("C6", 3), ("B5", 1), ("A5", 2), ("E5", 2)],
]
PHRASE_C = [
    [("A5", 2), ("C6", 2), ("F5", 2), ("A5", 2)],
    [("B5", 2), ("D6", 2), ("G5", 2), ("B5", 2)],
    [("C6", 4), ("G5", 2), ("E5", 2)],
    [("D5", 2), ("G5", 2), ("B5", 2), ("D5", 1), ("-", 1)],
]
MELODY = PHRASE_A + PHRASE_A2 + PHRASE_B + PHRASE_C

_cache = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def marimba(name, eighths):
    f = note_hz(name)
    length = eighths * EIGHTH + 0.35
    return cached(("m", name, eighths), lambda: envelope(
        tone(f, length, "sine", harmonics=[(4.0, 0.22), (2.0, 0.08)]), 0.003, 0.45, release=0.08, curve=4.5))


def bass(name):
    f = note_hz(name)
    return cached(("b", name), lambda: envelope(
        tone(f, EIGHTH * 2, "triangle"), 0.01, 0.35, sustain=0.35, release=0.06))


def pluck(name):
    f = note_hz(name)
    return cached(("p", name), lambda: envelope(
        tone(f, 0.3, "sine", harmonics=[(2.0, 0.15)]), 0.004, 0.12, release=0.05))


def kick():
    return cached("kick", lambda: envelope(tone(140, 0.22, "sine", sweep_to=45), 0.002, 0.1, release=0.04))


def snare():
    def make():
        s = envelope(noise(0.16, 21, 5000, 2500, highpass=900), 0.002, 0.05, release=0.04)
        add(s, envelope(tone(210, 0.08, "sine", sweep_to=160), 0.002, 0.03, release=0.02), 0, 0.5)
        return s
    return cached("snare", make)


def hat():
    return cached("hat", lambda: envelope(noise(0.05, 33, 11000, highpass=6000), 0.001, 0.015, release=0.015))


def music_loop():
    total = BAR * len(CHORDS)
    out = buffer(total)
    # tune
    for bar, notes in enumerate(MELODY):
        t = bar * BAR
        for name, eighths in notes:
            if name != "-":
                add(out, marimba(name, eighths), t, 0.5, wrap=True)
            t += eighths * EIGHTH
    # a quiet echo of the tune an octave lower in the second half, for a fuller sound
    for bar, notes in enumerate(MELODY[8:], start=8):
        t = bar * BAR + EIGHTH
        for name, eighths in notes:
            if name != "-":
                low = name[:-1] + str(int(name[-1]) - 1)
                add(out, marimba(low, eighths), t, 0.14, wrap=True)
            t += eighths * EIGHTH
    for bar, chord in enumerate(CHORDS):
        t0 = bar * BAR
        root, third, fifth = CHORD_NOTES[chord]
        # bass: root, fifth, root up an octave, fifth
        for k, name in enumerate((root + "2", fifth + "2", root + "3", fifth + "2")):
            add(out, bass(name), t0 + k * 2 * EIGHTH, 0.55, wrap=True)
        # chord plucks on the off-beats
        for k in (1, 3, 5, 7):
            for name in (root + "4", third + "4", fifth + "4"):
                add(out, pluck(name), t0 + k * EIGHTH, 0.07, wrap=True)
        # drums: lighter in the first phrase
        for beat in range(4):
            tb = t0 + beat * 2 * EIGHTH
            if beat in (0, 2):
                add(out, kick(), tb, 0.5, wrap=True)
            elif bar >= 4:
                add(out, snare(), tb, 0.18, wrap=True)
        for k in range(8):
            add(out, hat(), t0 + k * EIGHTH, 0.06 if k % 2 == 0 else 0.1, wrap=True)
    assert len(out) == int(round(32.0 * RATE))
    return normalise(out)
