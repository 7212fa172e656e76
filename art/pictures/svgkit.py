"""Small helpers for writing the game's SVG drawings by hand in Python.

Every picture is one Doc: a canvas in design units (1 unit = 1 pixel at scale 1.0) with its own
<defs> for gradients and the shared soft shadow. Helpers return SVG fragments as strings so that
characters can be reused inside icons and tips cards with a transform.
"""

# The house palette (see the art direction); tints are made with mix().
TEAL = "#248D96"
YELLOW = "#FFC93C"
CORAL = "#FF6B6B"
BERRY = "#E5004F"
LEAF = "#5BC26A"
SKY = "#6EC6FF"
NIGHT = "#2E2A5A"
CREAM = "#FFF4E0"
NAVY = "#2B2D42"
WHITE = "#FFFFFF"
BLACK = "#000000"

OUTLINE = 6
LATIN_FONT = "Liberation Sans"
CHINESE_FONT = "WenQuanYi Micro Hei"


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in rgb)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def lighter(c, t=0.25):
    return mix(c, WHITE, t)


def darker(c, t=0.15):
    return mix(c, BLACK, t)


def f(v):
    """Numbers in the SVG text: short and always the same for the same value."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


class Doc:
    def __init__(self, width, height, background=None, out_height=None):
        """A drawing of width x height user units; out_height (if given) stretches it to that many pixels
        tall when it is rendered."""
        self.width = width
        self.height = height
        self.out_height = out_height or height
        self.defs = {}
        self.body = []
        if background:
            self.add('<rect width="%s" height="%s" fill="%s"/>' % (f(width), f(height), background))

    def add(self, *fragments):
        self.body.extend(fragments)
        return self

    def vgrad(self, top, bottom, y1=0, y2=1, stops=None):
        """A vertical gradient (top colour to bottom colour) in the shape's own box."""
        stops = stops or [(0, top), (1, bottom)]
        key = ("v", y1, y2, tuple(stops))
        if key not in self.defs:
            gid = "g%d" % len(self.defs)
            s = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
            self.defs[key] = (gid, '<linearGradient id="%s" x1="0" y1="%s" x2="0" y2="%s">%s</linearGradient>'
                              % (gid, f(y1), f(y2), s))
        return "url(#%s)" % self.defs[key][0]

    def rgrad(self, inner, outer, stops=None, cx=0.5, cy=0.5, r=0.5):
        stops = stops or [(0, inner), (1, outer)]
        key = ("r", cx, cy, r, tuple((o, c if isinstance(c, tuple) else (c, 1)) for o, c in stops))
        if key not in self.defs:
            gid = "g%d" % len(self.defs)
            parts = []
            for o, c in stops:
                col, op = c if isinstance(c, tuple) else (c, 1)
                parts.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), col, f(op)))
            self.defs[key] = (gid, '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                              % (gid, f(cx), f(cy), f(r), "".join(parts)))
        return "url(#%s)" % self.defs[key][0]

    def blur(self, sd):
        key = ("blur", sd)
        if key not in self.defs:
            gid = "b%d" % len(self.defs)
            self.defs[key] = (gid, '<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                                   '<feGaussianBlur stdDeviation="%s"/></filter>' % (gid, f(sd)))
        return "url(#%s)" % self.defs[key][0]

    def shadow(self, fragment):
        """The single soft drop shadow: the shape's silhouette, 8 units down, black at 18 %."""
        return ('<g transform="translate(0,8)" opacity="0.18" filter="%s">'
                '<g fill="#000" stroke="#000">%s</g></g>' % (self.blur(4), _silhouette(fragment)))

    def svg(self):
        defs = "".join(v[1] for v in self.defs.values())
        stretch = ' preserveAspectRatio="none"' if self.out_height != self.height else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"%s>\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (f(self.width), f(self.out_height), f(self.width), f(self.height), stretch, defs,
                   "\n".join(self.body)))


def _silhouette(fragment):
    """Drop every fill and stroke colour so the group paints in its parent's black."""
    import re
    s = re.sub(r' (fill|stroke)="(?!none)[^"]*"', "", fragment)
    s = re.sub(r' opacity="[^"]*"', "", s)
    return s


