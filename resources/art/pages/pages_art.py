#!/usr/bin/env python3
"""Pictures of the help, about, feedback and promotion panels: the promotion's poster (our
other game, half-hidden pieces on a small board) and the tab marks of the help panel."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text


def piece(cx, cy, r, face, colour):
    """A round man: face up with its character, or face down (its back's pattern)."""
    s = ('<circle cx="%g" cy="%g" r="%g" fill="#000" opacity="0.25"/>' % (cx + 3, cy + 4, r))
    if face:
        s += ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="3"/>'
              '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="2"/>%s'
              % (cx, cy, r, P["ivory"], P["ivory_edge"], cx, cy, r - 7, colour,
                 text(cx, cy, face, r * 1.05, colour)))
    else:
        s += ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="3"/>'
              '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="2" '
              'stroke-dasharray="6 5"/>'
              % (cx, cy, r, P["wood_mid"], P["wood_dark"], cx, cy, r - 9, P["wood_grain"]))
    return s


# --- the poster: a 4 x 8 board of men, most face down, a few turned up
W, H = 760, 420
defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
        % (P["bg_mid"], P["bg_deep"]))
body = '<rect width="%d" height="%d" rx="26" fill="url(#sky)"/>' % (W, H)
body += ('<rect x="40" y="120" width="680" height="270" rx="14" fill="%s" stroke="%s" '
         'stroke-width="5"/>' % (P["wood_light"], P["board_frame"]))
for c in range(1, 8):
    body += ('<line x1="%d" y1="124" x2="%d" y2="386" stroke="%s" stroke-width="2" '
             'opacity="0.5"/>' % (40 + 85 * c, 40 + 85 * c, P["ink"]))
for r in range(1, 4):
    body += ('<line x1="44" y1="%d" x2="716" y2="%d" stroke="%s" stroke-width="2" '
             'opacity="0.5"/>' % (120 + 67.5 * r, 120 + 67.5 * r, P["ink"]))
up = {(0, 2): ("炮", P["piece_red"]), (1, 5): ("馬", P["piece_black"]),
      (2, 1): ("兵", P["piece_red"]), (3, 6): ("將", P["piece_black"]), (2, 4): ("仕", P["piece_red"])}
for row in range(4):
    for col in range(8):
        face, colour = up.get((row, col), ("", ""))
        body += piece(82 + 85 * col, 154 + 67.5 * row, 27, face, colour)
body += text(W / 2, 62, "翻 翻 棋", 56, P["gold_light"])
body += text(W / 2, 104, "同一副棋子，翻开再下", 26, P["parchment"], weight="normal")
artlib.write(OUT, "chess_ADScene/adPoster", W, H, body, defs)

# --- the help panel's tab: a bright plate under the chosen tab's title
artlib.write(OUT, "chess_settingSceneUI_new/tab_plate", 240, 76,
             '<rect x="2" y="2" width="236" height="72" rx="20" fill="%s" stroke="%s" '
             'stroke-width="4"/>' % (P["button_top"], P["gold_light"]))
