#!/usr/bin/env python3
"""Pictures of the ladder screens: the mountain map in four pieces ("map1" at the foot to
"map4" at the summit) with the road through the twenty stations and the sky ladder that the
climbed pieces ("path01" .. "path19", a sheet) light up, the level plate and its numerals,
the passed-level flag, the station focus ring, the friends' frames, the summit title, the
ranking's panels and row frames, the level-change background and the older ranking's frame.

The map geometry is the screens' own: stations and path points in map coordinates (origin at
the foot, 1400 x 4000), the same tables the map scene places its sprites by."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
M = "chess_matchmap_new/"

# Level markers and the bottom-left corners of the climbed pieces (path k joins k and k + 1).
MARKERS = [(140, 63), (544, 147), (925, 63), (1151, 315), (693, 440), (203, 485), (48, 832),
           (532, 918), (1043, 897), (1039, 1204), (626, 1285), (197, 1331), (10, 1619),
           (542, 1638), (1054, 1697), (1203, 2009), (573, 2081), (100, 2114), (76, 2445),
           (607, 2480)]
PATHS = [(190, 77), (179, 304), (269, 435), (298, 743), (184, 986), (188, 1155), (182, 1337),
         (154, 1526), (393, 1697), (141, 1911), (142, 2037), (199, 2157), (163, 2340),
         (108, 2534), (186, 2689), (286, 2865), (358, 3084), (265, 3237), (307, 3413)]
# The sky ladder runs this far right of each piece's corner, so that no piece reaches left
# of its own corner.
LADDER_X = 260
LADDER_END = (PATHS[-1][0] + 40, PATHS[-1][1] + 200)
MAP_W, MAP_H, PIECE_H = 1400, 4000, 1000


def sy(y):
    """Map y (up from the foot) to SVG y (down from the top of the whole map)."""
    return MAP_H - y


def ladder_points():
    pts = [(x + LADDER_X, y) for x, y in PATHS]
    return pts + [(LADDER_END[0] + LADDER_X, LADDER_END[1])]


def ladder(x0, y0, x1, y1, rail, rung, width=46, opacity=1.0):
    """A ladder from (x0, y0) to (x1, y1) in SVG coordinates: two rails and rungs."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    parts = []
    for s in (1, -1):
        parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" '
                     'stroke-width="9" stroke-linecap="round"/>'
                     % (x0 + s * nx, y0 + s * ny, x1 + s * nx, y1 + s * ny, rail))
    steps = max(1, int(length // 34))
    for k in range(1, steps + 1):
        t = k / (steps + 1)
        cx, cy = x0 + dx * t, y0 + dy * t
        parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" '
                     'stroke-width="7" stroke-linecap="round"/>'
                     % (cx + nx, cy + ny, cx - nx, cy - ny, rung))
    return '<g opacity="%g">%s</g>' % (opacity, "".join(parts))


# --- the mountain, drawn once over the whole map and cut into four pictures
def smooth(points):
    """A path through the points with rounded corners (quadratic joins at the midpoints)."""
    d = "M%.1f %.1f" % points[0]
    for (x0, y0), (x1, y1) in zip(points[1:-1], points[2:]):
        d += " Q%.1f %.1f %.1f %.1f" % (x0, y0, (x0 + x1) / 2, (y0 + y1) / 2)
    d += " L%.1f %.1f" % points[-1]
    return d


sky = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
       '<stop offset="0" stop-color="#f7dca4"/><stop offset="0.18" stop-color="#e9b77a"/>'
       '<stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
       '</linearGradient>' % (P["bg_mid"], P["bg_deep"]))
rock = ('<linearGradient id="rock" x1="0" y1="0" x2="1" y2="1">'
        '<stop offset="0" stop-color="#8a5a3b"/><stop offset="1" stop-color="#4a2a1a"/>'
        '</linearGradient>'
        '<linearGradient id="far" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#c98f5a" stop-opacity="0.9"/>'
        '<stop offset="1" stop-color="#7a3a22" stop-opacity="0.9"/></linearGradient>')


