"""Buttons: round or pill shapes with one white glyph; the pressed picture is the same button
15 % darker, moved 6 units down, without its shadow. Both pictures share one canvas so the
button does not jump sideways when pressed."""
from svgkit import *
from registry import picture

BTN = 200          # diameter of the round buttons
PAD = 10           # room for the outline and the shadow's blur


def _glyph_play(c, s):
    return poly([(c - s * 0.16, c - s * 0.25), (c - s * 0.16, c + s * 0.25), (c + s * 0.27, c)],
                fill=WHITE, stroke=NAVY, width=4)


def _glyph_home(c, s):
    s *= 0.68
    d = ("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        f(c), f(c - s * 0.45), f(c + s * 0.46), f(c - s * 0.02), f(c + s * 0.3), f(c - s * 0.02),
        f(c + s * 0.3), f(c + s * 0.42), f(c - s * 0.3), f(c + s * 0.42), f(c - s * 0.3), f(c - s * 0.02),
        f(c - s * 0.46), f(c - s * 0.02)))
    door = rect(c - s * 0.09, c + s * 0.14, s * 0.18, s * 0.28, r=4, fill=NAVY, opacity=0.35)
    return path(d, fill=WHITE, stroke=NAVY, width=4) + door


def _glyph_restart(c, s):
    import math
    r = s * 0.28
    # An open ring turning anticlockwise from the upper left, round the bottom, to the upper right,
    # with the arrow head at its end.
    a0, a1 = math.radians(-50), math.radians(220)
    x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
    x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
    d = "M%s,%s A%s,%s 0 1 0 %s,%s" % (f(x1), f(y1), f(r), f(r), f(x0), f(y0))
    ring = path(d, stroke=NAVY, width=s * 0.13 + 8) + path(d, stroke=WHITE, width=s * 0.13)
    tx, ty = math.sin(a0), -math.cos(a0)          # direction of travel at the end
    nx, ny = -ty, tx
    tip = (x0 + tx * s * 0.2, y0 + ty * s * 0.2)
    b1 = (x0 + nx * s * 0.14 - tx * s * 0.02, y0 + ny * s * 0.14 - ty * s * 0.02)
    b2 = (x0 - nx * s * 0.14 - tx * s * 0.02, y0 - ny * s * 0.14 - ty * s * 0.02)
    head = poly([tip, b1, b2], fill=WHITE, stroke=NAVY, width=4)
    return ring + head


def _glyph_more(c, s):
    return "".join(circle(c + dx * s * 0.26, c, s * 0.09, fill=WHITE, stroke=NAVY, width=4) for dx in (-1, 0, 1))


def _glyph_star(c, s):
    return rounded_star(c, c + s * 0.03, s * 0.42, s * 0.18, WHITE, stroke=NAVY, width=4)


def _glyph_sound(c, s, on):
    sp = poly([(c - s * 0.38, c - s * 0.12), (c - s * 0.22, c - s * 0.12), (c - s * 0.02, c - s * 0.32),
               (c - s * 0.02, c + s * 0.32), (c - s * 0.22, c + s * 0.12), (c - s * 0.38, c + s * 0.12)],
              fill=WHITE, stroke=NAVY, width=4)
    if on:
        waves = ""
        for k, r in enumerate((0.16, 0.3)):
            d = "M%s,%s A%s,%s 0 0 1 %s,%s" % (f(c + s * 0.08), f(c - s * r), f(s * r), f(s * r),
                                               f(c + s * 0.08), f(c + s * r))
            waves += path(d, stroke=NAVY, width=s * 0.07 + 8) + path(d, stroke=WHITE, width=s * 0.07)
        return sp + waves
    cross = ""
    for a, b in (((0.12, -0.14), (0.4, 0.14)), ((0.12, 0.14), (0.4, -0.14))):
        seg = [(c + s * a[0], c + s * a[1]), (c + s * b[0], c + s * b[1])]
        cross += line(seg, stroke=NAVY, width=s * 0.08 + 8) + line(seg, stroke=WHITE, width=s * 0.08)
    return sp + cross


