"""The five pixel heroes of games 7 and 8.

Each hero is one head (its headgear is what tells them apart, with its colours) on a shared body
in three poses: standing with the sword up (the in-game picture), leaping with the sword thrust
up (the attack picture) and stunned with crossed-out eyes (the death picture). All three are drawn
on the same 22 x 24 grid, feet on the bottom row, so a hero's three pictures have the same size
(the game builds the hero's body once from the in-game picture and keeps it when the picture
changes). The heroes face left here: the games mirror them to face right. In the mirrored picture
the game 7 body, a box a quarter of the picture wide shifted a quarter to the back, covers the
torso, not the sword.

Letters in the drawings: B/D body colour and its shade, H/G headgear colour and its shade,
T trim (hilt, plume, star); the rest are palette letters.
"""
from pixelgrid import Grid, text_cells

W, H = 22, 24
CELL = 4            # 88 x 96 pixels: 159 x 173 units in the game
FULL_CELL = 8       # the full-size picture: the same drawing twice as large

# Heads, rows 0 to 14, fills only (the outline is added around the whole hero). The face shows
# through cols 8 to 15 of rows 9 to 14, where the eyes and mouth go.
HEADS = {
    # 1: a knight in a round red helmet with a yellow crest and a cheek guard at the back.
    1: [
        "                      ",
        "            TT        ",
        "           TTTT       ",
        "         HHTTTTHH     ",
        "       HHHHHHHHHHHH   ",
        "      HHHHHHHHHHHHHH  ",
        "      HwwHHHHHHHHHHH  ",
        "      HwHHHHHHHHHHHH  ",
        "      GGGGGGGGGGGGGG  ",
        "       sssssssssGHHH  ",
        "       sssssssssGHHH  ",
        "       sssssssssGHHH  ",
        "       ssssssssssGHH  ",
        "       ssssssssssGHH  ",
        "        ssssssssss    ",
    ],
    # 2: a ranger in a pointed green hood that falls behind the head.
    2: [
        "                      ",
        "                      ",
        "          HHHHH       ",
        "        HHHHHHHHH     ",
        "       HHHHHHHHHHH    ",
        "      HHHHHHHHHHHHH   ",
        "      HwHHHHHHHHHHHH  ",
        "      HwHHHHHHHHHHHHH ",
        "      HGGGGGGGGGGHHHHH",
        "      Gsssssssss GHHHH",
        "      Gsssssssss GHHHH",
        "      Gssssssssss GHHG",
        "      Gssssssssss  GG ",
        "       ssssssssss     ",
        "        ssssssss      ",
    ],
    # 3: a wizard in a tall blue hat with a yellow star and a wide brim.
    3: [
        "             HH       ",
        "            HHHH      ",
        "           HHHHHH     ",
        "          HHHHTHHH    ",
        "          HHHTTTHH    ",
        "         HHHHHTHHHH   ",
        "         HHHHHHHHHH   ",
        "    GGGGGGGGGGGGGGGGGG",
        "     GGGGGGGGGGGGGGGG ",
        "       ssssssssssss   ",
        "       ssssssssssss   ",
        "       ssssssssssss   ",
        "       ssssssssssss   ",
        "       ssssssssssss   ",
        "        ssssssssss    ",
    ],
    # 4: a viking in a grey helmet with two cream horns and a yellow beard.
    4: [
        "     e              e ",
        "     ee            ee ",
        "     cee          eec ",
        "      cee HHHHHH eec  ",
        "       ccHHHHHHHHcc   ",
        "       HwHHHHHHHHHH   ",
        "      HHwHHHHHHHHHHH  ",
        "      HHHHHHHHHHHHHH  ",
        "      GGTGGGGTGGGGTG  ",
        "       ssssssssssss   ",
        "       ssssssssssss   ",
        "       ssssssssssss   ",
        "       yssssssssyyy   ",
        "       yyyyyyyyyyyy   ",
        "        yyyyyyyyyy    ",
    ],
    # 5: a ninja in a night-blue hood with a slit for the eyes and a berry headband whose
    # tails fly out behind.
    5: [
        "                      ",
        "                      ",
        "         HHHHHHH      ",
        "       HHHHHHHHHHH    ",
        "      HHHHHHHHHHHHH   ",
        "      HwHHHHHHHHHHH   ",
        "      HwHHHHHHHHHHH  T",
        "      TTTTTTTTTTTTTTTT",
        "      HHHHHHHHHHHHHTT ",
        "      Hsssssssss HHH T",
        "      Hsssssssss HHH  ",
        "      Hsssssssss HHH  ",
        "      HGGGGGGGGGGHHH  ",
        "      HHHHHHHHHHHHHH  ",
        "       HHHHHHHHHHHH   ",
    ],
}