def ridge(base_y, peaks, fill, opacity):
    pts = ["M0 %d" % MAP_H]
    for x, y in peaks:
        pts.append("L%d %d" % (x, sy(y)))
    pts.append("L%d %d Z" % (MAP_W, MAP_H))
    return '<path d="%s" fill="%s" opacity="%g"/>' % (" ".join(pts), fill, opacity)


body = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (MAP_W, MAP_H)]
# The sun behind the summit.
body.append('<circle cx="700" cy="%d" r="260" fill="#fff3c8" opacity="0.55"/>' % sy(3650))
body.append('<circle cx="700" cy="%d" r="170" fill="#fff8de" opacity="0.7"/>' % sy(3650))
# Far ranges, then the mountain itself, wide at the foot and narrowing to the summit.
body.append(ridge(0, [(0, 2600), (220, 3000), (420, 2750), (700, 3520), (980, 2800),
                      (1180, 3100), (1400, 2700)], "url(#far)", 0.55))
body.append(ridge(0, [(0, 2300), (160, 2700), (380, 2950), (560, 3330), (700, 3480),
                      (860, 3300), (1040, 2900), (1260, 2650), (1400, 2350)], "url(#rock)", 0.9))
body.append(ridge(0, [(0, 1300), (250, 1700), (520, 2250), (700, 2700), (900, 2300),
                      (1150, 1800), (1400, 1450)], "#5e3320", 0.55))
# Pines and cliff strokes in ink.
for k, (x, y) in enumerate([(90, 300), (1290, 600), (360, 1100), (1250, 1500), (80, 1900),
                            (900, 1750), (1320, 2250), (300, 2700), (1100, 2950), (500, 200),
                            (820, 1050), (1300, 120)]):
    s = 0.8 + 0.25 * (k % 3)
    body.append('<g transform="translate(%d %d) scale(%.2f)" fill="#2e1a10" opacity="0.75">'
                '<rect x="-5" y="-10" width="10" height="40"/>'
                '<path d="M0 -90 L38 -30 L-38 -30 Z"/><path d="M0 -60 L46 0 L-46 0 Z"/>'
                '</g>' % (x, sy(y), s))
# Clouds drifting across the upper half.
for x, y, r in [(250, 3150, 70), (1150, 3350, 80), (520, 2900, 55), (1000, 2550, 60),
                (160, 3700, 60), (1250, 3800, 70)]:
    body.append('<g fill="#fff6e0" opacity="0.55"><ellipse cx="%d" cy="%d" rx="%d" ry="%d"/>'
                '<ellipse cx="%d" cy="%d" rx="%d" ry="%d"/></g>'
                % (x, sy(y), r * 2, r * 0.6, x + r, sy(y) - r * 0.3, r * 1.2, r * 0.55))
# The road from station to station, a stone footpath under the markers.
road = [(x, sy(y)) for x, y in MARKERS]
d = smooth(road)
body.append('<path d="%s" fill="none" stroke="#3a2214" stroke-width="44" '
            'stroke-linecap="round" stroke-linejoin="round" opacity="0.35"/>' % d)
body.append('<path d="%s" fill="none" stroke="%s" stroke-width="30" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="0.85"/>' % (d, P["parchment_edge"]))
body.append('<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-dasharray="14 16" '
            'opacity="0.8"/>' % (d, P["wood_dark"]))
# The sky ladder, unlit (the climbed pieces are drawn over it).
pts = ladder_points()
for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
    body.append(ladder(x0, sy(y0), x1, sy(y1), "#e8d4a8", "#d2b98a", opacity=0.45))
whole = "".join(body)
for k in range(1, 5):
    top = MAP_H - PIECE_H * k
    artlib.write(OUT, M + "map%d" % k, MAP_W, PIECE_H,
                 '<g transform="translate(0 %d)">%s</g>' % (-top, whole), sky + rock)

