"""Home screen, review prompt and results screen pictures."""
import math

from svgkit import *
from registry import picture


def hills(doc, width, base_y, colours, amp=60, seed=0):
    """Soft rolling hills from base_y down to the bottom edge, back to front."""
    out = []
    for k, col in enumerate(colours):
        y0 = base_y + k * 120
        d = "M0,%s" % f(y0)
        steps = 16
        for i in range(1, steps + 1):
            x = width * i / steps
            y = y0 - amp * math.sin((i + seed * 3 + k * 5) * 0.7) * (0.6 + 0.4 * math.cos(i * 0.33 + k))
            px = width * (i - 0.5) / steps
            d += " Q%s,%s %s,%s" % (f(px), f(y - amp * 0.3), f(x), f(y))
        d += " L%s,%s L0,%s Z" % (f(width), f(doc.height), f(doc.height))
        out.append(path(d, fill=doc.vgrad(lighter(col, 0.1), col)))
    return "".join(out)


def cloud(cx, cy, s, fill=WHITE, opacity=0.85):
    parts = [circle(cx - 60 * s, cy + 10 * s, 45 * s, fill=fill), circle(cx, cy - 15 * s, 62 * s, fill=fill),
             circle(cx + 65 * s, cy + 8 * s, 48 * s, fill=fill),
             rect(cx - 100 * s, cy + 5 * s, 210 * s, 52 * s, r=26 * s, fill=fill)]
    return g(parts, opacity=opacity)


@picture("res/homebg")
def homebg():
    doc = Doc(2048, 2048)
    doc.add(rect(0, 0, 2048, 2048, fill=doc.vgrad(mix(TEAL, SKY, 0.55), TEAL)))
    # A pale sun glow high up, behind the title.
    doc.add(circle(1024, 260, 520, fill=doc.rgrad(None, None, stops=[(0, (CREAM, 0.35)), (1, (CREAM, 0))])))
    for cx, cy, s in ((330, 420, 1.2), (1700, 330, 1.0), (1850, 760, 0.7), (180, 900, 0.6)):
        doc.add(cloud(cx, cy, s, opacity=0.35))
    doc.add(hills(doc, 2048, 1720, [mix(TEAL, LEAF, 0.35), mix(TEAL, LEAF, 0.55), mix(TEAL, LEAF, 0.75)], amp=50))
    return doc


# The title stands in two short lines so that on a tall phone (946 units) it keeps a readable size while
# it clears the sound switch at the top of its wobble: at most 548 units wide (546 here). Its letters stay
# in the upper 370 of its 420 units: centred 250 below the screen's top, they then clear the first row of
# icons (their tops 430 below it) at the top of either wobble.
TITLE_W, TITLE_H = 546, 420


def _title(lines, font, size, leading, spacing=0, lift=12):
    doc = Doc(TITLE_W, TITLE_H)
    cx = TITLE_W / 2
    rot = -3
    # The lines' baselines, the pair centred in the picture (lifted a little for the extrusion below); the
    # second line sits a little right of the first, leaning with the tilt.
    first = TITLE_H / 2 - size * leading / 2 + size * 0.36 - lift
    rows = [(cx - 4, first, lines[0]), (cx + 12, first + size * leading, lines[1])]
    mid = (cx, TITLE_H / 2)
    turn = ' transform="rotate(%s %s %s)"' % (rot, f(mid[0]), f(mid[1]))
    # Back layer: a deep navy extrusion, then the yellow faces with their outline and a light rim.
    doc.add(g("".join(text(x, y + 14, t, size, fill=NAVY, stroke=NAVY, width=34, font=font, spacing=spacing)
                      for x, y, t in rows), extra=turn))
    fill = doc.vgrad(lighter(YELLOW, 0.35), mix(YELLOW, CORAL, 0.25))
    doc.add(g("".join(text(x, y, t, size, fill=fill, stroke=NAVY, width=30, font=font, spacing=spacing)
                      for x, y, t in rows), extra=turn))
    doc.add(g("".join(text(x - 4, y - 6, t, size, fill="none", stroke=WHITE, width=3, font=font, spacing=spacing)
                      for x, y, t in rows), opacity=0.35, extra=turn))
    return doc


picture("res/hometitleen")(lambda: _title(("Octo", "tap"), LATIN_FONT, 172, leading=0.93, spacing=4, lift=50))
picture("res/hometitlechs")(lambda: _title(("八合一", "小游戏"), CHINESE_FONT, 142, leading=1.14, lift=38))


@picture("res/pagedot")
def pagedot():
    doc = Doc(40, 40)
    doc.add(circle(20, 20, 14, fill=WHITE, opacity=0.55))
    return doc


