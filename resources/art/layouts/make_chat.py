#!/usr/bin/env python3
"""Writes the layouts of the table chat (the panel, the two bubbles, the lookers' line) and
beside each the names the code looks up. Run again after changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(os.path.dirname(HERE))
CHAT = "chess_chatscene_new/"
LOOK = "chess_lookscene_new/"

with open(os.path.join(HERE, "..", "chat", "phrases.json"), encoding="utf-8") as f:
    PHRASES = json.load(f)

# Focus frame names of the phrases, first phrase first.
FRAMES = ["ImageView_599_10_1", "ImageView_599_10_0", "ImageView_599_10", "ImageView_599_9",
          "ImageView_599_8", "ImageView_599_7", "ImageView_599_6", "ImageView_599_5",
          "ImageView_599_4", "ImageView_599_3", "ImageView_599_2", "ImageView_599_1",
          "ImageView_599"]
# Widget tags of the emoticons, in the order of the emoticon table.
FACE_TAGS = [230, 231, 232, 233, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 246, 247,
             248, 249, 250, 251, 252, 255, 256, 257, 258, 259, 260, 261, 264, 265, 266, 267,
             268, 269, 270, 273, 274, 275, 276, 277, 278, 279, 281, 282, 283, 284, 285, 286,
             287, 289, 290, 291, 292, 293]
INK = "#4A2C17"


def write(name, layout, names):
    path = os.path.join(RES, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(layout, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(path + ".names", "w", encoding="utf-8") as f:
        f.write("# widget names the code looks up\n")
        for n in names:
            f.write(n + "\n")


def button(tag, name, picture, x, y):
    return {"kind": "Button", "name": name, "tag": tag, "x": x, "y": y, "width": 150,
            "height": 64, "normal": CHAT + picture + ".png", "pressed": CHAT + picture + "P.png"}


LIST_W, LIST_H, ROW_H = 690, 340, 56
phrase_items = []
for i, (text, frame) in enumerate(zip(PHRASES, FRAMES)):
    phrase_items.append({
        "kind": "Panel", "name": "phrase_%d" % (i + 1), "width": LIST_W, "height": ROW_H,
        "touchEnabled": True, "children": [
            {"kind": "ImageView", "name": "phrase_row_%d" % (i + 1), "image": CHAT + "phrase_row.png",
             "scale9": True, "capInsets": [20, 20, 160, 16], "x": LIST_W / 2, "y": ROW_H / 2,
             "width": LIST_W - 8, "height": ROW_H - 4},
            {"kind": "Text", "name": "phrase_text_%d" % (i + 1), "text": text, "fontSize": 26,
             "textColor": INK, "hAlign": "left", "vAlign": "center", "anchorX": 0, "anchorY": 0.5,
             "x": 24, "y": ROW_H / 2, "width": LIST_W - 48, "height": ROW_H,
             "areaWidth": LIST_W - 48, "areaHeight": ROW_H},
            {"kind": "ImageView", "name": frame, "image": CHAT + "phrase_focus.png", "scale9": True,
             "capInsets": [20, 20, 160, 24], "x": LIST_W / 2, "y": ROW_H / 2, "width": LIST_W - 2,
             "height": ROW_H + 4, "zOrder": 5, "visible": i == 0}]})

CELL = 69
face_items = []
rows = (len(FACE_TAGS) + 9) // 10
inner_h = rows * CELL
for i, tag in enumerate(FACE_TAGS):
    r, c = divmod(i, 10)
    face_items.append({"kind": "ImageView", "name": "face_%02d" % (i + 1), "tag": tag,
                       "image": "xitong_%02d.png" % (i + 1), "imageType": "plist",
                       "x": c * CELL + CELL / 2, "y": inner_h - r * CELL - CELL / 2,
                       "width": 46, "height": 46, "scale": 1.35, "touchEnabled": True})

panel = {"kind": "Panel", "name": "panel", "tag": 149, "x": 250, "y": -480, "width": 900,
         "height": 470, "image": CHAT + "chat_panel.png", "scale9": True,
         "capInsets": [40, 40, 820, 390], "touchEnabled": True, "children": [
             {"kind": "Panel", "name": "field_holder", "tag": 158, "x": 30, "y": 388,
              "width": 670, "height": 64, "image": CHAT + "chat_well.png", "scale9": True,
              "capInsets": [16, 16, 168, 28], "children": [
                  {"kind": "TextField", "name": "text_field", "tag": 600, "x": 335, "y": 32,
                   "width": 640, "height": 52, "areaWidth": 640, "areaHeight": 52,
                   "fontSize": 26, "textColor": INK, "placeholder": "点击输入聊天内容",
                   "maxLength": 45, "hAlign": "left", "vAlign": "center"}]},
             button(157, "btn_send", "btn_send", 800, 420),
             button(155, "btn_face", "btn_face", 100, 300),
             button(156, "btn_phrase", "btn_phrase", 100, 200),
             {"kind": "Panel", "name": "list_container", "tag": 153, "x": 190, "y": 24,
              "width": LIST_W, "height": LIST_H, "clipping": True, "children": [
                  {"kind": "ScrollView", "name": "face_list", "tag": 166, "x": 0, "y": 0,
                   "width": LIST_W, "height": LIST_H, "direction": "vertical",
                   "innerWidth": LIST_W, "innerHeight": inner_h, "children": face_items},
                  {"kind": "ListView", "name": "phrase_list", "tag": 294, "x": 0, "y": 0,
                   "width": LIST_W, "height": LIST_H, "direction": "vertical",
                   "itemsMargin": 4, "gravity": "centerHorizontal",
                   "children": phrase_items}]}]}

root = {"kind": "Panel", "name": "root", "width": 1400, "height": 800, "children": [
    # Above the panel (which hangs below the scene's origin): a touch there closes it.
    {"kind": "Panel", "name": "chat_bg", "tag": 148, "x": 0, "y": 0, "width": 1400,
     "height": 800, "touchEnabled": True},
    panel]}
write(CHAT + "liaotian.ExportJson", {"root": root}, FRAMES)


def bubble(picture):
    return {"root": {"kind": "Panel", "name": "bubble", "width": 200, "height": 110,
                     "children": [{"kind": "ImageView", "name": "bubble_bg", "tag": 542,
                                   "image": CHAT + picture, "scale9": True,
                                   "capInsets": [40, 50, 100, 30], "anchorX": 0, "anchorY": 0,
                                   "width": 200, "height": 110}]}}


write(CHAT + "chatdisplayself.ExportJson", bubble("bubble_self.png"), [])
write(CHAT + "chatdisplayother.ExportJson", bubble("bubble_other.png"), [])

write(LOOK + "chess_lookscene_lookers_talk.ExportJson", {"root": {
    "kind": "Panel", "name": "lookers_talk", "width": 640, "height": 56, "children": [
        {"kind": "ImageView", "name": "talk_bg", "image": LOOK + "lookers_talk_bg.png",
         "x": 320, "y": 28, "width": 640, "height": 56},
        {"kind": "Text", "name": "label_talk", "text": "", "fontSize": 24,
         "textColor": "#F3E3BF", "hAlign": "center", "vAlign": "top", "x": 320, "y": 28,
         "width": 600, "height": 40, "areaWidth": 600, "areaHeight": 40}]}}, ["label_talk"])
