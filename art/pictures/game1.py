"""Game 1: the sandstone cross in the night arena, the hero in his red headband, blob enemies,
strikes and smoke. Characters fit the game's 100 x 100 contact boxes (drawn about 150 units)."""
import math

from svgkit import *
from registry import picture

SKIN = mix(CREAM, CORAL, 0.28)
HAIR = mix(NAVY, NIGHT, 0.4)
BAND = mix(CORAL, BERRY, 0.45)
SAND = "#E8C48A"
SAND_DARK = "#C99A5B"

HERO_W, HERO_H = 170, 180


def fist(x, y, r=17):
    return circle(x, y, r, fill=SKIN, stroke=NAVY, width=5) + highlight(x - r * 0.35, y - r * 0.4, r * 0.35, r * 0.2)


def band_tails(x, y, side):
    """The two loose ends of the headband, fluttering to one side (side = -1 left, +1 right)."""
    side *= 0.8
    d1 = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y - 6), f(x + side * 26), f(y - 22), f(x + side * 44), f(y - 8), f(x + side * 40), f(y + 4),
        f(x + side * 22), f(y - 6), f(x), f(y + 6))
    d2 = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y), f(x + side * 22), f(y + 2), f(x + side * 40), f(y + 22), f(x + side * 32), f(y + 30),
        f(x + side * 18), f(y + 14), f(x), f(y + 10))
    return path(d1, fill=BAND, stroke=NAVY, width=4) + path(d2, fill=darker(BAND, 0.1), stroke=NAVY, width=4)


def hero_body(doc, view, pose):
    """view: front, back or left (right is the left view mirrored); pose 1 = ready, 2 = strike."""
    cx, hy = 85, 68                        # head centre
    out = []
    # Feet and body.
    if view == "left":
        out.append(ellipse(74, 166, 22, 10, fill=NAVY))
        out.append(ellipse(100, 166, 22, 10, fill=NAVY))
    else:
        out.append(ellipse(64, 166, 20, 10, fill=NAVY))
        out.append(ellipse(106, 166, 20, 10, fill=NAVY))
    out.append(rect(52, 106, 66, 58, r=26, fill=doc.vgrad(lighter(CORAL, 0.1), darker(CORAL, 0.1)), stroke=NAVY))
    out.append(rect(52, 138, 66, 10, fill=NAVY, opacity=0.8))   # belt
    # Arms behind the head come first when they are raised.
    fists = []
    if view == "front":
        fists = [(40, 134), (130, 134)] if pose == 1 else [(46, 130), (85, 160)]
    elif view == "back":
        fists = [(40, 134), (130, 134)] if pose == 1 else [(40, 134), (120, 20)]
    else:
        fists = [(110, 132), (58, 138)] if pose == 1 else [(112, 134), (16, 116)]
    # The head: big and round, with hair, the band and (front, side) the face.
    head = [circle(cx, hy, 52, fill=doc.vgrad(lighter(SKIN, 0.15), darker(SKIN, 0.06)), stroke=NAVY)]
    if view == "front":
        head.append(path("M40,56 Q46,14 86,14 Q126,14 131,56 Q108,38 86,44 Q62,38 40,56 Z", fill=HAIR))
        head.append(path("M35,58 Q85,36 136,58 L134,76 Q85,54 36,76 Z", fill=BAND, stroke=NAVY, width=4))
        head.append(eye(66, 88, 13) + eye(104, 88, 13))
        head.append(path("M56,70 L76,76" if pose == 2 else "M56,72 L76,74", stroke=NAVY, width=5))
        head.append(path("M114,70 L94,76" if pose == 2 else "M114,72 L94,74", stroke=NAVY, width=5))
        mouth = "M74,108 Q85,118 96,108 Z" if pose == 2 else "M76,108 Q85,114 94,108"
        head.append(path(mouth, fill=NAVY if pose == 2 else "none", stroke=NAVY, width=4))
        head.append(highlight(58, 40, 18, 9))
        tails = band_tails(130, 66, 1)
    elif view == "back":
        head.append(path("M34,72 Q32,16 86,16 Q138,16 137,72 Q130,100 86,104 Q40,100 34,72 Z", fill=HAIR))
        head.append(path("M35,58 Q85,40 136,58 L134,76 Q85,58 36,76 Z", fill=BAND, stroke=NAVY, width=4))
        head.append(circle(85, 66, 9, fill=darker(BAND, 0.1), stroke=NAVY, width=4))
        head.append(highlight(60, 36, 16, 8))
        tails = band_tails(88, 68, -1) + band_tails(82, 68, 1)
    else:
        head.append(path("M60,30 Q88,10 126,28 Q142,52 136,84 Q118,60 96,54 Q82,38 60,30 Z", fill=HAIR))
        head.append(path("M34,56 Q86,36 137,60 L135,78 Q86,56 35,74 Z", fill=BAND, stroke=NAVY, width=4))
        head.append(eye(56, 88, 13, look=(-1, 0)))
        head.append(path("M42,72 L64,76" if pose == 2 else "M44,73 L64,74", stroke=NAVY, width=5))
        head.append(path("M46,110 L60,108", stroke=NAVY, width=4))
        head.append(highlight(56, 40, 16, 8))
        tails = band_tails(132, 68, 1)
    back_fists = [p for p in fists if p[1] < 60]
    for p in back_fists:
        out.append(line([(cx + 30, 112), p], stroke=NAVY, width=22) + line([(cx + 30, 112), p], stroke=SKIN, width=12))
        out.append(fist(*p))
    out.append(tails)
    out.extend(head)
    for p in fists:
        if p in back_fists:
            continue
        big = 21 if pose == 2 and (p == fists[-1]) else 17
        out.append(fist(p[0], p[1], big))
    if pose == 2 and view in ("left", "front"):
        # Speed lines behind the striking fist.
        fx, fy = fists[-1]
        if view == "left":
            out.append(line([(fx + 30, fy - 10), (fx + 60, fy - 10)], stroke=WHITE, width=5, opacity=0.8))
            out.append(line([(fx + 34, fy + 8), (fx + 58, fy + 8)], stroke=WHITE, width=5, opacity=0.8))
    return "".join(out)


