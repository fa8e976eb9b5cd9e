#!/usr/bin/env python3
"""Pictures of the online table: the default player head, the ready stamp, the hint and focus
frames, the game menu's panel, the lookers list and the rules card."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
L = "chess_gameui_common/lianwang/"
parch = ('<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
         % (P["parchment"], P["parchment_edge"]))


def panel(name, w, h):
    artlib.write(OUT, name, w, h,
                 '<rect x="3" y="3" width="%d" height="%d" rx="18" fill="url(#parch)" '
                 'stroke="%s" stroke-width="4"/>'
                 '<rect x="13" y="13" width="%d" height="%d" rx="11" fill="none" stroke="%s" '
                 'stroke-width="1.5"/>' % (w - 6, h - 6, P["gold"], w - 26, h - 26, P["gold"]),
                 parch)


def focus_rect(name, w, h, r):
    artlib.write(OUT, name, w, h,
                 '<rect x="4" y="4" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
                 'stroke-width="8" opacity="0.45"/><rect x="4" y="4" width="%d" height="%d" '
                 'rx="%d" fill="none" stroke="%s" stroke-width="5"/>'
                 % (w - 8, h - 8, r, P["focus_glow"], w - 8, h - 8, r, P["focus"]))


# The head of an empty or unknown seat: a carved general's seal on ivory.
artlib.write(OUT, "game_Default_head", 100, 100,
             '<circle cx="50" cy="50" r="48" fill="%s"/><circle cx="50" cy="50" r="40" '
             'fill="none" stroke="%s" stroke-width="3"/>%s'
             % (P["ivory"], P["gold"], text(50, 50, "弈", 48, P["piece_black"])))
# "Ready" stamp over a seat.
artlib.write(OUT, L + "yizhunbei", 170, 70,
             '<rect x="4" y="4" width="162" height="62" rx="14" fill="none" stroke="%s" '
             'stroke-width="5" transform="rotate(-6 85 35)"/>%s'
             % (P["ring_green"], text(85, 35, "已准备", 38, P["ring_green"],
                                      extra='transform="rotate(-6 85 35)"')))
# The side panels and the head frame.
panel(L + "side_panel", 300, 700)
artlib.write(OUT, L + "head_frame", 116, 116,
             '<circle cx="58" cy="58" r="54" fill="none" stroke="%s" stroke-width="5"/>'
             % P["gold"])
artlib.write(OUT, L + "head_focus", 132, 132,
             '<circle cx="66" cy="66" r="60" fill="none" stroke="%s" stroke-width="7"/>'
             % P["focus"])
# The hint panel behind its text.
artlib.write(OUT, L + "chackTip", 520, 96,
             '<rect x="2" y="2" width="516" height="92" rx="22" fill="#1d1a17" opacity="0.85" '
             'stroke="%s" stroke-width="3"/>' % P["ring_red"])
# Focus frame of the seat buttons (begin, change table, continue).
focus_rect(L + "btn_focus", 284, 112, 34)
# Game menu.
panel("chess_gameui_common/gamemenu/menu_bg", 480, 260)
artlib.write(OUT, "chess_gameui_common/gamemenu/shuzibg", 40, 40,
             '<circle cx="20" cy="20" r="18" fill="%s" stroke="%s" stroke-width="2"/>'
             % (P["piece_red"], P["gold_light"]))
artlib.write(OUT, "chess_gameui_common/gamemenu/dim", 16, 16,
             '<rect width="16" height="16" fill="#000" opacity="0.45"/>')
# Lookers list.
panel(L + "lookers_bk", 370, 600)
artlib.write(OUT, L + "lookers_item_bg", 330, 96,
             '<rect x="2" y="2" width="326" height="92" rx="14" fill="%s" opacity="0.55"/>'
             % P["parchment_edge"])
artlib.write(OUT, L + "lookers_head_focus", 100, 100,
             '<circle cx="50" cy="50" r="45" fill="none" stroke="%s" stroke-width="7"/>'
             % P["focus"])
focus_rect(L + "lookers_btn_focus", 196, 70, 22)
# Rules card.
panel("chess_timeRuleScene_new/card_bg", 760, 520)
