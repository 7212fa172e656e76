"""The cell grid every pixel picture of games 7 and 8 is drawn on, and the palette they share.

A picture is a grid of cells, one palette letter per cell (space or '.' for clear), exported with
each cell as a square block of whole pixels (nearest neighbour), so it stays crisp at the pixel
games' content scale factor 0.5546875 (one pixel is 1.8 units, a 4-pixel cell 7.2 units).
"""
import subprocess

from PIL import Image, ImageDraw, ImageFont

# Sixteen colours, the house palette and a few tints of it; every pixel picture uses only these.
PALETTE = {
    "k": (0x2B, 0x2D, 0x42),   # navy outline
    "w": (0xFF, 0xFF, 0xFF),
    "c": (0xFF, 0xF4, 0xE0),   # cream
    "e": (0xF2, 0xDD, 0xB8),   # cream shade
    "t": (0x24, 0x8D, 0x96),   # teal
    "d": (0x19, 0x63, 0x69),   # deep teal
    "y": (0xFF, 0xC9, 0x3C),   # yellow
    "r": (0xFF, 0x6B, 0x6B),   # coral
    "p": (0xE5, 0x00, 0x4F),   # berry
    "g": (0x5B, 0xC2, 0x6A),   # leaf
    "h": (0x3C, 0x8F, 0x5A),   # dark leaf
    "b": (0x6E, 0xC6, 0xFF),   # sky
    "n": (0x2E, 0x2A, 0x5A),   # night
    "s": (0xFF, 0xD3, 0xB6),   # skin
    "o": (0xB5, 0x83, 0x5A),   # wood
    "a": (0xAE, 0xB0, 0xBD),   # grey
}

class Grid:
    def __init__(self, w, h, fill=" "):
        self.w, self.h = w, h
        self.cells = [[fill] * w for _ in range(h)]

    @classmethod
    def of(cls, rows):
        """A grid holding a drawing given as rows of text (short rows are padded with clear cells)."""
        grid = cls(max(len(r) for r in rows), len(rows))
        grid.blit(rows, 0, 0)
        return grid

    def get(self, x, y):
        return self.cells[y][x] if 0 <= x < self.w and 0 <= y < self.h else " "

    def filled(self, x, y):
        return self.get(x, y) not in (" ", ".")

    def rows(self):
        return ["".join(row) for row in self.cells]

    def mirrored(self):
        return Grid.of([row[::-1] for row in self.rows()])

    def outline(self, ch="k", corners=False):
        """Rings every drawn shape with a one-cell border in the clear cells around it."""
        near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if corners:
            near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        ring = [(i, j) for j in range(self.h) for i in range(self.w)
                if not self.filled(i, j) and any(self.filled(i + dx, j + dy) for dx, dy in near)]
        for i, j in ring:
            self.cells[j][i] = ch

    def put(self, x, y, ch):
        if 0 <= x < self.w and 0 <= y < self.h and ch not in (" ", "."):
            self.cells[y][x] = ch

    def rect(self, x, y, w, h, ch):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, ch)

    def blit(self, rows, x, y, flip=False, recolour=None):
        for j, row in enumerate(rows):
            if flip:
                row = row[::-1]
            for i, ch in enumerate(row):
                if recolour and ch in recolour:
                    ch = recolour[ch]
                self.put(x + i, y + j, ch)

    def blit_big(self, rows, x, y, k=2):
        """A sprite with each of its cells drawn k x k cells large."""
        big = ["".join(ch * k for ch in row) for row in rows for _ in range(k)]
        self.blit(big, x, y)

    def rounded_box(self, x, y, w, h, fill, border="k", corner=2):
        """A box with stepped corners and a one-cell border."""
        for j in range(h):
            for i in range(w):
                dx = min(i, w - 1 - i)
                dy = min(j, h - 1 - j)
                if dx + dy < corner:
                    continue
                edge = dx == 0 or dy == 0 or dx + dy == corner
                self.put(x + i, y + j, border if edge else fill)

    def image(self, cell):
        img = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        px = img.load()
        for j in range(self.h):
            for i in range(self.w):
                ch = self.cells[j][i]
                if ch == "*":
                    px[i, j] = (0, 0, 0, 46)        # the drop shadow, black at 18 %
                elif ch not in (" ", "."):
                    px[i, j] = PALETTE[ch] + (255,)
        return img.resize((self.w * cell, self.h * cell), Image.NEAREST)


def shade_image(img):
    r, g, b, a = img.split()
    r, g, b = (ch.point(lambda v: int(v * 0.85)) for ch in (r, g, b))
    return Image.merge("RGBA", (r, g, b, a))


def font_file(family):
    """The font file fontconfig picks for a family, so pictures use the game's own fonts."""
    found = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True).stdout.strip()
    if not found:
        raise RuntimeError("fontconfig finds no font for '%s'" % family)
    return found


def text_cells(text, family, size, ch, spacing=0):
    """Text rasterised at 'size' pixels without smoothing, one cell per pixel, cropped to the ink:
    lettering from the game's own fonts that stays pixel art. 'spacing' adds clear columns
    between the letters so that an outline keeps them apart."""
    font = ImageFont.truetype(font_file(family), size)
    advance = [font.getlength(c) + spacing for c in text]
    ascent, descent = font.getmetrics()
    img = Image.new("1", (int(sum(advance)) + size + 4, ascent + descent + 4), 0)
    draw = ImageDraw.Draw(img)
    draw.fontmode = "1"
    x = 2.0
    for c, step in zip(text, advance):
        draw.text((round(x), 2), c, font=font, fill=1)
        x += step
    img = img.crop(img.getbbox())
    px = img.load()
    return Grid.of(["".join(ch if px[i, j] else " " for i in range(img.width)) for j in range(img.height)])
