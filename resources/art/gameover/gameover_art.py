#!/usr/bin/env python3
"""Pictures of the online game-over panels, their share cards and the single-player share
screens: result titles, the streak numerals, head frames, the rating-level words, the share
background, panels, stars (a sheet) and the puzzle result titles. The role pictures
("RO_lv<n>.png") are the campaign's."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
C = "chess_gameover_common/"
N = "chess_gameover_new/"
S = "chess_piecesgameover_new/"


def title(name, s, w, h, size, fill, edge):
    artlib.write(OUT, name, w, h,
                 text(w / 2, h / 2, s, size, fill,
                      extra='stroke="%s" stroke-width="2"' % edge))


# --- result titles (the win title of the free-play panel is made by the game art)
red, grey = P["piece_red"], "#4a4540"
title(C + "result_text_streak", "连胜", 140, 90, 64, red, P["gold_light"])
title(C + "result_text_peace", "和 棋", 200, 90, 64, P["ink"], P["gold_light"])
title(C + "result_text_dissolve", "对局解散", 280, 90, 60, grey, P["parchment"])
title(C + "fri_win", "胜", 110, 110, 84, red, P["gold_light"])
title(C + "fri_lose", "负", 110, 110, 84, grey, P["parchment"])
title(C + "fri_peace", "和", 110, 110, 84, P["ink"], P["gold_light"])
title(S + "result_text_ibreak", "成功破局", 300, 90, 64, red, P["gold_light"])
title(S + "result_text_endgame", "残局求破", 300, 90, 64, P["ink"], P["gold_light"])
title(S + "result_text_rj", "人机对弈", 300, 90, 64, red, P["gold_light"])
title(N + "image_yeyu", "业余", 130, 90, 60, P["ink"], P["gold_light"])
title(N + "image_ji", "级", 70, 90, 60, P["ink"], P["gold_light"])

# The streak atlas: glyph "0" stands for ten, so 35 written "305" reads 三十五.
GLYPHS = "十一二三四五六七八九"
GW, GH = 64, 90
artlib.write(OUT, C + "streak_num", GW * 10, GH,
             "".join(text(GW * i + GW / 2, GH / 2, g, 60, red,
                          extra='stroke="%s" stroke-width="2"' % P["gold_light"])
                     for i, g in enumerate(GLYPHS)))

# --- head frames (96 px heads at the centre of an 80 px widget)
artlib.write(OUT, N + "head_win", 120, 120,
             '<circle cx="60" cy="60" r="52" fill="none" stroke="%s" stroke-width="8"/>'
             '<path d="M32 104 H88 L80 116 H40 Z" fill="%s"/>%s'
             % (P["gold_light"], red, text(60, 108, "胜", 16, P["ivory_light"])))
artlib.write(OUT, N + "head_lost", 120, 120,
             '<circle cx="60" cy="60" r="52" fill="none" stroke="%s" stroke-width="7"/>'
             % P["button_disabled_top"])

# --- backgrounds and panels
defs = ('<radialGradient id="vig" cx="0.5" cy="0.42" r="0.8">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
        '</radialGradient>' % (P["bg_mid"], P["bg_deep"]))
rays = "".join('<path d="M700 330 L%g %g L%g %g Z" fill="%s" opacity="0.06"/>' % (
    700 + 1200 * math.cos(t), 330 + 1200 * math.sin(t), 700 + 1200 * math.cos(t + 0.12),
    330 + 1200 * math.sin(t + 0.12), P["gold_light"]) for t in [k * 0.3927 for k in range(16)])
artlib.write(OUT, C + "resultBg.jpg", 1400, 800,
             '<rect width="1400" height="800" fill="url(#vig)"/>' + rays, defs)

parch = ('<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
         % (P["parchment"], P["parchment_edge"]))


def panel(name, w, h):
    artlib.write(OUT, name, w, h,
                 '<rect x="3" y="3" width="%d" height="%d" rx="22" fill="url(#parch)" '
                 'stroke="%s" stroke-width="5"/>'
                 '<rect x="15" y="15" width="%d" height="%d" rx="13" fill="none" stroke="%s" '
                 'stroke-width="1.5"/>' % (w - 6, h - 6, P["gold"], w - 30, h - 30, P["gold"]),
                 parch)


panel(N + "panel", 1160, 660)
panel(N + "card", 1200, 560)
artlib.write(OUT, N + "board_frame", 330, 370,
             '<rect x="2" y="2" width="326" height="366" rx="10" fill="%s" stroke="%s" '
             'stroke-width="4"/>' % (P["wood_mid"], P["board_frame"]))
artlib.write(OUT, N + "dim", 16, 16, '<rect width="16" height="16" fill="#000" opacity="0.5"/>')
artlib.write(OUT, N + "vs_bg", 200, 200,
             '<circle cx="100" cy="100" r="92" fill="%s" opacity="0.25"/>' % P["gold_light"])
artlib.write(OUT, N + "vs", 160, 110, text(80, 55, "VS", 80, red,
                                           extra='stroke="%s" stroke-width="3"' % P["gold_light"]))
artlib.write(OUT, N + "bottom_bg", 1200, 120,
             '<rect x="0" y="0" width="1200" height="120" rx="18" fill="%s" opacity="0.72"/>'
             % P["bg_deep"])

# The rating bar: a groove and its fill (the fill is scaled to the share of the level).
artlib.write(OUT, N + "level_groove", 460, 30,
             '<rect x="1" y="1" width="458" height="28" rx="14" fill="%s" stroke="%s" '
             'stroke-width="2"/>' % (P["parchment_edge"], P["gold"]))
artlib.write(OUT, N + "level_fill", 460, 30,
             '<rect x="1" y="1" width="458" height="28" rx="14" fill="%s"/>' % P["ring_green"])

# --- stars (sprite frames of the sheet "chess_gameover_common/stars.plist")
def star(fill, stroke):
    pts = []
    for k in range(10):
        r = 44 if k % 2 == 0 else 19
        t = -math.pi / 2 + k * math.pi / 5
        pts.append("%g,%g" % (50 + r * math.cos(t), 52 + r * math.sin(t)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (
        " ".join(pts), fill, stroke)


artlib.write(OUT, "gameover_stars/star_full", 100, 100, star(P["gold_light"], P["gold"]))
artlib.write(OUT, "gameover_stars/star_empty", 100, 100, star("#6e665f", "#4a4540"))
artlib.write(OUT, C + "pass", 200, 200,
             '<circle cx="100" cy="100" r="86" fill="none" stroke="%s" stroke-width="8"/>'
             '<circle cx="100" cy="100" r="72" fill="none" stroke="%s" stroke-width="3"/>%s'
             % (red, red, text(100, 100, "过关", 60, red)))
artlib.write(OUT, C + "share_title", 420, 100,
             '<path d="M10 20 H410 L390 50 L410 80 H10 L30 50 Z" fill="%s" stroke="%s" '
             'stroke-width="4"/>%s' % (red, P["gold_light"], text(210, 50, "闯关战报", 48,
                                                                   P["ivory_light"])))
