"""A tiny pure-Python synthesiser for the game's sounds: oscillators, noise, envelopes and
biquad filters over lists of floats at 44.1 kHz. No samples from anywhere: every sound is made
from these. Randomness (noise) comes from a seeded generator, so the output never changes."""
import math
import random
import struct

RATE = 44100
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buf, sound, at=0.0, gain=1.0):
    start = int(round(at * RATE))
    end = min(len(buf), start + len(sound))
    for i in range(start, end):
        buf[i] += sound[i - start] * gain
    return buf


def osc(freq, seconds, shape="sine", vibrato=(0.0, 0.0), duty=0.5, phase=0.0):
    """freq is a number or a function of time in seconds; vibrato = (rate Hz, depth in semitones)."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    ph = phase
    vr, vd = vibrato
    fixed = not callable(freq)
    for i in range(n):
        t = i / RATE
        fr = freq if fixed else freq(t)
        if vd:
            fr *= 2 ** (vd * math.sin(TAU * vr * t) / 12)
        ph += fr / RATE
        ph -= math.floor(ph)
        if shape == "sine":
            v = math.sin(TAU * ph)
        elif shape == "square":
            v = 1.0 if ph < duty else -1.0
        elif shape == "tri":
            v = 4 * ph - 1 if ph < 0.5 else 3 - 4 * ph
        elif shape == "saw":
            v = 2 * ph - 1
        elif shape == "soft":            # three sine harmonics: a round, flute-like square
            v = math.sin(TAU * ph) + math.sin(3 * TAU * ph) / 3 + math.sin(5 * TAU * ph) / 5
            v *= 0.8
        else:
            raise ValueError("unknown oscillator shape %r" % shape)
        out[i] = v
    return out


def pulse(freq, seconds, duty=0.5, top=7000.0):
    """A square or pulse wave built from its harmonics up to `top` Hz (and never past Nyquist), each
    softened by a Lanczos factor: the buzz of a square without its aliasing and its ringing edges.
    freq is a number or a function of time."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    ph = 0.0
    fixed = not callable(freq)
    for i in range(n):
        fr = freq if fixed else freq(i / RATE)
        ph += fr / RATE
        ph -= math.floor(ph)
        count = max(1, int(min(top, RATE * 0.45) / fr))
        v = 0.0
        for h in range(1, count + 1):
            amp = math.sin(math.pi * h * duty) / h
            if amp:
                x = h / (count + 1)
                sigma = math.sin(math.pi * x) / (math.pi * x)
                v += amp * sigma * math.cos(TAU * h * (ph - duty / 2))
        out[i] = v * 4 / math.pi * 0.7
    return out


def noise(seconds, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def glide(f0, f1, seconds, curve=1.0):
    """A frequency that moves from f0 to f1 over the given time (exponentially, shaped by curve)."""
    def fn(t):
        x = min(1.0, t / seconds) ** curve
        return f0 * (f1 / f0) ** x
    return fn


def env(sound, attack=0.002, decay=0.0, sustain=1.0, release=0.01, hold=None, power=1.0):
    """Attack-decay-sustain-release; hold is when the release starts (default: so it ends at the end)."""
    n = len(sound)
    a, d, r = attack * RATE, decay * RATE, release * RATE
    h = (n - r) if hold is None else hold * RATE
    out = [0.0] * n
    for i in range(n):
        if i < a:
            g = i / a
        elif i < a + d:
            g = 1 - (1 - sustain) * (i - a) / d
        else:
            g = sustain
        if i >= h:
            g *= max(0.0, 1 - (i - h) / r) if r else 0.0
        out[i] = sound[i] * (g ** power if g > 0 else 0.0)
    return out


def decay_env(sound, tau, attack=0.002):
    """A struck sound: fast attack, exponential decay with time constant tau (seconds)."""
    a = attack * RATE
    return [s * (i / a if i < a else 1.0) * math.exp(-i / (tau * RATE)) for i, s in enumerate(sound)]


def biquad(sound, kind, freq, q=0.707):
    """RBJ biquad filter; freq may be a function of time (recomputed every 32 samples)."""
    out = [0.0] * len(sound)
    x1 = x2 = y1 = y2 = 0.0
    fixed = not callable(freq)
    coeffs = None
    for i, x in enumerate(sound):
        if coeffs is None or (not fixed and i % 32 == 0):
            fr = freq if fixed else freq(i / RATE)
            fr = max(20.0, min(fr, RATE * 0.45))
            w = TAU * fr / RATE
            cw, sw = math.cos(w), math.sin(w)
            alpha = sw / (2 * q)
            if kind == "low":
                b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            elif kind == "high":
                b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            elif kind == "band":
                b0, b1, b2 = alpha, 0.0, -alpha
            else:
                raise ValueError("unknown filter %r" % kind)
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
            coeffs = (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0)
        c0, c1, c2, d1, d2 = coeffs
        y = c0 * x + c1 * x1 + c2 * x2 - d1 * y1 - d2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def add(*sounds):
    n = max(len(s) for s in sounds)
    out = [0.0] * n
    for s in sounds:
        for i, v in enumerate(s):
            out[i] += v
    return out


def scale(sound, gain):
    return [v * gain for v in sound]


def edges(sound, fade_in=0.002, fade_out=0.008):
    """Short fades so that no sound starts or stops with a click."""
    n = len(sound)
    fi, fo = max(1, int(fade_in * RATE)), max(1, int(fade_out * RATE))
    out = list(sound)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        out[n - 1 - i] *= i / fo
    return out


def limit(sound, ceiling_db=-1.0, attack=0.002, release=0.04):
    """A gain rider that keeps every sample at or under the ceiling: the gain each sample needs, with
    linear ramps into each reduction (attack, looking ahead) and out of it (release), so loud
    transients are turned down smoothly instead of clipped."""
    c = 10 ** (ceiling_db / 20)
    g = [min(1.0, c / abs(v)) if v else 1.0 for v in sound]
    up, down = 1.0 / max(1, int(release * RATE)), 1.0 / max(1, int(attack * RATE))
    for i in range(len(g) - 2, -1, -1):
        g[i] = min(g[i], g[i + 1] + down)
    for i in range(1, len(g)):
        g[i] = min(g[i], g[i - 1] + up)
    return [v * k for v, k in zip(sound, g)]


def normalise(sound, peak_db=-3.0):
    peak = max(abs(v) for v in sound) or 1.0
    target = 10 ** (peak_db / 20)
    return [v * target / peak for v in sound]


def pcm16(sound):
    """Little-endian 16-bit samples, rounded the same way on every machine."""
    import array
    import sys
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in sound))
    if sys.byteorder == "big":
        data.byteswap()
    return data.tobytes()


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)
