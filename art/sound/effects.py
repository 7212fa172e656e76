#!/usr/bin/python3
"""Recipes of the game's seventeen sound effects, one function each, synthesised from
oscillators and noise (see synth.py). All are 44.1 kHz, 16-bit, mono, with short fades at both
ends; all are shorter than 0.6 s except the new-record fanfare (about 1.3 s).

Each effect is levelled by how loud it sounds, not by its peak: its loudest 400 ms (K-weighted, see
loudness.py) is brought to the target of its category, so a tap, a jump, a hit and a death sound as
loud as the others of their kind wherever they play. Peaks stay under -1 dBFS; where a percussive
transient would pass that, a smooth gain rider turns it down (synth.limit).

    /usr/bin/python3 art/sound/effects.py OUTDIR    writes OUTDIR/<name>.wav (tools/make-assets does this)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import *  # noqa: E402,F401,F403


def pushbutton():
    # A bright, short pop: a falling blip with a tiny tick on top and a round wooden body under it.
    blip = decay_env(osc(glide(1400, 700, 0.05), 0.11, "sine"), 0.03)
    knock = decay_env(osc(glide(520, 380, 0.04), 0.11, "sine"), 0.025)
    tick = decay_env(biquad(noise(0.02, 1), "high", 3000), 0.003)
    return add(blip, scale(knock, 0.6), scale(tick, 0.3))


def hit():
    # A soft body thump with a dull noise crack.
    thump = decay_env(osc(glide(190, 55, 0.14), 0.26, "sine"), 0.07)
    crack = decay_env(biquad(noise(0.1, 2), "low", 1800), 0.02)
    return add(thump, scale(crack, 0.7))


def falloff():
    # A falling whistle, wobbling as it drops away and fading into the distance: a round sine with a
    # touch of its octave, no buzz.
    f = glide(1100, 160, 0.5, curve=1.3)
    tone = add(osc(f, 0.55, "sine", vibrato=(11, 0.6)), scale(osc(lambda t: 2 * f(t), 0.55, "sine", vibrato=(11, 0.6)), 0.15))
    return env(decay_env(tone, 0.45, attack=0.01), attack=0.01, release=0.12)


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
                 ((2380, 0.2), (3710, 0.13), (5230, 0.08), (1590, 0.26), (1190, 0.22))))
    scrape = env(biquad(noise(0.12, 5), "high", glide(2500, 7000, 0.1)), attack=0.005, release=0.08)
    return add(scale(ring, 0.5), scale(scrape, 0.6))


def eat():
    # Two quick rising blips: a cheerful gulp.
    a = decay_env(pulse(glide(420, 840, 0.06), 0.07, duty=0.3, top=3000), 0.05, attack=0.003)
    b = decay_env(pulse(glide(620, 1250, 0.08), 0.1, duty=0.3, top=3500), 0.06, attack=0.003)
    out = silence(0.2)
    mix_into(out, env(a, attack=0.003, release=0.02), 0.0)
    mix_into(out, env(b, attack=0.003, release=0.04), 0.085)
    return out


def coinget():
    # The classic two-note chime, a fourth up.
    out = silence(0.42)
    mix_into(out, env(pulse(midi_hz(83), 0.08, duty=0.25, top=5000), attack=0.002, release=0.01), 0.0)
    mix_into(out, decay_env(pulse(midi_hz(88), 0.34, duty=0.25, top=5000), 0.11), 0.075)
    return out


def shorthit():
    # A tight smack for a landed punch, with a short thud of the body behind it.
    smack = decay_env(biquad(noise(0.08, 6), "band", 1400, q=0.8), 0.02, attack=0.001)
    body = decay_env(osc(glide(260, 90, 0.06), 0.16, "sine"), 0.05)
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
        n = env(add(pulse(midi_hz(note), 0.14, duty=0.3, top=4000), scale(osc(midi_hz(note), 0.14, "sine"), 0.8)),
                attack=0.004, release=0.04)
        mix_into(out, n, 0.13 * k, 0.7)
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

# Loudness targets by category (the loudest 400 ms, LUFS). The answers to a touch sit lowest, so a
# fast player's taps never tire; a death or a fall is the loudest, but at most 3 LU above a tap.
TARGETS = {"taps and buttons": -18.0, "jumps and swipes": -17.0, "hits and kills": -16.0, "deaths and falls": -16.0}
CATEGORY = {
    "pushbutton": "taps and buttons", "eat": "taps and buttons", "coinget": "taps and buttons",
    "newrecord": "taps and buttons",
    "swipe": "jumps and swipes", "slide": "jumps and swipes", "manjump": "jumps and swipes",
    "man2jump": "jumps and swipes", "man3jump": "jumps and swipes", "man4jump": "jumps and swipes",
    "man5jump": "jumps and swipes",
    "hit": "hits and kills", "shorthit": "hits and kills", "sword": "hits and kills", "powercry": "hits and kills",
    "falloff": "deaths and falls", "deathcry": "deaths and falls",
}
CEILING_DB = -1.0


def levelled(sound, target):
    """The sound at the target loudness, its peaks ridden under the ceiling. Turning peaks down takes a
    little loudness away, so the gain is found again from the ridden sound until it settles."""
    from loudness import max_momentary
    base = normalise(sound, -12.0)
    gain_db = target - max_momentary(base)
    out = base
    for _ in range(6):
        out = limit(scale(base, 10 ** (gain_db / 20)), CEILING_DB)
        miss = target - max_momentary(out)
        if abs(miss) < 0.05:
            break
        gain_db += miss
    return out


def render(name):
    if name not in EFFECTS:
        raise KeyError("no sound recipe named %r (known: %s)" % (name, ", ".join(EFFECTS)))
    return levelled(edges(EFFECTS[name]()), TARGETS[CATEGORY[name]])


def render_pcm(name):
    return pcm16(render(name))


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
