#!/usr/bin/env python3
"""Writes the layouts of the online table: the table itself, its game menu, the lookers list
with its header and item, and the rules cards, with the ".names" list beside each layout. Run
again after changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = "#4A2C17"
LIGHT = "#FFF6DF"
GOLD = "#F3D27A"
RED = "#E2342A"
L = "chess_gameui_common/lianwang/"
M = "chess_gameui_common/gamemenu/"
R = "chess_timeRuleScene_new/"


def write(path, doc):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def layout(path, children, names, w=1400, h=800, **root):
    r = {"kind": "Panel", "name": "root", "width": w, "height": h, "children": children}
    r.update(root)
    write(path, {"root": r})
    with open(os.path.join(HERE, path.rsplit(".", 1)[0] + ".names"), "w", encoding="utf-8") as f:
        f.write("\n".join(names) + "\n")


def image(name, pic, x, y, w, h, **more):
    d = {"kind": "ImageView", "name": name, "image": pic, "x": x, "y": y, "width": w, "height": h}
    d.update(more)
    return d


def button(name, pic, x, y, w, h, **more):
    d = {"kind": "Button", "name": name, "normal": pic + ".png", "pressed": pic + "P.png",
         "disabled": pic + "D.png", "x": x, "y": y, "width": w, "height": h}
    d.update(more)
    return d


def text(name, s, x, y, w, h, size, colour=TEXT, align="center", **more):
    d = {"kind": "Text", "name": name, "text": s, "x": x, "y": y, "width": w, "height": h,
         "areaWidth": w, "areaHeight": h, "fontSize": size, "textColor": colour,
         "hAlign": align, "vAlign": "center"}
    d.update(more)
    return d


def panel(name, x, y, w, h, **more):
    d = {"kind": "Panel", "name": name, "x": x, "y": y, "width": w, "height": h}
    d.update(more)
    return d


def pct(px, py):
    return {"positionType": "percent", "percentX": px, "percentY": py}


# --- the table: the board in the middle, the opponent on the left, me on the right
BX, BY, BW, BH = 381, 38, 638, 724
mid = [
    button("beginBtn", L + "begin", 0, 0, 260, 88, **pct(0.5, 0.56)),
    button("changeTableBtn", L + "changeTable", 0, 0, 260, 88, **pct(0.5, 0.42)),
    button("continueBtn", L + "continue", 0, 0, 260, 88, **pct(0.5, 0.49)),
    button("continueBtn_friend", L + "continue_friend", 0, 0, 260, 88, **pct(0.5, 0.49)),
    image("yizhunbei_other", L + "yizhunbei.png", 0, 0, 170, 70, **pct(0.5, 0.78)),
    image("yizhunbei_me", L + "yizhunbei.png", 0, 0, 170, 70, **pct(0.5, 0.22)),
]
tip = image("chackTip", L + "chackTip.png", 700, 400, 520, 96, zOrder=20,
            children=[text("chackTipText", "", 260, 48, 500, 80, 34, GOLD, tag=228)])
side_x = {"other": 190, "me": 1210}


def side(who):
    x = side_x[who]
    w = [image(who + "_side", L + "side_panel.png", x, 400, 300, 700),
         image(who + "_head_bg", L + "head_frame.png", x, 660, 116, 116),
         image("head_" + who, L + "head_frame.png", x, 660, 116, 116, touchEnabled=True,
               opacity=0),
         image("head_" + who + "Focus", L + "head_focus.png", x, 660, 132, 132, zOrder=6,
               visible=False),
         text("offline" + who.capitalize(), "已离线", x + 70, 720, 110, 40, 26, RED, zOrder=7),
         text("userInfo_%s_name" % who, "", x, 585, 260, 44, 30),
         text("userInfo_%s_lv" % who, "", x, 545, 260, 40, 26),
         text("game_%s_Time" % who, "", x, 495, 260, 40, 28),
         text("step_%s_Time" % who, "", x, 455, 260, 40, 28),
         text("game_%s_TimeMid" % who, "", x, 475, 260, 50, 34),
         panel("step_%s_countdown" % who, x, 475, 0, 0, zOrder=8)]
    return w


children = [panel("Panel_mid", BX, BY, BW, BH, children=mid),
            panel("qipan", BX, BY, BW, BH),
            image("qishidian", "chess_gamebg_new/qishidian.png", 0, 0, 30, 30, anchorX=0.4,
                  anchorY=0.9, zOrder=2)]
children += side("other") + side("me")
children += [
    text("searchingLabel", "正在寻找对手...", 190, 585, 260, 44, 28),
    button("lookon", L + "lookon", 160, 370, 160, 70),
    text("lookonNum", "0", 270, 370, 60, 44, 30),
    image("lookonFocus", L + "lookon_focus.png", 160, 370, 176, 86, zOrder=6, visible=False),
    button("meunBtn", L + "menu", 190, 280, 220, 76),
    image("menuBtnFocus", L + "menu_focus.png", 190, 280, 236, 92, zOrder=6, visible=False),
    button("chatBtn", L + "chat", 190, 190, 220, 76),
    image("chatBtnFocus", L + "chat_focus.png", 190, 190, 236, 92, zOrder=6, visible=False),
    button("invite", L + "invite", 190, 100, 220, 76),
    text("timeoutLabel", "", 1210, 380, 280, 80, 26, RED),
    text("phoneTime", "", 1210, 120, 200, 50, 40),
    tip,
    image("btnFocus", L + "btn_focus.png", 700, 400, 284, 112, visible=False),
    panel("Panel_menu_bg", 0, 0, 1400, 800, touchEnabled=False),
]
layout(L + "lianwang.ExportJson", children,
       ["Panel_mid", "qipan", "qishidian", "beginBtn", "changeTableBtn", "continueBtn",
        "continueBtn_friend", "yizhunbei_other", "yizhunbei_me", "chatBtn", "meunBtn",
        "head_other", "head_me", "lookon", "lookonNum", "invite", "offlineOther", "offlineMe",
        "chackTip", "btnFocus", "userInfo_me_name", "userInfo_me_lv", "userInfo_other_name",
        "userInfo_other_lv", "game_me_Time", "step_me_Time", "game_me_TimeMid",
        "game_other_Time", "step_other_Time", "game_other_TimeMid", "searchingLabel",
        "timeoutLabel", "phoneTime", "Panel_menu_bg", "me_head_bg", "other_head_bg",
        "head_otherFocus", "lookonFocus", "menuBtnFocus", "chatBtnFocus", "head_meFocus",
        "step_other_countdown", "step_me_countdown"])

# --- the game menu: take-back and resign above, draw and leave below
children = [image("menu_panel", M + "menu_bg.png", 700, 400, 480, 260, touchEnabled=True)]
for name, pic, x, y in (("regretBtn", "regret", 580, 450), ("loseBtn", "lose", 820, 450),
                        ("peaceBtn", "peace", 580, 350), ("leaveBtn", "leave", 820, 350)):
    children.append(button(name, M + pic, x, y, 200, 80))
    children.append(image(name + "_select", M + pic + "_focus.png", x, y, 216, 96, zOrder=5,
                          visible=False))
children.append(image("shuzibg", M + "shuzibg.png", 660, 478, 40, 40, zOrder=6))
children.append(text("shuziinfo", "", 660, 478, 40, 40, 26, LIGHT, zOrder=7))
layout(M + "gamemenu.ExportJson", children,
       ["shuzibg", "shuziinfo", "leaveBtn", "peaceBtn", "loseBtn", "regretBtn",
        "leaveBtn_select", "peaceBtn_select", "loseBtn_select", "regretBtn_select"],
       touchEnabled=True)

# --- the lookers list: a panel over the left column
children = [
    panel("panel_gamelookers_bk", 0, 0, 1400, 800, touchEnabled=True,
          backgroundColor="#000000", backgroundOpacity=90),
    panel("panel_gamelookers", 515, 52, 370, 600, children=[
        image("image_bk", L + "lookers_bk.png", 185, 300, 370, 600),
        text("label_title", "旁观者", 185, 560, 300, 50, 34),
        {"kind": "ListView", "name": "lv_lookers", "x": 20, "y": 30, "width": 330,
         "height": 490, "direction": "vertical", "itemsMargin": 6,
         "gravity": "centerHorizontal"},
        text("image_empty", "暂时没有旁观者", 185, 300, 300, 50, 28, visible=False),
    ]),
]
layout(L + "chess_gamelookers_lookers.ExportJson", children,
       ["panel_gamelookers_bk", "panel_gamelookers", "image_bk", "lv_lookers", "image_empty"])
children = [
    text("label_caption", "旁观人数", 70, 40, 120, 44, 26, align="left"),
    text("label_num", "0", 150, 40, 60, 44, 28),
    image("btn_state_bg", L + "lookers_btn_focus.png", 240, 40, 196, 70, zOrder=5,
          visible=False),
    button("btn_state", L + "shut_up_all", 240, 40, 180, 54),
]
for c in children:
    if c.get("name") == "btn_state":
        c["pressed"] = L + "shut_up_all_sel.png"
        c.pop("disabled")
layout(L + "chess_gamelookers_lookers_start.ExportJson", children,
       ["label_num", "btn_state", "btn_state_bg"], w=330, h=80)
children = [
    image("image_item_bg", L + "lookers_item_bg.png", 165, 48, 330, 96),
    image("image_head", "defaultHead.png", 50, 48, 80, 80),
    image("image_head_bg", L + "lookers_head_focus.png", 50, 48, 100, 100, zOrder=5,
          visible=False),
    image("image_button", L + "head_frame.png", 50, 48, 80, 80, touchEnabled=True, opacity=0),
    text("label_name", "", 165, 62, 140, 36, 24, align="left"),
    text("label_level", "", 165, 30, 140, 32, 22, align="left"),
    image("btn_state_bg", L + "lookers_btn_focus.png", 270, 48, 136, 70, zOrder=5,
          visible=False),
    button("btn_state", L + "shut_up", 270, 48, 120, 54),
    image("image_bk", L + "lookers_item_bg.png", 165, 48, 330, 96, opacity=0),
]
for c in children:
    if c.get("name") == "btn_state":
        c["pressed"] = L + "shut_up_sel.png"
        c.pop("disabled")
layout(L + "chess_gamelookers_lookers_item.ExportJson", children,
       ["image_head", "image_head_bg", "image_button", "label_name", "label_level",
        "btn_state", "btn_state_bg", "image_bk"], w=330, h=96)

# --- the rules cards (the ten-minute one has three lines, the other four)
for folder, lines in (("timeRule10", 3), ("timeRule20", 4)):
    inner = [image("card", R + "card_bg.png", 380, 260, 760, 520),
             text("title", "对局规则", 380, 460, 600, 60, 40)]
    for i in range(1, lines + 1):
        inner.append(text("info%d" % i, "", 380, 400 - 62 * (i - 1), 660, 56, 28,
                          align="left"))
    inner.append(button("sureBtn", R + "sure", 380, 80, 260, 84))
    inner.append(image("sureBtn_focus", R + "sure_focus.png", 380, 80, 276, 100, zOrder=5))
    children = [panel("background", 0, 0, 1400, 800, touchEnabled=True,
                      backgroundColor="#000000", backgroundOpacity=120),
                panel("panel", 320, 140, 760, 520, children=inner)]
    layout(R + "%s/%s.ExportJson" % (folder, folder), children,
           ["background", "panel", "sureBtn"] + ["info%d" % i for i in range(1, lines + 1)])

