#!/usr/bin/env python3
"""Writes the layouts of the spectator table: the table itself, one line of its chat list and
its lookers list with the header and item, with the ".names" list beside each layout. Run again
after changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = "#4A2C17"
LIGHT = "#FFF6DF"
K = "chess_lookscene_new/"
L = "chess_gameui_common/lianwang/"


def write(path, doc, names):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(full + ".names", "w", encoding="utf-8") as f:
        f.write("# widget names the code looks up\n" + "\n".join(names) + "\n")


def layout(path, children, names, w=1400, h=800, **root):
    r = {"kind": "Panel", "name": "root", "width": w, "height": h, "children": children}
    r.update(root)
    write(path, {"root": r}, names)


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


def focus(name, x, y, w, h, pic):
    return image(name, K + pic, x, y, w, h, zOrder=6, visible=False)


# The board (drawn by the scene-file root at 0.6915630 from (485, 300)) fills the top of the
# middle column; the chat sits under it. The left column holds leaving and inviting, the right
# one the two players with the seat switch between them and the lookers below.
SCALE = 0.6915630
board_x = 485 - 3 * SCALE + 319 * SCALE
board_y = 300 - 12 * SCALE + 362 * SCALE


def head(n, y):
    # y inside "panel_head" (which stands at y = 275).
    return [
        image("image_head_player%d_frame" % n, K + "head_frame.png", 1120, y, 116, 116,
              visible=False),
        panel("label_head_player%d" % n, 1120, y, 116, 116, anchorX=0.5, anchorY=0.5,
              touchEnabled=True),
        image("image_head_player%d_frameFocus" % n, K + "head_focus.png", 1120, y, 132, 132,
              zOrder=6, visible=False),
        text("label_name_player%d" % n, "", 1280, y + 22, 200, 40, 28, LIGHT, align="left"),
        image("image_level_player%d" % n, K + "level.png", 1198, y - 22, 40, 40, opacity=100,
              visible=False),
        text("label_level_player%d" % n, "", 1300, y - 22, 160, 36, 24, LIGHT, align="left"),
    ]


children = [
    image("image_chessboard", "chess_gamebg_new/chessboard.png", board_x, board_y, 638, 724,
          scale=SCALE, touchEnabled=True),
    image("qishidian", "chess_gamebg_new/qishidian.png", 0, 0, 30, 30, anchorX=0.4,
          anchorY=0.9, zOrder=2, visible=False),
    image("image_touch", K + "touch_hint.png", board_x, board_y, 360, 56, zOrder=1),
    image("image_river", K + "river.png", board_x, board_y, 360, 40, zOrder=1, visible=False),
    panel("panel_head", 0, 275, 1400, 525, children=head(1, 400) + head(2, 140)),
    button("btn_switch", K + "btn_switch", 1210, 545, 220, 76),
    focus("btn_switchFocus", 1210, 545, 236, 92, "btn_focus_220.png"),
    button("btn_look", K + "btn_look", 1170, 300, 160, 70),
    text("label_num", "0", 1290, 300, 80, 44, 30, LIGHT),
    focus("btn_lookFocus", 1170, 300, 176, 86, "btn_focus_160.png"),
    button("btn_return", K + "btn_return", 190, 700, 220, 76),
    focus("btn_returnFocus", 190, 700, 236, 92, "btn_focus_220.png"),
    button("btn_invite", K + "btn_invite", 190, 145, 220, 76),
    image("image_chatmsg_bk", K + "chatmsg_bk.png", 380, 0, 640, 275, anchorX=0, anchorY=0,
          children=[
              image("image_chatmsg_list_bk", K + "chatmsg_list_bk.png", 10, 12, 458, 250,
                    anchorX=0, anchorY=0, children=[
                        {"kind": "ListView", "name": "lv_chat", "x": 15, "y": 15,
                         "width": 428, "height": 220, "anchorX": 0, "anchorY": 0,
                         "direction": "vertical", "itemsMargin": 2, "touchEnabled": True}]),
              image("label_chat_bg", K + "chat_input.png", 554, 212, 160, 56),
              text("label_chat", "", 554, 212, 150, 50, 24, align="left", touchEnabled=True),
              button("btn_send", K + "btn_send", 554, 140, 150, 64),
              button("chat", K + "chat", 554, 62, 150, 64),
              focus("chatFocus", 554, 62, 166, 80, "btn_focus_150.png"),
          ]),
    panel("panel_out", 0, -1136, 1400, 800, touchEnabled=True, backgroundColor="#000000",
          backgroundOpacity=170, zOrder=8, children=[
              image("image_out", K + "out_hint.png", 700, -100, 420, 56),
              # Anchored so that its grid meets the pieces of the big board.
              image("image_big_chessboard", "chess_gamebg_new/chessboard.png", 700, -480, 638,
                    724, anchorX=347 / 638, anchorY=364 / 724),
          ]),
]
layout(K + "chess_lookscene_new.ExportJson", children,
       ["qishidian", "panel_head", "label_head_player1", "label_head_player2", "image_head_player1_frame",
        "image_head_player2_frame", "label_name_player1", "label_name_player2",
        "label_level_player1", "label_level_player2", "image_level_player1",
        "image_level_player2", "image_chessboard", "image_touch", "image_river", "btn_switch",
        "image_chatmsg_bk", "image_chatmsg_list_bk", "lv_chat", "btn_look", "label_num",
        "btn_invite", "btn_return", "chat", "label_chat", "btn_send", "panel_out", "image_out",
        "image_big_chessboard", "btn_returnFocus", "chatFocus", "image_head_player1_frameFocus",
        "btn_switchFocus", "image_head_player2_frameFocus", "btn_lookFocus"])

# One line of the chat list: the scene puts a rich text under "label_chat_msg".
layout(K + "chess_lookscene_chat.ExportJson",
       [panel("label_chat_msg", 0, 0, 428, 30, anchorX=0, anchorY=0)], ["label_chat_msg"],
       w=428, h=30)

# The lookers list, as the online table's, over the middle of the screen.
children = [
    panel("panel_lookers_bk", 0, 0, 1400, 800, touchEnabled=True, backgroundColor="#000000",
          backgroundOpacity=90),
    panel("panel_lookers", 515, 52, 370, 600, children=[
        image("image_bk", K + "lookers_bk.png", 185, 300, 370, 600),
        text("label_title", "旁观者", 185, 560, 300, 50, 34),
        {"kind": "ListView", "name": "lv_lookers", "x": 20, "y": 30, "width": 330,
         "height": 490, "direction": "vertical", "itemsMargin": 6,
         "gravity": "centerHorizontal"},
        text("image_empty", "暂时没有旁观者", 185, 300, 300, 50, 28, visible=False),
    ]),
]
layout(K + "chess_lookscene_lookers.ExportJson", children,
       ["panel_lookers_bk", "panel_lookers", "image_bk", "lv_lookers", "image_empty"])
state_all = button("btn_state", L + "shut_up_all", 240, 40, 180, 54)
state_all["pressed"] = L + "shut_up_all_sel.png"
state_all.pop("disabled")
layout(K + "chess_lookscene_lookers_start.ExportJson",
       [text("label_caption", "旁观人数", 55, 40, 100, 44, 24, align="left"),
        text("label_num", "0", 125, 40, 40, 44, 26),
        image("btn_state_bg", L + "lookers_btn_focus.png", 240, 40, 196, 70, zOrder=5,
              visible=False),
        state_all],
       ["label_num", "btn_state", "btn_state_bg"], w=330, h=80)
state = button("btn_state", L + "shut_up", 270, 48, 120, 54)
state["pressed"] = L + "shut_up_sel.png"
state.pop("disabled")
layout(K + "chess_lookscene_lookers_item.ExportJson",
       [image("image_item_bg", L + "lookers_item_bg.png", 165, 48, 330, 96),
        image("image_head", "defaultHead.png", 50, 48, 80, 80),
        image("image_head_bg", L + "lookers_head_focus.png", 50, 48, 100, 100, zOrder=5,
              visible=False),
        image("image_button", L + "head_frame.png", 50, 48, 80, 80, touchEnabled=True,
              opacity=0),
        text("label_name", "", 165, 62, 140, 36, 24, align="left"),
        text("label_level", "", 165, 30, 140, 32, 22, align="left"),
        image("btn_state_bg", L + "lookers_btn_focus.png", 270, 48, 136, 70, zOrder=5,
              visible=False),
        state,
        image("image_bk", L + "lookers_item_bg.png", 165, 48, 330, 96, opacity=0)],
       ["image_head", "image_head_bg", "image_button", "label_name", "label_level",
        "btn_state", "btn_state_bg", "image_bk"], w=330, h=96)
