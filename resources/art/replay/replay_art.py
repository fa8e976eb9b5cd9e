#!/usr/bin/env python3
"""Pictures of replay review and the saved-games list: focus frames, the keep / un-keep / auto
play notice, the auto-play band over the river, the list frame and items, the result seals
and the heads' ring."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text

F = "chess_gameui_common/fpqipu/"
R = "chess_replayscene_new/"


def frame(name, w, h, r=16):
    artlib.write(OUT, name, w, h,
                 '<rect x="3" y="3" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
                 'stroke-width="6"/>' % (w - 6, h - 6, r, P["focus"]))


def panel(name, w, h, fill=None, opacity=1):
    artlib.write(OUT, name, w, h,
                 '<rect x="3" y="3" width="%d" height="%d" rx="18" fill="%s" fill-opacity="%g" '
                 'stroke="%s" stroke-width="4"/>' % (w - 6, h - 6, fill or P["parchment"], opacity,
                                                       P["gold"]))


frame(F + "focus_button", 224, 96)
panel(F + "info_panel", 300, 420, "#2b1a10", 0.75)
# The notice behind the keep, un-keep and auto-play texts.
panel(F + "notice", 320, 80, "#1a0f08", 0.85)
artlib.write(OUT, F + "chuhehanjie", 600, 70,
             '<rect x="0" y="0" width="600" height="70" rx="12" fill="#1a0f08" opacity="0.55"/>%s'
             % text(300, 35, "自动播放中 · 点击棋盘暂停", 30, P["gold_light"]))

panel(R + "list_frame", 1000, 590)
artlib.write(OUT, R + "frame_bottom", 1000, 40,
             '<rect x="0" y="6" width="1000" height="28" rx="10" fill="%s"/>' % P["gold"])
artlib.write(OUT, R + "item_bg_red", 940, 120,
             '<rect x="2" y="2" width="936" height="116" rx="16" fill="#fbf1da" stroke="%s" '
             'stroke-width="3"/><rect x="2" y="2" width="14" height="116" rx="7" fill="%s"/>'
             % (P["parchment_edge"], P["piece_red"]))
artlib.write(OUT, R + "item_bg_black", 940, 120,
             '<rect x="2" y="2" width="936" height="116" rx="16" fill="#fbf1da" stroke="%s" '
             'stroke-width="3"/><rect x="2" y="2" width="14" height="116" rx="7" fill="%s"/>'
             % (P["parchment_edge"], P["piece_black"]))
artlib.write(OUT, R + "sep", 940, 14,
             '<line x1="40" y1="7" x2="900" y2="7" stroke="%s" stroke-width="2" '
             'stroke-dasharray="8 6" opacity="0.6"/>' % P["gold"])
frame(R + "item_focus", 952, 132, 20)
frame(R + "delete_focus", 136, 72, 14)
frame(R + "button_focus", 200, 90, 18)
for name, word, colour in (("win", "胜", P["piece_red"]), ("lost", "负", "#3a5aa8"),
                           ("draw", "和", "#5b8a2a")):
    artlib.write(OUT, R + name, 84, 84,
                 '<circle cx="42" cy="42" r="38" fill="none" stroke="%s" stroke-width="5"/>'
                 '<circle cx="42" cy="42" r="30" fill="none" stroke="%s" stroke-width="2"/>%s'
                 % (colour, colour, text(42, 42, word, 40, colour)))
artlib.write(OUT, "commhead_mask", 80, 80,
             '<circle cx="40" cy="40" r="37" fill="none" stroke="%s" stroke-width="5"/>' % P["gold"])
