"""Game 2: grassy banks with wooden pins, the pink winged pig (heading up), crows (heading
right) and the golden star."""
from svgkit import *
from registry import picture

GRASS = LEAF
SOIL = "#B5835A"
PINK = mix(CORAL, WHITE, 0.45)
PINK_DARK = mix(CORAL, BERRY, 0.3)
CROW = mix(NAVY, "#1B2A4A", 0.5)
BANK_W, BANK_H = 2048, 180


def bank(doc, flash):
    """Drawn as the top bank: earth above, grass hanging down along the lower edge (the side the
    pig meets). The bottom bank is the same picture flipped and stretched by the game."""
    grass = lighter(GRASS, 0.25) if flash else GRASS
    soil = lighter(SOIL, 0.2) if flash else SOIL
    out = [rect(0, 0, BANK_W, 120, fill=doc.vgrad(darker(soil, 0.15), soil))]
    for k in range(0, BANK_W, 128):
        out.append(ellipse(k + 64, 40 + (k // 128 % 3) * 18, 18, 9, fill=darker(soil, 0.2), opacity=0.6))
    # A scalloped fringe of grass.
    d = "M0,96 L0,140"
    for k in range(0, BANK_W, 64):
        d += " Q%s,%s %s,%s" % (f(k + 32), f(178 if (k // 64) % 2 else 170), f(k + 64), f(140))
    d += " L%s,96 Z" % f(BANK_W)
    out.append(path(d, fill=doc.vgrad(lighter(grass, 0.15), darker(grass, 0.1))))
    out.append(rect(0, 100, BANK_W, 10, fill=WHITE, opacity=0.3 if flash else 0.15))
    if flash:
        out.append(rect(0, 0, BANK_W, BANK_H, fill=WHITE, opacity=0.15))
    return out


picture("res/btbbank1")(lambda: _bank(False))
picture("res/btbbank2")(lambda: _bank(True))


def _bank(flash):
    doc = Doc(BANK_W, BANK_H)
    doc.add(*bank(doc, flash))
    return doc


@picture("res/btbpin")
def btbpin():
    doc = Doc(70, 130)
    wood = "#C98B4F"
    doc.add(doc.shadow(rect(15, 10, 40, 110, r=12)))
    doc.add(rect(15, 10, 40, 110, r=12, fill=doc.vgrad(lighter(wood, 0.15), darker(wood, 0.15)), stroke=NAVY))
    doc.add(ellipse(35, 18, 20, 9, fill=lighter(wood, 0.35), stroke=NAVY, width=4))
    doc.add(line([(25, 50), (45, 58)], stroke=darker(wood, 0.35), width=4))
    doc.add(line([(25, 84), (45, 92)], stroke=darker(wood, 0.35), width=4))
    return doc


def pig(doc):
    """The pig seen from above-front, snout up (its flying direction), wings spread."""
    cx = 70
    out = []
    for side in (-1, 1):
        wx = cx + side * 33
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            f(cx + side * 30), f(90), f(wx + side * 30), f(48), f(wx + side * 26), f(92),
            f(wx + side * 30), f(104), f(wx + side * 10), f(120), f(cx + side * 16), f(118), f(cx + side * 30), f(90))
        out.append(path(d, fill=doc.vgrad(WHITE, mix(WHITE, SKY, 0.35)), stroke=NAVY, width=5))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (f(wx - side * 4), f(76), f(wx + side * 10), f(92), f(wx + side * 4), f(106)),
                        stroke=mix(WHITE, SKY, 0.6), width=4))
    # Curly tail at the back (bottom).
    out.append(path("M70,150 q-10,12 0,16 q10,4 4,-8", stroke=NAVY, width=9))
    out.append(path("M70,150 q-10,12 0,16 q10,4 4,-8", stroke=PINK_DARK, width=4))
    out.append(ellipse(cx, 104, 46, 50, fill=doc.vgrad(lighter(PINK, 0.2), PINK_DARK), stroke=NAVY))
    # Ears, face, snout at the top.
    out.append(poly([(cx - 38, 52), (cx - 40, 22), (cx - 16, 42)], fill=PINK_DARK, stroke=NAVY, width=5))
    out.append(poly([(cx + 38, 52), (cx + 40, 22), (cx + 16, 42)], fill=PINK_DARK, stroke=NAVY, width=5))
    out.append(circle(cx, 64, 38, fill=doc.vgrad(lighter(PINK, 0.3), PINK), stroke=NAVY))
    out.append(eye(cx - 16, 66, 11, look=(0, -1)) + eye(cx + 16, 66, 11, look=(0, -1)))
    out.append(ellipse(cx, 36, 20, 13, fill=PINK_DARK, stroke=NAVY, width=5))
    out.append(ellipse(cx - 7, 36, 4, 5, fill=NAVY) + ellipse(cx + 7, 36, 4, 5, fill=NAVY))
    out.append(circle(cx - 28, 82, 7, fill=CORAL, opacity=0.5) + circle(cx + 28, 82, 7, fill=CORAL, opacity=0.5))
    out.append(highlight(cx - 18, 42, 12, 6))
    return "".join(out)


@picture("res/btbpig")
def btbpig():
    doc = Doc(140, 176)
    body = pig(doc)
    doc.add(doc.shadow(body), body)
    return doc


def crow(doc, frame):
    """A round crow flying to the right; frame 1 wings up, frame 2 wings down."""
    out = []
    body_c = doc.vgrad(mix(CROW, SKY, 0.25), CROW)
    back_wing = ("M88,70 Q70,12 28,6 Q52,40 60,74 Z" if frame == 1 else "M88,80 Q64,132 24,138 Q50,104 60,82 Z")
    out.append(path(back_wing, fill=darker(CROW, 0.2), stroke=NAVY, width=5))
    out.append(poly([(44, 76), (6, 62), (14, 84), (6, 102), (46, 92)], fill=CROW, stroke=NAVY, width=5))
    out.append(ellipse(96, 84, 54, 40, fill=body_c, stroke=NAVY))
    out.append(circle(148, 66, 30, fill=body_c, stroke=NAVY))
    out.append(poly([(172, 60), (204, 72), (172, 82)], fill=YELLOW, stroke=NAVY, width=5))
    out.append(eye(156, 60, 11, look=(1, 0)))
    out.append(path("M142,44 L166,50", stroke=NAVY, width=5))
    front_wing = ("M104,76 Q98,16 58,2 Q68,46 74,84 Z" if frame == 1 else "M104,88 Q92,140 50,146 Q70,108 74,90 Z")
    out.append(path(front_wing, fill=mix(CROW, SKY, 0.15), stroke=NAVY, width=5))
    out.append(highlight(134, 52, 10, 5))
    return "".join(out)


def _crow_doc(frame):
    doc = Doc(210, 156)
    body = crow(doc, frame)
    doc.add(doc.shadow(body), body)
    return doc


picture("res/btbbird1")(lambda: _crow_doc(1))
picture("res/btbbird2")(lambda: _crow_doc(2))


def star(doc, c=60, r=54):
    out = [rounded_star(c, c + 2, r, r * 0.48, doc.vgrad(lighter(YELLOW, 0.45), mix(YELLOW, CORAL, 0.3)), width=6)]
    out.append(rounded_star(c, c + 2, r * 0.5, r * 0.24, lighter(YELLOW, 0.55), stroke=None))
    out.append(highlight(c - r * 0.28, c - r * 0.25, r * 0.16, r * 0.09))
    return "".join(out)


@picture("res/btbstar")
def btbstar():
    doc = Doc(124, 124)
    body = star(doc, 62, 56)
    doc.add(body)
    return doc
