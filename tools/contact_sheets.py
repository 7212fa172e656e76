"""Lays the pictures of each manifest group on one contact sheet, to look at them together.

Groups are the '## name' headings of art/manifest.txt. Each picture sits in a cell on a mid-grey
checkerboard (so white and transparent parts show), scaled down to fit when large, with its name
and pixel size written under it. Used by tools/make-assets --sheets DIR.
"""
import os
import re

from PIL import Image, ImageDraw, ImageFont

CELL = 360
LABEL = 34
COLUMNS = 6


def _groups(manifest):
    groups, current = [], None
    for raw in open(manifest, encoding="utf-8"):
        line = raw.strip()
        if line.startswith("##"):
            current = (line.lstrip("#").strip(), [])
            groups.append(current)
        elif line and not line.startswith("#") and current is not None:
            rel = line.split()[0]
            if rel.endswith(".png"):
                current[1].append(rel)
    return [gr for gr in groups if gr[1]]


def _checker(w, h, size=24):
    img = Image.new("RGB", (w, h), (150, 150, 150))
    d = ImageDraw.Draw(img)
    for y in range(0, h, size):
        for x in range((y // size % 2) * size, w, 2 * size):
            d.rectangle([x, y, x + size - 1, y + size - 1], fill=(170, 170, 170))
    return img


def make_sheets(assets, manifest, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", 18)
    except OSError:
        font = ImageFont.load_default()
    written = []
    for name, files in _groups(manifest):
        cols = min(COLUMNS, len(files))
        rows = (len(files) + cols - 1) // cols
        sheet = _checker(cols * CELL, rows * (CELL + LABEL))
        draw = ImageDraw.Draw(sheet)
        for i, rel in enumerate(files):
            x0, y0 = (i % cols) * CELL, (i // cols) * (CELL + LABEL)
            path = os.path.join(assets, rel)
            if not os.path.exists(path):
                draw.text((x0 + 8, y0 + CELL // 2), "MISSING " + rel, fill=(200, 0, 0), font=font)
                continue
            img = Image.open(path).convert("RGBA")
            w, h = img.size
            s = min(1.0, (CELL - 16) / w, (CELL - 16) / h)
            # Pixel art keeps its hard edges on the sheet too.
            resample = Image.NEAREST if rel.startswith("pixelgames/") else Image.LANCZOS
            thumb = img.resize((max(1, round(w * s)), max(1, round(h * s))), resample)
            sheet.paste(thumb, (x0 + (CELL - thumb.width) // 2, y0 + (CELL - thumb.height) // 2), thumb)
            draw.text((x0 + 6, y0 + CELL + 4), "%s %dx%d" % (os.path.basename(rel), w, h), fill=(0, 0, 0), font=font)
        out = os.path.join(out_dir, re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-") + ".png")
        sheet.save(out)
        written.append(out)
    return written
