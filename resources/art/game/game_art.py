#!/usr/bin/env python3
"""Pictures of the splash, the login screen, the difficulty screen, the free-play table and its
result panel: backgrounds, cursors, markers, panels, the result texts and the frames of the
game-action armatures (packed into a sheet by the manifest)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import artlib  # noqa: E402

a = artlib.args()
P = artlib.read_palette(a.palette)
OUT = a.out
text = artlib.text


def vignette(w, h):
    defs = ('<radialGradient id="vig" cx="0.5" cy="0.45" r="0.8">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient>'
            '<pattern id="lattice" width="80" height="80" patternUnits="userSpaceOnUse">'
            '<path d="M0 40 H80 M40 0 V80" stroke="%s" stroke-width="1" opacity="0.07"/>'
            '</pattern>' % (P["bg_mid"], P["bg_deep"], P["gold"]))
    body = ('<rect width="%d" height="%d" fill="url(#vig)"/>'
            '<rect width="%d" height="%d" fill="url(#lattice)"/>' % (w, h, w, h))
    return defs, body


def seal(cx, cy, r, ch, size):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="5"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="3"/>%s'
            % (cx, cy, r, P["ivory"], P["ivory_edge"], cx, cy, r - 12, P["piece_red"],
               text(cx, cy, ch, size, P["piece_red"])))


# --- splash and login backgrounds
defs, body = vignette(1400, 800)
body += (seal(520, 360, 110, "帥", 120) + seal(880, 360, 110, "將", 120).replace(
    P["piece_red"], P["piece_black"]))
body += text(700, 590, "中 国 象 棋", 72, P["gold_light"])
body += text(700, 670, "电视对弈 · 遥控即玩", 30, P["parchment"], weight="normal")
artlib.write(OUT, "shanping1", 1400, 800, body, defs)

defs, body = vignette(1400, 800)
# a faint board in the back
for i in range(10):
    y = 120 + 62 * i
    body += '<line x1="180" y1="%d" x2="680" y2="%d" stroke="%s" stroke-width="2" opacity="0.18"/>' % (
        y, y, P["gold"])
for j in range(9):
    x = 180 + 62.5 * j
    body += '<line x1="%g" y1="120" x2="%g" y2="678" stroke="%s" stroke-width="2" opacity="0.18"/>' % (
        x, x, P["gold"])
body += seal(430, 400, 120, "帥", 130)
body += text(1010, 150, "中国象棋", 64, P["gold_light"])
body += ('<rect x="810" y="220" width="400" height="4" fill="%s" opacity="0.6"/>' % P["gold"])
artlib.write(OUT, "chess_loginscene_new/image_bg", 1400, 800, body, defs)

# --- board cursors, source marker, head masks
artlib.write(OUT, "chess_gamebg_new/qizhiselect", 84, 84,
             '<g fill="none" stroke="%s" stroke-width="6" stroke-linecap="round">'
             '<path d="M6 26 V6 H26 M58 6 H78 V26 M78 58 V78 H58 M26 78 H6 V58"/></g>'
             '<g fill="none" stroke="%s" stroke-width="2" opacity="0.9">'
             '<path d="M6 26 V6 H26 M58 6 H78 V26 M78 58 V78 H58 M26 78 H6 V58"/></g>'
             % (P["focus"], P["focus_glow"]))
artlib.write(OUT, "chess_gamebg_new/qizhiselectfocus", 84, 84,
             '<rect x="5" y="5" width="74" height="74" rx="12" fill="none" stroke="%s" '
             'stroke-width="7"/><rect x="5" y="5" width="74" height="74" rx="12" fill="none" '
             'stroke="%s" stroke-width="2"/>' % (P["focus"], P["focus_glow"]))
artlib.write(OUT, "chess_gamebg_new/qishidian", 30, 30,
             '<circle cx="15" cy="15" r="11" fill="none" stroke="%s" stroke-width="4"/>'
             '<circle cx="15" cy="15" r="4" fill="%s"/>' % (P["hint"], P["hint"]))
artlib.write(OUT, "head_mask", 96, 96, '<circle cx="48" cy="48" r="46" fill="#ffffff"/>')
artlib.write(OUT, "head_mask1", 80, 80, '<circle cx="40" cy="40" r="38" fill="#ffffff"/>')

# --- panels
parch = ('<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
         % (P["parchment"], P["parchment_edge"]))


def panel(name, w, h, opacity=1.0):
    artlib.write(OUT, name, w, h,
                 '<rect x="3" y="3" width="%d" height="%d" rx="18" fill="url(#parch)" '
                 'stroke="%s" stroke-width="4" opacity="%g"/>'
                 '<rect x="13" y="13" width="%d" height="%d" rx="11" fill="none" stroke="%s" '
                 'stroke-width="1.5"/>' % (w - 6, h - 6, P["gold"], opacity, w - 26, h - 26,
                                           P["gold"]), parch)


panel("chess_singleGameScene_new/side_panel", 300, 640)
panel("chess_danjiGameScene_new/menu_bg", 620, 170)
panel("chess_piecesgameover_new/panel", 640, 460)
panel("chess_singleSelectScene_new/panel", 520, 640)
artlib.write(OUT, "chess_singleGameScene_new/dim", 16, 16,
             '<rect width="16" height="16" fill="#000" opacity="0.45"/>')
artlib.write(OUT, "chess_danjiGameScene_new/shuzibg", 40, 40,
             '<circle cx="20" cy="20" r="18" fill="%s" stroke="%s" stroke-width="2"/>'
             % (P["piece_red"], P["gold_light"]))
artlib.write(OUT, "chess_singleGameScene_new/chackTip", 420, 90,
             '<rect x="2" y="2" width="416" height="86" rx="20" fill="#1d1a17" opacity="0.82" '
             'stroke="%s" stroke-width="3"/>%s' % (P["ring_red"],
                                                   text(210, 45, "不能送将！", 40, P["ring_yellow"])))
artlib.write(OUT, "chess_singleGameScene_new/head_frame", 116, 116,
             '<circle cx="58" cy="58" r="54" fill="none" stroke="%s" stroke-width="5"/>' % P["gold"])
artlib.write(OUT, "chess_singleGameScene_new/head_focus", 132, 132,
             '<circle cx="66" cy="66" r="60" fill="none" stroke="%s" stroke-width="7"/>' % P["focus"])
artlib.write(OUT, "chess_singleGameScene_new/pass_focus", 216, 96,
             '<rect x="4" y="4" width="208" height="88" rx="24" fill="none" stroke="%s" '
             'stroke-width="6"/>' % P["focus"])
# the level's heat: a flame when many play it, a grey one when few do
FLAME = 'M20 4 C26 14 34 18 32 28 C30 36 24 38 20 38 C14 38 8 34 8 26 C8 18 16 14 20 4 Z'
artlib.write(OUT, "chess_singleGameScene_new/fire", 40, 40,
             '<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (FLAME, P["ring_red"],
                                                                     P["gold_light"]))
artlib.write(OUT, "chess_singleGameScene_new/nofire", 40, 40,
             '<path d="%s" fill="#8a827a" stroke="#5a544e" stroke-width="2"/>' % FLAME)
artlib.write(OUT, "chess_singleGameScene_new/begin_focus", 300, 112,
             '<rect x="5" y="5" width="290" height="102" rx="30" fill="none" stroke="%s" '
             'stroke-width="8" opacity="0.5"/><rect x="5" y="5" width="290" height="102" rx="30" '
             'fill="none" stroke="%s" stroke-width="5"/>' % (P["focus_glow"], P["focus"]))

# --- result panel pictures
rays = "".join('<path d="M200 200 L%g %g A190 190 0 0 1 %g %g Z" fill="%s" opacity="0.35"/>' % (
    200 + 190 * __import__("math").cos(t), 200 + 190 * __import__("math").sin(t),
    200 + 190 * __import__("math").cos(t + 0.2), 200 + 190 * __import__("math").sin(t + 0.2),
    P["gold_light"]) for t in [k * 0.5236 for k in range(12)])
artlib.write(OUT, "chess_gameover_common/light", 400, 400, rays +
             '<circle cx="200" cy="200" r="70" fill="%s" opacity="0.35"/>' % P["gold_light"])
artlib.write(OUT, "chess_gameover_common/result_text_win", 200, 90,
             text(100, 45, "胜 利", 64, P["piece_red"],
                  extra='stroke="%s" stroke-width="2"' % P["gold_light"]))
artlib.write(OUT, "chess_gameover_common/result_text_lose", 200, 90,
             text(100, 45, "失 利", 64, "#4a4540",
                  extra='stroke="%s" stroke-width="1.5"' % P["parchment"]))
artlib.write(OUT, "chess_gameover_common/result_text_draw", 200, 90,
             text(100, 45, "和 棋", 64, P["gold"],
                  extra='stroke="%s" stroke-width="1.5"' % P["parchment_edge"]))

# --- game-action frames (the sheet packs this folder)
artlib.write(OUT, "game_actions/kaiju_ribbon", 460, 150,
             '<path d="M10 30 H450 L420 75 L450 120 H10 L40 75 Z" fill="%s" stroke="%s" '
             'stroke-width="5"/>%s' % (P["piece_red"], P["gold_light"],
                                       text(230, 75, "开 局", 64, P["ivory_light"])))
artlib.write(OUT, "game_actions/jiangjun_seal", 300, 150,
             '<rect x="6" y="6" width="288" height="138" rx="26" fill="%s" stroke="%s" '
             'stroke-width="6" opacity="0.95"/>%s' % (P["piece_red"], P["gold_light"],
                                                      text(150, 75, "将 军", 70, P["ivory_light"])))
artlib.write(OUT, "game_actions/chizi_burst", 200, 200,
             "".join('<path d="M100 100 L%g %g" stroke="%s" stroke-width="8" '
                     'stroke-linecap="round"/>' % (
                         100 + 90 * __import__("math").cos(k * 0.785),
                         100 + 90 * __import__("math").sin(k * 0.785), P["gold_light"])
                     for k in range(8)) +
             '<circle cx="100" cy="100" r="36" fill="none" stroke="%s" stroke-width="6"/>'
             % P["ring_yellow"])
artlib.write(OUT, "game_actions/lastmove_ring", 76, 76,
             '<circle cx="38" cy="38" r="33" fill="none" stroke="%s" stroke-width="5" '
             'stroke-dasharray="12 6"/>' % P["hint"])
artlib.write(OUT, "game_actions/land_glow", 90, 90,
             '<circle cx="45" cy="45" r="40" fill="none" stroke="%s" stroke-width="6" '
             'opacity="0.8"/>' % P["gold_light"])

# --- campaign roles: RO_lv<n> stands for level id n - 1 (ids 0..89, read as levels 1..90),
# RO_lv0 for no role;
# every fifth level is a boss level, whose map point is guanqia<n>
HERO_MARKS = ["卒", "兵", "书", "侠", "镖", "军", "将", "隐", "圣", "宗"]
ROBES = [P["piece_red"], "#2f5d8a", "#3d6b3a"]


def role(name, mark, robe, number):
    body = ('<ellipse cx="100" cy="248" rx="80" ry="10" fill="#000" opacity="0.25"/>'
            '<path d="M30 250 Q34 150 70 128 L130 128 Q166 150 170 250 Z" fill="%s" '
            'stroke="%s" stroke-width="4"/>'
            '<circle cx="100" cy="88" r="44" fill="%s" stroke="%s" stroke-width="4"/>'
            '<path d="M58 78 Q100 30 142 78 Q120 58 100 60 Q80 58 58 78 Z" fill="#2b2420"/>'
            '<circle cx="100" cy="192" r="30" fill="%s" stroke="%s" stroke-width="3"/>%s'
            % (robe, P["gold_light"], P["ivory"], P["ivory_edge"], P["ivory"], P["gold"],
               text(100, 192, mark, 36, robe)))
    if number:
        body += ('<rect x="136" y="12" width="56" height="34" rx="12" fill="%s"/>%s'
                 % (P["gold"], text(164, 29, number, 22, "#2b2420")))
    artlib.write(OUT, "chess_gameover_common/" + name, 200, 260, body)


role("RO_lv0", "?", "#6b625a", "")
for level in range(90):
    role("RO_lv%d" % (level + 1), HERO_MARKS[level % 10], ROBES[level // 30], str(level + 1))
for level in range(5, 91, 5):
    artlib.write(OUT, "pvemap_points/guanqia%d" % level, 90, 90,
                 '<circle cx="45" cy="45" r="40" fill="%s" stroke="%s" stroke-width="5"/>'
                 '<circle cx="45" cy="45" r="31" fill="none" stroke="%s" stroke-width="2"/>%s'
                 % (P["piece_red"], P["gold_light"], P["gold_light"],
                    text(45, 45, str(level), 30 if level < 100 else 24, P["ivory_light"])))

# --- energy notices
artlib.write(OUT, "chess_energyScene_new/info_bg", 300, 140,
             '<rect x="3" y="3" width="294" height="134" rx="30" fill="%s" stroke="%s" '
             'stroke-width="4"/>' % (P["parchment"], P["gold"]))
artlib.write(OUT, "chess_energyScene_new/energy", 64, 64,
             '<circle cx="32" cy="32" r="29" fill="%s" stroke="%s" stroke-width="3"/>'
             '<path d="M36 10 L18 36 H30 L26 54 L46 26 H34 Z" fill="%s"/>'
             % (P["piece_red"], P["gold_light"], P["ring_yellow"]))
artlib.write(OUT, "chess_energyScene_new/box", 44, 44,
             '<rect x="3" y="3" width="38" height="38" rx="8" fill="%s" stroke="%s" '
             'stroke-width="3"/>' % (P["ivory"], P["gold"]))
artlib.write(OUT, "chess_energyScene_new/tick", 44, 44,
             '<path d="M10 23 L19 32 L35 12" fill="none" stroke="%s" stroke-width="6" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % P["piece_red"])

# --- puzzle result texts
artlib.write(OUT, "chess_piecesgameover_new/result_text_Bvictory", 200, 90,
             text(100, 45, "过 关", 64, P["piece_red"],
                  extra='stroke="%s" stroke-width="2"' % P["gold_light"]))
artlib.write(OUT, "chess_piecesgameover_new/result_text_Blose", 200, 90,
             text(100, 45, "未 过", 64, "#4a4540",
                  extra='stroke="%s" stroke-width="1.5"' % P["parchment"]))
