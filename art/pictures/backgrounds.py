"""Full-screen backgrounds, 2,048 x 2,048 so that square and wide windows show no edge. Calm
in the middle third; detail stays near the edges."""
import math
import random

from svgkit import *
from registry import picture
from menus import cloud, hills

S = 2048
# The games' backgrounds are drawn 2,048 square and rendered 32 pixels taller (a 1.6 % stretch), so
# the view shake at the end of a game (10 units down) never uncovers the black behind them.
TALL = S + 32


def sky(doc, stops):
    return rect(0, 0, S, S, fill=doc.vgrad(None, None, stops=stops))


# A wide window draws out the pictures' outermost columns: no star may touch them, or it becomes a line.
EDGE_CLEAR = 24


def stars(seed, count, y_max, avoid_middle=True, colour=WHITE):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        x, y = rnd.uniform(0, S), rnd.uniform(0, y_max)
        x = min(max(x, EDGE_CLEAR), S - EDGE_CLEAR)
        if avoid_middle and 560 < x < 1488 and 500 < y < 1600 and rnd.random() < 0.7:
            continue
        r = rnd.choice((3, 4, 5, 7))
        if r == 7:
            out.append(rounded_star(x, y, 14, 5, colour, stroke=None, n=4))
        else:
            out.append(circle(x, y, r, fill=colour, opacity=rnd.choice((0.4, 0.6, 0.9))))
    return "".join(out)


@picture("res/swipefistbg")
def swipefistbg():
    # The night-purple arena: a soft spotlight where the cross stands, banners at the sides.
    doc = Doc(S, S, out_height=TALL)
    doc.add(sky(doc, [(0, darker(NIGHT, 0.35)), (0.5, NIGHT), (1, mix(NIGHT, BERRY, 0.2))]))
    doc.add(stars(11, 90, 700))
    doc.add(ellipse(1024, 1180, 900, 640, fill=doc.rgrad(None, None, stops=[(0, (mix(NIGHT, CREAM, 0.25), 0.6)),
                                                                         (1, (NIGHT, 0))])))
    # Arena wall along the bottom and torches near the edges.
    doc.add(rect(0, 1760, S, 288, fill=doc.vgrad(mix(NIGHT, NAVY, 0.5), darker(NIGHT, 0.4))))
    for x in range(0, S, 128):
        doc.add(rect(x + 8, 1772, 112, 56, r=10, fill=mix(NIGHT, SKY, 0.12)))
    for x in (140, 1908):
        doc.add(rect(x - 10, 1500, 20, 270, fill=darker(NIGHT, 0.3)))
        doc.add(ellipse(x, 1480, 36, 56, fill=doc.rgrad(None, None, stops=[(0, YELLOW), (1, CORAL)])))
        doc.add(circle(x, 1480, 160, fill=doc.rgrad(None, None, stops=[(0, (YELLOW, 0.35)), (1, (YELLOW, 0))])))
    for x, col in ((300, BERRY), (1748, TEAL)):
        doc.add(path("M%s,200 L%s,200 L%s,620 L%s,560 L%s,620 Z" % (x - 80, x + 80, x + 80, x, x - 80),
                     fill=doc.vgrad(lighter(col, 0.1), darker(col, 0.2)), opacity=0.6))
    return doc


@picture("res/backtobankbg")
def backtobankbg():
    doc = Doc(S, S, out_height=TALL)
    doc.add(sky(doc, [(0, mix(SKY, WHITE, 0.1)), (1, mix(SKY, WHITE, 0.55))]))
    for cx, cy, s in ((220, 420, 1.3), (1820, 640, 1.1), (300, 1500, 1.0), (1760, 1720, 1.2), (1900, 260, 0.7)):
        doc.add(cloud(cx, cy, s, opacity=0.7))
    # The sun's glow stays inside the picture, clear of its outermost columns, which a wide window draws out.
    doc.add(circle(1790, 160, 230, fill=doc.rgrad(None, None, stops=[(0, (YELLOW, 0.5)), (1, (YELLOW, 0))])))
    return doc


# The wall beside the tower's view out: a brick pillar along the opening, then plain wall out to the picture's
# edge, whose outermost columns a wide window draws out (the game shows the wall, pillar and all, in front of
# its drifting clouds, so they are seen only where the sky is).
WALL, PILLAR = 360, 190