# --- the climbed pieces: piece k from its corner (path point k) to the next path point
for k in range(1, 20):
    (x0, y0), (x1, y1) = pts[k - 1], pts[k]
    bx, by = PATHS[k - 1]
    w = int(max(x0, x1) - bx + 40)
    h = int(y1 - by + 30)
    # Inside the piece: x from its left edge, SVG y down from its top edge.
    artlib.write(OUT, "ladder_path/path%02d" % k, w, h,
                 ladder(x0 - bx, h - (y0 - by), x1 - bx, h - (y1 - by), P["gold_light"],
                        P["gold"]))

# --- station pieces
red, ink = P["piece_red"], P["ink"]
artlib.write(OUT, M + "match_guanka", 92, 100,
             '<ellipse cx="46" cy="60" rx="42" ry="24" fill="#000" opacity="0.3"/>'
             '<ellipse cx="46" cy="52" rx="40" ry="24" fill="%s" stroke="%s" stroke-width="4"/>'
             '<ellipse cx="46" cy="48" rx="28" ry="14" fill="%s" opacity="0.6"/>'
             '<rect x="22" y="76" width="48" height="24" rx="6" fill="%s" stroke="%s" '
             'stroke-width="2"/>' % (P["ivory"], P["gold"], P["parchment"], ink, P["gold"]))
# The level numerals: "0" to "9" in cells of 15 x 21.
artlib.write(OUT, M + "match_number", 150, 21,
             "".join(text(15 * i + 7.5, 10.5, str(i), 19, P["gold_light"]) for i in range(10)))
artlib.write(OUT, M + "ladder_sign_Nhot", 70, 96,
             '<rect x="8" y="6" width="6" height="88" rx="3" fill="#6b4a2b"/>'
             '<path d="M14 8 Q40 16 66 8 L66 50 Q40 42 14 50 Z" fill="%s" stroke="%s" '
             'stroke-width="3"/>%s' % (red, P["gold_light"], text(40, 29, "过", 26,
                                                                  P["ivory_light"])))
artlib.write(OUT, M + "focus", 140, 140,
             '<circle cx="70" cy="70" r="62" fill="none" stroke="%s" stroke-width="6" '
             'opacity="0.6"/><circle cx="70" cy="70" r="62" fill="none" stroke="%s" '
             'stroke-width="6" stroke-dasharray="30 10"/>' % (P["focus_glow"], P["focus"]))
artlib.write(OUT, M + "match_friend", 84, 84,
             '<circle cx="42" cy="42" r="37" fill="none" stroke="%s" stroke-width="6"/>'
             % P["gold_light"])
artlib.write(OUT, M + "match_friends", 100, 84,
             '<circle cx="58" cy="42" r="34" fill="none" stroke="%s" stroke-width="5" '
             'opacity="0.8"/><circle cx="42" cy="42" r="37" fill="none" stroke="%s" '
             'stroke-width="6"/><circle cx="84" cy="16" r="14" fill="%s"/>%s'
             % (P["gold"], P["gold_light"], red, text(84, 16, "+", 22, P["ivory_light"])))
artlib.write(OUT, M + "match_logo", 520, 170,
             '<path d="M20 40 H500 L470 85 L500 130 H20 L50 85 Z" fill="%s" stroke="%s" '
             'stroke-width="6"/>%s%s' % (red, P["gold_light"],
                                          text(260, 84, "过关赛 · 登顶", 56, P["ivory_light"]),
                                          text(260, 152, "二十关  步步登高", 26, ink)))
# The info board of today's climbers and its focus frame.
artlib.write(OUT, M + "info_bk", 300, 150,
             '<rect x="4" y="4" width="292" height="142" rx="20" fill="%s" stroke="%s" '
             'stroke-width="5" opacity="0.95"/>%s%s'
             % (P["parchment"], P["gold"], text(150, 36, "今日上山", 30, ink),
                text(150, 122, "查看排行 ›", 24, red)))
