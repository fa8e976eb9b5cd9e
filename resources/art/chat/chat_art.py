#!/usr/bin/env python3
"""Pictures of the table chat: the 54 emoticons ("xitong_01.png" .. "xitong_54.png"), the chat
panel, its buttons, the two speech bubbles and the lookers' line. The emoticons are round faces
drawn from a table of features (eyes, mouth, extras), one row per code."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text

SKIN = "#ffd447"
SKIN_EDGE = "#d99a1e"
FEATURE = "#4a2a0a"

# Eyes: how each eye is drawn at (x, y).
EYES = {
    "dot": lambda x, y: '<circle cx="%g" cy="%g" r="3.5" fill="%s"/>' % (x, y, FEATURE),
    "happy": lambda x, y: '<path d="M%g %g q5 -6 10 0" stroke="%s" stroke-width="3" fill="none"/>'
    % (x - 5, y + 2, FEATURE),
    "sad": lambda x, y: '<path d="M%g %g q5 6 10 0" stroke="%s" stroke-width="3" fill="none"/>'
    % (x - 5, y - 2, FEATURE),
    "closed": lambda x, y: '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="3"/>'
    % (x - 5, y, x + 5, y, FEATURE),
    "wide": lambda x, y: '<circle cx="%g" cy="%g" r="5.5" fill="#fff" stroke="%s" stroke-width="2"/>'
    '<circle cx="%g" cy="%g" r="2.5" fill="%s"/>' % (x, y, FEATURE, x, y, FEATURE),
    "heart": lambda x, y: '<path d="M%g %g c-4 -6 -10 0 0 7 c10 -7 4 -13 0 -7z" fill="#e2342a"/>'
    % (x, y - 2),
    "x": lambda x, y: '<path d="M%g %g l8 8 M%g %g l-8 8" stroke="%s" stroke-width="3"/>'
    % (x - 4, y - 4, x + 4, y - 4, FEATURE),
    "star": lambda x, y: '<path d="M%g %g l2 5 5 0 -4 3 2 5 -5 -3 -5 3 2 -5 -4 -3 5 0z" fill="#fff36a" stroke="%s" stroke-width="1"/>'
    % (x, y - 6, FEATURE),
    "angry": lambda x, y: '<circle cx="%g" cy="%g" r="3.5" fill="%s"/><line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="3"/>'
    % (x, y + 1, FEATURE, x - 6, y - 7, x + 6, y - 3, FEATURE),
    "spiral": lambda x, y: '<path d="M%g %g a3 3 0 1 1 3 3 a5 5 0 1 1 -5 -5" stroke="%s" stroke-width="2" fill="none"/>'
    % (x, y, FEATURE),
}
# Mouths, centred at (32, 44).
MOUTHS = {
    "smile": '<path d="M20 40 q12 12 24 0" stroke="%s" stroke-width="3" fill="none"/>',
    "grin": '<path d="M18 38 q14 16 28 0z" fill="#7a1d10" stroke="%s" stroke-width="2"/>',
    "flat": '<line x1="22" y1="44" x2="42" y2="44" stroke="%s" stroke-width="3"/>',
    "frown": '<path d="M20 48 q12 -10 24 0" stroke="%s" stroke-width="3" fill="none"/>',
    "o": '<circle cx="32" cy="45" r="5" fill="#7a1d10" stroke="%s" stroke-width="2"/>',
    "tongue": '<path d="M20 40 q12 10 24 0" stroke="%s" stroke-width="3" fill="none"/>'
    '<path d="M28 44 q4 9 8 0z" fill="#e8647a"/>',
    "wave": '<path d="M18 44 q4 -5 7 0 t7 0 t7 0 t7 0" stroke="%s" stroke-width="3" fill="none"/>',
    "teeth": '<rect x="20" y="39" width="24" height="10" rx="3" fill="#fff" stroke="%s" stroke-width="2"/>'
    '<line x1="32" y1="39" x2="32" y2="49" stroke="%s" stroke-width="1"/>',
    "kiss": '<path d="M29 40 q6 4 0 6 q6 2 0 6" stroke="%s" stroke-width="3" fill="none"/>',
}
# Extras drawn over the face.
EXTRAS = {
    "": "",
    "blush": '<ellipse cx="16" cy="38" rx="5" ry="3" fill="#ff8a8a" opacity="0.7"/>'
    '<ellipse cx="48" cy="38" rx="5" ry="3" fill="#ff8a8a" opacity="0.7"/>',
    "tear": '<path d="M20 30 q-4 8 0 10 q4 -2 0 -10z" fill="#5ab4ff"/>',
    "sweat": '<path d="M50 14 q-4 8 0 10 q4 -2 0 -10z" fill="#5ab4ff"/>',
    "zzz": '<text x="44" y="16" font-family="%s" font-size="14" font-weight="bold" fill="#3a5aa8">z</text>'
    % artlib.FONT,
    "anger": '<path d="M46 8 l4 6 6 -2 -4 6 6 4 -7 1" stroke="#e2342a" stroke-width="3" fill="none"/>',
    "question": '<text x="46" y="18" font-family="%s" font-size="18" font-weight="bold" fill="#3a5aa8">?</text>'
    % artlib.FONT,
    "bang": '<text x="48" y="18" font-family="%s" font-size="18" font-weight="bold" fill="#e2342a">!</text>'
    % artlib.FONT,
    "shades": '<rect x="12" y="20" width="16" height="9" rx="3" fill="#222"/><rect x="36" y="20" width="16" height="9" rx="3" fill="#222"/>'
    '<line x1="28" y1="23" x2="36" y2="23" stroke="#222" stroke-width="2"/>',
    "thumb": '<path d="M44 50 h10 v10 h-10z M46 50 l3 -9 q3 0 2 5 h4" fill="#ffb347" stroke="%s" stroke-width="1.5"/>'
    % FEATURE,
    "rose": '<circle cx="52" cy="52" r="6" fill="#e2342a"/><line x1="52" y1="58" x2="52" y2="64" stroke="#2f8a2f" stroke-width="2"/>',
    "bandage": '<rect x="36" y="10" width="18" height="6" rx="2" fill="#f3e3bf" transform="rotate(30 45 13)"/>',
    "fist": '<circle cx="52" cy="50" r="8" fill="#ffb347" stroke="%s" stroke-width="1.5"/>' % FEATURE,
}

# One row a code, in the order of the emoticon table.
FACES = [
    ("happy", "smile", ""), ("dot", "frown", ""), ("heart", "smile", ""),
    ("wide", "o", ""), ("happy", "grin", "shades"), ("sad", "frown", "tear"),
    ("closed", "smile", "blush"), ("dot", "flat", "blush"), ("closed", "o", "zzz"),
    ("sad", "wave", "tear"), ("happy", "teeth", "blush"), ("angry", "frown", "anger"),
    ("happy", "tongue", ""), ("closed", "smile", ""), ("dot", "wave", "sweat"),
    ("angry", "flat", ""), ("x", "o", "sweat"), ("happy", "kiss", "blush"),
    ("closed", "teeth", "sweat"), ("x", "wave", ""), ("closed", "grin", ""),
    ("dot", "smile", "blush"), ("sad", "flat", ""), ("dot", "smile", "shades"),
    ("wide", "flat", "sweat"), ("closed", "o", ""), ("x", "teeth", "tear"),
    ("dot", "smile", "sweat"), ("happy", "smile", "sweat"), ("dot", "flat", "bandage"),
    ("angry", "teeth", "fist"), ("dot", "o", "question"), ("wide", "flat", "question"),
    ("closed", "kiss", ""), ("spiral", "wave", ""), ("wide", "teeth", "bang"),
    ("x", "frown", "bandage"), ("spiral", "o", "bandage"), ("angry", "o", "bang"),
    ("closed", "flat", "sweat"), ("happy", "smile", "rose"), ("star", "grin", ""),
    ("heart", "kiss", ""), ("happy", "grin", "bang"), ("closed", "smile", "thumb"),
    ("heart", "smile", "blush"), ("wide", "o", "bang"), ("angry", "teeth", "anger"),
    ("star", "smile", "thumb"), ("sad", "frown", "sweat"), ("happy", "smile", "thumb"),
    ("dot", "grin", "rose"), ("closed", "kiss", "rose"), ("wide", "o", ""),
]
assert len(FACES) == 54


def face(eyes, mouth, extra):
    defs = ('<radialGradient id="skin" cx="0.4" cy="0.35" r="0.7"><stop offset="0" '
            'stop-color="#fff2a0"/><stop offset="1" stop-color="%s"/></radialGradient>' % SKIN)
    body = '<circle cx="32" cy="32" r="27" fill="url(#skin)" stroke="%s" stroke-width="2.5"/>' % SKIN_EDGE
    body += EYES[eyes](22, 26) + EYES[eyes](42, 26)
    body += MOUTHS[mouth].replace("%s", FEATURE)
    body += EXTRAS[extra]
    return defs, body


for i, (eyes, mouth, extra) in enumerate(FACES):
    defs, body = face(eyes, mouth, extra)
    # 46 px: the width the chat-line layout counts for an emoticon.
    body = '<g transform="scale(0.71875)">%s</g>' % body
    artlib.write(OUT, "chess_chatscene_new/faces/xitong_%02d" % (i + 1), 46, 46, body, defs)


def panel(w, h, name):
    body = ('<rect x="3" y="3" width="%d" height="%d" rx="22" fill="%s" stroke="%s" '
            'stroke-width="5"/><rect x="14" y="14" width="%d" height="%d" rx="14" fill="none" '
            'stroke="%s" stroke-width="2" opacity="0.7"/>'
            % (w - 6, h - 6, P["parchment"], P["gold"], w - 28, h - 28, P["parchment_edge"]))
    artlib.write(OUT, name, w, h, body)


panel(900, 470, "chess_chatscene_new/chat_panel")
# The list area and the text field's well.
artlib.write(OUT, "chess_chatscene_new/chat_well", 200, 60,
             '<rect x="2" y="2" width="196" height="56" rx="12" fill="#fffaf0" stroke="%s" '
             'stroke-width="3"/>' % P["parchment_edge"])
# A phrase row and its focus frame.
artlib.write(OUT, "chess_chatscene_new/phrase_row", 200, 56,
             '<rect x="2" y="2" width="196" height="52" rx="10" fill="%s" opacity="0.55"/>'
             % P["parchment_edge"])
artlib.write(OUT, "chess_chatscene_new/phrase_focus", 200, 64,
             '<rect x="3" y="3" width="194" height="58" rx="12" fill="none" stroke="%s" '
             'stroke-width="5"/>' % P["focus"])

# Bubbles: the own one above-left of the head with its tail down-right, the other's below-right
# of the head with its tail up-left. The body leaves room for the tail and the line margins.
artlib.write(OUT, "chess_chatscene_new/bubble_self", 200, 110,
             '<path d="M16 30 h168 a14 14 0 0 1 14 14 v42 a14 14 0 0 1 -14 14 h-14 l10 10 '
             '-26 -10 h-138 a14 14 0 0 1 -14 -14 v-42 a14 14 0 0 1 14 -14z" fill="#2b1a10" '
             'fill-opacity="0.88" stroke="%s" stroke-width="3"/>' % P["gold"])
artlib.write(OUT, "chess_chatscene_new/bubble_other", 200, 110,
             '<path d="M30 2 l6 24 h148 a14 14 0 0 1 14 14 v54 a14 14 0 0 1 -14 14 h-168 '
             'a14 14 0 0 1 -14 -14 v-54 a14 14 0 0 1 14 -14 h8z" fill="#2b1a10" '
             'fill-opacity="0.88" stroke="%s" stroke-width="3"/>' % P["gold"])
artlib.write(OUT, "chess_lookscene_new/lookers_talk_bg", 640, 56,
             '<rect x="2" y="2" width="636" height="52" rx="26" fill="#1a0f08" fill-opacity="0.75" '
             'stroke="%s" stroke-width="2"/>' % P["gold"])
