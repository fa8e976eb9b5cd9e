#!/usr/bin/env python3
"""Writes the layouts of the ladder screens: the map, the game-over panel, the level-change
screen, today's ranking with its rows and page buttons, the top-of-ladder share and the two
older ranking overlays, with the ".names" list beside each layout. Run again after changing
the tables below."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_layouts import GOLD, LIGHT, TEXT, button, image, layout, panel, text  # noqa: E402

M = "chess_matchmap_new/"
G = "chess_gameover_new/"
C = "chess_gameover_common/"
RED = "#B3141B"
FOCUS = "common/focus_frame.png"


def frame(name, x, y, w, h, visible=False, **more):
    """A focus frame from the one stretchable focus picture."""
    return image(name, FOCUS, x, y, w, h, scale9=True, capInsets=[24, 24, 192, 48], zOrder=5,
                 visible=visible, **more)


def share_buttons(y, x0=450, gap=250, names=("btn_friend", "btn_circle"), **more):
    """The friend and circle share buttons (the scene dresses them for the login type)."""
    return [button(n, C + pic, x0 + gap * i, y, 260, 84, normal=C + pic + "F.png",
                   pressed=C + pic + "P.png", disabled=C + pic + "G.png", **more)
            for i, (n, pic) in enumerate(zip(names, ("button_pim_fri_", "button_pim_circle_")))]


# --- the map: the mountain in a vertical scroll view, the info board of today's climbers
maps = [image("image_map%d" % k, M + "map%d.png" % k, 0, 1000 * (k - 1), 1400, 1000, anchorX=0,
              anchorY=0) for k in range(1, 5)]
info = image("image_info", M + "info_bk.png", 1190, 680, 300, 150, touchEnabled=True, zOrder=3,
             children=[text("label_match_num", "0", 150, 72, 280, 60, 44, RED)])
layout(M + "chess_matchmap_new.ExportJson", [
    {"kind": "ScrollView", "name": "scroll_map", "x": 0, "y": 0, "width": 1400, "height": 800,
     "direction": "vertical", "innerWidth": 1400, "innerHeight": 4000, "bounce": False,
     "children": maps},
    info,
    image("image_info_focus", M + "info_focus.png", 1190, 680, 320, 170, zOrder=4,
          visible=False),
    image("UpMaps", M + "maps_up.png", 700, 765, 80, 52, zOrder=3),
    image("DownMaps", M + "maps_down.png", 700, 35, 80, 52, zOrder=3, visible=False),
    button("btn_rank", M + "btn_rank", 575, 590, 160, 70, zOrder=3, visible=False),
    button("btn_back", M + "btn_return", 110, 740, 180, 70, zOrder=3, visible=False),
    image("keys_bg", G + "dim.png", 1190, 560, 300, 84, zOrder=2),
    text("label_keys", "↑ ↓ 翻看山路\n← → 选择　OK 确定", 1190, 560, 290, 76, 24, LIGHT,
         zOrder=3),
], ["scroll_map", "btn_rank", "btn_back", "image_info", "label_match_num", "UpMaps", "DownMaps",
    "image_map1", "image_map2", "image_map3", "image_map4", "image_info_focus"])

# --- the game-over panel: the board picture on the left, the title, the reason, and the
# buttons of its three modes (close, save, replay after a draw; close and save; close only).
BACK = [image("dim", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
        image("panel", G + "panel.png", 700, 400, 1160, 660)]
BOARD = [image("board_frame", G + "board_frame.png", 330, 370, 330, 370, zOrder=1),
         image("image_chessboard", "chess_gamebg_new/chessboard.png", 330, 370, 300, 340,
               zOrder=2)]
NUM = {"kind": "TextAtlas", "name": "image_num", "x": 560, "y": 50, "width": 128, "height": 90,
       "anchorX": 0, "text": "1", "charMap": C + "streak_num.png", "itemWidth": 64,
       "itemHeight": 90, "startChar": "0", "visible": False}
RESULT = image("image_result", C + "result_text_lose.png", 620, 50, 200, 90, anchorX=0,
               ignoreSize=True, visible=False)


def select(name, x):
    return image(name, G + "btn_close_focus.png", x, 190, 236, 100, zOrder=3, visible=False)


over = BACK + BOARD + [
    image("image_light", C + "light.png", 700, 610, 240, 240, zOrder=1),
    panel("Panel_title", 0, 560, 1400, 100, children=[NUM, RESULT], zOrder=3),
    text("label_result", "", 860, 470, 600, 56, 38, RED, zOrder=2),
    text("label_score", "", 860, 370, 600, 72, 40, TEXT, zOrder=2),
    text("label_ladder", "过关赛", 860, 300, 600, 44, 30, TEXT, zOrder=2)]
for name, pic, x in (("btn_close", "btn_close", 620), ("btn_save", "btn_save", 860),
                     ("btn_replay", "btn_replay", 1100), ("btn_close2", "btn_close", 740),
                     ("btn_save2", "btn_save", 980), ("btn_close3", "btn_close", 860)):
    over.append(button(name, G + pic, x, 190, 220, 84, zOrder=2, visible=False))
for name, x in (("close_select", 620), ("save_select", 860), ("replay_select", 1100),
                ("close2_select", 740), ("save2_select", 980), ("close3_select", 860)):
    over.append(select(name, x))
layout(G + "matchgameover.ExportJson", over,
       ["image_light", "image_num", "image_result", "label_result", "label_score",
        "image_chessboard", "Panel_title", "btn_close", "btn_close2", "btn_close3", "btn_save",
        "btn_save2", "btn_replay", "close_select", "close2_select", "close3_select",
        "save_select", "save2_select", "replay_select"])

# --- the level-change screen: the title, the hint, the cards (drawn by the scene), back
layout(M + "chess_matchmap_animation.ExportJson", [
    image("role_bg_top", M + "role_bg.png", 0, 710, 1400, 90, anchorX=0, anchorY=0, zOrder=1),
    image("role_bg_bottom", M + "role_bg.png", 0, 0, 1400, 90, anchorX=0, anchorY=0, zOrder=1),
    text("title_info", "", 700, 660, 1000, 70, 52, RED, zOrder=3, outlineColor="#FFF6DF",
         outlineSize=3),
    text("sub_info", "", 700, 590, 1000, 44, 30, TEXT, zOrder=3, visible=False),
    panel("Panel_bottom", 0, 0, 1400, 90, zOrder=4, children=[
        button("back", "common/btn_back", 1220, 45, 180, 70)]
        + share_buttons(45, 450, 300, ("friends", "circle"))),
    panel("Panel_bottom2", 0, 0, 1400, 90, zOrder=4, visible=False, children=[
        panel("image_head", 480, 5, 80, 80),
        text("nick", "", 700, 62, 300, 36, 28, LIGHT, align="left"),
        text("rank", "", 700, 26, 300, 32, 24, GOLD, align="left")]),
    frame("back_focus", 1220, 45, 196, 86, visible=True),
], ["title_info", "sub_info", "Panel_bottom", "Panel_bottom2", "back", "friends", "circle",
    "image_head", "rank", "nick", "role_bg_top", "role_bg_bottom"])

# --- today's ranking: a panel on the left of the map, its rows, its page buttons
RANK_W = 560


def rank_row(path, own):
    bg = M + ("rank_row_self.png" if own else "rank_row.png")
    children = [
        image("row_bg", bg, RANK_W / 2, 50, RANK_W, 96, scale9=True, capInsets=[20, 20, 640, 60]),
        panel("label_head", 80, 50, 80, 80, anchorX=0.5, anchorY=0.5),
        text("label_name", "", 150, 62, 250, 40, 30, TEXT, align="left", anchorX=0),
        text("label_best", "", 150, 28, 250, 32, 24, "#7a4a2a", align="left", anchorX=0),
        image("hslv_select", M + "rank_select.png", RANK_W / 2, 50, RANK_W + 12, 104,
              scale9=True, capInsets=[24, 24, 648, 68], zOrder=5, visible=False)]
    if own:
        children.append(text("label_self", "我", RANK_W - 60, 50, 80, 44, 30, RED))
    layout(path, children, ["hslv_select", "label_head", "label_name", "label_best"],
           width=RANK_W, height=100)


rank_row(M + "chess_matchrank_self.ExportJson", True)
rank_row(M + "chess_matchrank_item.ExportJson", False)
for name, pic, x in (("pre", "btn_pre", 30), ("next", "btn_next", 410)):
    layout(M + "chess_matchmap_%s.ExportJson" % name, [
        button("btn_" + name, M + pic, 100, 35, 200, 70)], ["btn_" + name],
        x=x, y=40, width=200, height=70)

layout(M + "chess_matchrank_new.ExportJson", [
    image("dim", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
    image("rank_panel", M + "rank_panel.png", 320, 400, 620, 780, scale9=True,
          capInsets=[40, 40, 740, 640]),
    image("image_rank_title", M + "rank_title.png", 320, 717, 420, 90, zOrder=2),
    text("label_rank_title", "今天上过山的棋友", 320, 644.5, 540, 40, 28, TEXT, zOrder=2),
    {"kind": "ListView", "name": "lv_rank", "x": 40, "y": 110, "width": RANK_W, "height": 505,
     "direction": "vertical", "itemsMargin": 6, "gravity": "centerHorizontal", "zOrder": 2},
    button("btn_return", M + "btn_return", 320, 75, 150, 70, zOrder=3),
    button("btn_apply", M + "btn_apply", 900, 60, 180, 70, visible=False),
    button("btn_start", M + "btn_start", 1100, 60, 180, 70, visible=False),
], ["btn_return", "image_rank_title", "label_rank_title", "lv_rank", "btn_apply", "btn_start"])

# --- the top-of-ladder share: my card over the summit
share_bottom = [button("btn_close", M + "btn_close", 950, 90, 200, 76, zOrder=4),
                button("btn_share", M + "btn_share", 1170, 90, 200, 76, zOrder=4,
                       visible=False)] + share_buttons(90, 400, 280, zOrder=4)
layout(M + "chess_matchmap_share.ExportJson", [
    image("card", M + "share_card.png", 700, 430, 760, 520, zOrder=1),
    image("ImageView_531", M + "share_title.png", 700, 700, 560, 120, zOrder=2),
    image("head_me", "defaultHead.png", 700, 550, 96, 96, zOrder=2),
    text("titlename", "", 700, 450, 600, 50, 40, TEXT, zOrder=2),
    text("timeLabel", "", 700, 410, 600, 36, 28, "#7a4a2a", zOrder=2),
    text("infoLabel", "历经二十关，登顶过关赛！", 700, 370, 640, 40, 32, RED, zOrder=2),
    frame("share_focus", 400, 90, 280, 100),
] + share_bottom, ["btn_close", "ImageView_531", "head_me", "titlename", "timeLabel",
                   "infoLabel", "btn_share", "btn_friend", "btn_circle"])

# --- the older 640-wide ranking overlays (no flow opens them)
old = [image("image_rank_title", M + "rank_title.png", 320, 877, 420, 90, zOrder=2),
       text("label_rank_title", "过关赛排行", 320, 804.5, 540, 40, 28, LIGHT, zOrder=2),
       {"kind": "ListView", "name": "lv_rank", "x": 60, "y": 240, "width": 520, "height": 490,
        "direction": "vertical", "itemsMargin": 6, "zOrder": 2},
       button("btn_return", M + "btn_return", 140, 120, 180, 70, zOrder=3),
       button("btn_share", M + "btn_share", 500, 120, 200, 76, zOrder=3)]
layout(M + "chess_match_ladderrank_new.ExportJson",
       old + share_buttons(60, 180, 280, zOrder=3, visible=False),
       ["image_rank_title", "label_rank_title", "lv_rank", "btn_return", "btn_share",
        "btn_friend", "btn_circle"], width=640, height=960)
layout(M + "chess_match_ladderrank_info.ExportJson",
       old + [image("image_head", "defaultHead.png", 320, 170, 96, 96, zOrder=3)]
       + share_buttons(60, 180, 280, zOrder=3, visible=False),
       ["image_rank_title", "label_rank_title", "lv_rank", "btn_return", "btn_share",
        "image_head", "btn_friend", "btn_circle"], width=640, height=960)
