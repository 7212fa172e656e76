#!/usr/bin/python3
"""Writes every SVG drawing of the game into art/pictures/svg/<folder>/<name>.svg.

The SVG files are the editable sources that tools/make-assets turns into PNG pictures; this
script is how most of them were first written (shared characters, palette and outlines), so
run it after changing a drawing here, or edit an SVG directly and leave it out of this list.

    /usr/bin/python3 art/pictures/draw.py [name-filter]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from registry import PICTURES  # noqa: E402
import buttons, menus, game1, game2, game3, game4, game5, game6, backgrounds, icons, tips  # noqa: E402,F401


def main():
    only = sys.argv[1] if len(sys.argv) > 1 else ""
    out_root = os.path.join(HERE, "svg")
    written = 0
    for path in sorted(PICTURES):
        if only and only not in path:
            continue
        text = PICTURES[path]().svg()
        out = os.path.join(out_root, path + ".svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        old = open(out, encoding="utf-8").read() if os.path.exists(out) else None
        if old != text:
            with open(out, "w", encoding="utf-8") as fh:
                fh.write(text)
            written += 1
    print("draw.py: %d drawings, %d rewritten" % (len(PICTURES), written))


if __name__ == "__main__":
    main()
