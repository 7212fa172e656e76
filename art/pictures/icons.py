"""The eight game icons (440 x 440 rounded squares, the game's motif in the upper part, the
lower 140 units calm for the title label the game draws 80 units above the bottom edge), and
the app icon."""
from svgkit import *
from registry import picture
import chars
import game1
import game2
import game6

SIZE = 440
R = 70


def frame(doc, top, bottom, motif):
    inner = [rect(10, 6, 420, 420, r=R, fill=doc.vgrad(top, bottom))]
    # The calm band behind the label: one darker tint, no detail.
    band = ("M10,300 L430,300 L430,%s A%s,%s 0 0 1 %s,426 L%s,426 A%s,%s 0 0 1 10,%s Z"
            % (f(426 - R), R, R, f(430 - R), f(10 + R), R, R, f(426 - R)))
    clip = "iconclip"
    doc.defs[("clip", clip)] = (clip, '<clipPath id="%s"><rect x="10" y="6" width="420" height="420" rx="%s"/></clipPath>'
                                % (clip, R))
    body = ['<g clip-path="url(#%s)">%s%s</g>' % (clip, "".join(inner), motif),
            path(band, fill=darker(bottom, 0.25), opacity=0.55),
            rect(10, 6, 420, 420, r=R, stroke=NAVY),
            highlight(90, 50, 60, 18, rotate=-12)]
    doc.add(doc.shadow(rect(10, 6, 420, 420, r=R)))
    doc.add(*body)
    return doc


def icon1(doc):
    m = [rect(130 + k * 60, 190, 60, 70, fill=game1.SAND, stroke=game1.SAND_DARK, width=3) for k in range(3)]
    m += [g(game1.slash(doc, 2), tx=20, ty=90, scale=0.85)]
    m += [g(game1.hero_body(doc, "left", 2), tx=176, ty=62, scale=1.25)]
    return frame(doc, mix(NIGHT, BERRY, 0.2), NIGHT, "".join(m))


def icon2(doc):
    m = [rect(10, 6, 420, 50, fill=game2.GRASS), g(game2.pig(doc), tx=160, ty=70, scale=0.95),
         g(game2.crow(doc, 1), tx=420, ty=180, sx=-0.6, sy=0.6), g(game2.star(doc), tx=40, ty=160, scale=0.8)]
    return frame(doc, mix(SKY, WHITE, 0.2), SKY, "".join(m))


def icon3(doc):
    m = [rect(10, 250, 420, 40, fill="#C98B4F", stroke=NAVY, width=4),
         chars.dragon(doc, 310, 222, 0.9), chars.striped_ball(doc, (150, 150), 56)]
    return frame(doc, mix(CORAL, YELLOW, 0.4), mix(CORAL, BERRY, 0.2), "".join(m))


def icon4(doc):
    step = mix(WHITE, NAVY, 0.35)
    m = []
    for k, (x, y) in enumerate(((60, 250), (150, 200), (240, 150), (150, 100), (240, 50))):
        m.append(rect(x, y, 110, 36, r=8, fill=step, stroke=NAVY, width=5))
    m.append(chars.step_hero(doc, 205, 110, 0.75))
    m.append(path("M10,300 Q60,240 100,290 Q150,230 200,290 Q260,220 300,290 Q360,240 430,300 Z", fill=CORAL))
    return frame(doc, mix(BERRY, NIGHT, 0.3), mix(CORAL, BERRY, 0.4), "".join(m))


def icon5(doc):
    m = [chars.coin(doc, 90, 100), chars.coin(doc, 350, 80), chars.coin(doc, 330, 230, 22),
         chars.flyer(doc, 210, 170, 1.3)]
    m += [circle(x, y, 4, fill=WHITE, opacity=0.8) for x, y in ((60, 220), (140, 40), (400, 150), (250, 50))]
    return frame(doc, darker(NIGHT, 0.2), mix(NIGHT, TEAL, 0.35), "".join(m))


