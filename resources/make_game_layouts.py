#!/usr/bin/env python3
"""Writes the layouts, scene files and armature descriptions of the splash, login, difficulty,
free-play table and result screens, with the ".names" list beside each layout. Run again after
changing the tables below."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = "#4A2C17"
LIGHT = "#FFF6DF"
GOLD = "#F3D27A"


def write(path, doc):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def layout(path, children, names, **root):
    r = {"kind": "Panel", "name": "root", "width": 1400, "height": 800, "children": children}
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


# --- login screen: positions 0, 1, 2 from the top
L = "chess_loginscene_new/"
login_rows = [("login_guest", "btn_guest", 520), ("login_pim", "btn_pim", 400),
              ("login_sv", "btn_sv", 280)]
children = [panel("login_bg_panel", 0, 0, 1400, 800),
            panel("login_select_panel", 800, 200, 420, 400)]
for name, pic, y in login_rows:
    children.append(button(name, L + pic, 1010, y, 380, 92))
for name, _, y in login_rows:
    children.append(image(name + "_select", L + "btn_pim_focus.png", 1010, y, 396, 108,
                          zOrder=5, visible=False))
children.append(text("loginLabel", "", 700, 250, 600, 50, 30, LIGHT, visible=False))
children.append(text("login_hint", "↑ ↓ 选择　OK 确定", 1010, 160, 420, 40, 26, GOLD))
layout(L + "chess_loginscene_new.ExportJson", children,
       [n for n, _, _ in login_rows] + [n + "_select" for n, _, _ in login_rows] +
       ["login_select_panel", "login_bg_panel", "loginLabel"])

# --- difficulty screen
S = "chess_singleSelectScene_new/"
children = [image("select_panel", S + "panel.png", 760, 400, 520, 640),
            text("select_title", "人机对战 · 选择难度", 760, 670, 480, 60, 40)]
levels = []
for i in range(1, 6):
    y = 580 - 100 * (i - 1)
    children.append(button("level%dBtn" % i, S + "level%d" % i, 760, y, 340, 84))
    children.append(image("level%dBtnSelect" % i, S + "level1_focus.png", 760, y, 356, 100,
                          zOrder=5, visible=False))
    levels += ["level%dBtn" % i, "level%dBtnSelect" % i]
children.append(button("backbtn", S + "back", 220, 700, 200, 80))
children.append(image("backbtnSelect", S + "back_focus.png", 220, 700, 216, 96, zOrder=5,
                      visible=False))
layout(S + "chess_singleSelectScene_new.ExportJson", children,
       levels + ["backbtn", "backbtnSelect"])

# --- free-play table
E = "chess_energyScene_new/"
G = "chess_singleGameScene_new/"
BX, BY, BW, BH = 381, 38, 638, 724
mid_buttons = [button(n, G + pic, 0, 0, 280, 92, positionType="percent", percentX=0.5,
                      percentY=0.5) for n, pic in (("beginBtn", "begin"), ("newBtn", "new"),
                                                    ("new2Btn", "again"), ("nextBtn", "next"))]
children = [
    panel("Panel_mid", BX, BY, BW, BH, children=mid_buttons),
    panel("qipan", BX, BY, BW, BH),
    image("qishidian", "chess_gamebg_new/qishidian.png", 0, 0, 30, 30, anchorX=0.4, anchorY=0.9,
          zOrder=2),
    # the engine, black, on the left
    image("side_other", G + "side_panel.png", 190, 400, 300, 640),
    image("head_other", G + "head_frame.png", 190, 610, 116, 116, touchEnabled=True),
    text("side_other_colour", "黑方 · 电脑", 190, 520, 260, 40, 26),
    text("guannum", "", 190, 470, 260, 50, 34, "#B3141B"),
    text("aiThinking", "思考中…", 190, 400, 260, 44, 30, "#B3141B", visible=False),
    button("meunBtn", G + "menu", 190, 150, 200, 80),
    image("menuFocus", G + "menu_focus.png", 190, 150, 216, 96, zOrder=5, visible=False),
    # me, red, on the right
    image("side_me", G + "side_panel.png", 1210, 400, 300, 640),
    image("head_me", G + "head_frame.png", 1210, 610, 116, 116, touchEnabled=True),
    image("head_meFocus", G + "head_focus.png", 1210, 610, 132, 132, zOrder=6, visible=False),
    text("side_me_colour", "红方 · 我", 1210, 520, 260, 40, 26),
    text("userInfo_me_lv", "", 1210, 460, 260, 44, 32),
    text("userInfo_me_jf", "", 1210, 400, 260, 44, 32),
    text("userInfo_me_sl", "", 1210, 340, 260, 44, 32),
    text("phoneTime", "", 1210, 150, 200, 50, 40, TEXT),
    image("chackTip", G + "chackTip.png", 700, 400, 420, 90, visible=False),
    image("beginFocus", G + "begin_focus.png", 700, 400, 300, 112, visible=False),
    panel("Panel_menu_bg", 0, 0, 1400, 800, touchEnabled=False),
    # the campaign's own: the hero's name, my energy, the level's players, the record button
    text("guanname", "", 190, 430, 260, 40, 28, visible=False),
    image("fireImage", E + "energy.png", 1140, 290, 44, 44),
    text("numberLabel", "", 1230, 290, 120, 44, 32, "#B3141B", align="left"),
    text("timerLabel", "00:00", 1230, 250, 120, 36, 24, visible=False),
    image("mapFirleImage", G + "fire.png", 1140, 230, 40, 40, visible=False),
    image("mapNoFireNewImage", G + "nofire.png", 1140, 230, 40, 40, visible=False),
    text("numberfireLabel", "", 1230, 230, 140, 40, 26, "#B3141B", align="left", visible=False),
    text("numberLowLabel", "", 1230, 230, 140, 40, 26, align="left", visible=False),
    button("btn_pass", G + "pass", 190, 250, 200, 80, visible=False),
    image("btn_passFocus", G + "pass_focus.png", 190, 250, 216, 96, zOrder=5, visible=False),
    button("btn_help", G + "pass", 190, 250, 200, 80, visible=False),
]
layout(G + "singleGame.ExportJson", children,
       ["Panel_mid", "qipan", "qishidian", "head_other", "head_me", "head_meFocus", "menuFocus",
        "meunBtn", "guannum", "userInfo_me_lv", "userInfo_me_jf", "userInfo_me_sl", "phoneTime",
        "beginBtn", "newBtn", "new2Btn", "nextBtn", "chackTip", "beginFocus", "Panel_menu_bg",
        "aiThinking", "guanname", "fireImage", "numberLabel", "timerLabel", "mapFirleImage",
        "mapNoFireNewImage", "numberfireLabel", "numberLowLabel", "btn_pass", "btn_passFocus",
        "btn_help"])

# --- table menu
M = "chess_danjiGameScene_new/"
children = [image("menu_panel", M + "menu_bg.png", 700, 400, 620, 170, touchEnabled=True)]
for i, (name, pic) in enumerate((("regretBtn", "regret"), ("againBtn", "again"),
                                 ("leaveBtn", "leave"))):
    x = 520 + 180 * i
    children.append(button(name, M + pic, x, 400, 170, 76))
    children.append(image(name + "_select", M + "regret_focus.png", x, 400, 186, 92, zOrder=5,
                          visible=False))
children.append(image("shuzibg", M + "shuzibg.png", 590, 432, 40, 40, zOrder=6))
children.append(text("shuziinfo", "", 590, 432, 40, 40, 26, LIGHT, zOrder=7))
layout(M + "danjigamemenu.ExportJson", children,
       ["shuzibg", "shuziinfo", "leaveBtn", "regretBtn", "againBtn", "leaveBtn_select",
        "regretBtn_select", "againBtn_select"], touchEnabled=True)
# the campaign table's menu: the same entries
layout("chess_singleMenuScene_new/singlegamemenu.ExportJson", children,
       ["shuzibg", "shuziinfo", "leaveBtn", "regretBtn", "againBtn", "leaveBtn_select",
        "regretBtn_select", "againBtn_select"], touchEnabled=True)

# --- result panel
O = "chess_piecesgameover_new/"
children = [
    image("dim", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
    image("panel", O + "panel.png", 700, 400, 640, 460),
    image("image_light", "chess_gameover_common/light.png", 700, 540, 400, 400, zOrder=1),
    image("image_result", "chess_gameover_common/result_text_lose.png", 700, 540, 200, 90,
          zOrder=2),
    text("label_vs", "对手", 700, 460, 300, 40, 26, zOrder=2),
    text("label_levelname", "", 700, 410, 400, 56, 40, "#B3141B", zOrder=2),
    text("label_reason", "", 700, 340, 560, 44, 28, zOrder=2, visible=False),
    button("btn_close", O + "close", 590, 260, 220, 84, zOrder=2),
    button("btn_save", O + "save", 810, 260, 220, 84, zOrder=2),
    image("close_select", O + "close_focus.png", 590, 260, 236, 100, zOrder=3),
    image("save_select", O + "close_focus.png", 810, 260, 236, 100, zOrder=3, visible=False),
    button("btn_close2", O + "close", 700, 260, 220, 84, zOrder=2, visible=False),
    button("btn_close3", O + "close", 810, 180, 220, 84, visible=False),
    button("btn_rechallenge", O + "again", 810, 260, 220, 84, zOrder=2, visible=False),
    button("btn_save2", O + "save", 700, 180, 220, 84, visible=False),
    button("btn_share", O + "save", 700, 180, 220, 84, visible=False),
    button("btn_help", O + "save", 700, 180, 220, 84, visible=False),
    button("btn_share1", O + "save", 700, 180, 220, 84, visible=False),
    button("btn_share2", O + "save", 700, 180, 220, 84, visible=False),
    image("btn_close3_select", O + "close_focus.png", 700, 260, 236, 100, zOrder=3,
          visible=False),
]
layout(O + "piecesgameover.ExportJson", children,
       ["btn_close", "btn_close2", "btn_close3", "btn_rechallenge", "btn_save", "btn_save2",
        "save_select", "close_select", "image_result", "image_light", "label_levelname",
        "label_reason", "btn_share", "btn_help", "btn_share1", "btn_share2",
        "btn_close3_select"])

# --- result of an ordinary campaign level: the hero on the left, title and stars on the
# right, the buttons in a row below both
R = "chess_singlegameover_new/"
children = [
    image("dim", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
    image("panel", O + "panel.png", 700, 400, 1000, 600),
    panel("role_bg_mid", 250, 300, 300, 350, zOrder=2),
    panel("title", 560, 530, 600, 70, zOrder=2, children=[
        text("label_title", "", 300, 35, 600, 70, 40, "#B3141B")]),
    image("light", "chess_gameover_common/light.png", 860, 400, 360, 360, zOrder=1),
    image("star1", "gameover_stars/star_empty.png", 740, 400, 100, 100, zOrder=3,
          visible=False),
    image("star2", "gameover_stars/star_empty.png", 860, 420, 100, 100, zOrder=3,
          visible=False),
    image("star3", "gameover_stars/star_empty.png", 980, 400, 100, 100, zOrder=3,
          visible=False),
    image("failedBg", "chess_gameover_common/light.png", 860, 400, 300, 300, zOrder=1,
          visible=False),
    image("failed", "chess_gameover_common/result_text_lose.png", 860, 410, 200, 90,
          zOrder=3, visible=False),
    button("close", O + "close", 460, 170, 220, 84, zOrder=2),
    button("close2", O + "close", 460, 170, 220, 84, zOrder=2),
    button("rechallenge", O + "again", 700, 170, 220, 84, zOrder=2),
    button("save", O + "save", 700, 170, 220, 84, zOrder=2),
    button("save2", O + "save", 700, 170, 220, 84, zOrder=2),
    button("save3", O + "save", 940, 170, 220, 84, zOrder=2),
    button("share", R + "share", 940, 170, 220, 84, zOrder=2),
    image("focus_frame", O + "close_focus.png", 460, 170, 236, 100, zOrder=4, visible=False),
]
layout(R + "singlegameover.ExportJson", children,
       ["share", "save", "save2", "save3", "close", "close2", "rechallenge", "light", "star1",
        "star2", "star3", "failedBg", "failed", "title", "label_title", "role_bg_mid",
        "focus_frame"])

# --- armatures
def bone(name, frames, x=0, y=0, z=0):
    return {"name": name, "x": x, "y": y, "z": z, "displays": [{"frame": f} for f in frames]}


def kf(frame, **v):
    v["frame"] = frame
    return v


def arm(name, bones, movements):
    return {"name": name, "fps": 60, "bones": bones, "movements": movements}


PIECE_BONES = {"body": [kf(0), kf(20)]}
pieces = []
for code in list(range(8, 15)) + list(range(16, 23)):
    pieces.append(arm("xq%d" % code, [bone("body", ["xq%d.png" % code])], [
        {"name": "qizi", "duration": 30, "bones": {
            "body": [kf(0), kf(10, scale=1.12), kf(20, scale=1.04), kf(30, scale=1.06)]}},
        {"name": "chizi", "duration": 20, "bones": {
            "body": [kf(0, scale=1.3), kf(10, scale=0.94), kf(20, scale=1)]}},
        {"name": "luozi", "duration": 12, "bones": {
            "body": [kf(0, scale=1.12), kf(12, scale=1)]}}]))
pieces.append(arm("xq_shadow", [bone("shadow", ["xq_shadow.png"], x=1, y=-2)], [
    {"name": "qizi_hadow", "duration": 30, "bones": {
        "shadow": [kf(0, x=1, y=-2), kf(10, x=5, y=-8, scale=1.08), kf(30, x=4, y=-6)]}},
    {"name": "chizi_shadow", "duration": 20, "bones": {
        "shadow": [kf(0, x=6, y=-9, scale=1.2), kf(20, x=1, y=-2)]}},
    {"name": "luozi_shadow", "duration": 12, "bones": {
        "shadow": [kf(0, x=4, y=-6), kf(12, x=1, y=-2)]}}]))
pieces.append(arm("xq_effect", [bone("ring", ["xq_select.png"])], [
    {"name": "qizi", "duration": 30, "bones": {
        "ring": [kf(0, display=-1), kf(1, display=0, scale=1.2, opacity=120),
                 kf(12, display=0, scale=1.04), kf(30, display=0, scale=1.06)]}},
    {"name": "chizi", "duration": 20, "bones": {
        "ring": [kf(0, display=0, scale=1.0, opacity=255), kf(20, display=0, scale=1.7,
                                                              opacity=0)]}},
    {"name": "luozi", "duration": 12, "bones": {
        "ring": [kf(0, display=0, scale=1.0, opacity=200), kf(12, display=0, scale=1.3,
                                                              opacity=0)]}}]))
write("chess_animation_new/xq_pieces/xq_pieces.ExportJson", {"armatures": pieces})

actions = [
    arm("kaiju", [bone("ribbon", ["kaiju_ribbon.png"])], [
        {"name": "kaiju", "duration": 50, "bones": {
            "ribbon": [kf(0, scale=0.3, opacity=0), kf(12, scale=1.1), kf(18, scale=1),
                       kf(40, scale=1), kf(50, scale=1.05, opacity=0)]}}]),
    arm("jiangjun", [bone("seal", ["jiangjun_seal.png"])], [
        {"name": "jiangjun", "duration": 45, "bones": {
            "seal": [kf(0, scale=2.0, opacity=0), kf(10, scale=0.95), kf(15, scale=1),
                     kf(35, scale=1), kf(45, opacity=0)]}}]),
    arm("chizi", [bone("burst", ["chizi_burst.png"])], [
        {"name": "chizi", "duration": 24, "bones": {
            "burst": [kf(0, scale=0.4), kf(24, scale=1.4, opacity=0)]}}]),
    # Put 17 px above its square: the ring's centre comes back down onto the point.
    arm("lastmove", [bone("ring", ["lastmove_ring.png"], y=-17)], [
        {"name": "play", "duration": 120, "loop": True, "bones": {
            "ring": [kf(0, y=-17, rotation=0), kf(120, y=-17, rotation=360)]}}]),
]
write("chess_animation_new/game_actions/game_actions.ExportJson", {"armatures": actions})

PIECE_FILES = [{"image": "chess_pieces/pieces.png", "plist": "chess_pieces/pieces.plist",
                "description": "chess_animation_new/xq_pieces/xq_pieces.ExportJson"}]
ACTION_FILES = [{"image": "chess_animation_new/game_actions/game_actions0.png",
                 "plist": "chess_animation_new/game_actions/game_actions0.plist",
                 "description": "chess_animation_new/game_actions/game_actions.ExportJson"}]

SLOTS = [(14, 10014), (14, 10027), (14, 10028), (14, 10029), (14, 10030), (13, 10017),
         (13, 10026), (12, 10015), (12, 10103), (11, 10016), (11, 10025), (10, 10020),
         (10, 10023), (9, 10018), (9, 10022), (8, 10019), (22, 10012), (22, 10036), (22, 10037),
         (22, 10038), (22, 10102), (21, 10009), (21, 10035), (20, 10007), (20, 10034),
         (19, 10008), (19, 10033), (18, 10011), (18, 10031), (17, 10010), (17, 10032),
         (16, 10006)]


def node(name, tag, z, armature, files):
    return {"name": name, "tag": tag, "zOrder": z, "children": [],
            "components": [{"kind": "Armature", "name": armature, "files": files}]}


board = [node("lastmove", 10179, 2, "lastmove", ACTION_FILES)]
for slot, (code, tag) in enumerate(SLOTS):
    shadow = 10021 if slot == 0 else 10070 + slot
    effect = 10013 if slot == 0 else 10039 + slot
    board.append(node("piece%d" % slot, tag, 5, "xq%d" % code, PIECE_FILES))
    board.append(node("effect%d" % slot, effect, 4, "xq_effect", PIECE_FILES))
    board.append(node("shadow%d" % slot, shadow, 3, "xq_shadow", PIECE_FILES))
write("chess_gamescene_common/game.json", {"scene": {"name": "board", "children": board}})

overlay = [node("kaiju", 10138, 5, "kaiju", ACTION_FILES),
           node("check_engine", 10169, 5, "jiangjun", ACTION_FILES),
           node("check_player", 10170, 5, "jiangjun", ACTION_FILES),
           node("capture", 10309, 4, "chizi", ACTION_FILES),
           node("capture_spare", 10310, 4, "chizi", ACTION_FILES)]
write("chess_gamescene_common/game_ex.json", {"scene": {"name": "overlay", "children": overlay}})

# --- energy notices
E = "chess_energyScene_new/"
children = [
    panel("background", 700, 400, 1400, 800, anchorX=0.5, anchorY=0.5),
    panel("Panel_1500", 700, 400, 300, 140, anchorX=0.5, anchorY=0.5, children=[
        image("energy_bg", E + "info_bg.png", 150, 70, 300, 140),
        image("energy_icon", E + "energy.png", 90, 70, 64, 64, zOrder=1),
        text("energyLabel", "-1", 190, 70, 120, 80, 60, "#B3141B", zOrder=1),
    ]),
]
layout(E + "singleEnergyInfo.ExportJson", children, ["background", "Panel_1500", "energyLabel"])

children = [
    image("background", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
    panel("Panel_1500", 700, 400, 640, 400, anchorX=0.5, anchorY=0.5, children=[
        image("tips_bg", O + "panel.png", 320, 200, 640, 400),
        text("tipsLabel", "", 320, 270, 540, 150, 30, zOrder=1),
        {"kind": "CheckBox", "name": "nomoretips", "x": 200, "y": 160, "width": 44,
         "height": 44, "background": E + "box.png", "backgroundSelected": E + "box.png",
         "cross": E + "tick.png", "backgroundDisabled": E + "box.png",
         "crossDisabled": E + "tick.png", "zOrder": 1, "touchEnabled": True},
        text("Label_1607", "不再提示", 300, 160, 140, 44, 28, align="left", zOrder=1),
        button("cancelBtn", E + "cancel", 190, 70, 200, 76, zOrder=1),
        button("sureBtn", E + "sure", 450, 70, 200, 76, zOrder=1),
    ]),
]
layout(E + "energyTips.ExportJson", children,
       ["background", "Panel_1500", "tipsLabel", "nomoretips", "Label_1607", "cancelBtn",
        "sureBtn"])

children = [
    image("background", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
    panel("Panel_1500", 700, 400, 640, 360, anchorX=0.5, anchorY=0.5, children=[
        image("give_bg", O + "panel.png", 320, 180, 640, 360),
        text("tipsLabel", "", 320, 220, 540, 150, 30, zOrder=1),
        button("sureBtn", E + "sure", 320, 70, 200, 76, zOrder=1),
    ]),
]
layout(E + "giveEnergy.ExportJson", children, ["background", "Panel_1500", "tipsLabel", "sureBtn"])

# --- hint notice of a puzzle level
N = "chess_piecesNotice_new/"
children = [
    image("image_bg", G + "dim.png", 700, 400, 1400, 800, touchEnabled=True),
    panel("panel", 700, 400, 640, 440, anchorX=0.5, anchorY=0.5, children=[
        image("notice_bg", O + "panel.png", 320, 220, 640, 440),
        text("tx_title", "", 320, 380, 540, 56, 40, "#B3141B", zOrder=1),
        text("lbNotice", "", 320, 300, 540, 90, 30, zOrder=1),
        text("lbTips", "", 320, 200, 540, 90, 30, "#2f5d8a", zOrder=1),
        button("common_close", N + "close", 320, 70, 200, 76, zOrder=1),
    ]),
]
layout(N + "piecesNotice.ExportJson", children,
       ["image_bg", "panel", "tx_title", "lbNotice", "lbTips", "common_close"])
