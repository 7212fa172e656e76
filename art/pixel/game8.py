"""Pictures of game 8: the five floating slabs, the coin and the power bar (4-pixel cells).

A slab's solid body covers the band from 1/8 to 5/8 of its height, so each slab is drawn in that
band (rows 6 to 13 of 16, counted from the top): the top of its outline is where the hero's feet
land. Above it (rows 0 to 5) are small things that stand on the slab behind the hero, below it
(rows 14 and 15) things that hang from it. The power bar's fill (bar2) is the frame's size (bar) and fills
exactly the frame's channel, so the game can lay one on the other and scale the fill up from the
bottom.
"""
from pixelgrid import Grid

CELL = 4
SLAB_W, SLAB_H = 30, 16
# The body's band is rows 6 to 13: its top edge, where the feet land, is the top of the slab's
# outline (row 6), its fill rows 7 to 12, its bottom outline row 13.
TOP, BOTTOM = 7, 12


def slab(kind):
    g = Grid(SLAB_W, SLAB_H)
    x0, x1 = 1, SLAB_W - 2    # one cell left for the outline at either side
    width = x1 - x0 + 1
    fill = BOTTOM - TOP + 1
    hang = BOTTOM + 2         # first row below the bottom outline
    if kind == 1:
        # Grass over earth, roots below, tufts and a flower on top.
        g.rect(x0, TOP, width, 2, "g")
        g.rect(x0, TOP + 2, width, fill - 2, "o")
        g.rect(x0, TOP + 2, width, 1, "h")
        for x in range(x0 + 2, x1, 5):
            g.rect(x, TOP + 3 + x % 2, 2, 1, "e")
        for x in (5, 11, 19, 24):
            g.put(x, hang, "h")
        g.put(5, hang + 1, "h")
        g.put(19, hang + 1, "h")
        for x in (3, 4, 8, 15, 16, 22, 26):
            g.put(x, TOP - 2, "g")
        g.put(4, TOP - 3, "g")
        g.put(16, TOP - 3, "g")
        g.rect(21, TOP - 3, 1, 2, "h")
        g.blit([" y ", "yry", " y "], 20, TOP - 6)
    elif kind == 2:
        # Wooden planks on two brackets, a little fence post at each end.
        g.rect(x0, TOP, width, fill, "o")
        g.rect(x0, TOP, width, 1, "e")
        g.rect(x0, TOP + 3, width, 1, "k")
        for x in (x0 + 1, x1 - 1):
            g.put(x, TOP + 1, "k")
            g.put(x, TOP + 4, "k")
        for x in (7, 14, 21):
            g.rect(x, TOP + 1, 1, 2, "e")
        for x in (5, 23):
            g.rect(x, hang, 2, 2 - (x % 2), "o")
        for x in (3, 25):
            g.rect(x, TOP - 5, 2, 4, "o")
            g.put(x, TOP - 5, "e")
    elif kind == 3:
        # Stone blocks, moss hanging below, two pebbles on top.
        g.rect(x0, TOP, width, fill, "a")
        g.rect(x0, TOP, width, 1, "w")
        g.rect(x0, TOP + 3, width, 1, "n")
        for x in range(x0 + 6, x1, 7):
            g.rect(x, TOP + 1, 1, 2, "n")
        for x in range(x0 + 3, x1, 7):
            g.rect(x, TOP + 4, 1, 2, "n")
        for x in (4, 5, 6, 15, 16, 24):
            g.put(x, hang, "g")
        g.put(5, hang + 1, "g")
        g.put(15, hang + 1, "g")
        g.rect(7, TOP - 3, 3, 2, "a")
        g.put(7, TOP - 3, "w")
        g.rect(22, TOP - 2, 2, 1, "a")
    elif kind == 4:
        # Ice with a shine, icicles below, snow heaped on top.
        g.rect(x0, TOP, width, fill, "b")
        g.rect(x0, TOP + 4, width, 2, "t")
        for i in range(4):
            g.rect(4 + i * 6, TOP + 1 + i % 2, 3, 1, "w")
        for x, depth in ((3, 2), (8, 1), (12, 2), (18, 1), (22, 2), (26, 1)):
            g.rect(x, hang, 1, depth, "w")
        g.rect(x0 + 1, TOP - 2, width - 2, 1, "w")
        g.rect(4, TOP - 3, 8, 1, "w")
        g.rect(17, TOP - 3, 9, 1, "w")
        g.rect(6, TOP - 4, 3, 1, "w")
    else:
        # A coral cake slab with cream icing dripping over its edge and a cherry on top.
        g.rect(x0, TOP, width, fill, "r")
        g.rect(x0, TOP, width, 2, "c")
        for x in range(x0, x1 + 1, 4):
            g.rect(x, TOP + 2, 2, 1 + x % 3 // 2, "c")
        g.rect(x0, BOTTOM, width, 1, "p")
        for x in (6, 13, 20):
            g.put(x, TOP + 4, "y")
        for x in (9, 17, 24):
            g.put(x, TOP + 4, "w")
        g.blit(["  h", " h ", "pp ", "pp "], 14, TOP - 6)
        g.put(14, TOP - 4, "w")
    g.outline()
    return g


def coin():
    """A gold coin with a slot, a darker rim and one glint."""
    g = Grid(12, 12)
    for j in range(12):
        for i in range(12):
            d = ((i + 0.5 - 6) ** 2 + (j + 0.5 - 6) ** 2) ** 0.5
            if d <= 5.2:
                g.put(i, j, "o" if d > 4.0 else "y")
    g.rect(5, 3, 2, 6, "o")
    g.put(3, 3, "w")
    g.put(3, 4, "w")
    g.put(4, 3, "w")
    g.outline()
    return g


BAR_W, BAR_H = 10, 40


def bar_frame():
    """The power bar's frame: a grey rounded case around a night-blue channel, with ticks."""
    g = Grid(BAR_W, BAR_H)
    g.rounded_box(0, 0, BAR_W, BAR_H, "a", corner=2)
    g.rect(2, 2, BAR_W - 4, BAR_H - 4, "n")
    for y in range(2 + 9, BAR_H - 2, 9):
        g.put(1, y, "k")
        g.put(BAR_W - 2, y, "k")
    g.rect(1, 2, 1, 3, "w")
    return g


def bar_fill():
    """The fill of the channel, lit on its left and shaded on its right; plain along its length
    so that it looks the same at any scale."""
    g = Grid(BAR_W, BAR_H)
    g.rect(2, 2, BAR_W - 4, BAR_H - 4, "y")
    g.rect(3, 2, 1, BAR_H - 4, "w")
    g.rect(BAR_W - 3, 2, 1, BAR_H - 4, "o")
    return g


def pictures():
    out = []
    for kind in range(1, 6):
        out.append(("pixelgames/banzi%d.png" % kind, slab(kind).image(CELL)))
    out.append(("pixelgames/coin.png", coin().image(CELL)))
    out.append(("pixelgames/bar.png", bar_frame().image(CELL)))
    out.append(("pixelgames/bar2.png", bar_fill().image(CELL)))
    return out
