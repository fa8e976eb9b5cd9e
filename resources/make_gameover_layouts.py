#!/usr/bin/env python3
"""Writes the layouts of the online game-over panels (timed room, friend table, rating room),
their share cards and the single-player share screens, with the ".names" list beside each.
Run again after changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#4A2C17"
RED = "#B3141B"
LIGHT = "#FFF6DF"
C = "chess_gameover_common/"
N = "chess_gameover_new/"


def w(kind, name, x, y, width, height, **more):
    d = {"kind": kind, "name": name, "x": x, "y": y, "width": width, "height": height}
    d.update(more)
    return d


def image(name, pic, x, y, width, height, **more):
    return w("ImageView", name, x, y, width, height, image=pic, **more)


def label(name, s, x, y, width, height, size, colour=INK, **more):
    return w("Text", name, x, y, width, height, text=s, areaWidth=width, areaHeight=height,
             fontSize=size, textColor=colour, hAlign=more.pop("align", "center"),
             vAlign="center", **more)


def button(name, pic, x, y, width=220, height=84, suffixes=("", "P", "D"), **more):
    return w("Button", name, x, y, width, height, normal=pic + suffixes[0] + ".png",
             pressed=pic + suffixes[1] + ".png", disabled=pic + suffixes[2] + ".png", **more)


def panel(name, x, y, width, height, children, **more):
    return w("Panel", name, x, y, width, height, children=children, **more)


def write(path, children, names):
    doc = {"root": {"kind": "Panel", "name": "root", "width": 1400, "height": 800,
                    "children": children}}
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(full.rsplit(".", 1)[0] + ".names", "w", encoding="utf-8") as f:
        f.write("\n".join(names) + "\n")


def frame(name, x, y, visible=True):
    return image(name, N + "btn_close_focus.png", x, y, 236, 100, zOrder=3, visible=visible)


# The game-over panels: the board picture on the left, the title across the top, the result
# on the right, the buttons below it.
BACK = [image("dim", N + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
        image("panel", N + "panel.png", 700, 400, 1160, 660)]
BOARD = [image("board_frame", N + "board_frame.png", 330, 370, 330, 370, zOrder=1),
         image("image_chessboard", "chess_gamebg_new/chessboard.png", 330, 370, 300, 340,
               zOrder=2)]
BUTTONS = [button("btn_close", N + "btn_close", 740, 190, zOrder=2),
           button("btn_save", N + "btn_save", 980, 190, zOrder=2),
           frame("close_select", 740, 190),
           frame("save_select", 980, 190, False),
           button("btn_close2", N + "btn_close", 740, 190, visible=False),
           button("btn_save2", N + "btn_save", 980, 190, visible=False)]
CLOSE3 = [button("btn_close3", N + "btn_close", 860, 190, zOrder=2, visible=False),
          frame("btn_close3_select", 860, 190, False)]
BUTTON_NAMES = ["btn_close", "btn_close2", "btn_save", "btn_save2", "save_select",
                "close_select"]
# The title row spans the whole width, so that the panels can centre it on the visible width.
NUM = w("TextAtlas", "image_num", 560, 50, 128, 90, anchorX=0, text="1",
        charMap=C + "streak_num.png", itemWidth=64, itemHeight=90, startChar="0", visible=False)
# The title takes the size of its picture, so that the row is centred on what is drawn.
RESULT = image("image_result", C + "result_text_lose.png", 620, 50, 200, 90, anchorX=0,
               ignoreSize=True, visible=False)


def title_panel(*more):
    return panel("Panel_title", 0, 560, 1400, 100, [NUM, RESULT] + list(more), zOrder=3)


LIGHT_IMAGE = image("image_light", C + "light.png", 700, 610, 240, 240, zOrder=1)

write(N + "commgameover.ExportJson",
      BACK + BOARD + [LIGHT_IMAGE, title_panel(),
                      label("label_result", "", 860, 470, 600, 56, 38, RED, zOrder=2),
                      label("label_score", "", 860, 370, 600, 72, 56, INK, zOrder=2)]
      + BUTTONS + CLOSE3,
      ["image_light", "image_num", "image_result", "label_result", "label_score",
       "image_chessboard", "btn_close3", "btn_close3_select", "Panel_title"] + BUTTON_NAMES)


def head(name, x):
    return panel(name, x - 40, 410, 80, 80, [], zOrder=3)


write(N + "frigameover.ExportJson",
      BACK + BOARD + [
          LIGHT_IMAGE,
          image("image_vs_bg", N + "vs_bg.png", 860, 450, 200, 200, zOrder=2),
          image("image_vs", N + "vs.png", 860, 450, 160, 110, zOrder=3),
          image("image_my_result", C + "fri_win.png", 690, 600, 110, 110, zOrder=3,
                visible=False),
          image("image_other_result", C + "fri_lose.png", 1030, 600, 110, 110, zOrder=3,
                visible=False),
          head("image_my_head", 690), head("image_other_head", 1030),
          label("la_my_nick", "", 690, 350, 280, 44, 28, zOrder=3),
          label("la_other_nick", "", 1030, 350, 280, 44, 28, zOrder=3)] + BUTTONS,
      ["image_light", "image_vs", "image_vs_bg", "image_my_result", "image_other_result",
       "image_my_head", "image_other_head", "la_my_nick", "la_other_nick",
       "image_chessboard"] + BUTTON_NAMES)

YEYU = image("image_yeyu", N + "image_yeyu.png", 500, 50, 130, 90, anchorX=0, visible=False)
JI = image("image_ji", N + "image_ji.png", 760, 50, 70, 90, anchorX=0, visible=False)
LEVEL_BAR = [
    label("label_min", "", 640, 410, 200, 40, 26, zOrder=2),
    label("label_max", "", 1080, 410, 200, 40, 26, zOrder=2),
    panel("slider_level", 630, 340, 460, 30, [
        image("bar", N + "level_fill.png", 0, 0, 460, 30, anchorX=0, anchorY=0),
        image("cursor", N + "vs_bg.png", 0, 15, 30, 30)],
          image=N + "level_groove.png", zOrder=2),
    label("label_lead", "已领先全国棋手", 800, 270, 300, 40, 28, zOrder=2),
    label("label_percent", "", 1010, 270, 160, 44, 34, RED, zOrder=2),
]
write(N + "qiligameover.ExportJson",
      BACK + BOARD + [LIGHT_IMAGE, title_panel(YEYU, JI)] + LEVEL_BAR + BUTTONS + CLOSE3,
      ["image_light", "image_num", "image_result", "image_yeyu", "image_ji", "label_min",
       "label_max", "slider_level", "label_percent", "label_lead", "image_chessboard",
       "btn_close3", "btn_close3_select", "Panel_title"] + BUTTON_NAMES)


# --- share cards: the card over the stretched background (added by the scene), the share
# buttons below it and, in their place during a capture, my head, name and level.
def bottoms(rank_name="rank"):
    return [
        panel("Panel_bottom", 100, 40, 1200, 120, [
            button("btn_friend", C + "button_pim_fri_", 300, 60, 260, 84, ("F", "P", "G")),
            button("btn_circle", C + "button_pim_circle_", 600, 60, 260, 84, ("F", "P", "G")),
            button("btn_close", N + "btn_share_close", 900, 60)], zOrder=4),
        panel("Panel_bottom2", 100, 40, 1200, 120, [
            image("image_bottom_bg", N + "bottom_bg.png", 600, 60, 1200, 120),
            panel("image_head", 360, 20, 80, 80, []),
            label("nick", "", 600, 80, 300, 40, 30, LIGHT, align="left"),
            label(rank_name, "", 600, 36, 300, 36, 26, "#F3D27A", align="left")],
              zOrder=4, visible=False)]


BOTTOM_NAMES = ["Panel_bottom", "Panel_bottom2", "btn_friend", "btn_circle", "btn_close",
                "image_head", "nick"]
CARD = [image("card", N + "card.png", 700, 450, 1200, 560)]
CARD_BOARD = [image("board_frame", N + "board_frame.png", 320, 450, 330, 370, zOrder=1),
              image("image_chessboard", "chess_gamebg_new/chessboard.png", 320, 450, 300, 340,
                    zOrder=2)]


def card_title(*more):
    return panel("Panel_title", 0, 595, 1400, 100, [NUM, RESULT] + list(more), zOrder=3)


write(N + "commshare.ExportJson",
      CARD + CARD_BOARD + [card_title(),
                           label("label_result", "", 860, 530, 600, 56, 38, RED, zOrder=2),
                           label("label_score", "", 860, 440, 600, 72, 56, INK, zOrder=2)]
      + bottoms("level"),
      ["image_num", "image_result", "label_result", "label_score", "image_chessboard",
       "Panel_title", "level"] + BOTTOM_NAMES)
write(N + "frishare.ExportJson",
      CARD + [image("image_vs_bg", N + "vs_bg.png", 700, 460, 200, 200, zOrder=2),
              image("image_vs", N + "vs.png", 700, 460, 160, 110, zOrder=3),
              image("image_my_result", C + "fri_win.png", 440, 610, 110, 110, zOrder=3,
                    visible=False),
              image("image_other_result", C + "fri_lose.png", 960, 610, 110, 110, zOrder=3,
                    visible=False),
              panel("image_my_head", 400, 420, 80, 80, [], zOrder=3),
              panel("image_other_head", 920, 420, 80, 80, [], zOrder=3),
              label("la_my_nick", "", 440, 360, 300, 44, 30, zOrder=3),
              label("la_other_nick", "", 960, 360, 300, 44, 30, zOrder=3)] + bottoms("level"),
      ["image_vs", "image_vs_bg", "image_my_result", "image_other_result", "image_my_head",
       "image_other_head", "la_my_nick", "la_other_nick", "level"] + BOTTOM_NAMES)
write(N + "qilishare.ExportJson",
      CARD + [card_title(YEYU, JI),
              label("label_min", "", 480, 480, 200, 40, 26, zOrder=2),
              label("label_max", "", 920, 480, 200, 40, 26, zOrder=2),
              panel("slider_level", 470, 410, 460, 30, [
                  image("bar", N + "level_fill.png", 0, 0, 460, 30, anchorX=0, anchorY=0)],
                    image=N + "level_groove.png", zOrder=2),
              label("label_lead", "已领先全国棋手", 640, 340, 300, 40, 28, zOrder=2),
              label("label_percent", "", 850, 340, 160, 44, 34, RED, zOrder=2)]
      + bottoms("level"),
      ["image_num", "image_result", "image_yeyu", "image_ji", "label_min", "label_max",
       "slider_level", "label_percent", "Panel_title", "level"] + BOTTOM_NAMES)

# --- single-player share screens
STARS = [image("star%d" % (i + 1), "star_empty.png", 560 + 140 * i, 470, 100, 100,
               imageType="plist", zOrder=3, visible=False) for i in range(3)]
write("chess_singlegameover_new/singlegameshare.ExportJson",
      CARD + [image("light", C + "light.png", 360, 470, 420, 420, zOrder=1, visible=False),
              image("role", C + "RO_lv0.png", 360, 470, 260, 300, zOrder=2, visible=False),
              image("title", C + "share_title.png", 700, 650, 420, 100, zOrder=3,
                    visible=False),
              label("label_title", "", 840, 580, 620, 56, 40, INK, zOrder=3)] + STARS
      + [image("pass", C + "pass.png", 1080, 360, 200, 200, zOrder=3, visible=False)]
      + bottoms(),
      ["light", "title", "label_title", "star1", "star2", "star3", "role", "pass",
       "rank"] + BOTTOM_NAMES)
write("chess_piecesgameover_new/piecesgameshare.ExportJson",
      CARD + [image("board_frame", N + "board_frame.png", 420, 450, 330, 370, zOrder=1),
              image("image_chessboard", "chess_gamebg_new/chessboard.png", 420, 450, 300, 340,
                    zOrder=2, visible=False),
              image("image_result", "chess_piecesgameover_new/result_text_endgame.png", 900,
                    560, 300, 90, zOrder=3, visible=False),
              label("label_levelname", "", 900, 430, 520, 56, 36, RED, zOrder=3)] + bottoms(),
      ["image_chessboard", "image_result", "label_levelname", "rank"] + BOTTOM_NAMES)
