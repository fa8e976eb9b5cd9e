#!/usr/bin/env python3
"""Writes the layouts and armature descriptions of the campaign screens (chapter list, chapter
map with its points and boss panel, friends' popup and card, rank-up share), with the ".names"
list beside each layout. Run again after changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = "#4A2C17"
LIGHT = "#FFF6DF"
GOLD = "#F3D27A"
FOCUS = "common/focus_frame.png"
FOCUS_INSETS = [24, 24, 192, 48]


def write(path, doc):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def layout(path, root, names):
    write(path, {"root": root})
    with open(os.path.join(HERE, path.rsplit(".", 1)[0] + ".names"), "w", encoding="utf-8") as f:
        f.write("\n".join(names) + "\n")


def image(name, pic, x, y, w, h, **more):
    d = {"kind": "ImageView", "name": name, "image": pic, "x": x, "y": y, "width": w, "height": h}
    d.update(more)
    return d


def focus(name, x, y, w, h, **more):
    return image(name, FOCUS, x, y, w, h, scale9=True, capInsets=FOCUS_INSETS, visible=False,
                 **more)


def plain_button(name, pic, x, y, w, h, **more):
    """A touch target whose one picture serves every state."""
    d = {"kind": "Button", "name": name, "normal": pic, "pressed": pic, "disabled": pic,
         "x": x, "y": y, "width": w, "height": h, "pressedAction": False}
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


def panel(name, x, y, w, h, children=(), **more):
    d = {"kind": "Panel", "name": name, "x": x, "y": y, "width": w, "height": h,
         "children": list(children)}
    d.update(more)
    return d


def root(children, w=1400, h=800, **more):
    return panel("root", 0, 0, w, h, children, **more)


# --- chapter list
S = "chess_pve_select_chapter/"
layout(S + "pve_select_chapter_main.ExportJson", root([
    image("ImageView_57", S + "title_bar.png", 700, 745, 1400, 110, zOrder=2),
    text("title", "闯关模式 · 选择章节", 700, 748, 700, 70, 44, LIGHT, zOrder=3),
    panel("panel", 380, 0, 640, 800, [
        {"kind": "ScrollView", "name": "ScrollView", "direction": "vertical", "x": 0, "y": 40,
         "width": 640, "height": 640, "innerWidth": 640, "innerHeight": 640, "bounce": False}]),
    # The code puts the back button at (58, 64): its lower left corner, inside the safe area.
    button("btn_back", S + "btn_back", 58, 64, 160, 72, anchorX=0, anchorY=0, zOrder=4),
    focus("backbtn_select", 46, 52, 184, 96, anchorX=0, anchorY=0, zOrder=5),
    text("hint", "↑ ↓ 选择　OK 进入", 1210, 64, 300, 40, 26, GOLD)]),
    ["ScrollView", "ImageView_57", "btn_back", "backbtn_select", "panel"])
layout(S + "chapter_btn_layout.ExportJson", panel("root", 0, 0, 640, 214, [
    plain_button("chapterBtn", S + "chapter_btn.png", 320, 107, 600, 200),
    image("infoImage", "select_pve_01.png", 320, 107, 560, 180, zOrder=1),
    image("image_bg", S + "chapter_cover.png", 320, 107, 560, 180, zOrder=2),
    image("passImage", "map_chapter_Ling.png", 500, 150, 150, 64, zOrder=3),
    image("count_bg", S + "count_bg.png", 510, 56, 160, 48, zOrder=3),
    text("numberLabel", "0人", 510, 56, 160, 44, 28, LIGHT, zOrder=4),
    focus("pveBtn_select", 320, 107, 592, 204, zOrder=5)]),
    ["chapterBtn", "numberLabel", "infoImage", "passImage", "image_bg", "pveBtn_select"])

# --- chapter map
M = "chess_pvemap_new/"
layout(M + "chess_pvemap_main.json", root([
    {"kind": "ScrollView", "name": "ScrollView_map", "direction": "vertical", "x": 0, "y": 0,
     "width": 1400, "height": 800, "innerWidth": 1400, "innerHeight": 800, "bounce": False},
    # The code centres it at (its width / 2 + 20, visible height - 50).
    panel("energyBgView", 185, 750, 330, 80, [
        image("energy_bg", M + "energy_bg.png", 165, 40, 330, 80),
        image("energy_icon", M + "energy_icon.png", 44, 40, 60, 60, zOrder=1),
        text("contentLabel", "0", 110, 40, 70, 60, 40, LIGHT, zOrder=1),
        text("timerLabel", "00:00", 205, 40, 120, 50, 30, GOLD, zOrder=1),
        button("addBtn", M + "btn_add", 290, 40, 64, 64, zOrder=1)], anchorX=0.5, anchorY=0.5,
          zOrder=3),
    button("btn_back", M + "btn_back", 1290, 740, 160, 72, zOrder=3),
    image("Upmap", M + "arrow_up.png", 700, 760, 90, 60, zOrder=3),
    image("Downmap", M + "arrow_down.png", 700, 40, 90, 60, zOrder=3, visible=False),
    panel("maskLayout", 0, 0, 1400, 800, [], image=M + "mask.png", scale9=True, zOrder=8,
          visible=False)]),
    ["ScrollView_map", "btn_back", "addBtn", "contentLabel", "timerLabel", "maskLayout",
     "energyBgView", "Upmap", "Downmap"])


def point_xy(p):
    row = p // 3
    k = p % 3
    col = k if row % 2 == 0 else 2 - k
    return [350, 700, 1050][col], 200 + 400 * row + (30 if col == 1 else 0)


children = [image("map_bg", M + "map_bg.jpg", 700, 2000, 1400, 4000),
            text("chapter_name", "", 700, 3950, 600, 60, 40, LIGHT, zOrder=3)]
for p in range(30):
    x, y = point_xy(p)
    children.append({"kind": "Widget", "name": "info_point_%d" % (p + 1), "x": x,
                     "y": y, "width": 200, "height": 200, "zOrder": 2})
    if p < 29:
        x1, y1 = point_xy(p + 1)
        if y1 - y > 100:
            children.append(image("path_%d" % (p + 1), M + "path_v.png", x, (y + y1) / 2, 30,
                                  400, zOrder=1, visible=False))
        else:
            children.append(image("path_%d" % (p + 1), M + "path_h.png", (x + x1) / 2,
                                  (y + y1) / 2, abs(x1 - x), 30, zOrder=1, visible=False))
    else:
        children.append(image("path_30", M + "path_v.png", x, y + 200, 30, 400, zOrder=1,
                              visible=False))
layout(M + "chess_pvemap_new.json",
       root([panel("Panel_map", 0, 0, 1400, 4000, children)], h=4000),
       ["Panel_map", "chapter_name"] + ["info_point_%d" % n for n in range(1, 31)]
       + ["path_%d" % n for n in range(1, 31)])


def icon(width):
    c = [
        image("point_picture", M + "point_level.png", 100, 100, 110, 110, tag=101, zOrder=1,
              children=[text("levelndex", "1", 55, 55, 90, 60, 40, TEXT)]),
        image("current_mark", M + "point_current.png", 100, 102, 130, 130, tag=102, zOrder=2,
              visible=False),
        image("passed_ring", M + "point_passed.png", 100, 100, 110, 110, tag=103, zOrder=2,
              visible=False),
        image("star_slot1", M + "star_off.png", 62, 40, 40, 40, tag=104, zOrder=3, visible=False),
        image("star_slot2", M + "star_off.png", 100, 30, 40, 40, tag=105, zOrder=3,
              visible=False),
        image("star_slot3", M + "star_off.png", 138, 40, 40, 40, tag=106, zOrder=3,
              visible=False),
        image("star1", M + "star_on.png", 62, 40, 40, 40, tag=107, zOrder=4, visible=False),
        image("star2", M + "star_on.png", 100, 30, 40, 40, tag=108, zOrder=4, visible=False),
        image("star3", M + "star_on.png", 138, 40, 40, 40, tag=109, zOrder=4, visible=False),
        image("friend_one", M + "friend_one.png", 168, 150, 64, 64, tag=110, zOrder=6,
              visible=False),
        image("friend_many", M + "friend_many.png", 168, 150, 64, 64, tag=111, zOrder=6,
              visible=False),
        plain_button("HeadBtn", M + "head_button.png", 168, 150, 64, 64, tag=112, zOrder=7),
        plain_button("level_btn", M + "point_button.png", 100, 100, 110, 110, zOrder=5),
        image("level_btn_Focus", M + "point_focus.png", 100, 100, 150, 150, zOrder=9,
              visible=False),
        image("HeadBtn_Focus", M + "point_focus.png", 168, 150, 80, 80, zOrder=9,
              visible=False),
        image("count_bg", M + "count_bg.png", 100, 22, 120, 40, zOrder=5, visible=False),
        text("numberLabel", "", 110, 22, 90, 36, 24, LIGHT, zOrder=6, visible=False),
        text("numberLowLabel", "", 110, 22, 90, 36, 24, LIGHT, zOrder=6, visible=False),
        image("mapFirleImage", M + "common_fire.png", 54, 22, 36, 36, zOrder=6, visible=False),
        image("mapNoFireNewImage", M + "common_v_new.png", 54, 22, 36, 36, zOrder=6,
              visible=False)]
    return panel("pve_icon", 0, 0, width, 200, c)


ICON_NAMES = ["pve_icon", "level_btn", "level_btn_Focus", "HeadBtn_Focus", "numberLabel",
              "numberLowLabel", "mapFirleImage", "mapNoFireNewImage", "levelndex"]
layout(M + "pve_icon_style1.json", root([icon(200)], w=200, h=200), ICON_NAMES)
layout(M + "pve_icon_style2.json", root([icon(201)], w=201, h=200), ICON_NAMES)
layout(M + "chess_pvemap_boss_layout.json", panel("root", 0, 0, 800, 400, [
    image("bossImg", "chess_gameover_common/RO_lv10.png", 190, 200, 200, 260, zOrder=1),
    image("boss_title", M + "boss_title.png", 190, 40, 300, 80, zOrder=2),
    image("bossTalkImg", M + "boss_talk.png", 560, 230, 480, 190, zOrder=1),
    text("msgLabel", "", 570, 250, 420, 130, 28, TEXT, zOrder=2)]),
    ["bossImg", "bossTalkImg", "msgLabel"])

# --- friends' popup; the code moves its frame down by (visible height - 1136) / 2 = 168
F = "chess_pvemap_levelfriendsrank_new/"
D = 168
layout(F + "levelfriendsrank.ExportJson", root([
    panel("backLayout", 0, 0, 1400, 800, [], image=F + "dim.png", scale9=True,
          touchEnabled=True),
    image("ImageView_bg", F + "popup_bg.png", 700, 400 + D, 1000, 500, zOrder=1,
          touchEnabled=True),
    image("title_bar", "chess_pve_select_chapter/title_bar.png", 700, 600 + D, 600, 70, zOrder=2),
    text("Label_101", "本关好友", 700, 600 + D, 500, 60, 36, LIGHT, zOrder=3),
    {"kind": "ScrollView", "name": "scrollview", "direction": "horizontal", "x": 240,
     "y": 295 + D, "width": 900, "height": 260, "innerWidth": 900, "innerHeight": 260,
     "bounce": False, "zOrder": 2},
    image("prev", F + "arrow_left.png", 215, 425 + D, 50, 80, zOrder=3),
    image("next", F + "arrow_right.png", 1165, 425 + D, 50, 80, zOrder=3),
    button("close", F + "btn_close", 700, 222 + D, 160, 72, zOrder=3)]),
    ["backLayout", "ImageView_bg", "close", "prev", "next", "scrollview", "title_bar",
     "Label_101"])
C = "chess_pvemap_friends_info_layout/"
layout(C + "chess_pvemap_friends_info_layout.ExportJson", panel("root", 0, 0, 300, 260, [
    image("card_bg", C + "card_bg.png", 150, 130, 280, 250),
    panel("head", 150, 160, 100, 100, [], anchorX=0.5, anchorY=0.5, touchEnabled=True,
          zOrder=2),
    image("head_ring", C + "head_ring.png", 150, 160, 120, 120, zOrder=3),
    text("playername", "", 150, 70, 260, 40, 28, TEXT, zOrder=2),
    text("updatetime", "", 150, 32, 260, 34, 22, "#7A5A3A", zOrder=2),
    focus("card_focus", 150, 130, 292, 258, zOrder=6)]),
    ["head", "playername", "updatetime", "card_focus"])

# --- rank-up share
G = "chess_gameover_common/"
N = "chess_singlegameover_new/"
layout(N + "singlegameup.ExportJson", root([
    image("light", G + "light.png", 700, 470, 420, 420, zOrder=1, visible=False),
    image("title", N + "up_title.png", 700, 700, 460, 110, zOrder=3, visible=False),
    panel("Panel_bottom", 100, 40, 1200, 120, [
        button("talkTa", N + "btn_talk", 300, 60, 240, 84),
        button("share", N + "btn_share", 600, 60, 240, 84),
        button("btn_friend", G + "button_pim_fri_F", 300, 60, 260, 84, visible=False,
               pressed=G + "button_pim_fri_P.png", disabled=G + "button_pim_fri_G.png"),
        button("btn_circle", G + "button_pim_circle_F", 600, 60, 260, 84, visible=False,
               pressed=G + "button_pim_circle_P.png", disabled=G + "button_pim_circle_G.png"),
        button("close", N + "btn_up_close", 900, 60, 240, 84),
        focus("btn_focus", 300, 60, 256, 100, zOrder=5)], zOrder=4),
    panel("Panel_bottom2", 100, 40, 1200, 120, [
        panel("image_head", 360, 20, 80, 80, []),
        text("nick", "", 600, 80, 300, 40, 30, LIGHT, align="left"),
        text("rank", "", 600, 36, 300, 36, 26, GOLD, align="left")], zOrder=4, visible=False)]),
    ["light", "title", "Panel_bottom", "Panel_bottom2", "talkTa", "share", "btn_friend",
     "btn_circle", "close", "btn_focus", "image_head", "nick", "rank"])

# --- armatures
A = "chess_animation_new/"


def bone(name, frames, parent=None, x=0, y=0, z=0):
    b = {"name": name, "x": x, "y": y, "z": z, "displays": [{"frame": f} for f in frames]}
    if parent:
        b["parent"] = parent
    return b


def kf(frame, **values):
    values["frame"] = frame
    return values


def armature(name, bones, movements):
    return {"armatures": [{"name": name, "fps": 60, "bones": bones, "movements": movements}]}


write(A + "shaoqizhi/shaoqizhi.ExportJson", armature("shaoqizhi", [
    bone("pole", ["shaoqizhi_pole.png"], x=44, y=70),
    bone("flame", ["shaoqizhi_flame.png"], x=44, y=100, z=1),
    bone("ash", ["shaoqizhi_ash.png"], x=44, y=10, z=2)], [
    {"name": "burn", "duration": 45, "bones": {
        "pole": [kf(0, x=44, y=70), kf(30, x=44, y=70, opacity=120),
                 kf(45, x=44, y=70, opacity=0)],
        "flame": [kf(0, x=44, y=90, scale=0.4, opacity=0), kf(12, x=44, y=100, scale=1.1),
                  kf(30, x=44, y=110), kf(45, x=44, y=120, scale=0.6, opacity=0)],
        "ash": [kf(0, x=44, y=10, opacity=0), kf(30, x=44, y=10, opacity=200),
                kf(45, x=44, y=10, opacity=0)]}}]))
write(A + "qizhi_zhan/qizhi_zhan.ExportJson", armature("qizhi_zhan", [
    bone("pole", ["zhan_pole.png"], x=44, y=70),
    bone("cloth", ["zhan_cloth.png"], x=88, y=106, z=1)], [
    {"name": "wave", "duration": 60, "loop": True, "bones": {
        "cloth": [kf(0, x=88, y=106), kf(30, x=86, y=106, scaleX=0.88, rotation=4),
                  kf(60, x=88, y=106)]}}]))
write(A + "JY_guangxiao/JY_guangxiao.ExportJson", armature("JY_guangxiao", [
    bone("ray", ["jy_ray.png"]),
    bone("ring", ["jy_ring.png"], z=1),
    bone("renwu_img", ["jy_ring.png"], z=2)], [
    {"name": "boss", "duration": 60, "bones": {
        "ray": [kf(0, scale=0.3, opacity=0), kf(15, scale=1, opacity=255, rotation=20),
                kf(50, rotation=60, opacity=255), kf(60, rotation=70, opacity=0)],
        "ring": [kf(0, scale=0.2, opacity=0), kf(15, scale=1.1), kf(25, scale=1),
                 kf(60, scale=1.3, opacity=0)],
        "renwu_img": [kf(0, scale=0.3, opacity=0), kf(12, scale=1.05), kf(18, scale=1),
                      kf(52, scale=1), kf(60, scale=1, opacity=0)]}}]))
