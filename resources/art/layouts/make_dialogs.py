#!/usr/bin/env python3
"""Writes the layouts of the generic dialog, one folder per style family, and beside each the
names the dialog looks up. Run again after changing the table below."""
import json
import os

W, H = 1400, 800
DIR = "chess_gameui_common/"
PANEL = DIR + "common/dialog_panel.png"
DIM = DIR + "common/dialog_dim.png"
FOCUS = DIR + "common/focus_button.png"
CLOSE = DIR + "common/btn_close.png"
CLOSE_P = DIR + "common/btn_closeP.png"


def button(folder, name, picture, x, y, w=240, h=84):
    return {"kind": "Button", "name": name, "x": x, "y": y, "width": w, "height": h,
            "normal": DIR + folder + "/" + picture + ".png",
            "pressed": DIR + folder + "/" + picture + "P.png"}


def focus(name, x, y, w=240, h=84, visible=True):
    return {"kind": "ImageView", "name": name, "image": FOCUS, "x": x, "y": y,
            "width": w + 24, "height": h + 24, "zOrder": 5, "visible": visible}


def label(name, text, x, y, w, h, size=30, anchor=None):
    node = {"kind": "Text", "name": name, "text": text, "x": x, "y": y, "width": w,
            "height": h, "areaWidth": w, "areaHeight": h, "fontSize": size,
            "hAlign": "center", "vAlign": "center", "textColor": "#4A2C17"}
    if anchor is not None:
        node["anchorX"], node["anchorY"] = anchor
        node["hAlign"] = "left"
    return node


def close_button(x, y):
    return {"kind": "Button", "name": "comm_close", "x": x, "y": y, "width": 64, "height": 64,
            "normal": CLOSE, "pressed": CLOSE_P}


def dialog(folder, pw, ph, content, with_dim=True):
    bg1 = {"kind": "ImageView", "name": "comm_bg1", "image": PANEL, "x": W / 2, "y": H / 2,
           "width": pw, "height": ph, "touchEnabled": True, "children": content}
    children = []
    if with_dim:
        children.append({"kind": "ImageView", "name": "comm_bg2", "image": DIM, "x": W / 2,
                         "y": H / 2, "width": W, "height": H, "touchEnabled": True})
    children.append(bg1)
    return {"root": {"kind": "Panel", "name": "root", "width": W, "height": H,
                     "children": children}}


def one_button(folder, title_picture="btn_ok", pw=760, ph=420, extra=()):
    bx, by = pw / 2, 80
    return [label("comm_label1", "", pw / 2, ph / 2 + 40, pw - 120, 60),
            button(folder, "comm_btn1", title_picture, bx, by), focus("comm_select1", bx, by),
            *extra]


def two_buttons(folder, first, second, pw=760, ph=420, extra=()):
    x1, x2, by = pw / 2 - 170, pw / 2 + 170, 80
    return [label("comm_label1", "", pw / 2, ph / 2 + 40, pw - 120, 60),
            button(folder, "comm_btn1", first, x1, by), button(folder, "comm_btn2", second, x2, by),
            focus("comm_select1", x1, by), focus("comm_select2", x2, by, visible=False),
            *extra]