def hero_doc(view, pose, mirror=False):
    doc = Doc(HERO_W, HERO_H)
    body = hero_body(doc, view, pose)
    if mirror:
        body = g(body, tx=HERO_W, sx=-1, sy=1)
    doc.add(doc.shadow(body), body)
    return doc


for _view, _file in (("front", "sfherofront"), ("back", "sfheroback"), ("left", "sfheroleft")):
    for _pose in (1, 2):
        picture("res/%s%d" % (_file, _pose))(lambda v=_view, p=_pose: hero_doc(v, p))
for _pose in (1, 2):
    picture("res/sfheroright%d" % _pose)(lambda p=_pose: hero_doc("left", p, mirror=True))


# ---- enemies: blobs that waddle in two frames -------------------------------------------------

ENEMY = 150


def blob_shape(cx, base, w, h):
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(cx - w / 2), f(base), f(cx - w / 2 - 6), f(base - h * 0.9), f(cx), f(base - h),
        f(cx + w / 2 + 6), f(base - h * 0.9), f(cx + w / 2), f(base), f(cx), f(base + 12), f(cx - w / 2), f(base)))


def enemy_body(doc, view, frame, colour):
    cx = ENEMY / 2
    base = 128
    w, h = (118, 104) if frame == 1 else (110, 112)
    out = []
    lf, rf = (-8, 0) if frame == 1 else (0, -8)
    out.append(ellipse(cx - 30, 136 + lf, 18, 10, fill=darker(colour, 0.45)))
    out.append(ellipse(cx + 30, 136 + rf, 18, 10, fill=darker(colour, 0.45)))
    shape = blob_shape(cx, base, w, h)
    out.append(path(shape, fill=doc.vgrad(lighter(colour, 0.2), darker(colour, 0.12)), stroke=NAVY))
    top = base - h
    if view == "front":
        out.append(eye(cx - 22, top + 48, 15) + eye(cx + 22, top + 48, 15))
        out.append(path("M%s,%s L%s,%s" % (f(cx - 38), f(top + 24), f(cx - 10), f(top + 34)), stroke=NAVY, width=5))
        out.append(path("M%s,%s L%s,%s" % (f(cx + 38), f(top + 24), f(cx + 10), f(top + 34)), stroke=NAVY, width=5))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx - 14), f(top + 80), f(cx), f(top + 72), f(cx + 14), f(top + 80)),
                        stroke=NAVY, width=5))
        out.append(poly([(cx - 8, top + 76), (cx - 3, top + 86), (cx + 2, top + 76)], fill=WHITE, stroke=NAVY, width=2))
    elif view == "back":
        out.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx), f(top + 4), f(cx + 6), f(top - 20), f(cx + 22), f(top - 22)),
                        stroke=NAVY, width=9))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx), f(top + 4), f(cx + 6), f(top - 20), f(cx + 22), f(top - 22)),
                        stroke=LEAF, width=4))
        out.append(ellipse(cx + 24, top - 22, 12, 7, fill=LEAF, stroke=NAVY, width=4, rotate=-20))
        for dx in (-22, 0, 22):
            out.append(circle(cx + dx, base - h * 0.45 + abs(dx) * 0.2, 6, fill=darker(colour, 0.2)))
    else:
        out.append(eye(cx - 30, top + 50, 15, look=(-1, 0)))
        out.append(path("M%s,%s L%s,%s" % (f(cx - 48), f(top + 26), f(cx - 18), f(top + 36)), stroke=NAVY, width=5))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx - 52), f(top + 82), f(cx - 42), f(top + 76), f(cx - 30), f(top + 82)),
                        stroke=NAVY, width=5))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx + 50), f(base - 30), f(cx + 70), f(base - 36), f(cx + 66), f(base - 56)),
                        stroke=NAVY, width=8))
    out.append(highlight(cx - w * 0.22, top + 22, 18, 9))
    return "".join(out)