HERO_COLOURS = {
    # body, body shade, headgear, headgear shade, trim
    1: {"B": "r", "D": "p", "H": "r", "G": "p", "T": "y"},
    2: {"B": "g", "D": "h", "H": "g", "G": "h", "T": "o"},
    3: {"B": "b", "D": "t", "H": "b", "G": "t", "T": "y"},
    4: {"B": "y", "D": "o", "H": "a", "G": "n", "T": "y"},
    5: {"B": "n", "D": "k", "H": "n", "G": "k", "T": "p"},
}

# Faces: (x, y, letter) cells laid over the head; the eyes are 2 x 3 cells with one glint.
EYES_OPEN = [(8, 10, "w"), (9, 10, "k"), (8, 11, "k"), (9, 11, "k"), (8, 12, "k"), (9, 12, "k"),
             (12, 10, "w"), (13, 10, "k"), (12, 11, "k"), (13, 11, "k"), (12, 12, "k"), (13, 12, "k")]
FACES = {
    "stand": EYES_OPEN + [(10, 13, "k"), (11, 13, "k"), (7, 13, "r"), (14, 13, "r")],
    # Eyes narrowed under a frown, mouth open in a shout.
    "attack": [(8, 10, "k"), (9, 11, "k"), (8, 11, "w"), (8, 12, "k"), (9, 12, "k"),
               (13, 10, "k"), (12, 11, "k"), (13, 11, "w"), (12, 12, "k"), (13, 12, "k"),
               (10, 13, "k"), (11, 13, "k"), (10, 14, "p"), (11, 14, "k")],
    # Crossed-out eyes and a round open mouth.
    "death": [(8, 10, "k"), (10, 10, "k"), (9, 11, "k"), (8, 12, "k"), (10, 12, "k"),
              (12, 10, "k"), (14, 10, "k"), (13, 11, "k"), (12, 12, "k"), (14, 12, "k"),
              (10, 13, "k"), (11, 13, "k"), (10, 14, "k"), (11, 14, "k")],
}

# Bodies, rows 14 to 23 (drawn over the head's chin row), with the sword where the pose holds it.
BODIES = {
    # Standing, the sword held upright in front of him.
    "stand": [
        (0, [
            "                      ",
            "                      ",
            "                      ",
            "   w                  ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
            "   wa                 ",
        ]),
        (15, [
            " TTTTTT  BBBBBBBBB    ",
            "   ssssssBBBBBBBBB    ",
            "   sTsssBBBBBBBBBB    ",
            "    T    ooooooooo    ",
            "         DDDDDDDDD    ",
            "          nn   nn     ",
            "          nn   nn     ",
            "         ooo  ooo     ",
        ]),
    ],
    # Leaping: the arm thrown up, the sword straight up past the headgear, the knees drawn up.
    "attack": [
        (0, [
            "  w                   ",
            "  wa                  ",
            "  wa                  ",
            "  wa                  ",
            "  wa                  ",
            "  wa                  ",
            "  wa                  ",
            "  wa                  ",
            "TTTTTT                ",
            "  sTs                 ",
            "  sTs                 ",
            "  sss                 ",
            "   sss                ",
            "    sss               ",
            "     ss               ",
        ]),
        (15, [
            "      sssBBBBBBBB     ",
            "        BBBBBBBBB     ",
            "        BBBBBBBBB     ",
            "         ooooooooo    ",
            "         DDDDDDDDD    ",
            "       nnnnn  nnnn    ",
            "      ooonn   nnooo   ",
            "      ooo      ooo    ",
        ]),
    ],
    # Stunned: both arms flung up, the sword lost.
    "death": [
        (0, [
            "                      ",
            "                      ",
            "                      ",
            "                      ",
            "                      ",
            "                      ",
            "                      ",
            "                      ",
            "  ss               ss ",
            "  ss               ss ",
            "  ss               ss ",
            "   ss              ss ",
            "    ss            ss  ",
            "     ss          ss   ",
            "      ss        ss    ",
        ]),
        (15, [
            "       ssBBBBBBBBss   ",
            "        BBBBBBBBB     ",
            "        BBBBBBBBB     ",
            "         ooooooooo    ",
            "         DDDDDDDDD    ",
            "        nn      nn    ",
            "       nn        nn   ",
            "      ooo        ooo  ",
        ]),
    ],
}


