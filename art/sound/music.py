#!/usr/bin/python3
"""The background music: a cheerful 64-second loop in C major at 120 beats per minute, 32 bars in
four eight-bar sections: A (the tune over I-V-vi-IV), B (a new tune over IV-V-iii-vi, a walking
bass and held chords), A again dressed up (passing notes, the tune an octave higher, an arpeggio
over it) and a close that turns back to the start. Drums fill at the end of every fourth bar and
open up in B, and every note is played a touch differently each time, so no two bars are the same
samples. The file is exactly 32 bars long and is rendered as a circle: what rings past the last
bar line (the last notes' releases, the drums' tails, the low-pass filter's memory) sounds over the
first bar, so the loop plays on without a gap or a click.
Its level is fixed by loudness (the mean K-weighted loudness over the loop, see loudness.py): it
sits at the same level under the effects as before (the game plays it at volume 0.3).

    /usr/bin/python3 art/sound/music.py OUT.wav     (tools/make-assets encodes it to MP3)
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from loudness import mean_loudness  # noqa: E402
from synth import RATE, TAU, biquad, midi_hz, pcm16  # noqa: E402

BPM = 120
BEAT = 60.0 / BPM
BARS = 32
LENGTH = BARS * 4 * BEAT
# LUFS over the loop, as rendered: the MP3 encoding takes about 0.4 LU off, so the file the game
# plays measures -21.0, the level the 32-second loop had under the effects.
LOUDNESS = -20.6

# Chords: (bass root, triad).
C, G, AM, F = (48, (60, 64, 67)), (43, (59, 62, 67)), (45, (57, 60, 64)), (41, (57, 60, 65))
EM = (40, (59, 64, 67))
POP = [C, G, AM, F]

# Lead phrases: (start beat, length in beats, MIDI note) per bar.
A = [
    [(0, 1, 76), (1, 1, 79), (2, 1, 84), (3, 1, 79)],
    [(0, 1.5, 74), (1.5, 0.5, 76), (2, 1, 79), (3, 1, 74)],
    [(0, 1, 72), (1, 1, 76), (2, 1.5, 81), (3.5, 0.5, 79)],
    [(0, 1, 77), (1, 1, 76), (2, 2, 72)],
]
A2 = A[:3] + [[(0, 1, 77), (1, 0.5, 76), (1.5, 0.5, 74), (2, 2, 79)]]
# The B tune, over F G Em Am | F G C G: it climbs, then hands back to the A tune's opening E.
B = [
    [(0, 1.5, 81), (1.5, 0.5, 79), (2, 1, 77), (3, 1, 72)],
    [(0, 1.5, 79), (1.5, 0.5, 77), (2, 1, 74), (3, 1, 71)],
    [(0, 1, 76), (1, 1, 79), (2, 1, 83), (3, 1, 79)],
    [(0, 2, 81), (2, 1, 76), (3, 1, 72)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 84), (3, 0.5, 81), (3.5, 0.5, 84)],
    [(0, 1.5, 86), (1.5, 0.5, 84), (2, 1, 83), (3, 1, 79)],
    [(0, 1, 84), (1, 1, 79), (2, 1, 76), (3, 1, 79)],
    [(0, 1, 74), (1, 1, 79), (2, 2, 83)],
]
B_CHORDS = [F, G, EM, AM, F, G, C, G]
# The A tune again, with passing notes, then lifted an octave in its first bars.
A3 = [
    [(0, 0.5, 76), (0.5, 0.5, 77), (1, 1, 79), (2, 1, 84), (3, 0.5, 83), (3.5, 0.5, 79)],
    [(0, 1.5, 74), (1.5, 0.5, 76), (2, 0.5, 79), (2.5, 0.5, 81), (3, 1, 79)],
    [(0, 1, 72), (1, 1, 76), (2, 1.5, 81), (3.5, 0.5, 83)],
    [(0, 1, 84), (1, 1, 81), (2, 2, 77)],
]
A4 = [
    [(0, 1, 79), (1, 1, 84), (2, 1, 88), (3, 1, 84)],
    [(0, 1.5, 86), (1.5, 0.5, 83), (2, 1, 79), (3, 1, 74)],
    [(0, 1, 76), (1, 1, 81), (2, 1.5, 84), (3.5, 0.5, 83)],
    A2[3],
]
CLOSE = [
    [(0, 0.5, 84), (0.5, 0.5, 83), (1, 1, 79), (2, 0.5, 76), (2.5, 0.5, 79), (3, 1, 84)],
    [(0, 0.5, 86), (0.5, 0.5, 84), (1, 1, 83), (2, 2, 79)],
    [(0, 0.5, 81), (0.5, 0.5, 83), (1, 1, 84), (2, 0.5, 81), (2.5, 0.5, 79), (3, 1, 76)],
    [(0, 1, 77), (1, 1, 81), (2, 2, 79)],
]
# The last bar leads back into the first: the phrase ends on the tonic and a pickup to the opening E.
END = A[:3] + [[(0, 1, 77), (1, 1, 76), (2, 1.5, 72), (3.5, 0.5, 74)]]

# One row per bar: (section, lead phrase, chord).
SECTIONS = ([("A", bar, POP[i % 4]) for i, bar in enumerate(A + A2)]
            + [("B", bar, ch) for bar, ch in zip(B, B_CHORDS)]
            + [("A3", bar, POP[i % 4]) for i, bar in enumerate(A3 + A4)]
            + [("close", bar, POP[i % 4]) for i, bar in enumerate(CLOSE + END)])
assert len(SECTIONS) == BARS

BASS = [(0, 0.9, 0), (1.5, 0.45, 0), (2, 0.9, 0), (3, 0.45, 12), (3.5, 0.45, 7)]


def note(buf, start, seconds, freq, shape, gain, attack=0.01, release=0.08, vibrato=0.0):
    """Adds one enveloped note into buf; its release ends within `seconds` + release, wrapping past the
    loop's end into its start."""
    total = seconds + release
    i0 = int(round(start * RATE))
    n = int(round(total * RATE))
    a, r0 = attack * RATE, seconds * RATE
    ph = 0.0
    for k in range(n):
        i = (i0 + k) % len(buf)
        t = k / RATE
        fr = freq * (2 ** (vibrato * math.sin(TAU * 5.5 * t) / 12) if vibrato and t > 0.15 else 1.0)
        ph += fr / RATE
        ph -= math.floor(ph)
        if shape == "lead":
            v = math.sin(TAU * ph) + 0.33 * math.sin(3 * TAU * ph) + 0.15 * math.sin(5 * TAU * ph)
        elif shape == "tri":
            v = 4 * ph - 1 if ph < 0.5 else 3 - 4 * ph
        else:
            v = math.sin(TAU * ph)
        if k < a:
            g = k / a
        elif k < r0:
            g = 1.0 - 0.25 * min(1.0, (k - a) / (0.3 * RATE))
        else:
            g = 0.75 * (1 - (k - r0) / (release * RATE))
        buf[i] += v * g * gain


