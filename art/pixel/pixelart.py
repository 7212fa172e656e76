"""Pixel art of games 7 and 8: every picture is a grid of cells drawn here as text, one
character per cell, exported with each cell as a square block of whole pixels (nearest
neighbour), so it stays crisp at the pixel games' content scale factor 0.5546875.

Sizes: in those games a picture measures its pixel size / 0.5546875 design units, so one pixel
is 1.8 units: a 216-unit button is drawn 120 pixels wide (20 cells of 6 pixels) and the tips
card of about 900 x 860 units (narrow enough for a tall phone) is 500 x 485 pixels (100 x 97 cells
of 5 pixels, 9 units each).
"""
from PIL import Image

import effects
import game7
import game8
import heroes
import lettering
from pixelgrid import Grid, shade_image
from sprites import HERO, SWORD

# The five flat colour fields behind games 7 and 8 (the game stretches them over the screen).
FIELDS = {"red": (0xE9, 0x78, 0x5F), "green": (0x7C, 0xCB, 0x82), "blue": (0x6E, 0xB8, 0xF0),
          "darkgreen": (0x3C, 0x8F, 0x5A), "lightgreen": (0xB5, 0xE3, 0xA0)}


# ---- buttons ---------------------------------------------------------------------------------

PLAY_GLYPH = [
    "kk      ",
    "kwkk    ",
    "kwwwkk  ",
    "kwwwwwkk",
    "kwwwwwwk",
    "kwwwwwkk",
    "kwwwkk  ",
    "kwkk    ",
    "kk      ",
]

HOME_GLYPH = [
    "    kk    ",
    "   kwwk   ",
    "  kwwwwk  ",
    " kwwwwwwk ",
    "kwwwwwwwwk",
    " kwwwwwwk ",
    " kwwkkwwk ",
    " kwwkkwwk ",
    " kkkkkkkk ",
]


def button(colour, glyph, pressed):
    """A round pixel button, 20 cells across, with a one-cell shadow below when not pressed."""
    grid = Grid(20, 22)
    top = 1 if pressed else 0
    if not pressed:
        disc_rows(grid, 0, 1, "*", "*")
    disc_rows(grid, 0, top, colour, "k")
    # One highlight on the upper left.
    grid.rect(5, top + 3, 3, 1, "w")
    grid.rect(4, top + 4, 1, 2, "w")
    gw, gh = len(glyph[0]), len(glyph)
    grid.blit(glyph, (20 - gw) // 2 + (1 if glyph is PLAY_GLYPH else 0), top + (20 - gh) // 2)
    img = grid.image(6)
    return shade_image(img) if pressed else img


def disc_rows(grid, x0, y0, fill, border):
    """A 20-cell disc: cells whose centre lies inside the circle; its rim cells are the border."""
    inside = lambda i, j: 0 <= i < 20 and 0 <= j < 20 and (i + 0.5 - 10) ** 2 + (j + 0.5 - 10) ** 2 <= 100
    for j in range(20):
        for i in range(20):
            if inside(i, j):
                rim = not all(inside(i + di, j + dj) for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                grid.put(x0 + i, y0 + j, border if rim else fill)


# ---- sprites used on the tips cards ------------------------------------------------------------

ENEMY = [
    "   kkkk   ",
    "  kppppk  ",
    " kppppppk ",
    "kpwkppwkpk",
    "kppppppppk",
    "kpkppppkpk",
    " kkkkkkkk ",
]

HAND = [
    "  kk      ",
    " kssk     ",
    " kssk     ",
    " ksskkkk  ",
    " ksskssskk",
    "kkssssssssk",
    "kssssssssk",
    "kssssssssk",
    " kssssssk ",
    "  kbbbbk  ",
    "  kbbbbk  ",
]

PLATFORM = ["kkkkkkkkkkkk", "kggggggggggk", "khhhhhhhhhhk", "koooooooooook"[:12], " kkkkkkkkkk "]

CLOUD = ["   kkkk     ", "  kwwwwk kk ", " kwwwwwwkwwk", "kwwwwwwwwwwk", " kkkkkkkkkk "]


def tap(grid, x, y):
    for dx, dy in ((-3, -2), (0, -4), (3, -2)):
        grid.put(x + dx, y + dy, "w")
    grid.put(x - 4, y - 3, "w")
    grid.put(x + 4, y - 3, "w")
    grid.put(x, y - 5, "w")


def tips_card(scene):
    """500 x 485 pixels (901 x 874 units): label 380 units (42 cells) below the top, buttons
    145 units (16 cells) above the bottom at 330 units (37 cells) either side of the centre."""
    grid = Grid(100, 97)
    grid.rounded_box(0, 0, 100, 96, "c", corner=4)
    grid.rect(2, 94, 96, 1, "e")
    grid.rounded_box(6, 4, 88, 30, "b", corner=2)
    scene(grid)
    return grid.image(5)


def scene7(grid):
    # Spikes along the top, an enemy patrolling, the hero leaping at it with his sword.
    for x in range(7, 93):
        grid.put(x, 5, "a" if x % 4 else "k")
    for x in range(8, 92, 4):
        grid.put(x, 6, "a")
        grid.put(x + 1, 6, "a")
        grid.put(x + 1, 7, "k")
    grid.rect(7, 29, 86, 4, "h")
    grid.rect(7, 29, 86, 1, "g")
    grid.blit(ENEMY, 48, 22)
    grid.blit(HERO, 30, 13)
    grid.blit(SWORD, 40, 11)
    for j in range(3):
        grid.put(34 + j, 27 + j, "w")
    grid.blit(HAND, 76, 15)
    tap(grid, 78, 15)
    grid.blit(CLOUD, 10, 9)
    # One of the game's heroes waits between the buttons, facing right as in the game.
    grid.blit(heroes.hero_grid(1, "stand").mirrored().rows(), 39, 66)


def scene8(grid):
    grid.blit(PLATFORM, 10, 26)
    grid.blit(PLATFORM, 40, 20)
    grid.blit(PLATFORM, 66, 26)
    grid.blit(HERO, 12, 13)
    # The charge gauge above the hero, and the arc of the jump.
    grid.rect(11, 9, 14, 3, "k")
    grid.rect(12, 10, 8, 1, "y")
    grid.rect(20, 10, 4, 1, "a")
    for i, (x, y) in enumerate(((28, 14), (31, 11), (35, 9), (39, 9), (43, 11), (46, 14))):
        grid.put(x, y, "w")
    grid.blit(HAND, 78, 14)
    for dx, dy in ((-3, -1), (-3, 1), (3, -1), (3, 1), (0, -3)):
        grid.put(80 + dx, 14 + dy, "y")
    grid.blit(CLOUD, 52, 7)
    grid.blit(heroes.hero_grid(3, "stand").mirrored().rows(), 39, 66)


def pictures():
    out = []
    for name, rgb in FIELDS.items():
        out.append(("pixelgames/%s.png" % name, Image.new("RGB", (16, 16), rgb)))
    out.append(("pixelgames/pixelplay.png", button("g", PLAY_GLYPH, False)))
    out.append(("pixelgames/pixelplay2.png", button("g", PLAY_GLYPH, True)))
    out.append(("pixelgames/pixelhome.png", button("b", HOME_GLYPH, False)))
    out.append(("pixelgames/pixelhome2.png", button("b", HOME_GLYPH, True)))
    out.append(("pixelgames/pixeltips7.png", tips_card(scene7)))
    out.append(("pixelgames/pixeltips8.png", tips_card(scene8)))
    for group in (heroes, effects, lettering, game7, game8):
        out += group.pictures()
    return out
