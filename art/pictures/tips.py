"""Instruction cards, 900 x 860, narrow enough for a tall phone (946 units with 20 to spare on
each side): the game's label sits 380 units below the top edge and the Play/Home buttons 145
units above the bottom edge (at 330 left and right of the centre, reaching 440). The upper panel
shows the gesture over a small picture of the game, drawn on a 1,000 x 250 stage shown at 0.8;
the hero waits between the buttons."""
from svgkit import *
from registry import picture
import chars
import game1
import game2
import game6

W, H = 900, 860
PANEL = (50, 50, 800, 200)       # x, y, w, h of the picture panel; the label comes at y = 380
STAGE_SCALE = 0.8                # the scenes are drawn on a 1,000 x 250 stage


def card(doc, scene_top, scene_bottom, scene, hero):
    x, y, w, h = PANEL
    doc.add(rect(6, 6, W - 12, H - 20, r=70, fill=doc.vgrad(CREAM, mix(CREAM, YELLOW, 0.2)), stroke=NAVY))
    clip = "tipclip"
    doc.defs[("clip", clip)] = (clip, '<clipPath id="%s"><rect x="%d" y="%d" width="%d" height="%d" rx="40"/></clipPath>'
                                % (clip, x, y, w, h))
    doc.add('<g clip-path="url(#%s)">%s%s</g>' % (clip, rect(x, y, w, h, fill=doc.vgrad(scene_top, scene_bottom)),
                                                   g(scene, tx=x, ty=y, scale=STAGE_SCALE)))
    doc.add(rect(x, y, w, h, r=40, stroke=NAVY))
    # Between the buttons (which the game places at x = 120 and 780, y = 715).
    doc.add(g(hero, tx=W / 2, ty=715))
    return doc


def tips1(doc):
    s = [rect(320 + k * 90, 150, 90, 100, fill=game1.SAND, stroke=game1.SAND_DARK, width=4) for k in range(5)]
    s.append(g(game1.hero_body(doc, "left", 1), tx=420, ty=10, scale=0.9))
    s.append(g(game1.enemy_body(doc, "left", 1, game1.ENEMY_COLOURS["left"]), tx=620, ty=60, scale=0.8))
    s.append(g(game1.enemy_body(doc, "front", 2, game1.ENEMY_COLOURS["front"]), tx=150, ty=40, scale=0.8))
    s.append(chars.swipe_arrow(700, 110, 880, 110))
    s.append(chars.hand(900, 110, 0.7))
    hero = g(game1.hero_body(doc, "front", 1), tx=-85, ty=-95, scale=1.0)
    return card(doc, mix(NIGHT, BERRY, 0.2), NIGHT, "".join(s), hero)


def tips2(doc):
    s = [rect(0, 0, 1000, 40, fill=game2.GRASS), rect(0, 215, 1000, 40, fill=game2.GRASS),
         g(game2.pig(doc), tx=260, ty=40, scale=0.95), g(game2.crow(doc, 2), tx=560, ty=60, scale=0.7),
         g(game2.star(doc), tx=130, ty=120, scale=0.7), chars.tap_marks(850, 100), chars.hand(850, 100, 0.7)]
    hero = g(game2.pig(doc), tx=-70, ty=-90)
    return card(doc, mix(SKY, WHITE, 0.3), SKY, "".join(s), hero)


def tips3(doc):
    s = [rect(0, 200, 1000, 50, fill="#C98B4F", stroke=NAVY, width=5),
         chars.striped_ball(doc, (260, 110), 50), chars.dragon(doc, 520, 168, 0.8),
         line([(180, 170), (230, 80), (300, 60)], stroke=WHITE, width=6, opacity=0.7),
         chars.hold_marks(840, 100), chars.hand(840, 100, 0.7)]
    hero = chars.striped_ball(doc, (0, 0), 70)
    return card(doc, mix(CORAL, YELLOW, 0.5), mix(CORAL, BERRY, 0.25), "".join(s), hero)


def tips4(doc):
    step = mix(WHITE, NAVY, 0.35)
    s = [rect(x, y, 130, 34, r=8, fill=step, stroke=NAVY, width=5)
         for x, y in ((300, 200), (420, 150), (540, 100), (420, 50))]
    s.append(chars.step_hero(doc, 480, 80, 0.8))
    s.append(path("M0,250 Q80,200 140,245 Q220,190 300,245 Q400,195 480,245 Q560,190 660,245 Q760,200 860,245 "
                  "Q930,205 1000,240 L1000,260 L0,260 Z", fill=CORAL))
    s += [chars.tap_marks(130, 100), chars.hand(130, 100, 0.65), chars.tap_marks(880, 100), chars.hand(880, 100, 0.65)]
    return card(doc, mix(BERRY, NIGHT, 0.3), mix(CORAL, BERRY, 0.4), "".join(s), chars.step_hero(doc, 0, 0, 1.4))


def tips5(doc):
    s = [chars.flyer(doc, 500, 130, 1.0), chars.coin(doc, 380, 60), chars.coin(doc, 640, 70), chars.coin(doc, 600, 200, 22)]
    s += [circle(x, y, 4, fill=WHITE, opacity=0.8) for x, y in ((300, 200), (720, 40), (760, 180), (250, 60))]
    s += [chars.tap_marks(130, 100), chars.hand(130, 100, 0.65), chars.tap_marks(880, 100), chars.hand(880, 100, 0.65)]
    return card(doc, darker(NIGHT, 0.2), mix(NIGHT, TEAL, 0.35), "".join(s), chars.flyer(doc, 0, 0, 1.3))


def tips6(doc):
    s = [rect(150, 150, 160, 120, fill=NAVY), rect(620, 150, 120, 120, fill=NAVY), rect(668, 150, 24, 7, fill=BERRY),
         rect(300, 40, 8, 110, fill=mix(NAVY, WHITE, 0.1)),
         g(game6.ball(doc, c=52, r=46), tx=250, ty=56),
         line([(330, 60), (330, 130)], stroke=WHITE, width=6, opacity=0.7),
         poly([(318, 70), (330, 50), (342, 70)], fill=WHITE, opacity=0.7),
         chars.hold_marks(860, 100), chars.hand(860, 100, 0.7)]
    hero = g(game6.ball(doc, c=52, r=46), tx=-78, ty=-78, scale=1.5)
    return card(doc, mix(TEAL, SKY, 0.35), TEAL, "".join(s), hero)


for _n, _fn in enumerate((tips1, tips2, tips3, tips4, tips5, tips6), start=1):
    picture("res/tips%d" % _n)(lambda fn=_fn: fn(Doc(W, H)))