def icon6(doc):
    m = [rect(40, 200, 110, 100, fill=NAVY), rect(300, 200, 100, 100, fill=NAVY),
         rect(338, 200, 24, 8, fill=BERRY), rect(150, 194, 150, 8, fill=WHITE),
         g(game6.ball(doc, c=52, r=46), tx=46, ty=94)]
    return frame(doc, mix(TEAL, SKY, 0.35), TEAL, "".join(m))


def icon7(doc):
    m = [chars.pixel_grid(chars.PIXEL_SPIKES * 1, chars.PIXEL_PALETTE, 14, 0, 6),
         chars.pixel_grid(chars.PIXEL_HERO, chars.PIXEL_PALETTE, 14, 60, 100),
         chars.pixel_grid(chars.PIXEL_SWORD, chars.PIXEL_PALETTE, 14, 200, 110),
         chars.pixel_grid(["  kkkk  ", " kppppk ", "kpwkpwkk", "kppppppk", " kkkkkk "], chars.PIXEL_PALETTE, 14, 300, 210)]
    return frame(doc, mix(LEAF, SKY, 0.3), mix(LEAF, TEAL, 0.3), "".join(m))


def icon8(doc):
    plat = ["kkkkkkkkkk", "kggggggggk", "kooooooook", " kkkkkkkk "]
    m = [chars.pixel_grid(plat, chars.PIXEL_PALETTE, 14, 30, 240),
         chars.pixel_grid(plat, chars.PIXEL_PALETTE, 14, 260, 150),
         chars.pixel_grid(chars.PIXEL_HERO, chars.PIXEL_PALETTE, 12, 150, 60),
         chars.pixel_grid(["y", "y", " ", "y"], chars.PIXEL_PALETTE, 12, 130, 200)]
    m.append(chars.pixel_grid([" y ", "yyy", " y "], chars.PIXEL_PALETTE, 12, 330, 60))
    return frame(doc, mix(SKY, CREAM, 0.3), mix(SKY, TEAL, 0.3), "".join(m))


for _n, _fn in enumerate((icon1, icon2, icon3, icon4, icon5, icon6, icon7, icon8), start=1):
    picture("res/gameicon%d" % _n)(lambda fn=_fn: fn(Doc(SIZE, SIZE)))


def _appicon_marks(doc):
    """The app icon's motif: eight coloured dots, one for each game, around a big tap mark, all within
    192 units of the centre of a 512 canvas."""
    import math
    colours = (CORAL, YELLOW, LEAF, SKY, BERRY, CREAM, mix(LEAF, SKY, 0.5), mix(CORAL, YELLOW, 0.5))
    for k, col in enumerate(colours):
        a = math.radians(k * 45 - 90)
        doc.add(circle(256 + 150 * math.cos(a), 256 + 150 * math.sin(a), 38, fill=col, stroke=NAVY, width=8))
    doc.add(circle(256, 256, 78, fill=doc.vgrad(lighter(YELLOW, 0.3), YELLOW), stroke=NAVY, width=10))
    doc.add(highlight(234, 226, 26, 12))


APPICON_TOP, APPICON_BOTTOM = lighter(TEAL, 0.25), darker(TEAL, 0.1)


@picture("res/appicon")
def appicon():
    # The desktop icon: the motif on a teal rounded square.
    doc = Doc(512, 512)
    doc.add(rect(16, 16, 480, 480, r=110, fill=doc.vgrad(APPICON_TOP, APPICON_BOTTOM), stroke=NAVY, width=10))
    _appicon_marks(doc)
    doc.add(highlight(120, 90, 60, 20, rotate=-20))
    return doc


@picture("icons/appicon-maskable")
def appicon_maskable():
    # The phone's home-screen icon, which the phone cuts to its own shape (a circle, a squircle): the teal
    # reaches every edge and the motif stays inside the central circle of 40 % of the size that every
    # shape keeps (192 of 204.8 units).
    doc = Doc(512, 512)
    doc.add(rect(0, 0, 512, 512, fill=doc.vgrad(APPICON_TOP, APPICON_BOTTOM)))
    _appicon_marks(doc)
    return doc