def round_button(colour, glyph, pressed, size=BTN):
    w = size + 2 * PAD
    doc = Doc(w, w + 14)
    c = w / 2
    dy = 6 if pressed else 0
    fill = darker(colour, 0.15) if pressed else colour
    disc = circle(c, c + dy, size / 2 - OUTLINE / 2, fill=doc.vgrad(lighter(fill, 0.18), darker(fill, 0.08)),
                  stroke=NAVY)
    if not pressed:
        doc.add(doc.shadow(circle(c, c, size / 2)))
    doc.add(disc, highlight(c - size * 0.2, c - size * 0.22 + dy, size * 0.16, size * 0.08))
    doc.add(g(glyph(c, size), ty=dy))
    return doc


def pill_button(colour, label, font, pressed, width=340, height=140, size=64):
    w, h = width + 2 * PAD, height + 2 * PAD + 14
    doc = Doc(w, h)
    dy = 6 if pressed else 0
    fill = darker(colour, 0.15) if pressed else colour
    shape = rect(PAD, PAD + dy, width, height, r=height / 2, fill=doc.vgrad(lighter(fill, 0.18), darker(fill, 0.08)),
                 stroke=NAVY)
    if not pressed:
        doc.add(doc.shadow(rect(PAD, PAD, width, height, r=height / 2)))
    doc.add(shape, highlight(PAD + height * 0.45, PAD + height * 0.28 + dy, height * 0.22, height * 0.08, rotate=-10))
    baseline = PAD + dy + height / 2 + size * (0.36 if font == LATIN_FONT else 0.34)
    doc.add(text(w / 2, baseline, label, size, fill=WHITE, stroke=NAVY, width=10, font=font))
    return doc


ROUND = {
    "play": (LEAF, _glyph_play),
    "home": (SKY, _glyph_home),
    "restart": (LEAF, _glyph_restart),
    "more": (CORAL, _glyph_more),
    "review": (YELLOW, _glyph_star),
}


def _register_round(name, colour, glyph):
    picture("res/%s" % name)(lambda: round_button(colour, glyph, False))
    picture("res/%s2" % name)(lambda: round_button(colour, glyph, True))


for _name, (_colour, _glyph) in ROUND.items():
    _register_round(_name, _colour, _glyph)


def _sound(on):
    colour = CORAL if on else mix(NAVY, WHITE, 0.45)
    return round_button(colour, lambda c, s: _glyph_sound(c, s, on), False, size=130)


picture("res/soundon")(lambda: _sound(True))
picture("res/soundoff")(lambda: _sound(False))

PILLS = {
    "lateren": (mix(SKY, NAVY, 0.25), "Later", LATIN_FONT),
    "goreviewen": (LEAF, "Go!", LATIN_FONT),
    "laterchs": (mix(SKY, NAVY, 0.25), "以后再说", CHINESE_FONT),
    "goreviewchs": (LEAF, "去评价", CHINESE_FONT),
}


def _register_pill(name, colour, label, font):
    picture("res/%s" % name)(lambda: pill_button(colour, label, font, False))
    picture("res/%s2" % name)(lambda: pill_button(colour, label, font, True))


for _name, (_colour, _label, _font) in PILLS.items():
    _register_pill(_name, _colour, _label, _font)

# The pause panel's buttons, in the review prompt's pill family.
PAUSE_PILLS = {
    "resumeen": (LEAF, "Resume", LATIN_FONT),
    "pausehomeen": (mix(SKY, NAVY, 0.25), "Home", LATIN_FONT),
    "resumechs": (LEAF, "继续", CHINESE_FONT),
    "pausehomechs": (mix(SKY, NAVY, 0.25), "主页", CHINESE_FONT),
}

for _name, (_colour, _label, _font) in PAUSE_PILLS.items():
    _register_pill(_name, _colour, _label, _font)


@picture("res/focusring")
def focusring():
    # The keyboard focus's glow, cut in nine by the game: quarter rings at the corners, straight ring
    # pieces through the middle, so it fits round buttons, pills and icons alike.
    doc = Doc(128, 128)
    doc.add(circle(64, 64, 57, stroke=YELLOW, width=12, opacity=0.35))
    doc.add(circle(64, 64, 52, stroke=NAVY, width=14))
    doc.add(circle(64, 64, 52, stroke=YELLOW, width=8))
    doc.add(circle(64, 64, 51, stroke=WHITE, width=2, opacity=0.7))
    return doc