def tower_wall(doc, x0, width, bricks_from, bricks_to, colour):
    """A wall from x0 over width, bricks only between bricks_from and bricks_to."""
    out = [rect(x0, 0, width, S, fill=doc.vgrad(lighter(colour, 0.05), darker(colour, 0.1)))]
    for row in range(0, S, 80):
        off = 60 if (row // 80) % 2 else 0
        for x in range(bricks_from - 120 + off, bricks_to, 120):
            left, right = max(x + 6, bricks_from + 6), min(x + 114, bricks_to - 6)
            if right - left > 20:
                out.append(rect(left, row + 6, right - left, 68, r=8, fill=lighter(colour, 0.12), opacity=0.6))
    return "".join(out)


TIMES = {
    1: ("dawn", [(0, mix(NIGHT, SKY, 0.45)), (0.55, mix(CORAL, YELLOW, 0.5)), (1, mix(CREAM, YELLOW, 0.3))], mix(NIGHT, CORAL, 0.35)),
    2: ("day", [(0, SKY), (1, mix(SKY, WHITE, 0.6))], mix(TEAL, NAVY, 0.2)),
    3: ("dusk", [(0, mix(NIGHT, BERRY, 0.3)), (0.6, CORAL), (1, YELLOW)], mix(NIGHT, BERRY, 0.25)),
    4: ("night", [(0, darker(NIGHT, 0.3)), (1, mix(NIGHT, SKY, 0.25))], darker(NIGHT, 0.2)),
}


def tower_bg(n):
    name, stops, wall = TIMES[n]
    doc = Doc(S, S, out_height=TALL)
    doc.add(sky(doc, stops))
    if n == 4:
        doc.add(stars(40 + n, 120, 1500))
        doc.add(circle(1024, 420, 120, fill=CREAM, opacity=0.9))
    elif n in (1, 3):
        doc.add(circle(1024, 1500, 260, fill=doc.rgrad(None, None, stops=[(0, (CREAM, 0.9)), (1, (YELLOW, 0))])))
    else:
        for cx, cy, s in ((700, 400, 1.0), (1350, 700, 0.8)):
            doc.add(cloud(cx, cy, s, opacity=0.55))
    doc.add(hills(doc, S, 1650, [mix(wall, LEAF, 0.35), mix(wall, LEAF, 0.2)], amp=40, seed=n))
    doc.add(tower_wall(doc, 0, WALL, WALL - PILLAR, WALL, wall),
            tower_wall(doc, S - WALL, WALL, S - WALL, S - WALL + PILLAR, wall))
    for x in (WALL, S - WALL):
        doc.add(rect(x - 30, 0, 60, S, fill=darker(wall, 0.25)))
    # The pillar's outer side, a shade darker than the wall behind it.
    for x in (WALL - PILLAR - 8, S - WALL + PILLAR - 8):
        doc.add(rect(x, 0, 16, S, fill=darker(wall, 0.15)))
    return doc


for _n in TIMES:
    picture("res/dragonballbg%d" % _n)(lambda n=_n: tower_bg(n))


@picture("res/stepherobg")
def stepherobg():
    # A volcano at dusk; the fire along the bottom edge is the game's own particle effect.
    doc = Doc(S, S, out_height=TALL)
    doc.add(sky(doc, [(0, mix(NIGHT, BERRY, 0.25)), (0.55, mix(CORAL, BERRY, 0.35)), (1, mix(CORAL, YELLOW, 0.45))]))
    doc.add(stars(7, 50, 600))
    doc.add(path("M200,2048 L820,1150 Q1024,1080 1228,1150 L1848,2048 Z", fill=doc.vgrad(mix(NIGHT, CORAL, 0.2), darker(NIGHT, 0.2))))
    doc.add(ellipse(1024, 1130, 220, 60, fill=doc.rgrad(None, None, stops=[(0, YELLOW), (1, CORAL)])))
    doc.add(ellipse(1024, 1000, 420, 260, fill=doc.rgrad(None, None, stops=[(0, (CORAL, 0.35)), (1, (CORAL, 0))])))
    for x, y, r in ((860, 900, 90), (1180, 760, 120), (980, 600, 150)):
        doc.add(circle(x, y, r, fill=mix(NIGHT, CORAL, 0.3), opacity=0.35))
    doc.add(hills(doc, S, 1800, [darker(NIGHT, 0.1), darker(NIGHT, 0.35)], amp=50, seed=2))
    return doc


@picture("res/comeflybg")
def comeflybg():
    doc = Doc(S, S, out_height=TALL)
    doc.add(sky(doc, [(0, darker(NIGHT, 0.4)), (0.6, NIGHT), (1, mix(NIGHT, TEAL, 0.45))]))
    doc.add(stars(5, 260, S))
    doc.add(circle(1700, 300, 110, fill=CREAM) + circle(1745, 270, 100, fill=darker(NIGHT, 0.4)))
    doc.add(hills(doc, S, 1850, [mix(NIGHT, TEAL, 0.3), mix(NIGHT, TEAL, 0.15)], amp=40, seed=5))
    return doc