def hero_grid(tag, pose):
    colours = HERO_COLOURS[tag]
    grid = Grid(W, H)
    layers, body = BODIES[pose][0], BODIES[pose][1]
    grid.blit(layers[1], 0, layers[0], recolour=colours)          # arms and sword behind the head
    grid.blit(HEADS[tag], 0, 0, recolour=colours)
    grid.blit(body[1], 0, body[0], recolour=colours)
    for x, y, ch in FACES[pose]:
        grid.put(x, y, ch)
    grid.outline()
    return grid


def pieces_grid(tag):
    """Broken pieces: a few chunks in the hero's colours, the texture of the burst when he dies
    and of the after-images that trail him in game 8."""
    c = HERO_COLOURS[tag]
    grid = Grid(12, 12)
    grid.blit([
        "            ",
        " HHH    TT  ",
        " HHG    TT  ",
        " HG         ",
        "       BBB  ",
        "  ss   BBD  ",
        "  ss   BD   ",
        "            ",
        " BBB     HH ",
        " BDD  ss HG ",
        "      ss    ",
        "            ",
    ], 0, 0, recolour=c)
    grid.outline()
    return grid


NAMES = {
    1: ("骑士", "KNIGHT"),
    2: ("游侠", "RANGER"),
    3: ("法师", "WIZARD"),
    4: ("维京", "VIKING"),
    5: ("忍者", "NINJA"),
}


# Each name in the hero's brightest colour (the ninja's berry band, not his night-blue hood).
NAME_COLOURS = {1: "r", 2: "g", 3: "b", 4: "y", 5: "p"}


def name_grid(tag, chinese):
    """The hero's name in the game's fonts (WenQuanYi Micro Hei, Liberation Sans Bold), drawn
    unsmoothed so each font pixel is a cell, in the hero's colour with a navy outline."""
    text = NAMES[tag][0 if chinese else 1]
    fill = NAME_COLOURS[tag]
    letters = text_cells(text, "WenQuanYi Micro Hei" if chinese else "Liberation Sans:bold", 16, fill)
    grid = Grid(letters.w + 2, letters.h + 2)
    grid.blit(letters.rows(), 1, 1)
    grid.outline(corners=True)
    return grid


def pictures():
    out = []
    for tag in HEROES:
        stand = hero_grid(tag, "stand")
        out.append(("pixelgames/hero%dsmall.png" % tag, stand.image(CELL)))
        out.append(("pixelgames/hero%dattack.png" % tag, hero_grid(tag, "attack").image(CELL)))
        out.append(("pixelgames/hero%dsi.png" % tag, hero_grid(tag, "death").image(CELL)))
        out.append(("pixelgames/suikuai%d.png" % tag, pieces_grid(tag).image(CELL)))
        out.append(("pixelgames/hero%d.png" % tag, stand.image(FULL_CELL)))
        out.append(("pixelgames/name%d.png" % tag, name_grid(tag, True).image(3)))
        out.append(("pixelgames/engname%d.png" % tag, name_grid(tag, False).image(3)))
    return out


HEROES = (1, 2, 3, 4, 5)
