#!/usr/bin/env python3
"""Pictures of the spectator table: the chat area, the head frames and their focus, the
board hint and river, the big-board caption, the lookers list's panel and the focus frames of
the buttons."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
K = "chess_lookscene_new/"
parch = ('<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
         % (P["parchment"], P["parchment_edge"]))


def panel(name, w, h):
    artlib.write(OUT, name, w, h,
                 '<rect x="3" y="3" width="%d" height="%d" rx="18" fill="url(#parch)" '
                 'stroke="%s" stroke-width="4"/>' % (w - 6, h - 6, P["gold"]), parch)


def focus_rect(name, w, h, r):
    artlib.write(OUT, name, w, h,
                 '<rect x="4" y="4" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
                 'stroke-width="8" opacity="0.45"/><rect x="4" y="4" width="%d" height="%d" '
                 'rx="%d" fill="none" stroke="%s" stroke-width="5"/>'
                 % (w - 8, h - 8, r, P["focus_glow"], w - 8, h - 8, r, P["focus"]))


panel(K + "chatmsg_bk", 640, 275)
artlib.write(OUT, K + "chatmsg_list_bk", 458, 250,
             '<rect x="1" y="1" width="456" height="248" rx="12" fill="#fffaf0" opacity="0.8" '
             'stroke="%s" stroke-width="2"/>' % P["parchment_edge"])
artlib.write(OUT, K + "chat_input", 160, 56,
             '<rect x="2" y="2" width="156" height="52" rx="10" fill="#fffaf0" stroke="%s" '
             'stroke-width="2"/>' % P["gold"])
artlib.write(OUT, K + "head_frame", 116, 116,
             '<circle cx="58" cy="58" r="54" fill="none" stroke="%s" stroke-width="5"/>'
             % P["gold"])
artlib.write(OUT, K + "head_focus", 132, 132,
             '<circle cx="66" cy="66" r="60" fill="none" stroke="%s" stroke-width="7"/>'
             % P["focus"])
artlib.write(OUT, K + "level", 40, 40,
             '<path d="M20 3 L25 15 L38 15 L28 23 L32 36 L20 28 L8 36 L12 23 L2 15 L15 15 Z" '
             'fill="%s" stroke="%s" stroke-width="2"/>' % (P["gold_light"], P["gold"]))
artlib.write(OUT, K + "touch_hint", 360, 56,
             '<rect x="2" y="2" width="356" height="52" rx="26" fill="#1d1a17" opacity="0.7"/>%s'
             % text(180, 28, "点击棋盘可放大", 28, P["parchment"]))
# The board's own picture carries the river's words: the river picture that follows the hint is
# left blank, or they would be drawn twice a few pixels apart.
artlib.write(OUT, K + "river", 360, 40, "")
artlib.write(OUT, K + "out_hint", 420, 56,
             '<rect x="2" y="2" width="416" height="52" rx="26" fill="#1d1a17" opacity="0.7"/>%s'
             % text(210, 28, "点击任意处返回", 28, P["parchment"]))
panel(K + "lookers_bk", 370, 600)
focus_rect(K + "btn_focus_220", 236, 92, 28)
focus_rect(K + "btn_focus_160", 176, 86, 26)
focus_rect(K + "btn_focus_150", 166, 80, 24)
