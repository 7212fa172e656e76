"""Game 5: the round winged creature, its energy gauge, the coins and pill bottles it collects,
the spiky enemy, and the never-seen picture of the trigger lines.

The body picture is also the creature's contact box, so it is drawn edge to edge. The wing is drawn
as the left wing, its root in the middle of its right edge (the game pivots it there, 10 units in
from the body's edge and 80 units up from its bottom, and mirrors it for the right wing).
"""
from svgkit import *
from registry import picture

BODY = 140
FEATHER = mix(YELLOW, CORAL, 0.3)
WING_W, WING_H = 136, 100

BOARD_W, BOARD_H = 560, 100
BAR_X = 78                      # where the game puts the fill's left end in the frame
BAR_W, BAR_H = 456, 48

PILL_RED = mix(CORAL, BERRY, 0.35)


@picture("res/cfbody")
def cfbody():
    # No drop shadow: the picture is the contact box, and the creature is seen against the sky.
    doc = Doc(BODY, BODY)
    c = BODY / 2
    out = [circle(c, c + 2, 64, fill=doc.vgrad(lighter(YELLOW, 0.35), FEATHER), stroke=NAVY)]
    # A tuft on top and a paler tummy.
    out.append(path("M62,12 Q60,-2 72,4 Q70,10 76,6 Q82,4 78,14 Z", fill=FEATHER, stroke=NAVY, width=4))
    out.append(ellipse(c, 104, 38, 26, fill=lighter(YELLOW, 0.55)))
    # Big eyes, cheeks and a small beak.
    out.append(eye(50, 60, 15, look=(0, -0.4)) + eye(90, 60, 15, look=(0, -0.4)))
    out.append(circle(32, 82, 8, fill=CORAL, opacity=0.45) + circle(108, 82, 8, fill=CORAL, opacity=0.45))
    out.append(path("M60,78 Q70,72 80,78 Q74,94 70,94 Q66,94 60,78 Z", fill=CORAL, stroke=NAVY, width=4))
    # Little feet tucked under.
    out.append(ellipse(54, 132, 10, 6, fill=CORAL, stroke=NAVY, width=4) + ellipse(86, 132, 10, 6, fill=CORAL, stroke=NAVY, width=4))
    out.append(highlight(40, 30, 16, 8))
    doc.add(*out)
    return doc


@picture("res/cfwing")
def cfwing():
    # The left wing, spread out to the left and a little up, feathers along its lower edge; the
    # narrow root at the middle of the right edge hides behind the body.
    doc = Doc(WING_W, WING_H)
    root = (WING_W - 4, WING_H / 2)
    d = "M%s,%s Q%s,%s %s,%s" % (f(root[0]), f(root[1] - 14), f(84), f(2), f(6), f(8))   # upper edge to the tip
    # Feathers back along the lower edge, each a scallop (control point, end point).
    for c, e in (((0, 28), (20, 38)), ((6, 54), (34, 58)), ((22, 76), (56, 72)), ((58, 94), (88, 76)),
                 ((110, 86), (root[0], root[1] + 14))):
        d += " Q%s,%s %s,%s" % (f(c[0]), f(c[1]), f(e[0]), f(e[1]))
    doc.add(path(d + " Z", fill=doc.vgrad(WHITE, mix(WHITE, SKY, 0.4)), stroke=NAVY, width=5))
    vein = mix(WHITE, SKY, 0.75)
    doc.add(path("M%s,%s Q80,24 24,22" % (f(root[0] - 4), f(root[1] - 6)), stroke=vein, width=4))
    doc.add(path("M%s,%s Q80,44 42,54" % (f(root[0] - 4), f(root[1] + 2)), stroke=vein, width=4))
    doc.add(path("M%s,%s Q96,62 72,70" % (f(root[0] - 4), f(root[1] + 8)), stroke=vein, width=4))
    doc.add(highlight(58, 16, 16, 5, rotate=-6))
    return doc


@picture("res/cfbarboard")
def cfbarboard():
    # A dark pill-shaped frame with a pill capsule at the left end; the fill sits from 78 units in
    # to 26 units before the right end, centred vertically (see cfbar).
    doc = Doc(BOARD_W, BOARD_H)
    frame = rect(3, 3, BOARD_W - 6, BOARD_H - 6, r=(BOARD_H - 6) / 2)
    doc.add(doc.shadow(frame))
    doc.add(rect(3, 3, BOARD_W - 6, BOARD_H - 6, r=(BOARD_H - 6) / 2, fill=doc.vgrad(mix(NAVY, NIGHT, 0.4), NAVY),
                 stroke=NAVY))
    slot_y = (BOARD_H - BAR_H) / 2
    doc.add(rect(BAR_X - 4, slot_y - 4, BAR_W + 8, BAR_H + 8, r=(BAR_H + 8) / 2, fill=darker(NIGHT, 0.45)))
    for k in range(1, 5):
        doc.add(rect(BAR_X + BAR_W * k / 5 - 1, slot_y + 6, 3, BAR_H - 12, fill=WHITE, opacity=0.1))
    doc.add(rect(18, 10, BOARD_W - 36, 9, r=4.5, fill=WHITE, opacity=0.14))
    # The capsule, tilted: a red half and a white half.
    cap = [rect(-24, -12, 24, 24, r=0, fill=PILL_RED), rect(0, -12, 24, 24, fill=WHITE),
           rect(-24, -12, 48, 24, r=12, stroke=NAVY, width=4)]
    clip = "capsule"
    doc.defs[("clip", clip)] = (clip, '<clipPath id="%s"><rect x="-24" y="-12" width="48" height="24" rx="12"/></clipPath>' % clip)
    doc.add(g('<g clip-path="url(#%s)">%s</g>%s' % (clip, cap[0] + cap[1], cap[2]) +
              rect(-16, -8, 14, 5, r=2.5, fill=WHITE, opacity=0.5), tx=40, ty=BOARD_H / 2, rotate=-40))
    return doc


