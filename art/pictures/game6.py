"""Game 6: the rolling ball hero. The columns, markers and sticks are the plain white
shblock.png tinted by the game, and the teal colour layer is the background."""
from svgkit import *
from registry import picture


def ball(doc, c=52, r=46, colour=YELLOW, stripe=CORAL):
    """A round hero with a face and a band around it, so a full roll reads at a glance."""
    out = [circle(c, c, r, fill=doc.vgrad(lighter(colour, 0.3), darker(colour, 0.08)))]
    clip = "ballclip%d" % len(doc.defs)
    doc.defs[("clip", clip)] = (clip, '<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>'
                                % (clip, f(c), f(c), f(r)))
    band = rect(c - r, c + r * 0.42, 2 * r, r * 0.3, fill=stripe)
    band += rect(c - r, c + r * 0.42, 2 * r, r * 0.08, fill=WHITE, opacity=0.4)
    out.append('<g clip-path="url(#%s)">%s</g>' % (clip, band))
    out.append(eye(c - r * 0.3, c - r * 0.12, r * 0.22) + eye(c + r * 0.3, c - r * 0.12, r * 0.22))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (f(c - r * 0.2), f(c + r * 0.18), f(c), f(c + r * 0.32),
                                             f(c + r * 0.2), f(c + r * 0.18)), stroke=NAVY, width=5))
    out.append(circle(c - r * 0.58, c + r * 0.12, r * 0.1, fill=CORAL, opacity=0.6))
    out.append(circle(c + r * 0.58, c + r * 0.12, r * 0.1, fill=CORAL, opacity=0.6))
    out.append(circle(c, c, r, stroke=NAVY))
    out.append(highlight(c - r * 0.42, c - r * 0.5, r * 0.28, r * 0.14))
    return "".join(out)


@picture("res/shball")
def shball():
    # No drop shadow: the ball turns a full circle on every crossing and a shadow would turn too.
    doc = Doc(100, 100)
    doc.add(ball(doc, c=50, r=47))
    return doc
