#!/usr/bin/env python3
"""Pictures of the lobby's friend lists: the row ground, the default head of a row, the three
medals of the first ranks and the digit strip of the other ranks (ten characters of 22 x 27,
'0' first, as the character-map label reads them)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
L = "chess_selectscene_new/"

artlib.write(OUT, L + "row_bg", 120, 100,
             '<rect x="2" y="2" width="116" height="96" rx="18" fill="%s" stroke="%s" '
             'stroke-width="2.5"/>' % (P["ivory_light"], P["parchment_edge"]))

# The row's head before its picture arrives: a seal-like disc with a piece character.
artlib.write(OUT, "game_Default_qie_head", 96, 96,
             '<circle cx="48" cy="48" r="45" fill="%s" stroke="%s" stroke-width="4"/>'
             '<circle cx="48" cy="48" r="36" fill="none" stroke="%s" stroke-width="2"/>%s'
             % (P["ivory"], P["gold"], P["ivory_edge"], text(48, 48, "棋", 40, P["wood_dark"])))

MEDALS = [("#E8B923", "#FFF0A8"), ("#B8BEC6", "#F2F4F7"), ("#C57B3D", "#F2C79A")]
for n, (fill, shine) in enumerate(MEDALS, start=1):
    artlib.write(OUT, L + "tab_num%d" % n, 64, 64,
                 '<circle cx="32" cy="32" r="29" fill="%s" stroke="%s" stroke-width="3"/>'
                 '<circle cx="32" cy="32" r="22" fill="none" stroke="%s" stroke-width="2" '
                 'opacity="0.8"/>%s' % (fill, P["ink"], shine, text(32, 32, str(n), 30, P["ink"])))

strip = "".join(text(11 + 22 * d, 13.5, str(d), 26, P["piece_red"]) for d in range(10))
artlib.write(OUT, L + "tab_num", 220, 27, strip)
