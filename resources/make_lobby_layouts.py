#!/usr/bin/env python3
"""Writes the layouts of the lobby, the zone choice and the settings dialog, with the ".names"
list beside each layout. Run again after changing the tables below."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_layouts import GOLD, LIGHT, TEXT, button, image, layout, panel, text  # noqa: E402

FOCUS = "common/focus_frame.png"
BLANK = "common/btn_blank"


def frame(name, x, y, w, h, **more):
    """A focus frame: the one stretchable focus picture, hidden until focused."""
    return image(name, FOCUS, x, y, w, h, scale9=True, capInsets=[24, 24, 192, 48], zOrder=5,
                 visible=False, **more)


def plain(name, title, x, y, w, h, size=34, **more):
    """A button from the stretchable blank button with its title."""
    return button(name, BLANK, x, y, w, h, scale9=True, capInsets=[38, 38, 144, 1], title=title,
                  titleFontSize=size, titleColor="#FFF6DF", **more)


def left(name, s, x, y, w, h, size, colour=TEXT, **more):
    return text(name, s, x, y, w, h, size, colour, align="left", anchorX=0, **more)


# --- lobby (design 1400 x 800); the tab area is drawn at 0.6 in its own 1000 x 1000 space
L = "chess_selectscene_new/"
tabs = [image("tab_bk", L + "tab_bk_new.png", 500, 400, 960, 720),
        image("tab_top", L + "tab_top.png", 319, 47, 420, 16),
        image("tab_bottom", L + "tab_top.png", 680, 47, 420, 16),
        left("tab_title", "好友 · 排行", 90, 130, 400, 56, 40, TEXT)]
tab_names = []
for t, title in enumerate(("好友", "闯关排行", "象棋排行"), start=1):
    x = 200 + 300 * (t - 1)
    tabs.append(button("btn_tab%d" % t, L + "tab_btn", x, 860, 280, 100, title=title,
                       titleFontSize=44, titleColor="#FFF6DF"))
    tabs.append(frame("btn_tab%d_edge" % t, x, 860, 304, 124))
    items = [{"kind": "ListView", "name": "lv_tab%d" % t, "x": 50, "y": 190, "width": 900,
              "height": 550, "direction": "vertical", "itemsMargin": 6},
             text("empty_tab%d" % t, "还没有好友在玩，快邀请好友一起下棋吧" if t == 1 else
                  "本周暂无排行", 500, 470, 860, 60, 40, TEXT, visible=False),
             text("fail_tab%d" % t, "加载失败，点击重试", 500, 400, 860, 60, 40, "#B3141B",
                  visible=False),
             text("loading_tab%d" % t, "", 500, 470, 600, 60, 40, TEXT, visible=False)]
    if t == 1:
        items += [image("empty_Image1", "defaultHead.png", 500, 600, 96, 96, visible=False),
                  text("changeLabel", "", 500, 520, 600, 50, 32, TEXT, visible=False),
                  text("getMore", "", 500, 300, 600, 50, 32, TEXT, visible=False),
                  plain("getMoreBtn", "", 500, 220, 280, 90, visible=False)]
    tabs.append(panel("tab%d_panel" % t, 0, 0, 1000, 1000, children=items))
    tab_names += ["btn_tab%d" % t, "btn_tab%d_edge" % t, "tab%d_panel" % t, "lv_tab%d" % t,
                  "empty_tab%d" % t, "fail_tab%d" % t, "loading_tab%d" % t]

modes = []
for i, (name, y) in enumerate((("btn_network", 585), ("btn_single", 435), ("btn_replay", 285))):
    modes.append(button(name, L + name, 1020, y, 520, 132))
    modes.append(image(name + "_edge", L + "mode_focus.png", 1020, y, 540, 152, zOrder=5,
                       visible=False))
counts = [text("label_network_num", "0人", 1185, 548, 120, 36, 26, GOLD, align="right", zOrder=2),
          text("label_single_num", "0人", 1185, 398, 120, 36, 26, GOLD, align="right", zOrder=2),
          text("label_match_num", "0人", 1185, 248, 120, 36, 26, GOLD, align="right", zOrder=2)]
below = [plain("btn_setting", "设置", 885, 135, 250, 92, 38),
         frame("btn_setting_edge", 885, 135, 274, 116),
         plain("btn_about", "帮助", 1155, 135, 250, 92, 38),
         frame("btn_about_edge", 1155, 135, 274, 116)]
user = [image("image_head", "defaultHead.png", 100, 744, 88, 88, touchEnabled=True),
        image("image_head_ring", L + "head_frame.png", 100, 744, 100, 100, zOrder=1),
        image("imagehead_select", L + "head_focus.png", 100, 744, 118, 118, zOrder=5,
              visible=False),
        left("label_name", "", 162, 764, 320, 40, 32, LIGHT),
        image("energy_mark", L + "energy.png", 176, 724, 28, 28),
        left("label_level", "", 196, 724, 200, 34, 28, GOLD),
        image("offline", L + "offline.png", 1040, 744, 300, 56, visible=False),
        plain("btn_ad", "推荐", 1190, 744, 150, 64, 30, visible=False),
        plain("btn_feedback", "反馈", 1190, 744, 150, 64, 30, visible=False)]
hint = [text("lobby_hint", "↑ ↓ ← → 选择　OK 确定　返回 退出", 1020, 48, 640, 40, 26, GOLD)]
children = ([panel("tab_area", 40, 40, 1000, 1000, scale=0.6, children=tabs)] + user + modes +
            counts + below + hint)
layout(L + "chess_selectscene_new.ExportJson", children,
       ["tab_title", "tab_top", "tab_bk", "tab_bottom"] + tab_names +
       ["btn_network", "btn_single", "btn_replay", "btn_setting", "btn_about",
        "btn_network_edge", "btn_single_edge", "btn_replay_edge", "btn_setting_edge",
        "btn_about_edge", "btn_ad", "btn_feedback", "image_head", "imagehead_select",
        "label_name", "label_level", "label_single_num", "label_network_num",
        "label_match_num", "offline", "empty_Image1", "changeLabel", "getMore", "getMoreBtn"])

# --- zone choice: the zone column in focus order, back on the left, free play on the right
Z = "chess_chooseZoneScene_new/"
zones = [("qilibtn", "积分场", "qiliText", "TestButtonSelect", "胜负计入积分"),
         ("quickbtn", "快棋场", "quickText", "QuickButtonSelect", "每方五分钟"),
         ("10btn", "十分钟场", "10Text", "Quick10ButtonSelect", "每方十分钟"),
         ("20btn", "二十分钟场", "20Text", "Quick20ButtonSelect", "每方二十分钟")]
children = [text("zone_title", "在 线 对 弈", 700, 720, 600, 70, 48, GOLD),
            text("zone_subtitle", "选择场次，马上入座", 700, 660, 600, 40, 28, LIGHT)]
names = []
for i, (btn, title, label, sel, desc) in enumerate(zones):
    y = 545 - 125 * i
    children.append(plain(btn, title, 700, y, 640, 108, 42))
    children.append(left(btn + "_desc", desc, 410, y - 30, 240, 32, 24, "#FFE9D2", zOrder=2))
    children.append(text(label, "0人", 930, y - 30, 130, 32, 26, GOLD, align="right", zOrder=2))
    children.append(frame(sel, 700, y, 664, 132))
    names += [btn, label, sel]
children += [plain("backbtn", "返回", 160, 720, 200, 80, 34),
             frame("BackButtonSelect", 160, 720, 224, 104),
             plain("singlebtn", "人机对弈", 1230, 720, 250, 80, 34),
             image("offline", L + "offline.png", 700, 60, 300, 56, visible=False),
             text("zone_hint", "↑ ↓ 选择场次　← 返回　OK 入座", 700, 50, 640, 40, 26, GOLD)]
layout(Z + "chess_chooseZoneScene_new.ExportJson", children,
       names + ["backbtn", "BackButtonSelect", "singlebtn"])

# --- settings dialog
S = "chess_settingSceneUI_new/"
C = "chess_gameui_common/common/"
rows = []
row_names = []
for i, title in enumerate(("背景音乐", "游戏音效", "走棋提示", "震动"), start=1):
    y = 500 - 78 * (i - 1)
    rows.append({"kind": "CheckBox", "name": "gouxuan%d" % i, "background": S + "box.png",
                 "backgroundSelected": S + "box.png", "cross": S + "box_tick.png",
                 "x": 230, "y": y, "width": 60, "height": 60})
    rows.append(left("gouxuan%d_label" % i, title, 290, y, 300, 50, 34, TEXT))
    rows.append(frame("gouxuan%d_select_bg" % i, 380, y, 440, 72))
    row_names += ["gouxuan%d" % i, "gouxuan%d_select_bg" % i]
inner = ([image("popdialog_bg", "common/panel_parchment.png", 380, 320, 760, 640, scale9=True,
                capInsets=[40, 40, 520, 320]),
          text("setting_title", "设  置", 380, 590, 300, 60, 44, "#B3141B"),
          button("common_close", C + "btn_close", 700, 590, 64, 64, disabled=C + "btn_close.png"),
          frame("comm_return_select", 700, 590, 88, 88)] + rows +
         [left("nick_label", "帐号：", 110, 160, 110, 44, 30, TEXT),
          left("nick_text", "", 200, 160, 220, 44, 30, TEXT),
          plain("qiehuanzhanghao", "切换帐号", 560, 160, 220, 72, 30),
          frame("zhuxiao_select_bg", 560, 160, 244, 96),
          panel("jiancha_bg", 60, 40, 640, 56, touchEnabled=True),
          text("jiancha_text", "", 380, 68, 600, 40, 26, TEXT)])
children = [panel("image_bg", 0, 0, 1400, 800, backgroundColor="#000000", backgroundOpacity=150,
                  touchEnabled=True),
            panel("panel", 320, 80, 760, 640, children=inner)]
layout(S + "setting_android_new.ExportJson", children,
       ["image_bg", "popdialog_bg", "nick_text", "qiehuanzhanghao", "common_close", "jiancha_bg",
        "jiancha_text", "comm_return_select", "zhuxiao_select_bg", "panel"] + row_names)