@picture("res/cfbar")
def cfbar():
    # Drawn full; the game scales it in x from its left end.
    doc = Doc(BAR_W, BAR_H)
    doc.add(rect(0, 0, BAR_W, BAR_H, r=BAR_H / 2, fill=doc.vgrad(lighter(LEAF, 0.35), darker(LEAF, 0.12))))
    doc.add(rect(14, 7, BAR_W - 28, 9, r=4.5, fill=WHITE, opacity=0.45))
    return doc


@picture("res/cfcoin")
def cfcoin():
    # About 80 across, the size of its contact circle (radius 40).
    doc = Doc(84, 84)
    c, r = 42, 38
    doc.add(circle(c, c, r, fill=doc.vgrad(lighter(YELLOW, 0.35), mix(YELLOW, CORAL, 0.35)), stroke=NAVY))
    doc.add(circle(c, c, r - 9, stroke=mix(YELLOW, CORAL, 0.45), width=4))
    doc.add(rounded_star(c, c + 1, 17, 8, lighter(YELLOW, 0.55), stroke=mix(YELLOW, CORAL, 0.5), width=3))
    doc.add(highlight(c - 15, c - 18, 10, 5))
    return doc


@picture("res/cfpillbottle")
def cfpillbottle():
    # A red bottle with a white cap and a white label with a cross, about 80 tall.
    doc = Doc(68, 88)
    out = [rect(10, 24, 48, 60, r=12, fill=doc.vgrad(lighter(PILL_RED, 0.2), darker(PILL_RED, 0.15)), stroke=NAVY),
           rect(16, 18, 36, 10, r=3, fill=darker(PILL_RED, 0.2), stroke=NAVY, width=4),
           rect(12, 4, 44, 18, r=6, fill=doc.vgrad(WHITE, mix(WHITE, NAVY, 0.15)), stroke=NAVY, width=5)]
    for x in (20, 28, 36, 44):
        out.append(line([(x + 2, 8), (x + 2, 18)], stroke=mix(WHITE, NAVY, 0.3), width=3))
    out.append(rect(14, 40, 40, 30, r=5, fill=CREAM))
    out.append(rect(30, 45, 8, 20, r=2, fill=PILL_RED) + rect(24, 51, 20, 8, r=2, fill=PILL_RED))
    out.append(highlight(20, 34, 5, 9, rotate=0))
    doc.add(*out)
    return doc


@picture("res/cfenemy")
def cfenemy():
    # A spiky ball; its contact box is 100 x 100 around the centre, so the body fills about that
    # and only the spike tips reach beyond.
    import math
    doc = Doc(128, 128)
    c = 64
    spikes = []
    n = 10
    for k in range(n):
        a0 = math.radians(k * 360 / n - 90)
        a1, a2 = a0 - math.radians(17), a0 + math.radians(17)
        spikes.append(poly([(c + 38 * math.cos(a1), c + 38 * math.sin(a1)), (c + 61 * math.cos(a0), c + 61 * math.sin(a0)),
                            (c + 38 * math.cos(a2), c + 38 * math.sin(a2))],
                           fill=doc.vgrad(lighter(YELLOW, 0.3), mix(YELLOW, CORAL, 0.6)), stroke=NAVY, width=4))
    doc.add(*spikes)
    doc.add(circle(c, c, 44, fill=doc.vgrad(lighter(BERRY, 0.2), darker(BERRY, 0.2)), stroke=NAVY))
    # Angry face.
    doc.add(eye(c - 16, c - 2, 12, look=(0, 0.3)) + eye(c + 16, c - 2, 12, look=(0, 0.3)))
    doc.add(path("M%s,%s L%s,%s" % (f(c - 32), f(c - 22), f(c - 6), f(c - 12)), stroke=NAVY, width=6))
    doc.add(path("M%s,%s L%s,%s" % (f(c + 32), f(c - 22), f(c + 6), f(c - 12)), stroke=NAVY, width=6))
    doc.add(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s" % (f(c - 16), f(c + 24), f(c - 8), f(c + 18), f(c), f(c + 24),
                                                           f(c + 8), f(c + 18), f(c + 16), f(c + 24)),
                 stroke=NAVY, width=5))
    doc.add(highlight(c - 20, c - 28, 12, 6))
    return doc


@picture("res/cfstar")
def cfstar():
    # The picture of the trigger lines, which the game draws fully transparent: a small star.
    doc = Doc(40, 40)
    doc.add(rounded_star(20, 21, 17, 8, YELLOW, stroke=NAVY, width=3))
    return doc
