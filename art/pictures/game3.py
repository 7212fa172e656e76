"""Game 3: the striped ball, the wooden tower floors, the little dragon's walk and the clouds.

The floor's top surface is its picture's middle line (the game puts the floor's solid edge there,
and the ball and the dragons stand on it), so its upper half is left empty. The floor is wider than
the widest window, because the ball rolls from one screen edge to the other. The dragons' feet are
on the bottom edge.

The dragons are drawn for the game's tints, which multiply every pixel by pure red, blue, green or
yellow: a tint keeps only its own channels of the drawing, so each colour below is chosen channel by
channel. The body's red (210), green (175) and blue (225) give a warm red, a deep blue, a calm green
and a golden yellow, none at full neon strength; the belly and the eye whites are lighter than the
body in every channel and the far limbs darker, so the shading survives every tint; the outline and
the pupils are near-black in every channel, so they stay dark whatever the tint. Untinted, the
drawing is a soft lilac grey.
"""
import math

from svgkit import *
from registry import picture

BALL = 112
BALL_R = 52

FLOOR_W, FLOOR_H = 3700, 168
WOOD = "#C98B4F"
WOOD_DARK = mix(WOOD, NAVY, 0.35)

DRAGON_W, DRAGON_H = 170, 130
INK = "#16141C"                 # outline and pupils: near-black under every tint
SCALES_TOP = "#E6C8F0"          # body gradient, light to mid
SCALES = "#D2AFE1"              # (210, 175, 225): red 210, green 175, blue 225
SCALES_DARK = "#967AAA"         # far limbs, wings and spikes
BELLY = "#FAEBFA"               # lighter than the body in every channel


# ---- the ball -----------------------------------------------------------------------------------

@picture("res/dbball")
def dbball():
    # A band through the middle and a star on one half: the band shows the turn, the star which way.
    # No drop shadow, as the whole picture spins.
    doc = Doc(BALL, BALL)
    c, r = BALL / 2, BALL_R
    clip = "dbballclip"
    doc.defs[("clip", clip)] = (clip, '<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>'
                                % (clip, f(c), f(c), f(r)))
    doc.add(circle(c, c, r, fill=doc.vgrad(lighter(CORAL, 0.3), darker(CORAL, 0.1))))
    band = [rect(c - r, c - r * 0.2, 2 * r, r * 0.4, fill=doc.vgrad(lighter(YELLOW, 0.2), YELLOW)),
            rect(c - r, c - r * 0.2 - 3, 2 * r, 6, fill=WHITE, opacity=0.8),
            rect(c - r, c + r * 0.2 - 3, 2 * r, 6, fill=WHITE, opacity=0.8)]
    doc.add('<g clip-path="url(#%s)">%s</g>' % (clip, "".join(band)))
    doc.add(rounded_star(c, c - r * 0.58, r * 0.24, r * 0.11, CREAM, stroke=NAVY, width=3))
    doc.add(circle(c, c + r * 0.6, r * 0.1, fill=BERRY, opacity=0.7))
    doc.add(circle(c, c, r, stroke=NAVY))
    doc.add(highlight(c - r * 0.45, c - r * 0.5, r * 0.28, r * 0.14))
    return doc


# ---- the floor ----------------------------------------------------------------------------------

@picture("res/dbfloor")
def dbfloor():
    # Boards on a beam, held by brackets, seen from the front; the pattern repeats every 256 units
    # and is symmetric about the middle, so every window width shows it the same way.
    doc = Doc(FLOOR_W, FLOOR_H)
    top = FLOOR_H / 2
    mid = FLOOR_W / 2

    def every(spacing, offset=0):
        k = int(mid // spacing) + 2
        return [mid + offset + i * spacing for i in range(-k, k + 1) if -80 < mid + offset + i * spacing < FLOOR_W + 80]

    # Brackets under the beam, every 512 units.
    for x in every(512):
        doc.add(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
            f(x - 50), f(top + 44), f(x + 50), f(top + 44), f(x + 16), f(top + 52), f(x + 12), f(FLOOR_H - 4),
            f(x - 12), f(FLOOR_H - 4), f(x - 16), f(top + 52), f(x - 50), f(top + 44)),
            fill=doc.vgrad(WOOD_DARK, darker(WOOD_DARK, 0.25)), stroke=NAVY, width=4))
    # The beam, then the boards on it.
    doc.add(rect(-10, top + 30, FLOOR_W + 20, 18, fill=doc.vgrad(darker(WOOD, 0.25), darker(WOOD, 0.4)),
                 stroke=NAVY, width=4))
    doc.add(rect(-10, top + 2, FLOOR_W + 20, 32, fill=doc.vgrad(lighter(WOOD, 0.18), darker(WOOD, 0.06)),
                 stroke=NAVY, width=4))
    doc.add(rect(0, top + 6, FLOOR_W, 5, fill=WHITE, opacity=0.3))
    for x in every(256, 128):
        doc.add(line([(x, top + 7), (x, top + 31)], stroke=WOOD_DARK, width=4))
        doc.add(circle(x - 14, top + 19, 3, fill=WOOD_DARK) + circle(x + 14, top + 19, 3, fill=WOOD_DARK))
    for x in every(256):
        doc.add(path("M%s,%s q45,-6 90,0" % (f(x - 100), f(top + 22)), stroke=darker(WOOD, 0.15), width=3))
        doc.add(path("M%s,%s q30,4 60,0" % (f(x + 20), f(top + 16)), stroke=darker(WOOD, 0.12), width=3))
    return doc


