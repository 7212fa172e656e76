#!/usr/bin/python3
"""Loudness of the game's sounds as a listener hears them: K-weighted (the two-stage filter of
ITU-R BS.1770: a high shelf for the head's boost of the treble, a high-pass for the ear's loss of
the lowest bass) and averaged over 400 ms, the "momentary loudness" of EBU R128, in LUFS.

An effect's level is its loudest 400 ms window (the window slides in 10 ms steps over the sound
with silence on both sides, so an effect shorter than the window is measured with the silence
around it, as a player hears it); the music's is its mean over the whole loop.

    /usr/bin/python3 art/sound/loudness.py FILE.wav ...    prints each file's loudest 400 ms, its
                                                           mean loudness and its peak
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import RATE  # noqa: E402

WINDOW = 0.4
STEP = 0.01


def _biquad_run(x, b0, b1, b2, a1, a2):
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def k_weight(sound, rate=RATE):
    """The BS.1770 pre-filter, its coefficients derived for this sample rate."""
    # Stage 1: high shelf, about +4 dB above 2 kHz.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    # Stage 2: high-pass at about 38 Hz.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high = (1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return _biquad_run(_biquad_run(sound, *shelf), *high)


def _lufs(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else float("-inf")


def max_momentary(sound, rate=RATE):
    """The loudest 400 ms window of K-weighted sound, in LUFS."""
    w = int(round(WINDOW * rate))
    step = int(round(STEP * rate))
    sq = [v * v for v in k_weight(list(sound) + [0.0] * w, rate)]
    # Running sums: the window [end - w, end) for ends from one step in to past the sound's end.
    prefix = [0.0]
    for v in sq:
        prefix.append(prefix[-1] + v)
    best = 0.0
    for end in range(step, len(sq) + 1, step):
        s = prefix[end] - prefix[max(0, end - w)]
        best = max(best, s)
    return _lufs(best / w)


def mean_loudness(sound, rate=RATE):
    """K-weighted mean loudness over the whole sound (ungated), in LUFS: the level of a loop."""
    kw = k_weight(sound, rate)
    return _lufs(sum(v * v for v in kw) / len(kw))


def peak_db(sound):
    peak = max(abs(v) for v in sound)
    return 20 * math.log10(peak) if peak > 0 else float("-inf")


def read_wav(path):
    import array
    import wave
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError("%s: expected 16-bit mono, got %d-byte samples and %d channels"
                             % (path, w.getsampwidth(), w.getnchannels()))
        rate = w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [v / 32768.0 for v in data], rate


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: loudness.py FILE.wav ...")
    print("%-24s %12s %12s %10s" % ("file", "max 400 ms", "mean", "peak"))
    for path in sys.argv[1:]:
        snd, rate = read_wav(path)
        print("%-24s %8.1f LUFS %7.1f LUFS %6.1f dBFS" % (os.path.basename(path), max_momentary(snd, rate),
                                                         mean_loudness(snd, rate), peak_db(snd)))
