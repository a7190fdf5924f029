"""A tiny deterministic synthesiser for the game's sounds (standard library only):
oscillators, envelopes, filtered noise, mixing, normalising and 16-bit WAV output."""

import math
import random
import struct
import wave
from array import array

RATE = 44100
TAU = 2.0 * math.pi
PEAK = 10 ** (-3.0 / 20.0)   # -3 dBFS

NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
              "A": 9, "A#": 10, "B": 11}


def note_hz(name):
    """'A4' -> 440.0; 'C#5' etc."""
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + NOTE_INDEX[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def buffer(seconds):
    return array("d", bytes(8 * int(round(seconds * RATE))))


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Mixes src into dst starting at `at` seconds; with wrap, a tail past the end
    continues at the start (for seamless loops)."""
    start = int(round(at * RATE))
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def tone(freq, seconds, wave_kind="sine", sweep_to=None, vibrato=0.0, vib_rate=5.5, harmonics=None):
    """An oscillator; freq glides exponentially to sweep_to over the note."""
    n = int(round(seconds * RATE))
    out = array("d", bytes(8 * n))
    phase = 0.0
    f_end = sweep_to if sweep_to else freq
    ratio = f_end / freq
    for i in range(n):
        t = i / RATE
        f = freq * ratio ** (i / max(1, n - 1))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * t)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(TAU * p)
        elif wave_kind == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif wave_kind == "square":   # a soft square: a few odd harmonics only
            v = (math.sin(TAU * p) + math.sin(3 * TAU * p) / 3 + math.sin(5 * TAU * p) / 5) * 0.8
        else:
            raise ValueError(wave_kind)
        if harmonics:
            for k, g in harmonics:
                v += g * math.sin(TAU * p * k)
        out[i] = v
    return out


def noise(seconds, seed, cutoff_from=4000.0, cutoff_to=None, highpass=0.0):
    """White noise through a one-pole low-pass whose cutoff moves, with an optional one-pole high-pass."""
    rnd = random.Random(seed)
    n = int(round(seconds * RATE))
    out = array("d", bytes(8 * n))
    lp = 0.0
    hp_prev_in = 0.0
    hp = 0.0
    c_to = cutoff_to if cutoff_to else cutoff_from
    ha = math.exp(-TAU * highpass / RATE) if highpass else 0.0
    for i in range(n):
        c = cutoff_from + (c_to - cutoff_from) * i / max(1, n - 1)
        a = 1.0 - math.exp(-TAU * c / RATE)
        lp += a * (rnd.uniform(-1.0, 1.0) - lp)
        v = lp
        if highpass:
            hp = ha * (hp + v - hp_prev_in)
            hp_prev_in = v
            v = hp
        out[i] = v
    return out


def envelope(sig, attack=0.005, decay=0.1, sustain=0.0, release=0.02, hold=0.0, curve=4.0):
    """Linear attack, `hold` seconds at full level, then an exponential decay towards
    sustain; the last `release` seconds fade to silence so nothing clicks."""
    n = len(sig)
    a_n = max(1, int(attack * RATE))
    h_n = int(hold * RATE)
    d_n = max(1, int(decay * RATE))
    r_n = max(1, int(release * RATE))
    for i in range(n):
        if i < a_n:
            e = i / a_n
        elif i < a_n + h_n:
            e = 1.0
        else:
            k = (i - a_n - h_n) / d_n
            e = sustain + (1.0 - sustain) * math.exp(-curve * k)
        if i > n - r_n:
            e *= (n - i) / r_n
        sig[i] *= e
    return sig


def scale(sig, g):
    for i in range(len(sig)):
        sig[i] *= g
    return sig


def fade(sig, fade_in=0.003, fade_out=0.01):
    n = len(sig)
    fi, fo = max(1, int(fade_in * RATE)), max(1, int(fade_out * RATE))
    for i in range(min(fi, n)):
        sig[i] *= i / fi
    for i in range(min(fo, n)):
        sig[n - 1 - i] *= i / fo
    return sig


def normalise(sig, peak=PEAK):
    m = max(1e-9, max(abs(v) for v in sig))
    return scale(sig, peak / m)


def soft_clip(sig, drive=1.0):
    for i in range(len(sig)):
        sig[i] = math.tanh(sig[i] * drive)
    return sig


def write_wav(path, sig):
    frames = bytearray()
    for v in sig:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