# ---- the dragon ---------------------------------------------------------------------------------

# Walk cycle in four frames: contact (near leg ahead), passing (body up, wings up), contact (far
# leg ahead), passing. Each entry: near foot x, far foot x (from the hip), near and far foot lift,
# body rise, wing up, tail up.
WALK = [(20, -16, 0, 0, 0, 0, 0),
        (2, 0, 12, 0, 5, 1, 1),
        (-16, 20, 0, 0, 0, 0, 0),
        (0, 2, 0, 12, 5, 1, -1)]


def leg(hip, foot, colour):
    """A stubby leg: a round thigh at the hip, a short shin, a round foot with claws ending at foot."""
    (hx, hy), (fx, fy) = hip, foot
    ankle = (fx, fy - 10)
    out = line([hip, ankle], stroke=INK, width=30) + line([hip, ankle], stroke=colour, width=18)
    out += ellipse(hx, hy, 17, 19, fill=colour, stroke=INK, width=5)
    out += ellipse(fx + 6, fy - 9, 17, 9, fill=colour, stroke=INK, width=5)
    out += circle(fx + 20, fy - 6, 3, fill=INK) + circle(fx + 13, fy - 3, 3, fill=INK)
    return out


def dragon_eye(cx, cy, r):
    """A big eye that reads under any tint: a white (the tint's own colour at full strength) in a
    thick near-black ring, a large pupil looking ahead and one glint."""
    out = circle(cx, cy, r, fill=WHITE, stroke=INK, width=5)
    out += circle(cx + r * 0.3, cy + r * 0.05, r * 0.56, fill=INK)
    out += circle(cx + r * 0.12, cy - r * 0.2, r * 0.22, fill=WHITE)
    return out


def dragon(doc, frame):
    near_x, far_x, near_lift, far_lift, rise, wing, tail = WALK[frame - 1]
    base = DRAGON_H                       # feet on the bottom edge
    hip_x, hip_y = 78, base - 34 - rise
    bx, by = hip_x, hip_y - 18            # body centre
    body = doc.vgrad(SCALES_TOP, SCALES)
    out = []
    # The far leg and the far wing first, behind the body.
    out.append(leg((hip_x - 8, hip_y), (hip_x - 8 + far_x, base - far_lift), SCALES_DARK))
    wy = by - 30 - wing * 12
    out.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(bx + 12), f(by - 20), f(bx - 2), f(wy - 26), f(bx - 40), f(wy - 20 + wing * 4),
        f(bx - 34), f(wy - 2), f(bx - 40), f(wy + 10), f(bx - 22), f(wy + 6), f(bx - 20), f(by - 10),
        f(bx - 4), f(by - 8), f(bx + 12), f(by - 20)), fill=SCALES_DARK, stroke=INK, width=5))
    # The tail, its tip swinging up and down with the steps.
    tip = (12, by - 2 - tail * 10)
    out.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(bx - 34), f(by - 14), f(40), f(by - 4), f(tip[0]), f(tip[1]),
        f(46), f(by + 18), f(bx - 26), f(by + 22)), fill=body, stroke=INK, width=5))
    out.append(poly([(tip[0] + 8, tip[1] - 2), (tip[0] - 8, tip[1] - 12), (tip[0] - 4, tip[1] + 8)],
                    fill=SCALES_DARK, stroke=INK, width=4))
    # Back spikes.
    for sx, sy, sh in ((bx - 26, by - 22, 14), (bx - 8, by - 30, 18), (bx + 12, by - 31, 16)):
        out.append(poly([(sx - 9, sy + 6), (sx + 2, sy - sh), (sx + 11, sy + 6)], fill=SCALES_DARK, stroke=INK, width=4))
    # Body with its belly.
    out.append(ellipse(bx, by, 44, 31, fill=body, stroke=INK))
    out.append(ellipse(bx + 18, by + 7, 20, 19, fill=BELLY))
    for k in range(3):
        out.append(path("M%s,%s q11,4 22,0" % (f(bx + 7), f(by - 3 + k * 9)), stroke=darker(BELLY, 0.12), width=3))
    # Head: big and round, snout to the right, a horn and a big eye.
    hx, hy = 120, by - 28
    out.append(poly([(hx - 20, hy - 20), (hx - 30, hy - 44), (hx - 4, hy - 28)], fill=SCALES_DARK, stroke=INK, width=4))
    out.append(circle(hx, hy, 28, fill=body, stroke=INK))
    out.append(ellipse(hx + 24, hy + 8, 18, 14, fill=body, stroke=INK, width=5))
    out.append(circle(hx + 32, hy + 3, 3, fill=INK))
    out.append(path("M%s,%s q10,6 22,2" % (f(hx + 12), f(hy + 16)), stroke=INK, width=4))
    out.append(dragon_eye(hx + 3, hy - 7, 13))
    out.append(circle(hx - 11, hy + 11, 6, fill=CORAL, opacity=0.35))
    out.append(highlight(hx - 13, hy - 16, 9, 5))
    # A little arm at the chest, then the near leg in front.
    out.append(ellipse(bx + 30, by + 8 - rise * 0.4, 9, 13, fill=SCALES, stroke=INK, width=5, rotate=-30))
    out.append(leg((hip_x + 8, hip_y), (hip_x + 8 + near_x, base - near_lift), SCALES))
    out.append(highlight(bx - 18, by - 14, 14, 7))
    return "".join(out)