def drum(buf, start, kind, rnd):
    i0 = int(round(start * RATE))
    if kind == "kick":
        n = int(0.18 * RATE)
        ph = 0.0
        for k in range(n):
            t = k / RATE
            ph += (50 + 110 * math.exp(-t * 30)) / RATE
            buf[(i0 + k) % len(buf)] += math.sin(TAU * ph) * math.exp(-t * 18) * min(1.0, k / 40) * 0.9
    elif kind == "snare":
        n = int(0.12 * RATE)
        prev = 0.0
        for k in range(n):
            t = k / RATE
            x = rnd.uniform(-1, 1)
            prev = 0.6 * prev + 0.4 * x          # soften the noise a little
            tone = math.sin(TAU * 190 * t)
            buf[(i0 + k) % len(buf)] += (prev * 0.5 + tone * 0.2) * math.exp(-t * 30) * min(1.0, k / 20) * 0.5
    else:  # closed hat, or an open one that rings longer
        n = int((0.12 if kind == "open" else 0.04) * RATE)
        ring = 30 if kind == "open" else 90
        prev = 0.0
        for k in range(n):
            x = rnd.uniform(-1, 1)
            hp = x - prev                        # crude high-pass: a bright tick
            prev = x
            buf[(i0 + k) % len(buf)] += hp * math.exp(-k / RATE * ring) * min(1.0, k / 10) * 0.12