ENEMY_COLOURS = {"front": LEAF, "back": CORAL, "left": mix(SKY, NIGHT, 0.15)}


def enemy_doc(view, frame):
    doc = Doc(ENEMY, ENEMY)
    body = enemy_body(doc, view, frame, ENEMY_COLOURS[view])
    doc.add(doc.shadow(body), body)
    return doc


for _view, _file in (("front", "sfenemyfront"), ("back", "sfenemyback"), ("left", "sfenemyleft")):
    for _frame in (1, 2):
        picture("res/%s%d" % (_file, _frame))(lambda v=_view, fr=_frame: enemy_doc(v, fr))


# ---- the arena floor ---------------------------------------------------------------------------

@picture("res/sfblock")
def sfblock():
    # Exactly 160 wide (one enemy step). The top face is 160 x 160; the 40-unit front face below
    # it is covered by the next block down the vertical arm, which the game draws on top.
    doc = Doc(160, 200)
    doc.add(rect(0, 150, 160, 50, r=10, fill=doc.vgrad(SAND_DARK, darker(SAND_DARK, 0.2))))
    doc.add(rect(0, 0, 160, 162, r=12, fill=doc.vgrad(lighter(SAND, 0.2), SAND)))
    doc.add(rect(5, 5, 150, 152, r=10, stroke=lighter(SAND, 0.45), width=4))
    doc.add(path("M30,40 L52,52 L48,74", stroke=SAND_DARK, width=4, opacity=0.7))
    doc.add(path("M112,108 L126,120", stroke=SAND_DARK, width=4, opacity=0.7))
    doc.add(circle(120, 44, 5, fill=SAND_DARK, opacity=0.5) + circle(44, 120, 4, fill=SAND_DARK, opacity=0.5))
    return doc


@picture("res/sfblockdec")
def sfblockdec():
    # A round stone plaza under the crossing; the arms cover its middle, its rim shows between them.
    doc = Doc(640, 640)
    doc.add(circle(320, 320, 314, fill=doc.rgrad(None, None, stops=[(0, darker(SAND, 0.3)), (0.8, darker(SAND, 0.45)),
                                                                      (1, darker(SAND, 0.55))])))
    doc.add(circle(320, 320, 290, stroke=mix(SAND, YELLOW, 0.4), width=10, opacity=0.7))
    doc.add(circle(320, 320, 250, stroke=darker(SAND, 0.55), width=6, opacity=0.6))
    for k in range(8):
        a = math.radians(45 * k + 22.5)
        x, y = 320 + 270 * math.cos(a), 320 + 270 * math.sin(a)
        doc.add(rounded_star(x, y, 16, 7, mix(SAND, YELLOW, 0.5), stroke=None))
    return doc


@picture("res/sfbarboard")
def sfbarboard():
    # The fill sits 24 units in from the left and is centred vertically (see sfbar).
    doc = Doc(800, 80)
    doc.add(rect(3, 3, 794, 74, r=37, fill=doc.vgrad(mix(NAVY, NIGHT, 0.5), NAVY), stroke=NAVY))
    doc.add(rect(20, 16, 760, 48, r=24, fill=darker(NIGHT, 0.3)))
    doc.add(rect(14, 8, 772, 10, r=5, fill=WHITE, opacity=0.12))
    for k in range(1, 10):
        doc.add(rect(24 + 752 * k / 10 - 1, 20, 3, 40, fill=WHITE, opacity=0.12))
    return doc


@picture("res/sfbar")
def sfbar():
    doc = Doc(752, 40)
    doc.add(rect(0, 0, 752, 40, r=20, fill=doc.vgrad(lighter(YELLOW, 0.3), mix(YELLOW, CORAL, 0.45))))
    doc.add(rect(14, 6, 724, 8, r=4, fill=WHITE, opacity=0.4))
    return doc