for _frame in (1, 2, 3, 4):
    def _dragon_doc(fr=_frame):
        # No drop shadow: the feet stand on the bottom edge, where the floor is.
        doc = Doc(DRAGON_W, DRAGON_H)
        doc.add(dragon(doc, fr))
        return doc
    picture("res/dbdragon%d" % _frame)(_dragon_doc)


# ---- clouds -------------------------------------------------------------------------------------

# Each cloud: width, height and its puffs (x, y, r), growing towards the right end, which is the
# round, tall front; the back end is low and thins out, so the cloud reads as moving right.
CLOUDS = {
    1: (520, 210, [(120, 168, 30), (180, 150, 46), (262, 124, 64), (370, 100, 90), (454, 142, 54)]),
    2: (420, 180, [(96, 142, 26), (150, 126, 42), (222, 104, 58), (310, 88, 76), (372, 126, 38)]),
    3: (620, 230, [(100, 192, 24), (150, 176, 38), (222, 150, 56), (312, 122, 74), (432, 104, 96), (542, 152, 58)]),
}


@picture("res/dbcloud1")
def dbcloud1():
    return cloud_doc(1)


@picture("res/dbcloud2")
def dbcloud2():
    return cloud_doc(2)


@picture("res/dbcloud3")
def dbcloud3():
    return cloud_doc(3)


def cloud_doc(n):
    w, h, puffs = CLOUDS[n]
    doc = Doc(w, h)
    # One gradient in the picture's own units, so all the puffs shade as one body.
    gid = "cloudshade"
    doc.defs[("cloudshade",)] = (gid, '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" '
                                      'y2="%s"><stop offset="0" stop-color="%s"/><stop offset="0.6" stop-color="%s"/>'
                                      '<stop offset="1" stop-color="%s"/></linearGradient>'
                                 % (gid, f(h), WHITE, mix(WHITE, SKY, 0.12), mix(WHITE, NIGHT, 0.24)))
    fill = "url(#%s)" % gid
    base = h - 14
    parts = [circle(x, y, r, fill=fill) for x, y, r in puffs]
    x0, x1 = puffs[0][0], puffs[-1][0]
    parts.append(rect(x0, base - 60, x1 - x0, 60, r=24, fill=fill))
    # A low, flat trail behind.
    parts.append(ellipse(x0 - 12, base - 16, 70, 16, fill=fill))
    doc.add(g(parts, opacity=0.92))
    # A soft lighter rim on the top of the front puff.
    fx, fy, fr = max(puffs, key=lambda p: p[2])
    doc.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(fx - fr * 0.72), f(fy - fr * 0.5), f(fr * 0.86), f(fr * 0.86),
                                                f(fx + fr * 0.5), f(fy - fr * 0.66)),
                 stroke=WHITE, width=8, opacity=0.6))
    return doc
