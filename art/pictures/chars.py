"""Small drawings shared by the game icons and the tips cards: the hand with its gesture marks
and the heroes of the games whose own pictures come later."""
import math
import os
import sys

from svgkit import *

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pixel"))
from sprites import HERO as PIXEL_HERO, SWORD as PIXEL_SWORD  # noqa: E402  (shared with the tips cards)

SKIN = mix(CREAM, CORAL, 0.28)


def hand(x, y, scale=1.0, rotate=0):
    """A pointing hand whose fingertip is at (x, y); the arm comes from below right."""
    parts = [
        path("M0,0 Q-14,0 -14,16 L-14,86 L-34,70 Q-50,60 -58,74 Q-62,84 -52,94 L-6,150 Q10,170 40,170 "
             "L70,170 Q100,168 104,136 L106,84 Q106,70 92,70 Q80,70 78,84 L78,74 Q78,60 64,60 Q52,60 50,74 "
             "L50,66 Q50,52 36,52 Q22,52 22,66 L14,66 L14,16 Q14,0 0,0 Z",
             fill=SKIN, stroke=NAVY, width=6),
        path("M22,66 L22,96 M50,74 L50,100 M78,84 L78,104", stroke=NAVY, width=4),
        rect(-8, 4, 16, 16, r=6, fill=WHITE, opacity=0.6),
        rect(0, 166, 110, 60, r=10, fill=SKY, stroke=NAVY, width=6),
    ]
    return g(parts, tx=x, ty=y, scale=scale, rotate=rotate)


def tap_marks(x, y, r=34, colour=WHITE):
    out = []
    for k in range(3):
        a = math.radians(-150 + k * 60)
        out.append(line([(x + r * math.cos(a), y + r * math.sin(a)), (x + (r + 26) * math.cos(a), y + (r + 26) * math.sin(a))],
                        stroke=NAVY, width=14))
        out.append(line([(x + r * math.cos(a), y + r * math.sin(a)), (x + (r + 26) * math.cos(a), y + (r + 26) * math.sin(a))],
                        stroke=colour, width=7))
    return "".join(out)


def hold_marks(x, y, colour=YELLOW):
    out = [circle(x, y, 44, stroke=NAVY, width=14), circle(x, y, 44, stroke=colour, width=7)]
    out.append(path("M%s,%s A44,44 0 1 1 %s,%s" % (f(x), f(y - 44), f(x - 44), f(y)), stroke=WHITE, width=7))
    return "".join(out)


def swipe_arrow(x0, y0, x1, y1, colour=WHITE):
    ang = math.atan2(y1 - y0, x1 - x0)
    hx, hy = math.cos(ang), math.sin(ang)
    head = [(x1 + hx * 30, y1 + hy * 30), (x1 - hy * 26, y1 + hx * 26), (x1 + hy * 26, y1 - hx * 26)]
    return (line([(x0, y0), (x1, y1)], stroke=NAVY, width=26) + poly(head, fill=colour, stroke=NAVY, width=6) +
            line([(x0, y0), (x1, y1)], stroke=colour, width=14))


def striped_ball(doc, c, r):
    """Game 3's ball: bright, with a stripe so that its spin shows."""
    clip = "sb%d" % len(doc.defs)
    doc.defs[("clip", clip)] = (clip, '<clipPath id="%s"><circle cx="0" cy="0" r="%s"/></clipPath>' % (clip, f(r)))
    body = [circle(0, 0, r, fill=doc.vgrad(lighter(CORAL, 0.3), CORAL)),
            '<g clip-path="url(#%s)">%s</g>' % (clip, rect(-r, -r * 0.18, 2 * r, r * 0.36, fill=YELLOW, opacity=1)),
            circle(0, 0, r, stroke=NAVY), highlight(-r * 0.4, -r * 0.45, r * 0.3, r * 0.15)]
    return g(body, tx=c[0], ty=c[1], rotate=-25)