LAYOUTS = {
    # plain message, one button
    "tanchukuang": dialog("tanchukuang", 760, 420, one_button("tanchukuang")),
    # two-button question; the dialog swaps the pictures by its id
    "tanchukuang2": dialog("tanchukuang2", 760, 420, two_buttons(
        "tanchukuang2", "PU_button_cancel", "PU_button_ok",
        extra=[label("Label_5508", "", 380, 170, 600, 40, size=26)])),
    # toast without buttons, grows with its text
    "tanchukuang11": dialog("tanchukuang11", 640, 120, [
        label("comm_label1", "", 320, 60, 600, 60)], with_dim=False),
    # message with a close button
    "tanchukuang4": dialog("tanchukuang4", 760, 420, one_button("tanchukuang4", extra=[
        {"kind": "Button", "name": "comm_close", "x": 720, "y": 380, "width": 64, "height": 64,
         "normal": CLOSE, "pressed": CLOSE_P}])),
    # network error: back to login, or retry once the countdown ran
    "tanchukuang5": dialog("tanchukuang5", 760, 420, two_buttons(
        "tanchukuang5", "btn_relogin", "btn_retry",
        extra=[dict(label("time_label", "", 550, 160, 80, 56, size=40), visible=False, textColor="#B3261E")])),
    # message with a countdown in brackets
    "tanchukuang7": dialog("tanchukuang7", 760, 420, one_button("tanchukuang7", "btn_cancel")),
    # spectators' game over: "对局结束，" winner middle loser in one row
    "tanchukuang6": dialog("tanchukuang6", 760, 420, [
        {"kind": "Panel", "name": "result_row", "x": 80, "y": 230, "width": 600, "height": 60,
         "children": [label("comm_label1", "", 0, 0, 150, 40, anchor=(0, 0)),
                      label("win_label", "", 150, 0, 150, 40, anchor=(0, 0)),
                      label("middle_label", "", 300, 0, 150, 40, anchor=(0, 0)),
                      label("lose_label", "", 450, 0, 150, 40, anchor=(0, 0))]},
        button("tanchukuang6", "comm_btn1", "btn_ok", 380, 80),
        focus("comm_select1", 380, 80)]),
    # three texts
    "tanchukuang8": dialog("tanchukuang8", 760, 480, two_buttons(
        "tanchukuang8", "btn_later", "btn_update", ph=480, extra=[
            label("comm_label2", "", 380, 250, 640, 40, size=26),
            label("comm_label3", "", 380, 200, 640, 40, size=26),
            close_button(720, 440)])),
    # the mandatory update prompt: exit the game, or update (its close widget stays hidden)
    "tanchukuang9": dialog("tanchukuang9", 760, 420, two_buttons(
        "tanchukuang9", "btn_exit", "btn_update", extra=[close_button(720, 380)])),
    # text in the fourth label; the close widget confirms
    "tanchukuang10": dialog("tanchukuang10", 760, 420, [
        label("comm_label4", "", 380, 250, 640, 120),
        {"kind": "Button", "name": "comm_close", "x": 720, "y": 380, "width": 64, "height": 64,
         "normal": CLOSE, "pressed": CLOSE_P},
        button("tanchukuang10", "comm_btn1", "btn_ok", 380, 80),
        focus("comm_select1", 380, 80)]),
    "tanchukuang12": dialog("tanchukuang12", 760, 420, one_button("tanchukuang12")),
    # remote-control tips
    "tanchukuangtvtips": dialog("tanchukuangtvtips", 900, 500, one_button(
        "tanchukuangtvtips", "btn_known", pw=900, ph=500, extra=[
            label("comm_label2", "方向键移动焦点，确认键选择，返回键返回", 450, 170, 800, 40,
                  size=26)])),
}

LOOKED_UP = ["comm_btn1", "comm_btn2", "comm_btn3", "comm_btn4", "comm_bg1", "comm_bg2",
             "comm_label1", "comm_label2", "comm_label3", "comm_label4", "time_label",
             "Label_5508", "comm_close", "comm_select1", "comm_select2", "win_label",
             "middle_label", "lose_label"]


def names(node, out):
    if node.get("name"):
        out.add(node["name"])
    for c in node.get("children", []):
        names(c, out)


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "chess_gameui_common")
    for folder, layout in LAYOUTS.items():
        os.makedirs(os.path.join(here, folder), exist_ok=True)
        with open(os.path.join(here, folder, folder + ".ExportJson"), "w", encoding="utf-8") as f:
            json.dump(layout, f, ensure_ascii=False, indent=1)
            f.write("\n")
        present = set()
        names(layout["root"], present)
        with open(os.path.join(here, folder, folder + ".ExportJson.names"), "w", encoding="utf-8") as f:
            for n in LOOKED_UP:
                if n in present:
                    f.write(n + "\n")


if __name__ == "__main__":
    main()