artlib.write(OUT, M + "info_focus", 320, 170,
             '<rect x="5" y="5" width="310" height="160" rx="26" fill="none" stroke="%s" '
             'stroke-width="7"/>' % P["focus"])
for name, up in (("maps_up", True), ("maps_down", False)):
    tri = "M40 6 L74 46 L6 46 Z" if up else "M40 46 L74 6 L6 6 Z"
    artlib.write(OUT, M + name, 80, 52,
                 '<path d="%s" fill="%s" stroke="%s" stroke-width="4" opacity="0.9"/>'
                 % (tri, P["gold_light"], ink))

# --- ranking overlay, its rows and the older ranking's frame
parch = ('<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
         % (P["parchment"], P["parchment_edge"]))
artlib.write(OUT, M + "rank_panel", 820, 720,
             '<rect x="4" y="4" width="812" height="712" rx="26" fill="url(#parch)" '
             'stroke="%s" stroke-width="6"/>' % P["gold"], parch)
artlib.write(OUT, M + "rank_title", 420, 90,
             '<path d="M10 14 H410 L388 45 L410 76 H10 L32 45 Z" fill="%s" stroke="%s" '
             'stroke-width="4"/>%s' % (red, P["gold_light"],
                                       text(210, 45, "今日上山榜", 44, P["ivory_light"])))
artlib.write(OUT, M + "rank_row", 680, 100,
             '<rect x="2" y="4" width="676" height="92" rx="14" fill="%s" opacity="0.75" '
             'stroke="%s" stroke-width="2"/>' % (P["ivory_light"], P["parchment_edge"]))
artlib.write(OUT, M + "rank_row_self", 680, 100,
             '<rect x="2" y="4" width="676" height="92" rx="14" fill="%s" opacity="0.9" '
             'stroke="%s" stroke-width="3"/>' % (P["gold_light"], P["gold"]))
artlib.write(OUT, M + "rank_select", 696, 116,
             '<rect x="5" y="5" width="686" height="106" rx="18" fill="none" stroke="%s" '
             'stroke-width="7"/>' % P["focus"])
artlib.write(OUT, M + "match_rank_bk", 204, 169,
             '<rect x="3" y="3" width="198" height="163" rx="24" fill="url(#parch)" '
             'stroke="%s" stroke-width="5"/>' % P["gold"], parch)

# --- level change and top-of-ladder share
artlib.write(OUT, M + "match_animation_bk.jpg", 1400, 800,
             '<rect width="1400" height="800" fill="url(#sky)"/>'
             '<circle cx="700" cy="330" r="300" fill="#fff3c8" opacity="0.35"/>'
             + ridge(0, [], "#000", 0), sky)
artlib.write(OUT, M + "role_bg", 64, 90,
             '<rect width="64" height="90" fill="%s" opacity="0.8"/>' % P["bg_deep"])
artlib.write(OUT, M + "share_title", 560, 120,
             '<path d="M20 20 H540 L505 60 L540 100 H20 L55 60 Z" fill="%s" stroke="%s" '
             'stroke-width="6"/>%s' % (red, P["gold_light"],
                                       text(280, 60, "登顶过关赛", 56, P["ivory_light"])))
artlib.write(OUT, M + "share_card", 760, 520,
             '<rect x="4" y="4" width="752" height="512" rx="30" fill="url(#parch)" '
             'stroke="%s" stroke-width="6" opacity="0.95"/>' % P["gold"], parch)
# The older ranking's placeholder head.
artlib.write(OUT, "game_Default_qie_head", 96, 96,
             '<circle cx="48" cy="48" r="46" fill="%s" stroke="%s" stroke-width="3"/>'
             '<circle cx="48" cy="38" r="18" fill="%s"/>'
             '<path d="M16 84 Q48 50 80 84 Z" fill="%s"/>'
             % (P["parchment_edge"], P["gold"], P["ivory_light"], P["ivory_light"]))
