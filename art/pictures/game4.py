"""Game 4: the stone step and the little hero who climbs them.

Steps sit one step width aside and one step height up from each other, touching corner to corner,
so each stone fills its whole picture. The hero stands with his feet 10 units below a step's top
edge: the step's top face is a lighter band about 20 units deep with its middle there. An unmirrored
step lies up and to the right of the one before it; the game mirrors the others, so the worn,
rounded corner (where the hero lands from below) is at the step's lower left.
"""
from svgkit import *
from registry import picture
from chars import SKIN

STEP_W, STEP_H = 200, 100
STONE = mix(mix(WHITE, NAVY, 0.45), CORAL, 0.12)
TOP_FACE = 20

HERO_W, HERO_H = 112, 150
SHIRT = SKY
CAP = LEAF


@picture("res/shstep")
def shstep():
    doc = Doc(STEP_W, STEP_H)
    w, h, o = STEP_W, STEP_H, OUTLINE / 2
    # The block: the top-left corner square, the lower-left one worn round.
    outline = "M%s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(o), f(o), f(w - o), f(o), f(w - o), f(h - o), f(o + 26), f(h - o), f(o), f(h - o), f(o), f(h - o - 26))
    # The front face darkens downwards and warms at the bottom edge, in the light of the fire below.
    doc.add(path(outline, fill=doc.vgrad(None, None, stops=[(0, darker(STONE, 0.05)), (0.72, darker(STONE, 0.3)),
                                                            (1, mix(darker(STONE, 0.3), CORAL, 0.3))])))
    # The top face, lit from above, with its front edge.
    doc.add(rect(o, o, w - 2 * o, TOP_FACE, fill=doc.vgrad(lighter(STONE, 0.45), lighter(STONE, 0.25))))
    doc.add(line([(o, o + TOP_FACE), (w - o, o + TOP_FACE)], stroke=darker(STONE, 0.35), width=4))
    # Stone joints and chips on the front face.
    joint = darker(STONE, 0.32)
    doc.add(line([(118, TOP_FACE + 6), (112, 58), (120, h - 8)], stroke=joint, width=4))
    doc.add(line([(20, 62), (60, 60), (112, 58)], stroke=joint, width=4))
    doc.add(line([(120, 70), (186, 72)], stroke=joint, width=4))
    doc.add(circle(48, 42, 4, fill=joint, opacity=0.6) + circle(160, 46, 5, fill=joint, opacity=0.6) +
            circle(80, 80, 3, fill=joint, opacity=0.6))
    doc.add(path(outline, stroke=NAVY))
    return doc


def hero(doc):
    """A round little climber facing right, his shoes on the bottom edge."""
    out = []
    b = HERO_H                          # the soles
    # Back arm, legs and shoes.
    out.append(line([(44, 92), (30, 112)], stroke=NAVY, width=20) + line([(44, 92), (30, 112)], stroke=darker(SHIRT, 0.2), width=10))
    out.append(circle(30, 113, 9, fill=darker(SKIN, 0.08), stroke=NAVY, width=4))
    for x in (44, 70):
        out.append(rect(x - 8, 118, 16, 20, fill=NAVY))
    out.append(path("M32,%s Q30,%s 44,%s L58,%s Q62,%s 56,%s Z" % (f(b - 3), f(b - 16), f(b - 16), f(b - 14),
                                                                   f(b - 3), f(b - 3)), fill=NAVY))
    out.append(path("M58,%s Q56,%s 70,%s L86,%s Q92,%s 84,%s Z" % (f(b - 3), f(b - 16), f(b - 16), f(b - 14),
                                                                   f(b - 3), f(b - 3)), fill=mix(NAVY, NIGHT, 0.3),
                    stroke=NAVY, width=4))
    # Body.
    out.append(rect(30, 82, 54, 44, r=18, fill=doc.vgrad(lighter(SHIRT, 0.15), darker(SHIRT, 0.18)), stroke=NAVY))
    out.append(rect(30, 114, 54, 8, fill=NAVY, opacity=0.7))
    # Head: big and round, cap with its brim to the right.
    out.append(circle(56, 52, 36, fill=doc.vgrad(lighter(SKIN, 0.15), darker(SKIN, 0.04)), stroke=NAVY))
    out.append(path("M20,48 Q20,12 56,12 Q90,12 92,44 Z", fill=doc.vgrad(lighter(CAP, 0.2), darker(CAP, 0.1)),
                    stroke=NAVY, width=5))
    out.append(path("M84,40 Q104,38 110,46 Q100,52 86,50 Z", fill=darker(CAP, 0.12), stroke=NAVY, width=5))
    out.append(circle(54, 16, 6, fill=lighter(CAP, 0.3), stroke=NAVY, width=4))
    out.append(eye(72, 58, 11, look=(1, 0)))
    out.append(path("M70,78 Q80,82 86,74", stroke=NAVY, width=4))
    out.append(circle(58, 72, 6, fill=CORAL, opacity=0.45))
    out.append(ellipse(22, 58, 6, 9, fill=darker(SKIN, 0.05), stroke=NAVY, width=4))
    # Front arm, swinging forward.
    out.append(line([(66, 94), (88, 108)], stroke=NAVY, width=20) + line([(66, 94), (88, 108)], stroke=SHIRT, width=10))
    out.append(circle(90, 109, 9, fill=SKIN, stroke=NAVY, width=4))
    out.append(highlight(38, 32, 11, 6))
    return "".join(out)


@picture("res/shhero")
def shhero():
    # No drop shadow: the hero's feet are his anchor and stand right on the bottom edge.
    doc = Doc(HERO_W, HERO_H)
    doc.add(hero(doc))
    return doc
