#!/usr/bin/env python3
"""Pictures of the lobby, the zone choice and the settings dialog: the lobby background, the
tab frame, the three mode cards (one template and a table) with their focus frames, the
energy mark, the offline banner and the check box."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
L = "chess_selectscene_new/"
S = "chess_settingSceneUI_new/"


def vignette(w, h):
    defs = ('<radialGradient id="vig" cx="0.5" cy="0.4" r="0.85">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient>'
            '<pattern id="lattice" width="70" height="70" patternUnits="userSpaceOnUse">'
            '<path d="M0 35 H70 M35 0 V70" stroke="%s" stroke-width="1" opacity="0.06"/>'
            '</pattern>' % (P["bg_mid"], P["bg_deep"], P["gold"]))
    body = ('<rect width="%d" height="%d" fill="url(#vig)"/>'
            '<rect width="%d" height="%d" fill="url(#lattice)"/>' % (w, h, w, h))
    return defs, body


def seal(cx, cy, r, ch, colour):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="4"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="2.5"/>%s'
            % (cx, cy, r, P["ivory"], P["ivory_edge"], cx, cy, r - 8, colour,
               text(cx, cy, ch, r * 1.05, colour)))


# --- lobby background: a dark band for the user line, the hall's name, a faint board corner
defs, body = vignette(1400, 800)
body += ('<rect x="0" y="0" width="1400" height="112" fill="#000" opacity="0.28"/>'
         '<rect x="0" y="112" width="1400" height="3" fill="%s" opacity="0.7"/>' % P["gold"])
body += text(700, 56, "对 弈 大 厅", 44, P["gold_light"])
for i in range(6):
    body += ('<line x1="700" y1="%d" x2="1360" y2="%d" stroke="%s" stroke-width="2" '
             'opacity="0.08"/>' % (150 + 110 * i, 150 + 110 * i, P["gold"]))
body += seal(1330, 56, 34, "弈", P["piece_red"])
artlib.write(OUT, L + "cuanchangbg", 1400, 800, body, defs)

# --- the frame of the tab area (drawn inside the tab area, which the layout scales)
artlib.write(OUT, L + "tab_bk_new", 960, 720,
             '<rect x="4" y="4" width="952" height="712" rx="28" fill="%s" stroke="%s" '
             'stroke-width="6" opacity="0.96"/>'
             '<rect x="20" y="20" width="920" height="680" rx="18" fill="none" stroke="%s" '
             'stroke-width="2"/>' % (P["parchment"], P["gold"], P["gold"]))
artlib.write(OUT, L + "tab_top", 420, 16,
             '<path d="M10 8 H180 M240 8 H410" stroke="%s" stroke-width="3" opacity="0.3"/>'
             '<path d="M210 1 L218 8 L210 15 L202 8 Z" fill="%s" opacity="0.3"/>'
             % (P["gold"], P["piece_red"]))

# --- mode cards: one template, a table of title, emblem and colour
CARD_W, CARD_H = 520, 132
cards = [("btn_network", "在线对弈", "帥", P["piece_red"]),
         ("btn_single", "闯关模式", "炮", P["piece_black"]),
         ("btn_replay", "天梯赛", "車", P["piece_red"])]
for name, title, emblem, colour in cards:
    for suffix, top, bottom, sink in (("", "button_top", "button_bottom", 0),
                                      ("P", "button_pressed_top", "button_pressed_bottom", 3),
                                      ("D", "button_disabled_top", "button_disabled_bottom", 0)):
        g = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
             '</linearGradient>' % (P[top], P[bottom]))
        b = ('<rect x="3" y="6" width="%d" height="%d" rx="34" fill="#000" opacity="0.3"/>'
             '<rect x="3" y="%d" width="%d" height="%d" rx="34" fill="url(#g)" stroke="%s" '
             'stroke-width="3"/>'
             '<rect x="12" y="%d" width="%d" height="44" rx="22" fill="#fff" opacity="0.14"/>'
             % (CARD_W - 6, CARD_H - 8, 2 + sink, CARD_W - 6, CARD_H - 9, P["gold"], 8 + sink,
                CARD_W - 24))
        b += seal(82, CARD_H / 2 + sink, 44, emblem, colour)
        b += text(290, CARD_H / 2 - 8 + sink, title, 48, P["button_text"])
        artlib.write(OUT, L + name + suffix, CARD_W, CARD_H, b, g)
fw, fh = CARD_W + 20, CARD_H + 20
artlib.write(OUT, L + "mode_focus", fw, fh,
             '<rect x="5" y="5" width="%d" height="%d" rx="40" fill="none" stroke="%s" '
             'stroke-width="7"/><rect x="5" y="5" width="%d" height="%d" rx="40" fill="none" '
             'stroke="%s" stroke-width="2"/>' % (fw - 10, fh - 10, P["focus"], fw - 10, fh - 10,
                                                 P["focus_glow"]))

# --- user line: the energy mark and the head frame; the offline banner
artlib.write(OUT, L + "energy", 32, 32,
             '<path d="M19 2 L6 18 H15 L12 30 L26 12 H17 Z" fill="%s" stroke="%s" '
             'stroke-width="1.5"/>' % (P["ring_yellow"], P["gold"]))
artlib.write(OUT, L + "head_frame", 108, 108,
             '<circle cx="54" cy="54" r="50" fill="none" stroke="%s" stroke-width="5"/>'
             % P["gold"])
artlib.write(OUT, L + "head_focus", 124, 124,
             '<circle cx="62" cy="62" r="56" fill="none" stroke="%s" stroke-width="7"/>'
             % P["focus"])
artlib.write(OUT, L + "offline", 300, 56,
             '<rect x="2" y="2" width="296" height="52" rx="26" fill="%s" stroke="%s" '
             'stroke-width="2"/>%s' % (P["ring_red"], P["gold_light"],
                                       text(150, 28, "网络已断开", 28, P["ivory_light"])))

# --- settings: the check box
artlib.write(OUT, S + "box", 60, 60,
             '<rect x="4" y="4" width="52" height="52" rx="10" fill="%s" stroke="%s" '
             'stroke-width="4"/>' % (P["ivory_light"], P["gold"]))
artlib.write(OUT, S + "box_tick", 60, 60,
             '<path d="M14 31 L26 43 L47 17" fill="none" stroke="%s" stroke-width="8" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % P["piece_red"])
