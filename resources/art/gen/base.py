#!/usr/bin/env python3
"""The shared base pictures: the wooden board, the pieces (packed into a sheet by the
manifest), the background, the parchment panel, the focus frame, hint spot, clock rings and
the default head."""
import artlib

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out

# --- board: the grid pitch is 68 px; the first point lies 47 px right of and 56 px above the
# picture's lower left corner (the board panel's origin + 3, + 12, then 44 to the first centre).
PITCH, LEFT, BOTTOM = 68, 47, 56
W, H = LEFT * 2 + PITCH * 8, BOTTOM * 2 + PITCH * 9  # 638 x 724


def gx(f):
    return LEFT + PITCH * (f - 1)


def gy(r):  # SVG y grows downwards; rank 1 is at the bottom
    return H - BOTTOM - PITCH * (r - 1)


defs = (
    '<linearGradient id="wood" x1="0" y1="0" x2="1" y2="1">'
    '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
    '<stop offset="1" stop-color="%s"/></linearGradient>'
    '<filter id="grain" x="0" y="0" width="1" height="1">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.006 0.09" numOctaves="3" seed="7"/>'
    '<feColorMatrix type="matrix" values="0 0 0 0 0.54  0 0 0 0 0.35  0 0 0 0 0.17  0 0 0 0.55 -0.12"/>'
    '<feComposite in2="SourceGraphic" operator="in"/></filter>'
    % (P["wood_light"], P["wood_mid"], P["wood_dark"]))
ink = P["ink"]
lines = []
for r in range(1, 11):
    lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d"/>' % (gx(1), gy(r), gx(9), gy(r)))
for f in range(1, 10):
    if f in (1, 9):
        lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d"/>' % (gx(f), gy(1), gx(f), gy(10)))
    else:
        lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d"/>' % (gx(f), gy(1), gx(f), gy(5)))
        lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d"/>' % (gx(f), gy(6), gx(f), gy(10)))
for r0 in (1, 8):  # palace diagonals
    lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d"/>' % (gx(4), gy(r0), gx(6), gy(r0 + 2)))
    lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d"/>' % (gx(6), gy(r0), gx(4), gy(r0 + 2)))
marks = []
points = [(2, 3), (8, 3), (2, 8), (8, 8)] + [(f, r) for f in (1, 3, 5, 7, 9) for r in (4, 7)]
for f, r in points:
    x, y = gx(f), gy(r)
    for sx in (-1, 1):
        if (f == 1 and sx < 0) or (f == 9 and sx > 0):
            continue
        for sy in (-1, 1):
            marks.append('<polyline points="%d,%d %d,%d %d,%d"/>' % (
                x + sx * 16, y + sy * 5, x + sx * 5, y + sy * 5, x + sx * 5, y + sy * 16))
river_y = (gy(5) + gy(6)) / 2
body = (
    '<rect x="0" y="0" width="%d" height="%d" rx="14" fill="url(#wood)"/>'
    '<rect x="0" y="0" width="%d" height="%d" rx="14" fill="%s" filter="url(#grain)"/>'
    '<rect x="5" y="5" width="%d" height="%d" rx="11" fill="none" stroke="%s" stroke-width="10"/>'
    '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s" stroke-width="5"/>'
    '<g stroke="%s" stroke-width="2.5" stroke-linecap="square" fill="none">%s%s</g>'
    '%s%s'
    % (W, H, W, H, P["wood_grain"], W - 10, H - 10, P["board_frame"],
       gx(1) - 9, gy(10) - 9, gx(9) - gx(1) + 18, gy(1) - gy(10) + 18, ink, ink,
       "".join(lines), "".join(marks),
       artlib.text(gx(3), river_y, "楚　河", 40, ink, extra='opacity="0.85"'),
       artlib.text(gx(7), river_y, "汉　界", 40, ink, extra='opacity="0.85"')))
artlib.write(OUT, "chess_gamebg_new/chessboard", W, H, body, defs)

# --- pieces: ivory discs with a carved ring; mailbox codes 8..14 red, 16..22 black
KINDS_RED = "帥仕相傌俥炮兵"
KINDS_BLACK = "將士象馬車砲卒"
S = 64
piece_defs = (
    '<radialGradient id="ivory" cx="0.4" cy="0.35" r="0.7">'
    '<stop offset="0" stop-color="%s"/><stop offset="0.8" stop-color="%s"/>'
    '<stop offset="1" stop-color="%s"/></radialGradient>'
    % (P["ivory_light"], P["ivory"], P["ivory_edge"]))