@picture("res/currentpagedot")
def currentpagedot():
    doc = Doc(40, 40)
    doc.add(circle(20, 20, 15, fill=YELLOW, stroke=NAVY, width=5))
    return doc


@picture("res/shblock")
def shblock():
    # A plain white square: the game scales and tints it into columns, markers, sticks and shades.
    return Doc(32, 32, background=WHITE)


def panel(doc, x, y, w, h, band=0, radius=60):
    """A cream rounded panel with a soft shadow and an optional teal header band."""
    out = [doc.shadow(rect(x, y, w, h, r=radius))]
    out.append(rect(x, y, w, h, r=radius, fill=doc.vgrad(CREAM, mix(CREAM, YELLOW, 0.18))))
    if band:
        d = ("M%s,%s L%s,%s L%s,%s A%s,%s 0 0 0 %s,%s L%s,%s A%s,%s 0 0 0 %s,%s Z" % (
            f(x), f(y + band), f(x + w), f(y + band), f(x + w), f(y + radius), f(radius), f(radius),
            f(x + w - radius), f(y), f(x + radius), f(y), f(radius), f(radius), f(x), f(y + radius)))
        out.append(path(d, fill=doc.vgrad(lighter(TEAL, 0.15), TEAL)))
    out.append(rect(x, y, w, h, r=radius, stroke=NAVY))
    return "".join(out)


@picture("res/askreviewbg")
def askreviewbg():
    # 900 wide, for a tall phone (946 units): the Later/Go buttons, 40 either side of the centre and
    # 360 wide, keep 50 to the sides; the text (at most 800 wide) and the buttons share the body under
    # the thin header band.
    doc = Doc(900, 640)
    doc.add(panel(doc, 10, 6, 880, 620, band=40, radius=50))
    for i, dx in enumerate((-100, -50, 0, 50, 100)):
        doc.add(rounded_star(450 + dx, 26, 18, 8, YELLOW, width=4))
    return doc


@picture("res/gameoverbg")
def gameoverbg():
    # 1,500 units tall: labels at 270/420/620/720 below the top, buttons at 1020 and 1260. 900 wide,
    # for a tall phone: the More and Review buttons (330 either side of the centre) reach 440.
    doc = Doc(900, 1520)
    doc.add(panel(doc, 10, 4, 880, 1500, band=180, radius=70))
    # The header band carries a small trophy cup; the body stays plain for the labels.
    cup = [path("M-70,-50 L70,-50 L58,20 Q0,70 -58,20 Z", fill=YELLOW, stroke=NAVY, width=5),
           path("M-70,-34 Q-118,-30 -100,8 Q-88,30 -56,22", stroke=NAVY, width=16),
           path("M70,-34 Q118,-30 100,8 Q88,30 56,22", stroke=NAVY, width=16),
           path("M-70,-34 Q-118,-30 -100,8 Q-88,30 -56,22", stroke=YELLOW, width=7),
           path("M70,-34 Q118,-30 100,8 Q88,30 56,22", stroke=YELLOW, width=7),
           rect(-14, 40, 28, 26, fill=YELLOW, stroke=NAVY, width=5),
           rect(-46, 62, 92, 22, r=8, fill=mix(YELLOW, CORAL, 0.4), stroke=NAVY, width=5),
           highlight(-34, -24, 14, 22, rotate=10)]
    doc.add(g(cup, tx=450, ty=88))
    for dx in (-230, 230):
        doc.add(rounded_star(450 + dx, 96, 34, 15, lighter(YELLOW, 0.2), width=5))
    return doc


@picture("res/newbest")
def newbest():
    doc = Doc(250, 150)
    badge = poly(star_points(125, 75, 70, 56, n=14), fill=BERRY, stroke=NAVY, width=5)
    body = [doc.shadow(poly(star_points(125, 75, 70, 56, n=14))), badge,
            ellipse(125, 75, 92, 40, fill=doc.vgrad(lighter(BERRY, 0.2), BERRY), stroke=NAVY, width=5, rotate=-12),
            text(125, 92, "NEW!", 48, fill=WHITE, stroke=NAVY, width=8, rotate=-12)]
    doc.add(*body)
    return doc


@picture("res/pausebg")
def pausebg():
    # 900 wide like the review prompt: the Home and Resume pills, 40 either side of the centre and 360
    # wide, keep 50 to the sides; the title above them in the body under the header band.
    doc = Doc(900, 580)
    doc.add(panel(doc, 10, 6, 880, 560, band=40, radius=50))
    for dx in (-22, 22):
        doc.add(rect(450 + dx - 11, 8, 22, 36, r=8, fill=YELLOW, stroke=NAVY, width=4))
    return doc
