"""Digits and words of games 7 and 8.

Four digit families, one picture per digit. The game lays digits on the pitch of the family's
zero, so every digit of a family is drawn on the zero's canvas (narrow digits centred in it):
  1  "00".."09"    thin digits in cream, small
  2  "0".."9"      thin digits in yellow, a size larger
  3  "da0".."da9"  big chunky white digits: the score in the middle of the screen (the game
                   shows them at opacity 100 of 255, so they stay behind the play)
  4  "000".."009"  chunky yellow digits: the combo count over the hero, followed by "hits"
The score's digits also have an edge picture each, "daedge0".."daedge9": the digit's navy ring
alone, on the digit's canvas. The game lays it over the translucent digit at full opacity, so the
score keeps its see-through face and still stands out from every colour field (the ring's
contrast with the darkest field is 3.4:1, with the lightest 9.3:1).
"hits" and "pow" are lettered in the game's font (Liberation Sans Bold), unsmoothed, so they
are pixel art like the rest.
"""
from pixelgrid import Grid, text_cells

THIN = {
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "9": [" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "],
}

CHUNKY = {
    "0": [" #### ", "######", "##  ##", "##  ##", "##  ##", "##  ##", "######", " #### "],
    "1": ["  ##  ", " ###  ", "####  ", "  ##  ", "  ##  ", "  ##  ", "######", "######"],
    "2": [" #### ", "######", "##  ##", "   ###", "  ### ", " ###  ", "######", "######"],
    "3": ["##### ", "######", "    ##", " #### ", " #####", "    ##", "######", "##### "],
    "4": ["   ###", "  ####", " ## ##", "##  ##", "######", "######", "    ##", "    ##"],
    "5": ["######", "######", "##    ", "##### ", "######", "    ##", "######", "##### "],
    "6": [" #### ", "##### ", "##    ", "##### ", "######", "##  ##", "######", " #### "],
    "7": ["######", "######", "   ###", "  ### ", "  ##  ", " ###  ", " ##   ", " ##   "],
    "8": [" #### ", "######", "##  ##", " #### ", "######", "##  ##", "######", " #### "],
    "9": [" #### ", "######", "##  ##", "######", " #####", "    ##", " #####", " #### "],
}

# name pattern, glyphs, cell size, fill and the shade of its bottom row
FAMILIES = [
    ("%02d", THIN, 4, ("c", "c")),
    ("%d", THIN, 5, ("y", "o")),
    ("da%d", CHUNKY, 10, ("w", "e")),
    ("%03d", CHUNKY, 5, ("y", "o")),
]


def glyph_grid(rows, fills):
    """Letters with a shaded bottom row and a one-cell navy outline all round (corners too, so
    they read on any colour)."""
    grid = Grid(len(rows[0]) + 2, len(rows) + 2)
    for j, row in enumerate(rows):
        fill = fills[1] if j == len(rows) - 1 else fills[0]
        grid.blit([row.replace("#", fill)], 1, 1 + j)
    grid.outline(corners=True)
    return grid


def word_grid(text, fills, size):
    letters = text_cells(text, "Liberation Sans:bold", size, "#", spacing=1)
    return glyph_grid(letters.rows(), fills)


def pictures():
    out = []
    for pattern, glyphs, cell, fills in FAMILIES:
        for d in range(10):
            out.append(("pixelgames/%s.png" % (pattern % d), glyph_grid(glyphs[str(d)], fills).image(cell)))
    # The score's edges: the chunky digits' rings with their faces left clear.
    for d in range(10):
        ring = glyph_grid(CHUNKY[str(d)], ("w", "e"))
        ring.cells = [["k" if ch == "k" else " " for ch in row] for row in ring.cells]
        out.append(("pixelgames/daedge%d.png" % d, ring.image(10)))
    # "hits" in the combo number's colours, its letters as tall as the chunky digits. The game
    # hangs it after the digits by the point 0.6 of its height up; two clear rows below the
    # letters put that point where the letters' baseline meets the digits' baseline.
    hits = word_grid("hits", ("y", "o"), 11)
    padded = Grid(hits.w, hits.h + 2)
    padded.blit(hits.rows(), 0, 0)
    out.append(("pixelgames/hits.png", padded.image(5)))
    # "POW" over the power bar of game 8: narrow enough to stay on screen beside the bar.
    out.append(("pixelgames/pow.png", word_grid("POW", ("r", "p"), 9).image(3)))
    return out
