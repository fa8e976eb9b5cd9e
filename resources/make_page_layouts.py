#!/usr/bin/env python3
"""Writes the layouts of the about page, the help page, the two-tab help panel, the feedback
form and the promotion panel, with the ".names" list beside each layout. Run again after
changing the tables below. "wbPanel" marks where the host lays its web view."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_layouts import TEXT, button, image, layout, panel, text  # noqa: E402

S = "chess_settingSceneUI_new/"
C = "chess_gameui_common/common/"
A = "chess_ADScene/"
PARCHMENT = "common/panel_parchment.png"
FOCUS = "common/focus_frame.png"
PANEL_W, PANEL_H = 1120, 720
# The page's rectangle inside the panel: what the web view covers.
PAGE = (60, 60, 1000, 500)


def frame(name, x, y, w, h, visible=False):
    """A focus frame: the one stretchable focus picture, hidden until focused."""
    return image(name, FOCUS, x, y, w, h, scale9=True, capInsets=[24, 24, 192, 48], zOrder=5,
                 visible=visible)


def dim():
    return panel("image_bg", 0, 0, 1400, 800, backgroundColor="#000000", backgroundOpacity=160,
                 touchEnabled=True)


def card(title, extra):
    inner = [image("popdialog_bg", PARCHMENT, PANEL_W / 2, PANEL_H / 2, PANEL_W, PANEL_H,
                   scale9=True, capInsets=[40, 40, 520, 320]),
             text("page_title", title, PANEL_W / 2, 650, 400, 64, 46, "#B3141B")] + extra
    return panel("panel", 140, 40, PANEL_W, PANEL_H, children=inner)


def page_area(frame_name, visible=False):
    x, y, w, h = PAGE
    return [panel("wbPanel", x, y, w, h),
            frame(frame_name, x + w / 2, y + h / 2, w + 28, h + 28, visible=visible)]


def closable(path, title, frame_name, hint):
    extra = ([button("common_close", C + "btn_close", 1050, 650, 64, 64,
                     disabled=C + "btn_close.png"),
              frame("comm_return_select", 1050, 650, 88, 88)] +
             page_area(frame_name) +
             [text("page_hint", hint, PANEL_W / 2, 596, 800, 36, 24, TEXT)])
    layout(S + path, [dim(), card(title, extra)],
           ["image_bg", "panel", "common_close", "comm_return_select", frame_name, "wbPanel"])


closable("about.ExportJson", "关  于", "neirong_select", "↓ 阅读内容　↑ 回到关闭　OK 关闭")
closable("help.ExportJson", "帮  助", "neirong_select1", "↓ 阅读内容　↑ 回到关闭　OK 关闭")

# --- the two-tab panel: the chosen tab shows its plate and bright title, the other a dim title
tabs = []
for name, title, x in (("help", "帮助", 420), ("about", "关于", 700)):
    tabs += [image(name + "_select_bg", S + "tab_plate.png", x, 650, 240, 76),
             text(name + "_select", title, x, 650, 240, 76, 40, "#FFF6DF", zOrder=2),
             text(name + "_label", title, x, 650, 240, 76, 40, "#8A6A4A", zOrder=2)]
extra = (tabs + page_area("neirong_select") +
         [text("page_hint", "← → 切换　↓ 阅读内容　返回 关闭", PANEL_W / 2, 596, 800, 36, 24,
               TEXT)])
inner = card("", extra)
layout(S + "aboutAndhelp.ExportJson", [dim(), inner],
       ["image_bg", "panel", "help_label", "help_select", "help_select_bg", "about_label",
        "about_select", "about_select_bg", "neirong_select", "wbPanel"])

# --- the feedback form
extra = [button("common_close", C + "btn_close", 1050, 650, 64, 64, disabled=C + "btn_close.png"),
         image("field_bg", "common/focus_square.png", PANEL_W / 2, 340, 980, 380, scale9=True,
               opacity=60),
         {"kind": "TextField", "name": "textfield", "x": PANEL_W / 2, "y": 340, "width": 960,
          "height": 360, "placeholder": "请写下您的意见和建议", "fontSize": 32,
          "textColor": TEXT, "maxLength": 500, "hAlign": "left", "vAlign": "top"},
         button("sendButton", S + "btn_send", PANEL_W / 2, 90, 240, 84)]
layout(S + "feedback.ExportJson", [dim(), card("意见反馈", extra)],
       ["image_bg", "panel", "common_close", "textfield", "sendButton"])

# --- the promotion panel
W, H = 860, 640
inner = [image("ad_bg", PARCHMENT, W / 2, H / 2, W, H, scale9=True, capInsets=[40, 40, 520, 320]),
         image("ad_poster", A + "adPoster.png", W / 2, 400, 760, 420),
         text("ad_text", "好友都在玩，快来试试", W / 2, 166, 700, 40, 30, TEXT),
         button("likeMidButton", A + "adDownload", W / 2, 92, 320, 96, disabled=A + "adDownload.png"),
         frame("likeMidButton_select", W / 2, 92, 344, 120),
         text("ad_hint", "↑ ↓ 选择　OK 确定　返回 关闭", W / 2, 24, 700, 30, 22, TEXT),
         button("close", C + "btn_close", W - 40, H - 40, 64, 64, disabled=C + "btn_close.png"),
         frame("close_select", W - 40, H - 40, 88, 88)]
children = [panel("background", 0, 0, 1400, 800, backgroundColor="#000000",
                  backgroundOpacity=160, touchEnabled=True),
            panel("panel", 270, 80, W, H, children=inner)]
layout(A + "ADScene.ExportJson", children,
       ["background", "panel", "close", "likeMidButton", "likeMidButton_select", "close_select"])