BASS_B = [(0, 0.45, 0), (0.5, 0.45, 12), (1, 0.45, 7), (1.5, 0.45, 12), (2, 0.45, 0), (2.5, 0.45, 12),
          (3, 0.45, 7), (3.5, 0.45, 4)]


def render():
    buf = [0.0] * int(round(LENGTH * RATE))
    rnd = random.Random(2024)
    feel = random.Random(7)       # the small differences of a played note: loudness and timing

    def played(gain):
        return gain * (0.9 + 0.2 * feel.random())

    def nudge():
        return (feel.random() - 0.5) * 0.008

    bar_s = 4 * BEAT
    for bar, (section, lead, (root, triad)) in enumerate(SECTIONS):
        t0 = bar * bar_s
        fill = bar % 4 == 3
        for b, length, n in lead:
            note(buf, t0 + b * BEAT + nudge(), length * BEAT * 0.92, midi_hz(n), "lead", played(0.32),
                 attack=0.012, release=0.09, vibrato=0.12 if length >= 1.5 else 0.0)
        if section == "B":
            for b, length, off in BASS_B:
                note(buf, t0 + b * BEAT, length * BEAT, midi_hz(root + off), "tri", played(0.3), attack=0.006, release=0.04)
            # Held chords instead of stabs: the B section breathes.
            for n in triad:
                note(buf, t0, 3.8 * BEAT, midi_hz(n), "sine", 0.045, attack=0.08, release=0.2)
        else:
            for b, length, off in BASS:
                note(buf, t0 + b * BEAT, length * BEAT, midi_hz(root + off), "tri", played(0.38), attack=0.006, release=0.05)
            for b in (0.5, 1.5, 2.5, 3.5):
                for n in triad:
                    note(buf, t0 + b * BEAT, 0.16, midi_hz(n), "sine", played(0.07), attack=0.004, release=0.06)
        if section == "A3":
            # A light arpeggio an octave over the chord, in eighths.
            for k in range(8):
                n = triad[(0, 1, 2, 1)[k % 4]] + 12
                note(buf, t0 + k * BEAT / 2, 0.12, midi_hz(n), "tri", played(0.05), attack=0.004, release=0.05)
        drum(buf, t0, "kick", rnd)
        drum(buf, t0 + 2 * BEAT, "kick", rnd)
        if section in ("B", "A3"):
            drum(buf, t0 + 2.5 * BEAT, "kick", rnd)
        drum(buf, t0 + 1 * BEAT, "snare", rnd)
        drum(buf, t0 + 3 * BEAT, "snare", rnd)
        if fill:
            for b in (3.5, 3.75):
                drum(buf, t0 + b * BEAT, "snare", rnd)
        for h in range(8):
            open_hat = section == "B" and h % 2 == 1
            drum(buf, t0 + h * BEAT / 2, "open" if open_hat else "hat", rnd)
    # A gentle low-pass takes the edge off the additive lead and the hats. Run over two turns of the
    # loop and kept from the second, the filter enters the loop with the memory of its end.
    twice = biquad(buf + buf, "low", 9000)
    return twice[len(buf):]


def render_pcm():
    # No fades at the ends: the loop is continuous, and a fade would be a dip at every turn.
    music = render()
    gain = 10 ** ((LOUDNESS - mean_loudness(music)) / 20)
    return pcm16([v * gain for v in music])


if __name__ == "__main__":
    import wave
    if len(sys.argv) != 2:
        sys.exit("usage: music.py OUT.wav")
    with wave.open(sys.argv[1], "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(render_pcm())
