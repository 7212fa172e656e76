"""Pictures of game 7 (several shared with game 8): the spike rows, the three start platforms,
the five enemies with their broken pieces, and the two clouds.

Sizes follow the play (4-pixel cells, 7.2 units each):
- The spike rows are 256 cells wide and stretched in x to the screen width (about 945 to 3,651
  units, a factor of 0.5 to 2), so they are one spike repeated with nothing at their ends. Their
  bodies cover the half of the picture nearest the edge, so the points reach past the body.
- A platform stands on the bottom spikes at two thirds of their height. Its top is the hero's
  floor: about 302 units up whatever the type, so that the 1,600-unit leap of the 173-unit hero
  reaches the top spikes' body (its underside at 2,053 - 43 units) when it meets no enemy. Type 1
  has tufts of grass 30 units tall above its floor, drawn in front of the hero's feet (its body is
  30 units lower); type 2 a lip of 6 units drawn behind them; type 3 is flat.
- An enemy's body is a circle as wide as its picture, so each enemy is round and fills its square.
"""
import math

from pixelgrid import Grid

CELL = 4
SPIKE_PERIOD = 8


def symmetric(left):
    """A front-facing drawing from its left half."""
    return [row.ljust(len(left[0])) + row.ljust(len(left[0]))[::-1] for row in left]


def spikes(pointing_down):
    """A steel bar along the edge with a row of spikes: 12 cells tall, the bar 4 of them. The
    picture starts and ends between two spikes, so stretched rows meet the screen edges cleanly."""
    w, h = 32 * SPIKE_PERIOD, 12
    tooth = [
        "        ",
        "   w    ",
        "   wa   ",
        "  wan   ",
        "  waan  ",
        " wwaan  ",
        " waaann ",
        "wwaaaann",
    ]
    base = ["nnnnnnnn", "aaaaaaaa", "aaawaaaa", "kkkkkkkk"]
    grid = Grid(w, h)
    for x in range(0, w, SPIKE_PERIOD):
        grid.blit(tooth, x, 0)
        grid.blit(base, x, 8)
    grid.outline()
    rows = grid.rows()
    if pointing_down:
        rows = rows[::-1]
    return Grid.of(rows)


def platform(kind):
    """A pillar rising out of the bottom spikes, its floor 42 cells above the picture's bottom
    minus the part hidden in the spikes (see the module note for the heights)."""
    if kind == 1:
        # Earth under a grass cap, with blades of grass 4 cells above the floor.
        grid = Grid(30, 38)
        for x in range(1, 29):
            blade = (x * 7) % 5
            top = 4 - (1 if blade in (0, 3) else 0) - (2 if blade == 1 else 0)
            grid.rect(x, max(1, top), 1, 5 - max(1, top), "g" if blade != 2 else "h")
        grid.rect(1, 4, 28, 3, "g")
        grid.rect(1, 7, 28, 1, "h")
        grid.rect(4, 8, 22, 29, "o")
        for y in range(10, 37, 5):
            grid.rect(6 + (y % 3) * 5, y, 2, 1, "e")
            grid.rect(16 + (y % 4) * 2, y + 2, 2, 1, "e")
        grid.rect(1, 8, 3, 1, "h")
        grid.rect(26, 8, 3, 1, "h")
        grid.outline()
        return grid
    if kind == 2:
        # A wooden crate tower with a plank lip on top (the hero's feet overlap its top row).
        grid = Grid(30, 35)
        grid.rect(1, 1, 28, 3, "o")
        grid.rect(1, 1, 28, 1, "c")
        grid.rect(1, 4, 28, 1, "k")
        for top in (5, 19):
            grid.rect(3, top, 24, 13, "o")
            grid.rect(3, top, 24, 1, "e")
            for d in range(1, 12):      # a brace from corner to corner, inside the crate
                x = 3 + d * 23 // 12
                grid.rect(x, top + d, 2 if x < 26 else 1, 1, "e")
            grid.rect(3, top + 13, 24, 1, "k")
        grid.rect(3, 33, 24, 1, "o")
        grid.outline()
        return grid
    # Grey stone bricks with a flat cap.
    grid = Grid(30, 34)
    grid.rect(1, 1, 28, 4, "a")
    grid.rect(1, 1, 28, 1, "w")
    grid.rect(1, 5, 28, 1, "k")
    for row, y in enumerate(range(6, 33, 4)):
        grid.rect(3, y, 24, 3, "a")
        grid.rect(3, y + 3, 24, 1, "n")
        for x in range(3 + (row % 2) * 4, 27, 8):
            grid.rect(x, y, 1, 3, "n")
        grid.rect(4, y, 3, 1, "w")
    grid.outline()
    return grid


EYES = [(5, 6, "w"), (6, 6, "k"), (5, 7, "k"), (6, 7, "k"), (9, 6, "w"), (10, 6, "k"), (9, 7, "k"), (10, 7, "k")]