def dragon(doc, x, y, s=1.0):
    """A small light-grey dragon walking right."""
    grey = mix(WHITE, NAVY, 0.15)
    parts = [path("M-50,10 Q-80,0 -92,-20 Q-70,-4 -46,-8 Z", fill=grey, stroke=NAVY, width=5),
             ellipse(-6, 0, 48, 32, fill=doc.vgrad(WHITE, grey), stroke=NAVY),
             poly([(-20, -30), (-8, -50), (4, -30)], fill=CORAL, stroke=NAVY, width=4),
             circle(40, -22, 26, fill=doc.vgrad(WHITE, grey), stroke=NAVY),
             ellipse(62, -14, 16, 11, fill=grey, stroke=NAVY, width=5),
             eye(44, -28, 8, look=(1, 0)),
             rect(-30, 22, 16, 18, r=6, fill=grey, stroke=NAVY, width=4),
             rect(12, 22, 16, 18, r=6, fill=grey, stroke=NAVY, width=4)]
    return g(parts, tx=x, ty=y, scale=s)


def step_hero(doc, x, y, s=1.0):
    """Game 4's little hero, facing right."""
    parts = [rect(-24, 6, 48, 44, r=16, fill=doc.vgrad(lighter(SKY, 0.1), darker(SKY, 0.15)), stroke=NAVY),
             ellipse(-12, 54, 14, 8, fill=NAVY), ellipse(14, 54, 14, 8, fill=NAVY),
             circle(0, -26, 36, fill=doc.vgrad(lighter(SKIN, 0.15), SKIN), stroke=NAVY),
             path("M-36,-30 Q-30,-66 6,-64 Q36,-62 36,-36 L-36,-30 Z", fill=LEAF, stroke=NAVY, width=5),
             rect(0, -44, 44, 10, r=5, fill=LEAF, stroke=NAVY, width=4),
             eye(14, -20, 10, look=(1, 0)), highlight(-14, -44, 10, 5)]
    return g(parts, tx=x, ty=y, scale=s)


def flyer(doc, x, y, s=1.0):
    """Game 5's round winged creature."""
    parts = [path("M-30,-6 Q-84,-50 -92,-10 Q-80,18 -34,14 Z", fill=WHITE, stroke=NAVY, width=5),
             path("M30,-6 Q84,-50 92,-10 Q80,18 34,14 Z", fill=WHITE, stroke=NAVY, width=5),
             circle(0, 0, 46, fill=doc.vgrad(lighter(YELLOW, 0.3), mix(YELLOW, CORAL, 0.3)), stroke=NAVY),
             eye(-16, -6, 12) + eye(16, -6, 12),
             poly([(-8, 14), (8, 14), (0, 26)], fill=CORAL, stroke=NAVY, width=4),
             highlight(-20, -26, 12, 6)]
    return g(parts, tx=x, ty=y, scale=s)


def coin(doc, x, y, r=26):
    return (circle(x, y, r, fill=doc.vgrad(lighter(YELLOW, 0.35), mix(YELLOW, CORAL, 0.3)), stroke=NAVY, width=5) +
            rect(x - r * 0.15, y - r * 0.5, r * 0.3, r, r=r * 0.15, fill=lighter(YELLOW, 0.5)))


def pixel_grid(rows, palette, cell, x0=0, y0=0):
    """Pixel-art in SVG: one square per character of each row (space = empty)."""
    out = []
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch != " " and ch != ".":
                out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                           % (x0 + i * cell, y0 + j * cell, cell, cell, palette[ch]))
    return "".join(out)


PIXEL_PALETTE = {"k": NAVY, "w": WHITE, "s": SKIN, "r": CORAL, "y": YELLOW, "g": LEAF, "b": SKY, "t": TEAL,
                 "d": darker(TEAL, 0.3), "o": "#B5835A", "c": CREAM, "p": BERRY, "n": NIGHT, "l": mix(LEAF, WHITE, 0.4),
                 "a": mix(WHITE, NAVY, 0.3)}

PIXEL_SPIKES = ["k   k   k   k   k   k   k   k   ",
                "ak aak aak aak aak aak aak aak a",
                "aakaaakaaakaaakaaakaaakaaakaaaka"]