for side, chars, colour, base in (("red", KINDS_RED, P["piece_red"], 8),
                                  ("black", KINDS_BLACK, P["piece_black"], 16)):
    for k, ch in enumerate(chars):
        body = (
            '<circle cx="32" cy="33" r="30" fill="%s" opacity="0.35"/>'
            '<circle cx="32" cy="31" r="30" fill="url(#ivory)" stroke="%s" stroke-width="2"/>'
            '<circle cx="32" cy="31" r="25" fill="none" stroke="%s" stroke-width="2.5"/>'
            '%s' % (P["wood_grain"], P["ivory_edge"], colour,
                    artlib.text(32, 31, ch, 34, colour)))
        artlib.write(OUT, "pieces/xq%d" % (base + k), S, S, body, piece_defs)
artlib.write(OUT, "pieces/xq_shadow", S, S,
             '<ellipse cx="34" cy="36" rx="30" ry="28" fill="%s" opacity="0.35"/>'
             % P["piece_shadow"])
artlib.write(OUT, "pieces/xq_select", S + 8, S + 8,
             '<circle cx="36" cy="35" r="33" fill="none" stroke="%s" stroke-width="5"/>'
             '<circle cx="36" cy="35" r="33" fill="none" stroke="%s" stroke-width="2" opacity="0.8"/>'
             % (P["gold"], P["gold_light"]))

# --- background: deep red-brown with a soft vignette and a faint lattice
bg_defs = (
    '<radialGradient id="vig" cx="0.5" cy="0.5" r="0.75">'
    '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
    '<pattern id="lattice" width="80" height="80" patternUnits="userSpaceOnUse">'
    '<path d="M0 40 H80 M40 0 V80" stroke="%s" stroke-width="1" opacity="0.07"/></pattern>'
    % (P["bg_mid"], P["bg_deep"], P["gold"]))
artlib.write(OUT, "common_bg_new2.jpg", 1400, 800,
             '<rect width="1400" height="800" fill="url(#vig)"/>'
             '<rect width="1400" height="800" fill="url(#lattice)"/>', bg_defs)

# --- parchment panel with a thin gold border
panel_defs = (
    '<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
    % (P["parchment"], P["parchment_edge"]))
artlib.write(OUT, "common/panel_parchment", 600, 400,
             '<rect x="3" y="3" width="594" height="394" rx="18" fill="url(#parch)" '
             'stroke="%s" stroke-width="4"/>'
             '<rect x="14" y="14" width="572" height="372" rx="10" fill="none" stroke="%s" '
             'stroke-width="1.5"/>' % (P["gold"], P["gold"]), panel_defs)

# --- focus frame: one colour for focus only, thick enough to see across a room
artlib.write(OUT, "common/focus_frame", 240, 96,
             '<rect x="5" y="5" width="230" height="86" rx="16" fill="none" stroke="%s" '
             'stroke-width="9" opacity="0.45"/>'
             '<rect x="5" y="5" width="230" height="86" rx="16" fill="none" stroke="%s" '
             'stroke-width="5"/>' % (P["focus_glow"], P["focus"]))
artlib.write(OUT, "common/focus_square", 80, 80,
             '<rect x="4" y="4" width="72" height="72" rx="10" fill="none" stroke="%s" '
             'stroke-width="6"/>' % P["focus"])

# --- board marks and clock rings
artlib.write(OUT, "chess_gamebg_new/movesTips", 24, 24,
             '<circle cx="12" cy="12" r="9" fill="%s" stroke="%s" stroke-width="2"/>'
             % (P["hint"], P["ivory_light"]))
for name in ("green", "yellow", "red"):
    artlib.write(OUT, "chess_gamebg_new/" + name, 120, 120,
                 '<circle cx="60" cy="60" r="54" fill="none" stroke="%s" stroke-width="9"/>'
                 % P["ring_" + name])
artlib.write(OUT, "defaultHead", 96, 96,
             '<rect width="96" height="96" rx="14" fill="%s"/>'
             '<circle cx="48" cy="38" r="18" fill="%s"/>'
             '<path d="M16 90 C20 62 76 62 80 90 Z" fill="%s"/>'
             % (P["parchment_edge"], P["ivory_light"], P["ivory_light"]))
