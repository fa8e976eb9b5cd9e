#!/usr/bin/env python3
"""Pictures of the campaign: the chapter list (chapter pictures, state stamps, cover), the
chapter map (the landscape of a map panel, the path, the level points and their marks, the
energy line, the arrows), the friends' popup, the boss talk bubble and the frames of the flag
and boss armatures (packed into sheets by the manifest)."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text
M = "chess_pvemap_new/"
S = "chess_pve_select_chapter/"

# --- chapter list: one picture per chapter from a table
CHAPTERS = [("初出茅庐", "#5d7f3a", "#b9d08a"), ("渐入佳境", "#2f5d8a", "#9cc3e6"),
            ("炉火纯青", "#7a3a6b", "#e0a6cf"), ("登峰造极", "#8a5a2b", "#e9c58f"),
            ("天下无双", "#3b2412", "#d4a63a")]
for i, (name, dark, light) in enumerate(CHAPTERS, 1):
    hills = "".join(
        '<path d="M%d 180 Q%d %d %d 180 Z" fill="%s" opacity="%.2f"/>'
        % (x, x + 70, 70 + 18 * ((x // 40) % 3), x + 140, dark, 0.55 + 0.1 * (k % 3))
        for k, x in enumerate(range(-40, 560, 90)))
    artlib.write(OUT, "select_pve_0%d" % i, 560, 180,
                 '<rect x="2" y="2" width="556" height="176" rx="22" fill="%s" stroke="%s" '
                 'stroke-width="4"/>%s'
                 '<rect x="2" y="2" width="556" height="176" rx="22" fill="none" stroke="%s" '
                 'stroke-width="4"/>%s%s'
                 % (light, P["gold"], hills, P["gold"],
                    text(190, 70, "第%d章" % i, 30, P["ivory_light"],
                         extra='stroke="%s" stroke-width="1"' % dark),
                    text(190, 118, name, 44, P["ivory_light"],
                         extra='stroke="%s" stroke-width="2"' % dark)))

STAMPS = {"map_chapter_Lpass": ("已通关", P["hint"]), "map_chapter_Ling": ("闯关中", P["piece_red"]),
          "map_chapter_Llocked": ("未解锁", "#6b625a"), "map_chapter_lnyet": ("即将上线", "#6b625a")}
for name, (label, colour) in STAMPS.items():
    artlib.write(OUT, name, 150, 64,
                 '<rect x="4" y="4" width="142" height="56" rx="12" fill="%s" stroke="%s" '
                 'stroke-width="3" transform="rotate(-6 75 32)"/>%s'
                 % (colour, P["ivory_light"],
                    text(75, 32, label, 26 if len(label) < 4 else 22, P["ivory_light"],
                         extra='transform="rotate(-6 75 32)"')))
artlib.write(OUT, S + "chapter_cover", 560, 180,
             '<rect x="2" y="2" width="556" height="176" rx="22" fill="#000" opacity="0.55"/>'
             '<path d="M262 70 h36 v-12 a18 18 0 0 0 -36 0 Z" fill="none" stroke="%s" '
             'stroke-width="6"/><rect x="252" y="70" width="56" height="44" rx="6" fill="%s"/>'
             % (P["ivory"], P["ivory"]))
artlib.write(OUT, S + "title_bar", 1400, 110,
             '<defs><linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
             'stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
             '<rect width="1400" height="110" fill="url(#t)"/>'
             '<rect y="104" width="1400" height="6" fill="%s"/>'
             % (P["bg_mid"], P["bg_deep"], P["gold"]))
artlib.write(OUT, S + "count_bg", 160, 48,
             '<rect x="2" y="2" width="156" height="44" rx="22" fill="#000" opacity="0.45"/>')

# --- the map panel: 1400 x 4000, five pages of two rows of three points
W, H = 1400, 4000
COLS = [350, 700, 1050]


def point_xy(p):
    row = p // 3
    k = p % 3
    col = k if row % 2 == 0 else 2 - k
    return COLS[col], 200 + 400 * row + (30 if col == 1 else 0)


rnd = random.Random(35)
trees = []
for _ in range(120):
    x, y = rnd.uniform(20, W - 20), rnd.uniform(40, H - 40)
    if any(abs(x - px) < 130 and abs(y - py) < 130 for px, py in map(point_xy, range(30))):
        continue
    s = rnd.uniform(0.7, 1.3)
    trees.append('<g transform="translate(%.0f %.0f) scale(%.2f)">'
                 '<ellipse cx="0" cy="26" rx="26" ry="7" fill="#000" opacity="0.18"/>'
                 '<rect x="-4" y="4" width="8" height="22" fill="#6b4526"/>'
                 '<path d="M0 -34 L24 8 H-24 Z" fill="#3d6b3a"/>'
                 '<path d="M0 -50 L18 -12 H-18 Z" fill="#4f8a48"/></g>' % (x, H - y, s))
mountains = "".join(
    '<path d="M%d %d l160 -190 l160 190 Z" fill="#8a7a5c" opacity="0.55"/>'
    '<path d="M%d %d l60 -70 l30 24 l34 -40 Z" fill="%s" opacity="0.8"/>'
    % (x, y, x + 100, y - 120, P["ivory_light"])
    for x, y in [(60, 700), (980, 1500), (120, 2300), (900, 3100), (300, 3700), (1050, 600)])
river = ('<path d="M-20 3400 C300 3300 500 3600 800 3450 S1200 3200 1420 3350" fill="none" '
         'stroke="#6fa8c8" stroke-width="70" opacity="0.8"/>'
         '<path d="M-20 1900 C400 2000 600 1750 900 1850 S1300 2050 1420 1950" fill="none" '
         'stroke="#6fa8c8" stroke-width="60" opacity="0.8"/>')
road = "M%d %d" % point_xy(0)
pts = [point_xy(p) for p in range(30)]
for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
    road += " L%d %d" % (x1, y1)
road_svg = ('<path d="%s" fill="none" stroke="#c9a977" stroke-width="54" '
            'stroke-linejoin="round" stroke-linecap="round" opacity="0.85" '
            'transform="matrix(1 0 0 -1 0 %d)"/>' % (road, H))
artlib.write(OUT, M + "map_bg.jpg", W, H,
             '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#a9c77e"/><stop offset="0.5" stop-color="#c6d58e"/>'
             '<stop offset="1" stop-color="#9dbb6c"/></linearGradient>'
             '<pattern id="grass" width="60" height="60" patternUnits="userSpaceOnUse">'
             '<path d="M10 50 l4 -12 M30 20 l3 -10 M48 44 l-3 -11" stroke="#6f8f45" '
             'stroke-width="2" opacity="0.35"/></pattern></defs>'
             '<rect width="%d" height="%d" fill="url(#g)"/><rect width="%d" height="%d" '
             'fill="url(#grass)"/>%s%s%s%s' % (W, H, W, H, mountains, river, road_svg,
                                               "".join(trees)))

# the lit path: a dotted golden segment between two points, by direction
artlib.write(OUT, M + "path_h", 350, 30,
             ''.join('<circle cx="%d" cy="15" r="8" fill="%s" stroke="%s" stroke-width="2"/>'
                     % (x, P["gold_light"], P["gold"]) for x in range(25, 350, 50)))
artlib.write(OUT, M + "path_v", 30, 400,
             ''.join('<circle cx="15" cy="%d" r="8" fill="%s" stroke="%s" stroke-width="2"/>'
                     % (y, P["gold_light"], P["gold"]) for y in range(25, 400, 50)))

# --- a level point
artlib.write(OUT, M + "point_level", 110, 110,
             '<ellipse cx="55" cy="98" rx="42" ry="9" fill="#000" opacity="0.25"/>'
             '<circle cx="55" cy="52" r="44" fill="%s" stroke="%s" stroke-width="6"/>'
             '<circle cx="55" cy="52" r="34" fill="none" stroke="%s" stroke-width="2"/>'
             % (P["ivory"], P["ivory_edge"], P["ivory_edge"]))
artlib.write(OUT, M + "point_passed", 110, 110,
             '<circle cx="55" cy="52" r="47" fill="none" stroke="%s" stroke-width="7"/>'
             % P["gold"])
artlib.write(OUT, M + "point_current", 130, 130,
             '<circle cx="65" cy="62" r="58" fill="none" stroke="%s" stroke-width="6" '
             'stroke-dasharray="14 8"/>' % P["piece_red"])
artlib.write(OUT, M + "point_focus", 150, 150,
             '<circle cx="75" cy="72" r="66" fill="none" stroke="%s" stroke-width="8"/>'
             '<circle cx="75" cy="72" r="72" fill="none" stroke="%s" stroke-width="3" '
             'opacity="0.7"/>' % (P["focus"], P["focus_glow"]))
artlib.write(OUT, M + "point_button", 110, 110, '<circle cx="55" cy="55" r="50" fill="#fff" '
             'opacity="0.01"/>')


def star(cx, cy, r, fill):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        ang = -math.pi / 2 + k * math.pi / 5
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(ang), cy + rr * math.sin(ang)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
        " ".join(pts), fill, P["board_frame"])


artlib.write(OUT, M + "star_on", 40, 40, star(20, 21, 18, P["ring_yellow"]))
artlib.write(OUT, M + "star_off", 40, 40, star(20, 21, 18, "#8a8278"))
artlib.write(OUT, M + "friend_one", 64, 64,
             '<circle cx="32" cy="32" r="29" fill="none" stroke="%s" stroke-width="5"/>'
             % P["ivory_light"])
artlib.write(OUT, M + "friend_many", 64, 64,
             '<circle cx="32" cy="32" r="29" fill="none" stroke="%s" stroke-width="5"/>'
             '<circle cx="52" cy="12" r="12" fill="%s"/>%s'
             % (P["ivory_light"], P["piece_red"], text(52, 12, "+", 20, P["ivory_light"])))
artlib.write(OUT, M + "head_button", 64, 64, '<circle cx="32" cy="32" r="30" fill="#fff" '
             'opacity="0.01"/>')
artlib.write(OUT, M + "common_v_new", 40, 40,
             '<circle cx="20" cy="20" r="17" fill="%s"/><path d="M11 20 l6 7 l12 -14" '
             'fill="none" stroke="#fff" stroke-width="4"/>' % P["hint"])
artlib.write(OUT, M + "common_fire", 40, 40,
             '<path d="M20 3 C30 15 34 22 30 31 C27 37 13 37 10 31 C6 22 14 18 14 11 C18 16 '
             '20 14 20 3 Z" fill="%s"/><path d="M20 18 C25 24 26 29 23 33 C21 35 18 35 17 33 '
             'C15 29 18 25 20 18 Z" fill="%s"/>' % (P["ring_red"], P["ring_yellow"]))
artlib.write(OUT, M + "count_bg", 120, 40,
             '<rect x="1" y="1" width="118" height="38" rx="19" fill="#000" opacity="0.5"/>')
artlib.write(OUT, M + "arrow_up", 90, 60,
             '<path d="M10 50 L45 12 L80 50" fill="none" stroke="%s" stroke-width="12" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % P["ivory_light"])
artlib.write(OUT, M + "arrow_down", 90, 60,
             '<path d="M10 10 L45 48 L80 10" fill="none" stroke="%s" stroke-width="12" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % P["ivory_light"])
artlib.write(OUT, M + "energy_bg", 330, 80,
             '<rect x="2" y="2" width="326" height="76" rx="38" fill="%s" stroke="%s" '
             'stroke-width="4" opacity="0.92"/>' % (P["bg_deep"], P["gold"]))
artlib.write(OUT, M + "energy_icon", 60, 60,
             '<circle cx="30" cy="30" r="27" fill="%s" stroke="%s" stroke-width="3"/>'
             '<path d="M34 8 L16 34 H28 L24 52 L44 24 H32 Z" fill="%s"/>'
             % (P["piece_red"], P["gold_light"], P["ring_yellow"]))
artlib.write(OUT, M + "mask", 40, 40, '<rect width="40" height="40" fill="#000" opacity="0.6"/>')
artlib.write(OUT, M + "boss_talk", 520, 200,
             '<path d="M20 10 H500 Q512 10 512 22 V150 Q512 162 500 162 H120 L70 196 L84 162 '
             'H20 Q8 162 8 150 V22 Q8 10 20 10 Z" fill="%s" stroke="%s" stroke-width="5"/>'
             % (P["parchment"], P["gold"]))
artlib.write(OUT, M + "boss_title", 300, 80,
             '<rect x="4" y="4" width="292" height="72" rx="16" fill="%s" stroke="%s" '
             'stroke-width="4"/>%s' % (P["piece_red"], P["gold_light"],
                                        text(150, 40, "守关大将", 40, P["ivory_light"])))

# --- friends popup
F = "chess_pvemap_levelfriendsrank_new/"
artlib.write(OUT, F + "popup_bg", 1000, 440,
             '<rect x="4" y="4" width="992" height="432" rx="30" fill="%s" stroke="%s" '
             'stroke-width="6"/><rect x="18" y="18" width="964" height="404" rx="22" fill="none" '
             'stroke="%s" stroke-width="2"/>' % (P["parchment"], P["gold"], P["parchment_edge"]))
artlib.write(OUT, F + "arrow_left", 50, 80,
             '<path d="M40 8 L10 40 L40 72" fill="none" stroke="%s" stroke-width="10" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % P["piece_red"])
artlib.write(OUT, F + "arrow_right", 50, 80,
             '<path d="M10 8 L40 40 L10 72" fill="none" stroke="%s" stroke-width="10" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % P["piece_red"])
artlib.write(OUT, F + "dim", 40, 40, '<rect width="40" height="40" fill="#000" opacity="0.55"/>')
artlib.write(OUT, "chess_pvemap_friends_info_layout/card_bg", 280, 250,
             '<rect x="3" y="3" width="274" height="244" rx="20" fill="%s" stroke="%s" '
             'stroke-width="3"/>' % (P["ivory_light"], P["parchment_edge"]))
artlib.write(OUT, "chess_pvemap_friends_info_layout/head_ring", 120, 120,
             '<circle cx="60" cy="60" r="55" fill="none" stroke="%s" stroke-width="6"/>'
             % P["gold"])

# --- rank-up share title
artlib.write(OUT, "chess_singlegameover_new/up_title", 460, 110,
             '<rect x="6" y="6" width="448" height="98" rx="24" fill="%s" stroke="%s" '
             'stroke-width="5"/>%s' % (P["piece_red"], P["gold_light"],
                                        text(230, 55, "排名上升", 56, P["ivory_light"])))

# --- armature frames (packed into sheets by the manifest)
artlib.write(OUT, "pvemap_marks/break_flag_red", 90, 120,
             '<rect x="8" y="4" width="6" height="112" fill="%s"/>'
             '<path d="M14 8 Q50 0 84 14 Q60 28 84 46 Q50 34 14 44 Z" fill="%s" stroke="%s" '
             'stroke-width="2"/>' % (P["board_frame"], P["piece_red"], P["gold_light"]))
artlib.write(OUT, "anim_shaoqizhi/shaoqizhi_pole", 20, 130,
             '<rect x="6" y="0" width="8" height="130" rx="3" fill="%s"/>' % P["board_frame"])
artlib.write(OUT, "anim_shaoqizhi/shaoqizhi_flame", 90, 110,
             '<path d="M45 4 C70 34 82 54 72 80 C64 100 26 100 18 80 C8 54 30 44 30 24 C38 36 '
             '44 30 45 4 Z" fill="%s"/><path d="M45 44 C58 60 60 72 54 84 C50 92 40 92 36 84 '
             'C30 72 40 62 45 44 Z" fill="%s"/>' % (P["ring_red"], P["ring_yellow"]))
artlib.write(OUT, "anim_shaoqizhi/shaoqizhi_ash", 90, 30,
             '<ellipse cx="45" cy="15" rx="40" ry="10" fill="#5a4a3a" opacity="0.7"/>')
artlib.write(OUT, "anim_qizhi_zhan/zhan_pole", 16, 130,
             '<rect x="4" y="0" width="8" height="130" rx="3" fill="%s"/>' % P["board_frame"])
artlib.write(OUT, "anim_qizhi_zhan/zhan_cloth", 80, 56,
             '<path d="M0 4 Q40 -4 78 10 Q56 28 78 46 Q40 36 0 50 Z" fill="%s" stroke="%s" '
             'stroke-width="2"/>%s' % (P["piece_red"], P["gold_light"],
                                       text(36, 26, "帅", 26, P["gold_light"])))
artlib.write(OUT, "anim_jy0/jy_ray", 700, 700,
             "".join('<path d="M350 350 L%.0f %.0f L%.0f %.0f Z" fill="%s" opacity="0.35"/>'
                     % (350 + 360 * math.cos(k * math.pi / 8 - 0.08),
                        350 + 360 * math.sin(k * math.pi / 8 - 0.08),
                        350 + 360 * math.cos(k * math.pi / 8 + 0.08),
                        350 + 360 * math.sin(k * math.pi / 8 + 0.08), P["gold_light"])
                     for k in range(16)))
artlib.write(OUT, "anim_jy1/jy_ring", 420, 420,
             '<circle cx="210" cy="210" r="190" fill="none" stroke="%s" stroke-width="14" '
             'opacity="0.8"/><circle cx="210" cy="210" r="160" fill="none" stroke="%s" '
             'stroke-width="4" opacity="0.8"/>' % (P["gold_light"], P["ring_yellow"]))
artlib.write(OUT, S + "chapter_btn", 600, 200, '<rect width="600" height="200" fill="#fff" '
             'opacity="0.01"/>')
