#!/usr/bin/env python3
"""Writes the layouts of replay review ("chess_gameui_common/fpqipu/") and of the saved-games
list ("chess_replayscene_new/") with the names the code looks up beside each. Run again after
changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(os.path.dirname(HERE))
F = "chess_gameui_common/fpqipu/"
R = "chess_replayscene_new/"
INK = "#4A2C17"
LIGHT = "#F3E3BF"
GOLD = "#F3D27A"


def write(name, root, names):
    path = os.path.join(RES, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(path + ".names", "w", encoding="utf-8") as f:
        f.write("# widget names the code looks up\n")
        for n in names:
            f.write(n + "\n")


def text(name, s, x, y, w, h, size, colour=INK, align="center", **more):
    d = {"kind": "Text", "name": name, "text": s, "x": x, "y": y, "width": w, "height": h,
         "areaWidth": w, "areaHeight": h, "fontSize": size, "textColor": colour,
         "hAlign": align, "vAlign": "center"}
    d.update(more)
    return d


def button(name, picture, x, y, w=200, h=72, **more):
    d = {"kind": "Button", "name": name, "x": x, "y": y, "width": w, "height": h,
         "normal": picture + ".png", "pressed": picture + "P.png", "disabled": picture + "D.png"}
    d.update(more)
    return d


def image(name, picture, x, y, w, h, **more):
    d = {"kind": "ImageView", "name": name, "image": picture, "x": x, "y": y, "width": w,
         "height": h}
    d.update(more)
    return d


# --- replay review: the board in the middle, names and keep/share on the left, the
# stepping buttons on the right (auto play, again, then previous | next); back at the left.
RX = 1210
steps = [("autoPlay", "btn_autoplay", "autoPlayFocus", RX, 560),
         ("chonglai", "btn_chonglai", "chonglaiFocus", RX, 450),
         ("shangyibu", "btn_shangyibu", "shanyibuFocus", RX - 105, 340),
         ("xiayibu", "btn_xiayibu", "xiayibuFocus", RX + 105, 340)]
children = [
    {"kind": "Panel", "name": "Panel_mid", "x": 381, "y": 38, "width": 638, "height": 724},
    image("info_panel", F + "info_panel.png", 190, 520, 300, 420),
    text("nameleft", "", 190, 660, 280, 50, 30, LIGHT),
    text("nameVSLabel", "", 190, 600, 280, 50, 34, GOLD),
    text("nameright", "", 190, 540, 280, 50, 30, LIGHT),
    text("stepLabel", "", 190, 440, 280, 50, 28, LIGHT),
    button("shoucang", F + "btn_shoucang", 190, 260),
    button("shoucang2", F + "btn_shoucang2", 190, 260, visible=False),
    button("btn_share", F + "btn_share", 190, 170),
    button("fanhui", F + "btn_fanhui", 190, 80),
    image("backFocus", F + "focus_button.png", 190, 80, 224, 96, zOrder=5, visible=False),
    image("ImageView_1472", F + "notice.png", 700, 400, 320, 80, zOrder=9, children=[
        text("notice_keep", "收藏成功", 160, 40, 300, 60, 32, GOLD, tag=1260),
        text("notice_unkeep", "已取消收藏", 160, 40, 300, 60, 32, GOLD, tag=1262),
        text("notice_auto", "自动播放", 160, 40, 300, 60, 32, GOLD, tag=1263)]),
    image("fupan_chuhehanjie", F + "chuhehanjie.png", 700, 400, 600, 70, zOrder=8),
]
for name, picture, focus, x, y in steps:
    w = 200 if name in ("autoPlay", "chonglai") else 190
    children.append(button(name, F + picture, x, y, w=w))
    children.append(image(focus, F + "focus_button.png", x, y, w + 24, 96, zOrder=5,
                          visible=False))
names = ["Panel_mid", "nameleft", "nameVSLabel", "nameright", "stepLabel", "shoucang",
         "shoucang2", "btn_share", "fanhui", "backFocus", "ImageView_1472", "fupan_chuhehanjie"]
names += [s[0] for s in steps] + [s[2] for s in steps]
write(F + "fpqipu.ExportJson",
      {"kind": "Panel", "name": "root", "width": 1400, "height": 800, "children": children},
      names)

# --- the saved-games list
FRAME_H = round(590 / ((800 * 800 / 1400 - 210) / 590))
main = [
    text("label_caption", "我的收藏", 700, 740, 400, 60, 44, GOLD),
    # The screen scales the frame's height by (H x 800 / W - 210) / 590 for a W x H screen
    # (0.419 at 16:9) and moves "frame_bottom" with its top edge: both are laid out for that.
    image("image_replay", R + "list_frame.png", 200, 70, 1000, FRAME_H, anchorX=0, anchorY=0,
          scale9=True, capInsets=[40, 40, 920, 510]),
    {"kind": "ListView", "name": "lv_replay", "x": 230, "y": 90, "width": 940, "height": 550,
     "direction": "vertical", "gravity": "centerHorizontal"},
    image("frame_bottom", R + "frame_bottom.png", 700, 70 + FRAME_H, 1000, 40),
    text("label_empty", "", 700, 380, 900, 80, 36, INK),
    button("btn_return", R + "btn_return", 110, 740, 180, 70),
    image("btn_return_select", R + "button_focus.png", 110, 740, 200, 90, zOrder=5, visible=False),
    {"kind": "Button", "name": "btn_edit", "x": 1290, "y": 740, "width": 180, "height": 70,
     "normal": R + "replay_edit.png", "pressed": R + "replay_edit_sel.png"},
    image("btn_eidt_select", R + "button_focus.png", 1290, 740, 200, 90, zOrder=5, visible=False),
]
write(R + "chess_replayscene_new.ExportJson",
      {"kind": "Panel", "name": "root", "width": 1400, "height": 800, "children": main},
      ["image_replay", "lv_replay", "label_empty", "btn_return", "btn_return_select", "btn_edit",
       "btn_eidt_select", "frame_bottom"])
write(R + "chess_replayscene_sep.ExportJson",
      {"kind": "Panel", "name": "sep", "width": 940, "height": 14,
       "children": [image("sep_line", R + "sep.png", 470, 7, 940, 14)]}, [])

ITEM_NAMES = ["label_title", "label_date", "image_head_left", "image_head_right",
              "label_name_left", "label_name_right", "image_state", "btn_delete", "label_name",
              "lv_select", "delete_select"]
for colour in ("red", "black"):
    item = [
        image("item_bg", R + "item_bg_%s.png" % colour, 470, 60, 940, 120),
        text("label_title", "", 200, 85, 330, 40, 30, INK, align="left"),
        text("label_date", "", 200, 38, 330, 36, 24, "#8A5A2B", align="left"),
        {"kind": "Widget", "name": "image_head_left", "x": 450, "y": 60, "width": 80,
         "height": 80},
        text("label_name_left", "", 570, 60, 150, 40, 26, INK, align="left"),
        image("image_state", R + "win.png", 690, 60, 84, 84),
        {"kind": "Widget", "name": "image_head_right", "x": 790, "y": 60, "width": 80,
         "height": 80},
        text("label_name_right", "", 880, 60, 110, 40, 26, INK, align="left"),
        button("btn_delete", R + "btn_delete", 60, 60, 120, 56, visible=False, zOrder=3),
        text("label_name", "", 470, 60, 10, 10, 10, visible=False),
        image("lv_select", R + "item_focus.png", 470, 60, 952, 132, zOrder=6, visible=False),
        image("delete_select", R + "delete_focus.png", 60, 60, 136, 72, zOrder=6,
              visible=False),
    ]
    # Names start the rows at their left edge.
    for w in item:
        if w.get("kind") == "Text" and w.get("hAlign") == "left":
            w["anchorX"] = 0
            w["x"] -= 0
    write(R + "chess_replayscene_item_%s.ExportJson" % colour,
          {"kind": "Panel", "name": "item", "width": 940, "height": 120, "touchEnabled": True,
           "children": item}, ITEM_NAMES)