ENEMIES = {
    # 1: a night-purple bat with berry wings and two fangs.
    1: (symmetric([
        "        ",
        "        ",
        "    n   ",
        "    nn  ",
        "   nnnnn",
        " p nnnnn",
        " ppnnnnn",
        " pppnnnn",
        " pppnnnn",
        " pp nnnn",
        " p  nnnn",
        "     nnn",
        "      n ",
        "        ",
    ]), [(7, 9, "k"), (8, 9, "k"), (7, 10, "w"), (8, 10, "w"),
         # yellow eyes, or they would vanish in the dark fur
         (6, 6, "y"), (5, 7, "y"), (10, 6, "y"), (9, 7, "y"), (6, 7, "k"), (10, 7, "k")]),
    # 2: a berry imp with night horns, small wings and a coral belly.
    2: (symmetric([
        "        ",
        "   n    ",
        "   nn   ",
        "    nppp",
        "   ppppp",
        "  pppppp",
        "  pppppp",
        " nnpppp ",
        " nnppppp",
        "  pppprr",
        "  ppprrr",
        "   pprrr",
        "    pppp",
        "     n  ",
    ]), [(7, 8, "k"), (8, 8, "k"), (6, 7, "k")]),
    # 3: a teal slime on little white wings, dripping (teal, not green: it must show on the green fields).
    3: (symmetric([
        "        ",
        "  ww    ",
        " wwww   ",
        " wwww  t",
        "  ww ttt",
        "    tttt",
        "   ttttt",
        "  tttttt",
        "  tttttt",
        " ttttttt",
        " ttttttt",
        " ddddddd",
        "  d dd d",
        "        ",
    ]), [(7, 10, "k"), (8, 10, "k"), (4, 5, "w")]),
    # 4: a striped bee with white wings and feelers.
    4: (symmetric([
        "        ",
        "    k   ",
        "     k  ",
        " ww  yyy",
        " wwwyyyy",
        " wwyyyyy",
        "  yyyyyy",
        "  yyyyyy",
        " yyyyyyy",
        " kkkkkkk",
        " yyyyyyy",
        "  kkkkkk",
        "   yyyyy",
        "       k",
    ]), [(7, 8, "k"), (8, 8, "k")]),
}


def puffer():
    """5: a cream puffer bristling with eight berry spines, frowning (cream shows on every field)."""
    grid = Grid(16, 16)
    for j in range(16):
        for i in range(16):
            x, y = i + 0.5 - 8, j + 0.5 - 8
            d = math.hypot(x, y)
            if d <= 5.0:
                grid.put(i, j, "c" if y < 3.0 else "e")
                continue
            # Distance across the nearest spine, which narrows to a point 7.9 cells out.
            a = math.atan2(y, x) % (math.pi / 4)
            across = d * math.sin(min(a, math.pi / 4 - a))
            if d <= 7.9 and across <= (7.9 - d) * 0.45:
                grid.put(i, j, "p")
    face = [(5, 5, "k"), (6, 6, "k"), (10, 5, "k"), (9, 6, "k"),                    # frown
            (5, 7, "w"), (6, 7, "k"), (5, 8, "k"), (6, 8, "k"),
            (9, 7, "w"), (10, 7, "k"), (9, 8, "k"), (10, 8, "k"),
            (7, 10, "k"), (8, 10, "k"), (6, 11, "k"), (9, 11, "k")]
    for x, y, ch in face:
        grid.put(x, y, ch)
    grid.outline()
    return grid


def enemy(kind):
    if kind == 5:
        return puffer()
    rows, face = ENEMIES[kind]
    grid = Grid(16, 16)
    grid.blit(rows, 0, 1)
    for x, y, ch in EYES + face:
        grid.put(x, y + 1, ch)
    grid.outline()
    return grid


def enemy_pieces(colours):
    """Broken pieces of an enemy: the burst texture of its kind."""
    main, shade, spot = colours
    grid = Grid(12, 12)
    grid.blit([
        "            ",
        " MMM    SS  ",
        " MMD    SS  ",
        " MD         ",
        "       MMM  ",
        "  ww   MMD  ",
        "  ww   MD   ",
        "            ",
        " MMM     MM ",
        " MDD  MM MD ",
        "      MD    ",
        "            ",
    ], 0, 0, recolour={"M": main, "D": shade, "S": spot})
    grid.outline()
    return grid


def cloud(width, height, bumps):
    """A soft cloud without an outline (it belongs to the calm background): white tops, a cream
    body and a cream-shade underside."""
    grid = Grid(width, height)
    for cx, cy, r in bumps:
        for j in range(height):
            for i in range(width):
                if (i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2 <= r * r:
                    grid.put(i, j, "c")
    for j in range(height):
        for i in range(width):
            if grid.filled(i, j):
                if not grid.filled(i, j - 1) or not grid.filled(i, j - 2):
                    grid.cells[j][i] = "w"
                if not grid.filled(i, j + 1):
                    grid.cells[j][i] = "e"
    return grid


def pictures():
    out = [("pixelgames/ding1.png", spikes(True).image(CELL)), ("pixelgames/ding2.png", spikes(False).image(CELL))]
    for kind in (1, 2, 3):
        out.append(("pixelgames/platform%d.png" % kind, platform(kind).image(CELL)))
    for kind in range(1, 6):
        out.append(("pixelgames/enemy%d.png" % kind, enemy(kind).image(CELL)))
    # Kinds 1 and 2 (the purple pair) share their pieces.
    for name, colours in (("suikuaienemy", ("n", "k", "p")), ("suikuaienemy3", ("t", "d", "w")),
                          ("suikuaienemy4", ("y", "o", "k")), ("suikuaienemy5", ("c", "e", "p"))):
        out.append(("pixelgames/%s.png" % name, enemy_pieces(colours).image(CELL)))
    out.append(("pixelgames/cloud.png", cloud(36, 14, [(8, 9, 4.5), (16, 7, 6), (25, 8, 5.5), (31, 10, 3.5), (18, 10, 4)]).image(CELL)))
    out.append(("pixelgames/cloud2.png", cloud(26, 11, [(7, 7, 4), (14, 5.5, 5), (20, 7.5, 3.5)]).image(CELL)))
    return out
