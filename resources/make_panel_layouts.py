#!/usr/bin/env python3
"""Writes the layouts of the player panels (anyone's, my own, another player's), the rows of the
lobby's three friend lists, the debug server chooser and the login-kind tips, with the ".names"
list beside each layout. Run again after changing the tables below."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_layouts import GOLD, LIGHT, TEXT, button, image, layout, panel, text  # noqa: E402

FOCUS = "common/focus_frame.png"
BLANK = "common/btn_blank"
CLOSE = "chess_gameui_common/common/btn_close"
PARCHMENT = "common/panel_parchment.png"
RED = "#B3141B"
SOFT = "#7A4A2A"


def frame(name, x, y, w, h, **more):
    """A focus frame: the one stretchable focus picture, hidden until focused."""
    more.setdefault("visible", False)
    return image(name, FOCUS, x, y, w, h, scale9=True, capInsets=[24, 24, 192, 48], zOrder=5,
                 **more)


def plain(name, title, x, y, w, h, size=32, **more):
    return button(name, BLANK, x, y, w, h, scale9=True, capInsets=[38, 38, 144, 1], title=title,
                  titleFontSize=size, titleColor="#FFF6DF", **more)


def left(name, s, x, y, w, h, size, colour=TEXT, **more):
    return text(name, s, x, y, w, h, size, colour, align="left", anchorX=0, **more)


def dim_background():
    return panel("background", 0, 0, 1400, 800, touchEnabled=True, backgroundColor="#000000",
                 backgroundOpacity=150)


# --- player panels: one card, a table of rows; the variants add their buttons below
W, H = 820, 560
ROWS = [("等级", "level_ds"), ("积分", "newjifen_info"), ("本级", "qili_info"),
        ("天梯", "jifen_info"), ("闯关", "chuangguan_info"), ("对局", "duiju_info"),
        ("胜率", "shenglv_info")]
INFO_NAMES = ["background", "panel", "titlename", "head_me", "close"] + [n for _, n in ROWS]


def card(extra, close_frame="CloseSelect", rows_top=410):
    inner = [image("card", PARCHMENT, W / 2, H / 2, W, H, scale9=True,
                   capInsets=[40, 40, 520, 320]),
             image("head_me", "defaultHead.png", 130, 430, 132, 132),
             image("head_ring", "chess_selectscene_new/head_frame.png", 130, 430, 150, 150,
                   zOrder=1),
             left("titlename", "", 230, 462, 420, 60, 40, RED),
             left("info_caption", "棋手资料", 232, 404, 300, 40, 26, SOFT),
             button("close", CLOSE, W - 56, H - 56, 64, 64, disabled=CLOSE + ".png"),
             frame(close_frame, W - 56, H - 56, 92, 92, visible=True)]
    # Two columns of caption and value under the head.
    for i, (caption, name) in enumerate(ROWS):
        col, row = i % 2, i // 2
        x = 70 + 380 * col
        y = rows_top - 100 - 56 * row
        inner.append(left(name + "_caption", caption, x, y, 90, 48, 28, SOFT))
        inner.append(left(name, "", x + 92, y, 280, 48, 30, TEXT))
    return [dim_background(), panel("panel", (1400 - W) / 2, (800 - H) / 2, W, H,
                                    children=inner + extra)]


P = "chess_selfInfoScene_new/"
layout(P + "selfInfo.ExportJson", card([]), INFO_NAMES + ["CloseSelect"])
layout(P + "mySelfInfo.ExportJson",
       card([plain("saveBtn", "我的棋谱", W / 2, 70, 300, 86, 34),
             frame("SaveBtnSelect", W / 2, 70, 324, 110)]),
       INFO_NAMES + ["CloseSelect", "saveBtn", "SaveBtnSelect"])
O = "chess_otherInfoScene_new/"
other = [plain("likeButton", "关注", W / 2 - 160, 70, 260, 86, 34, visible=False),
         frame("addFriend2Select", W / 2 - 160, 70, 284, 110),
         plain("blockButton", "屏蔽", W / 2 + 160, 70, 260, 86, 34, visible=False),
         frame("UnLikeSelect", W / 2 + 160, 70, 284, 110),
         plain("likeMidButton", "关注", W / 2, 70, 300, 86, 34, visible=False),
         plain("nolike", "取消关注", W / 2, 70, 300, 86, 34, visible=False),
         plain("noblock", "取消屏蔽", W / 2, 70, 300, 86, 34, visible=False),
         frame("addFriendSelect", W / 2, 70, 324, 110),
         text("nolike_text", "你们已是好友", W / 2, 70, 500, 60, 32, RED, visible=False)]
layout(O + "otherInfo.ExportJson", card(other, "ColseSelect"),
       INFO_NAMES + ["ColseSelect", "addFriendSelect", "addFriend2Select", "UnLikeSelect",
                     "likeButton", "likeMidButton", "nolike", "blockButton", "noblock",
                     "nolike_text"])

# --- the lobby's list rows (900 x 128 in the tab area's own space)
L = "chess_selectscene_new/"
RW, RH = 900, 128


def row(name, children):
    return {"kind": "Panel", "name": name, "width": RW, "height": RH,
            "children": [image("row_bg", L + "row_bg.png", RW / 2, RH / 2, RW, RH - 8,
                               scale9=True, capInsets=[30, 30, 60, 40])] + children}


def write_row(path, root, names):
    layout(path, [root], names, width=RW, height=RH)


GIFT = button("tab_btn", L + "gift", 800, 64, 150, 84, title="送体力", titleFontSize=32,
              titleColor="#FFF6DF")
friend_common = [left("tab1_name", "", 110, 88, 360, 56, 44, TEXT),
                 frame("tab1_headselect", RW / 2, RH / 2, RW + 8, RH + 4),
                 frame("tab1_btnselect", 800, 64, 174, 108)]
free = row("panel_tab1_free", friend_common + [
    left("tab1_content", "离线", 110, 38, 400, 48, 38, SOFT),
    left("tab1_win", "胜场", 480, 64, 100, 52, 38, SOFT),
    left("tab1_win_num", "0", 580, 64, 120, 52, 40, RED),
    GIFT])
FRIEND_NAMES = ["tab1_name", "tab1_content", "tab1_win_num", "tab1_win", "tab1_headselect",
                "tab1_btnselect"]
write_row(L + "panel_tab1_free.ExportJson", free, FRIEND_NAMES + ["tab_btn"])
for kind, title in (("join", "加入"), ("look", "观战")):
    r = row("panel_tab1_" + kind, friend_common + [
        left("tab1_content", "", 110, 38, 600, 48, 38, SOFT),
        left("tab1_win", "", 470, 64, 10, 10, 20, SOFT, visible=False),
        left("tab1_win_num", "", 550, 64, 10, 10, 20, SOFT, visible=False),
        button("tab1_btn", L + "gift", 800, 64, 150, 84, title=title, titleFontSize=34,
               titleColor="#FFF6DF")])
    write_row(L + "panel_tab1_%s.ExportJson" % kind, r, FRIEND_NAMES + ["tab1_btn"])
for t in (2, 3):
    r = row("panel_tab%d_item" % t, [
        left("tab%d_name" % t, "", 180, 88, 420, 56, 44, TEXT),
        left("tab%d_content" % t, "", 180, 38, 700, 48, 38, SOFT),
        frame("tab%d_headselect" % t, RW / 2, RH / 2, RW + 8, RH + 4)] +
        ([GIFT] if t == 2 else []))
    write_row(L + "panel_tab%d_item.ExportJson" % t, r,
              ["tab%d_name" % t, "tab%d_content" % t, "tab%d_headselect" % t] +
              (["tab_btn"] if t == 2 else []))
for kind, title in (("pre", "上一页"), ("next", "下一页")):
    r = {"kind": "Panel", "name": "panel_tab_" + kind, "width": RW, "height": 100,
         "children": [plain("tab_btn", title, RW / 2, 50, 360, 84, 32),
                      frame("Btn_select", RW / 2, 50, 384, 108)]}
    layout(L + "panel_tab_%s.ExportJson" % kind, [r], ["tab_btn", "Btn_select"], width=RW,
           height=100)

# --- the debug server chooser: four environments and back
D = "chess_debugchooseserver_new/"
children = [panel("bg", 0, 0, 1400, 800, backgroundColor="#2A0E0A"),
            text("title", "选择服务器环境（调试）", 700, 690, 900, 70, 44, GOLD)]
for i, (title, note) in enumerate((("开发 dev", "测试登录服务器，区 0"),
                                   ("测试 test", "测试登录服务器，区 1"),
                                   ("预发布 pre", "预发布登录服务器"),
                                   ("正式 ok", "正式登录服务器"))):
    y = 560 - 110 * i
    children.append(plain("btn%d" % (i + 1), title, 560, y, 420, 92, 36))
    children.append(left("note%d" % (i + 1), note, 800, y, 420, 44, 28, LIGHT))
children.append(plain("Button_26", "返回大厅", 700, 90, 300, 86, 34))
layout(D + "chess_debugchooseserver_new.ExportJson", children,
       ["btn1", "btn2", "btn3", "btn4", "Button_26"])

# --- the login-kind tips
T = "chess_loginTips_new/"
TW, TH = 760, 460
inner = [image("tips_bg", PARCHMENT, TW / 2, TH / 2, TW, TH, scale9=True,
               capInsets=[40, 40, 520, 320]),
         text("tips_title", "温馨提示", TW / 2, TH - 60, 400, 60, 40, RED),
         text("tips2", "", TW / 2, 260, 660, 200, 26, TEXT, align="left"),
         {"kind": "CheckBox", "name": "nomoretips", "background": "chess_settingSceneUI_new/box.png",
          "backgroundSelected": "chess_settingSceneUI_new/box.png",
          "cross": "chess_settingSceneUI_new/box_tick.png", "x": 110, "y": 130,
          "width": 60, "height": 60},
         left("Label_1607", "不再提示", 150, 130, 200, 50, 30, TEXT, touchEnabled=True),
         frame("nomoretipsFocus", 200, 130, 260, 80),
         plain("Button_1598", "知道了", TW / 2 + 150, 70, 240, 86, 34),
         frame("ButtonFocus", TW / 2 + 150, 70, 264, 110)]
layout(T + "loginTips.ExportJson",
       [panel("background", 0, 0, 1400, 800, touchEnabled=True, backgroundColor="#000000",
              backgroundOpacity=150),
        panel("Panel_1500", (1400 - TW) / 2, (800 - TH) / 2, TW, TH, children=inner)],
       ["background", "Panel_1500", "nomoretips", "Button_1598", "Label_1607", "tips2",
        "ButtonFocus", "nomoretipsFocus"])
