"""Effect frames shared by all heroes: the slash of a kill (attack1-4), the crossed slash of a
combo kill (hitsattack1-4) and the dust puff of a leap (jump1-5). Each animation's frames have one
size and one centre, so the sprite never jumps as its picture changes; the slashes play at the
enemy's position, the dust at the hero's feet.
"""
import math

from pixelgrid import Grid

CELL = 4


def _segment_distance(px, py, ax, ay, bx, by):
    """Distance from a point to a segment, and how far along the segment (0 to 1) it lies."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)), t


def slash(grid, a, b, width, core="w", rim="y", grown=1.0):
    """A blade stroke from a towards b, thickest in the middle and tapering to points; 'grown'
    (0 to 1) is how much of it has been drawn yet."""
    bx, by = a[0] + (b[0] - a[0]) * grown, a[1] + (b[1] - a[1]) * grown
    for j in range(grid.h):
        for i in range(grid.w):
            d, t = _segment_distance(i + 0.5, j + 0.5, a[0], a[1], bx, by)
            half = width / 2 * math.sin(math.pi * (0.15 + 0.85 * t)) if grown < 1 else width / 2 * math.sin(math.pi * t)
            if d <= half * 0.45:
                grid.put(i, j, core)
            elif d <= half:
                grid.put(i, j, rim)


def burst(grid, cx, cy, inner, outer, rays, core="w", rim="y", turn=0.0):
    """A star of pointed rays around a round heart."""
    for j in range(grid.h):
        for i in range(grid.w):
            x, y = i + 0.5 - cx, j + 0.5 - cy
            r = math.hypot(x, y)
            ang = math.atan2(y, x) - turn
            sector = (ang * rays / (2 * math.pi)) % 1.0
            point = 1 - abs(sector - 0.5) * 2          # 1 on a ray's axis, 0 between rays
            reach = inner + (outer - inner) * point ** 3
            if r <= inner * 0.6:
                grid.put(i, j, core)
            elif r <= reach:
                grid.put(i, j, core if r <= reach * 0.55 else rim)


def sparkle(grid, x, y, size, ch="w", tip="y"):
    """A four-pointed twinkle: a plus of arms 'size' cells long."""
    grid.put(x, y, ch)
    for k in range(1, size + 1):
        c = ch if k < size else tip
        for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
            grid.put(x + dx, y + dy, c)


def ring_points(cx, cy, radius, count, turn=0.0):
    return [(round(cx + radius * math.cos(turn + 2 * math.pi * k / count)),
             round(cy + radius * math.sin(turn + 2 * math.pi * k / count))) for k in range(count)]


def attack_frame(n):
    """One slash across the enemy, then a burst where it cut, then sparks flying off."""
    g = Grid(28, 28)
    a, b = (4, 23), (24, 4)
    if n == 1:
        slash(g, a, b, 5, grown=0.6)
    elif n == 2:
        slash(g, a, b, 6)
        burst(g, 14, 14, 3, 7, 4, turn=math.pi / 4)
    elif n == 3:
        slash(g, a, b, 3, core="y", rim="c")
        burst(g, 14, 14, 4, 12, 8, rim="y")
    else:
        for x, y in ring_points(14, 14, 10, 6, 0.3):
            sparkle(g, x, y, 2)
        for x, y in ring_points(14, 14, 6, 4, 1.1):
            g.put(x, y, "y")
    return g


def hits_attack_frame(n):
    """The combo kill: two crossing slashes in hot colours and a bigger burst."""
    g = Grid(32, 32)
    s1, s2 = ((4, 27), (28, 4)), ((4, 4), (28, 27))
    if n == 1:
        slash(g, *s1, 6, core="w", rim="r")
        slash(g, *s2, 6, core="w", rim="r", grown=0.5)
    elif n == 2:
        burst(g, 16, 16, 5, 13, 8, core="y", rim="r", turn=math.pi / 8)
        slash(g, *s1, 6, core="w", rim="p")
        slash(g, *s2, 6, core="w", rim="p")
    elif n == 3:
        burst(g, 16, 16, 6, 15, 12, core="w", rim="y")
        slash(g, *s1, 3, core="y", rim="r")
        slash(g, *s2, 3, core="y", rim="r")
    else:
        for x, y in ring_points(16, 16, 12, 8, 0.2):
            sparkle(g, x, y, 2, tip="r")
        for x, y in ring_points(16, 16, 6, 5, 0.9):
            sparkle(g, x, y, 1, ch="y", tip="y")
    return g


def puff(grid, cx, cy, r):
    """A round dust cloud, lit from above (white top, cream body, shaded rim)."""
    for j in range(grid.h):
        for i in range(grid.w):
            x, y = i + 0.5 - cx, j + 0.5 - cy
            d = math.hypot(x, y)
            if d <= r:
                grid.put(i, j, "w" if y < -r * 0.3 and d < r * 0.75 else ("c" if d <= r - 1 else "e"))


def jump_frame(n):
    """Dust kicked out to both sides of the feet, growing, drifting apart and thinning out. The
    ground is the middle row: the sprite is centred on the hero's feet."""
    g = Grid(30, 12)
    spread = [3, 6, 9, 11, 12][n - 1]
    size = [2.4, 3.2, 3.6, 3.0, 2.2][n - 1]
    rise = [0, 0, 1, 2, 3][n - 1]
    for side in (-1, 1):
        cx = 15 + side * spread
        puff(g, cx, 6.5 - rise, size)
        if n >= 2:
            puff(g, cx - side * size * 1.2, 7 - rise * 0.5, size * 0.7)
        if n >= 4:
            g.put(round(cx + side * (size + 1)), round(4 - rise), "c")
    if n == 1:
        puff(g, 15, 7.5, 2.0)
    return g


def pictures():
    out = []
    for n in range(1, 5):
        out.append(("pixelgames/attack%d.png" % n, attack_frame(n).image(CELL)))
    for n in range(1, 5):
        out.append(("pixelgames/hitsattack%d.png" % n, hits_attack_frame(n).image(CELL)))
    for n in range(1, 6):
        out.append(("pixelgames/jump%d.png" % n, jump_frame(n).image(CELL)))
    return out