def g(content, tx=0, ty=0, scale=1, rotate=0, sx=None, sy=None, opacity=None, extra=""):
    t = []
    if tx or ty:
        t.append("translate(%s,%s)" % (f(tx), f(ty)))
    if rotate:
        t.append("rotate(%s)" % f(rotate))
    if sx is not None or sy is not None:
        t.append("scale(%s,%s)" % (f(sx if sx is not None else 1), f(sy if sy is not None else 1)))
    elif scale != 1:
        t.append("scale(%s)" % f(scale))
    attrs = ' transform="%s"' % " ".join(t) if t else ""
    if opacity is not None:
        attrs += ' opacity="%s"' % f(opacity)
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    return "<g%s%s>%s</g>" % (attrs, extra, content)


def style(fill="none", stroke=None, width=OUTLINE, opacity=None, join="round"):
    s = ' fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="%s" stroke-linecap="round"' % (stroke, f(width), join)
    if opacity is not None:
        s += ' opacity="%s"' % f(opacity)
    return s


def circle(cx, cy, r, fill="none", stroke=None, width=OUTLINE, opacity=None):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), style(fill, stroke, width, opacity))


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, width=OUTLINE, opacity=None, rotate=0):
    tr = ' transform="rotate(%s %s %s)"' % (f(rotate), f(cx), f(cy)) if rotate else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (f(cx), f(cy), f(rx), f(ry), tr,
                                                               style(fill, stroke, width, opacity))


def rect(x, y, w, h, r=0, fill="none", stroke=None, width=OUTLINE, opacity=None):
    rr = ' rx="%s"' % f(r) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), rr,
                                                                 style(fill, stroke, width, opacity))


def path(d, fill="none", stroke=None, width=OUTLINE, opacity=None, join="round"):
    return '<path d="%s"%s/>' % (d, style(fill, stroke, width, opacity, join))


def poly(points, fill="none", stroke=None, width=OUTLINE, opacity=None, join="round"):
    return '<polygon points="%s"%s/>' % (pts(points), style(fill, stroke, width, opacity, join))


def line(points, stroke=NAVY, width=OUTLINE, opacity=None):
    return '<polyline points="%s"%s/>' % (pts(points), style("none", stroke, width, opacity))


def text(x, y, s, size, fill=WHITE, stroke=None, width=OUTLINE * 2, font=LATIN_FONT, rotate=0,
         anchor="middle", spacing=0, weight="bold"):
    """Text drawn from the game's own fonts; the outline sits behind the fill (paint-order)."""
    tr = ' transform="rotate(%s %s %s)"' % (f(rotate), f(x), f(y)) if rotate else ""
    st = ""
    if stroke:
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, f(width))
    sp = ' letter-spacing="%s"' % f(spacing) if spacing else ""
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s" '
            'fill="%s"%s%s%s>%s</text>' % (f(x), f(y), font, weight, f(size), anchor, fill, st, sp, tr, esc))


def highlight(cx, cy, rx, ry, rotate=-30):
    """The one white highlight (25 %) on the upper left of a round thing."""
    return ellipse(cx, cy, rx, ry, fill=WHITE, opacity=0.25, rotate=rotate)


def eye(cx, cy, r, look=(0, 0), lid=False):
    """A big eye: white, navy pupil with one white glint."""
    out = circle(cx, cy, r, fill=WHITE, stroke=NAVY, width=OUTLINE * 0.6)
    px, py = cx + look[0] * r * 0.35, cy + look[1] * r * 0.35
    out += circle(px, py, r * 0.55, fill=NAVY)
    out += circle(px - r * 0.2, py - r * 0.22, r * 0.2, fill=WHITE)
    if lid:
        out += path("M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy)),
                    fill=NAVY, opacity=0.9)
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    p = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def rounded_star(cx, cy, r_out, r_in, fill, stroke=NAVY, width=OUTLINE, n=5, rot=-90):
    return poly(star_points(cx, cy, r_out, r_in, n, rot), fill=fill, stroke=stroke, width=width)