# ---- strikes and smoke ---------------------------------------------------------------------------

HOT = "#FFF8D6"


def slash(doc, frame):
    """A crescent slash bulging to the left (the game flips and turns it for the other sides)."""
    w, h = 220, 200
    reach = (0.65, 1.0, 1.05)[frame - 1]
    thick = (22, 40, 18)[frame - 1]
    alpha = (0.9, 1.0, 0.55)[frame - 1]
    cx, cy = 150, 100
    r_out = 90 * reach
    out = []
    d = ("M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 1 %s,%s Z" % (
        f(cx), f(cy - r_out), f(r_out), f(r_out), f(cx), f(cy + r_out),
        f(r_out - thick), f(r_out), f(cx), f(cy - r_out)))
    out.append(path(d, fill=doc.rgrad(None, None, cx=0.1, stops=[(0, WHITE), (0.6, HOT), (1, YELLOW)]),
                    opacity=alpha))
    d2 = ("M%s,%s A%s,%s 0 0 0 %s,%s" % (f(cx), f(cy - r_out * 0.9), f(r_out * 0.9), f(r_out * 0.9),
                                          f(cx), f(cy + r_out * 0.9)))
    out.append(path(d2, stroke=YELLOW, width=6, opacity=alpha * 0.8))
    if frame >= 2:
        for k, (dx, dy) in enumerate(((-20, -70), (-34, 0), (-20, 70))):
            out.append(line([(cx - r_out + dx + 10, cy + dy * reach), (cx - r_out + dx - 30, cy + dy * reach * 1.15)],
                            stroke=HOT, width=6, opacity=alpha))
    if frame == 3:
        for x, y in ((50, 40), (30, 110), (60, 170)):
            out.append(rounded_star(x, y, 12, 4, WHITE, stroke=None, n=4))
    return out


for _frame in (1, 2, 3):
    def _slash_doc(fr=_frame):
        doc = Doc(220, 200)
        doc.add(*slash(doc, fr))
        return doc
    picture("res/sfattackeffect%d" % _frame)(_slash_doc)


def burst(doc, frame):
    c = 160
    out = []
    t = frame / 5.0
    ring_r = 40 + 110 * t
    alpha = 1.0 if frame < 4 else (0.75 if frame == 4 else 0.45)
    out.append(circle(c, c, ring_r + 10, fill=doc.rgrad(None, None, stops=[(0, (HOT, 0.9 * alpha)), (0.7, (YELLOW, 0.5 * alpha)),
                                                                             (1, (YELLOW, 0))])))
    out.append(circle(c, c, ring_r, stroke=WHITE, width=16 - frame * 2, opacity=alpha))
    n = 12
    for k in range(n):
        a = math.radians(k * 360 / n + frame * 7)
        r1, r2 = ring_r * 0.55, min(156, ring_r + 30 - (k % 2) * 14)
        out.append(line([(c + r1 * math.cos(a), c + r1 * math.sin(a)), (c + r2 * math.cos(a), c + r2 * math.sin(a))],
                        stroke=HOT if k % 2 else YELLOW, width=10 - frame, opacity=alpha))
    if frame <= 3:
        out.append(rounded_star(c, c, 60 - frame * 8, 24 - frame * 3, WHITE, stroke=None, n=8))
    return out


for _frame in range(1, 6):
    def _burst_doc(fr=_frame):
        doc = Doc(320, 320)
        doc.add(*burst(doc, fr))
        return doc
    picture("res/sfpowerattack%d" % _frame)(_burst_doc)


def smoke(doc, frame):
    puffs = [(-30, 10, 34), (22, 16, 30), (0, -22, 36), (-12, 30, 26), (34, -10, 24)]
    spread = (0.5, 0.72, 0.92, 1.08)[frame - 1]
    size = (0.75, 0.9, 0.92, 0.88)[frame - 1]
    alpha = (1.0, 0.95, 0.7, 0.4)[frame - 1]
    out = []
    for dx, dy, r in puffs:
        x, y = 110 + dx * spread * 1.6, 110 + dy * spread * 1.6
        out.append(circle(x, y, r * size * (1 + 0.2 * frame), fill=doc.vgrad(WHITE, mix(WHITE, NAVY, 0.25)),
                          stroke=mix(WHITE, NAVY, 0.4), width=4))
    return g(out, opacity=alpha)


for _frame in (1, 2, 3, 4):
    def _smoke_doc(fr=_frame):
        doc = Doc(220, 220)
        doc.add(smoke(doc, fr))
        return doc
    picture("res/sfsmoke%d" % _frame)(_smoke_doc)
