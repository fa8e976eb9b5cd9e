#!/usr/bin/env python3
"""Writes the armature descriptions of the animated overlays and the layouts of the ranking
cards (their sheets are made at build time by resources/art/frame/make_frame_art.py). Run again
after changing the tables below."""
import json
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "chess_animation_new")


def bone(name, frames, parent=None, x=0, y=0, z=0):
    b = {"name": name, "x": x, "y": y, "z": z, "displays": [{"frame": f} for f in frames]}
    if parent:
        b["parent"] = parent
    return b


def kf(frame, **values):
    values["frame"] = frame
    return values


def description(name, bones, movements):
    return {"armatures": [{"name": name, "fps": 60, "bones": bones, "movements": movements}]}


ANIMATIONS = {
    "JieSuan_SF/JieSuan_SF": description("JieSuan_SF", [
        bone("glow", ["sf_glow.png"]),
        bone("ribbon", ["sf_win.png", "sf_lose.png"], z=1)], [
        {"name": "win", "duration": 50, "bones": {
            "ribbon": [kf(0, scale=0.2, opacity=0, display=0), kf(15, scale=1.1, display=0),
                       kf(25, scale=1, display=0), kf(50, display=0)],
            "glow": [kf(0, scale=0.5, opacity=0), kf(25, scale=1.6, opacity=200),
                     kf(50, scale=1.8, opacity=0)]}},
        {"name": "lose", "duration": 50, "bones": {
            "ribbon": [kf(0, scale=0.2, opacity=0, display=1), kf(20, scale=1, display=1),
                       kf(50, display=1)],
            "glow": [kf(0, opacity=0), kf(50, opacity=0)]}}]),
    "JieSuan_star/JieSuan_star": description("JieSuan_star", [
        bone("flash", ["star_flash.png"]),
        bone("star", ["star_light.png"], z=1)], [
        {"name": "play", "duration": 60, "bones": {
            "star": [kf(0, scale=2.5, opacity=0), kf(20, scale=0.9), kf(28, scale=1),
                     kf(60, scale=1)],
            "flash": [kf(0, opacity=0, scale=0.5), kf(20, opacity=255, scale=1),
                      kf(40, opacity=0, scale=1.6), kf(60, opacity=0)]}}]),
    "qizhi/qizhi": description("qizhi", [
        bone("pole", ["flag_pole.png"], x=-54),
        bone("cloth", ["flag_cloth.png"], x=8, y=36, z=1)], [
        {"name": "wave", "duration": 60, "loop": True, "bones": {
            "cloth": [kf(0, x=8, y=36), kf(30, x=4, y=36, scaleX=0.9, rotation=3),
                      kf(60, x=8, y=36)]}}]),
    "pingdao/pingdao": description("pingdao", [
        bone("ring", ["zhan_ring.png"], z=0),
        bone("base", ["zhan_base.png"], z=1)], [
        {"name": "play", "duration": 40, "bones": {
            "base": [kf(0), kf(12, scale=1.3), kf(24, scale=1), kf(40)],
            "ring": [kf(0, scale=0.8, opacity=255), kf(40, scale=1.4, opacity=0)]}}]),
    "loading/loading": description("loading", [
        bone("ring", ["loading_ring.png"], y=20),
        bone("text", ["loading_text.png"], y=-60)], [
        {"name": "loop", "duration": 60, "loop": True, "bones": {
            "ring": [kf(0, y=20, rotation=0), kf(60, y=20, rotation=360)]}}]),
    # My card rises past the other player's; the arrow and my rank show at frame 60.
    "paiming/paiming": description("paiming", [
        bone("别人底板", ["other_board.png"], y=90),
        bone("自己底板", ["self_board.png"], y=-90, z=1),
        bone("自己箭头", ["self_arrow.png"], parent="自己底板", x=350, z=2)], [
        {"name": "play", "duration": 90, "bones": {
            "自己底板": [kf(0, y=-90), kf(20, y=-90), kf(55, y=90, scale=1.08), kf(65, y=90),
                       kf(90, y=90)],
            "别人底板": [kf(0, y=90), kf(20, y=90), kf(55, y=-90, opacity=200), kf(90, y=-90,
                                                                            opacity=200)],
            "自己箭头": [kf(0, x=350, display=-1), kf(60, x=350, display=0, scale=1.4),
                       kf(70, x=350, display=0), kf(90, x=350, display=0)]},
         "events": [{"frame": 60, "bone": "自己箭头", "name": "showArrow"},
                    {"frame": 90, "bone": "自己底板", "name": "animationFinish"}]}]),
}


def countdown():
    frames = []
    for k in range(9):  # display k is the digit 9 - k, from frame 30 k
        start = 30 * k
        frames += [kf(start, display=k, scale=1.4, opacity=160),
                   kf(start + 12, display=k, scale=1.0),
                   kf(start + 29, display=k, scale=1.0, tween=False)]
    frames.append(kf(270, display=-1))
    return description("daojishi", [
        bone("num", [f"num_{9 - k}.png" for k in range(9)], x=60, y=60)], [
        {"name": "count", "duration": 270, "bones": {"num": frames}}])


ANIMATIONS["daojishi/daojishi"] = countdown()


def text(name, x, y, w, h, size, colour="#4A2C17", align="left"):
    return {"kind": "Text", "name": name, "x": x, "y": y, "width": w, "height": h,
            "areaWidth": w, "areaHeight": h, "fontSize": size, "textColor": colour,
            "hAlign": align, "vAlign": "center", "anchorX": 0, "anchorY": 0.5}


def card(head, with_num, x=0, y=0):
    children = [{"kind": "ImageView", "name": head, "image": "defaultHead.png", "x": 80, "y": 70,
                 "width": 110, "height": 110},
                text("label_name", 160, 96, 300, 40, 30),
                text("label_content", 160, 46, 330, 36, 24)]
    if with_num:
        children.append(text("label_num", 480, 70, 80, 50, 40, "#B3261E", "center"))
    return {"root": {"kind": "Panel", "name": "root", "x": x, "y": y, "width": 566,
                     "height": 140, "children": children}}


LAYOUTS = {
    "chess_paiming_self_item": (card("image_head", False),
                                ["image_head", "label_name", "label_content"]),
    # Its bone sits at (-50, -112): the card's own offset puts it on the board as mine is.
    "chess_paiming_other_item": (card("image_other_head", True, -233, 42),
                                 ["image_other_head", "label_name", "label_content", "label_num"]),
    "chess_paiming_num": ({"root": {"kind": "Panel", "name": "root", "width": 60, "height": 40,
                                    "children": [text("label_num", 0, 20, 60, 40, 32, "#FFF6DE",
                                                      "center")]}}, ["label_num"]),
}


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for base, doc in ANIMATIONS.items():
        write(os.path.join(HERE, base + ".ExportJson"), doc)
    for name, (layout, names) in LAYOUTS.items():
        write(os.path.join(HERE, name + ".ExportJson"), layout)
        with open(os.path.join(HERE, name + ".ExportJson.names"), "w", encoding="utf-8") as f:
            f.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
