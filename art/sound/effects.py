#!/usr/bin/python3
"""Recipes of the game's seventeen sound effects, one function each, synthesised from
oscillators and noise (see synth.py). All are 44.1 kHz, 16-bit, mono, peak -3 dBFS, with short
fades at both ends; all are shorter than 0.6 s except the new-record fanfare (about 1.3 s).

    /usr/bin/python3 art/sound/effects.py OUTDIR    writes OUTDIR/<name>.wav (tools/make-assets does this)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import *  # noqa: E402,F401,F403


def pushbutton():
    # A bright, short pop: a falling blip with a tiny tick on top.
    body = decay_env(osc(glide(1400, 700, 0.05), 0.07, "sine"), 0.018)
    tick = decay_env(biquad(noise(0.02, 1), "high", 3000), 0.003)
    return add(body, scale(tick, 0.3))


def hit():
    # A soft body thump with a dull noise crack.
    thump = decay_env(osc(glide(190, 55, 0.14), 0.26, "sine"), 0.07)
    crack = decay_env(biquad(noise(0.1, 2), "low", 1800), 0.02)
    return add(thump, scale(crack, 0.7))


def falloff():
    # A falling whistle, wobbling as it drops away.
    tone = osc(glide(1100, 160, 0.5, curve=1.3), 0.55, "soft", vibrato=(11, 0.6))
    return env(tone, attack=0.01, release=0.12)


def slide():
    # A quick rising glissando over a brushed whoosh: the ball rolling over to the next column.
    gl = env(osc(glide(330, 660, 0.26), 0.3, "tri"), attack=0.01, release=0.08)
    brush = env(biquad(noise(0.3, 3), "band", glide(600, 2400, 0.3), q=1.2), attack=0.03, release=0.12)
    return add(scale(gl, 0.6), scale(brush, 0.8))


def swipe():
    # Air cut by a fast hand: band-passed noise sweeping up and back down.
    def sweep(t):
        return 500 + 3500 * math.sin(math.pi * min(1.0, t / 0.2))
    s = biquad(noise(0.22, 4), "band", sweep, q=0.9)
    return env(s, attack=0.03, decay=0.0, release=0.13, power=1.5)


def sword():
    # A metallic ring: inharmonic partials with a bright scrape at the start.
    ring = add(*(decay_env(osc(fr, 0.5, "sine"), tau, attack=0.001) for fr, tau in
                 ((2380, 0.16), (3710, 0.11), (5230, 0.07), (1590, 0.2))))
    scrape = env(biquad(noise(0.12, 5), "high", glide(2500, 7000, 0.1)), attack=0.005, release=0.08)
    return add(scale(ring, 0.5), scale(scrape, 0.6))


def eat():
    # Two quick rising blips: a cheerful gulp.
    a = env(osc(glide(420, 840, 0.06), 0.07, "square", duty=0.3), attack=0.003, release=0.02)
    b = env(osc(glide(620, 1250, 0.08), 0.1, "square", duty=0.3), attack=0.003, release=0.04)
    out = silence(0.2)
    mix_into(out, biquad(a, "low", 3000), 0.0)
    mix_into(out, biquad(b, "low", 3500), 0.085)
    return out


def coinget():
    # The classic two-note chime, a fourth up.
    out = silence(0.42)
    mix_into(out, env(osc(midi_hz(83), 0.08, "square", duty=0.25), attack=0.002, release=0.01), 0.0)
    mix_into(out, decay_env(osc(midi_hz(88), 0.34, "square", duty=0.25), 0.11), 0.075)
    return biquad(out, "low", 5000)


def shorthit():
    # A tight smack for a landed punch.
    smack = decay_env(biquad(noise(0.06, 6), "band", 1400, q=0.8), 0.012, attack=0.001)
    body = decay_env(osc(glide(260, 90, 0.06), 0.12, "sine"), 0.035)
    return add(scale(smack, 1.2), body)


def powercry():
    # A rising battle shout: a buzzy voice climbing through two vowel resonances, plus a shimmer.
    f0 = glide(200, 420, 0.4, curve=0.7)
    voice = osc(f0, 0.55, "saw", vibrato=(7, 0.3))
    voice = add(biquad(voice, "band", glide(650, 900, 0.5), q=4), scale(biquad(voice, "band", 1700, q=5), 0.6))
    voice = env(voice, attack=0.03, release=0.15)
    shimmer = silence(0.55)
    for k, note in enumerate((72, 76, 79, 84)):
        mix_into(shimmer, decay_env(osc(midi_hz(note), 0.2, "tri"), 0.08), 0.05 + 0.08 * k, 0.35)
    return add(voice, shimmer)


def deathcry():
    # A falling "ohh": the voice drops, slows its wobble and fades.
    f0 = glide(420, 110, 0.5, curve=1.2)
    voice = osc(f0, 0.56, "saw", vibrato=(6, 0.5))
    voice = add(biquad(voice, "band", glide(800, 450, 0.5), q=4), scale(biquad(voice, "band", 1100, q=6), 0.5))
    return env(voice, attack=0.02, release=0.2)


def newrecord():
    # A short fanfare: three rising notes, then a held major chord with a sparkle.
    out = silence(1.3)
    for k, note in enumerate((72, 76, 79)):
        n = env(add(osc(midi_hz(note), 0.14, "square", duty=0.3), scale(osc(midi_hz(note), 0.14, "sine"), 0.8)),
                attack=0.004, release=0.04)
        mix_into(out, biquad(n, "low", 4000), 0.13 * k, 0.7)
    chord = silence(0.9)
    for note in (72, 76, 79, 84):
        mix_into(chord, osc(midi_hz(note), 0.9, "soft", vibrato=(5, 0.08)))
    mix_into(out, env(chord, attack=0.01, decay=0.2, sustain=0.6, release=0.45), 0.39, 0.45)
    for k, note in enumerate((91, 96, 100, 103)):
        mix_into(out, decay_env(osc(midi_hz(note), 0.25, "sine"), 0.07), 0.45 + 0.09 * k, 0.25)
    return out


def hup(f0, formant, bright, seed):
    """The hero's jump voice: a short voiced "hup" with a pitch flick upwards and a breathy start."""
    voice = osc(glide(f0, f0 * 1.35, 0.12), 0.19, "saw")
    body = add(scale(biquad(voice, "low", formant * 1.4), 0.7), scale(biquad(voice, "band", formant, q=3.0), 1.6),
               scale(biquad(voice, "band", formant * 1.9, q=4.0), bright))
    breath = env(biquad(noise(0.035, seed), "band", 1800, q=0.8), attack=0.002, release=0.025)
    return add(scale(breath, 0.12), env(body, attack=0.012, decay=0.05, sustain=0.7, release=0.08))


def manjump():
    return hup(150, 650, 0.5, 11)


def man2jump():
    return hup(190, 700, 0.55, 12)


def man3jump():
    return hup(240, 760, 0.6, 13)


def man4jump():
    return hup(300, 820, 0.7, 14)


def man5jump():
    return hup(370, 900, 0.8, 15)


EFFECTS = {fn.__name__: fn for fn in (pushbutton, hit, falloff, slide, swipe, sword, eat, coinget, shorthit,
                                      powercry, deathcry, newrecord, manjump, man2jump, man3jump, man4jump, man5jump)}


def render_pcm(name):
    if name not in EFFECTS:
        raise KeyError("no sound recipe named %r (known: %s)" % (name, ", ".join(EFFECTS)))
    return pcm16(edges(normalise(EFFECTS[name](), -3.0)))


if __name__ == "__main__":
    import wave
    if len(sys.argv) != 2:
        sys.exit("usage: effects.py OUTDIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    for name in EFFECTS:
        with wave.open(os.path.join(sys.argv[1], name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(render_pcm(name))
