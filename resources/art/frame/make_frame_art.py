#!/usr/bin/env python3
"""Pictures of the generic dialog and the animated overlays, made at build time.

usage: make_frame_art.py OUT_DIR

Writes SVG sources from the templates and tables below, rasterises them with rsvg-convert into
OUT_DIR (the packaged-file folder of the build) and packs each overlay's parts into its sheet
(<name>0.png with a property list of frame rectangles, format 0)."""
import os
import subprocess
import sys
from xml.sax.saxutils import escape

FONT = "WenQuanYi Micro Hei"
WOOD = "#7a2e1d"
PARCHMENT = ("#f6e7c4", "#e8cf9a")
GOLD = "#c99a3b"
INK = "#4a2c17"
FOCUS = "#3fe0ff"
RED = "#b3261e"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>')


def text(x, y, s, size, fill, weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="middle" dominant-baseline="central">{escape(s)}</text>')


def button(title, pressed, w=240, h=84, top="#e0533b", bottom="#9c2418"):
    if pressed:
        top, bottom = bottom, top
    return svg(w, h, f'''<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="22" fill="url(#g)" stroke="{GOLD}" stroke-width="4"/>
{text(w/2, h/2 + (2 if pressed else 0), title, 34, "#fff6de")}''')


def panel(w=760, h=420):
    return svg(w, h, f'''<defs><linearGradient id="p" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{PARCHMENT[0]}"/><stop offset="1" stop-color="{PARCHMENT[1]}"/></linearGradient></defs>
<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="26" fill="url(#p)" stroke="{GOLD}" stroke-width="6"/>
<rect x="18" y="18" width="{w-36}" height="{h-36}" rx="18" fill="none" stroke="{GOLD}" stroke-width="2"/>''')


def focus_frame(w=264, h=108):
    return svg(w, h, f'<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="28" fill="none" '
                     f'stroke="{FOCUS}" stroke-width="6"/>')


def close_button(pressed):
    fill = "#8c1c12" if pressed else RED
    return svg(64, 64, f'''<circle cx="32" cy="32" r="28" fill="{fill}" stroke="{GOLD}" stroke-width="4"/>
<path d="M21 21 L43 43 M43 21 L21 43" stroke="#fff6de" stroke-width="6" stroke-linecap="round"/>''')


GREEN = ("#5fb83a", "#2f7a1c")
DIALOG_BUTTONS = {
    "tanchukuang": [("btn_ok", "确定")],
    "tanchukuang2": [("PU_button_cancel", "取消"), ("PU_button_ok", "确定"),
                     ("peace_btn", "求和"), ("giveup_btn", "认输"),
                     ("PU_button_refuse", "拒绝"), ("PU_button_agree", "同意"),
                     ("PU_button_quiteNOW", "立即退出"), ("PU_button_go2Sar", "去Sarvo"),
                     ("PU_button_change", "切换"), ("PU_button_goPim", "去Pim"),
                     ("button_claim", "领取"), ("vigor_button_gift", "赠送")],
    "tanchukuang4": [("btn_ok", "确定")],
    "tanchukuang5": [("btn_relogin", "重新登录"), ("btn_retry", "重试")],
    "tanchukuang6": [("btn_ok", "确定")],
    "tanchukuang7": [("btn_cancel", "取消")],
    "tanchukuang8": [("btn_later", "稍后"), ("btn_update", "更新")],
    "tanchukuang9": [("btn_ok", "确定")],
    "tanchukuang10": [("btn_ok", "确定")],
    "tanchukuang12": [("btn_ok", "确定")],
    "tanchukuangtvtips": [("btn_known", "知道了")],
}
# Pressed pictures whose names do not follow "<name>P.png".
PRESSED_NAME = {"vigor_button_gift": "vigor_button_giftpP"}


def dialog_pictures():
    out = {}
    common = "chess_gameui_common/common/"
    out[common + "dialog_panel.png"] = panel()
    out[common + "dialog_dim.png"] = svg(16, 16, '<rect width="16" height="16" fill="#000" '
                                                 'fill-opacity="0.55"/>')
    out[common + "focus_button.png"] = focus_frame()
    out[common + "btn_close.png"] = close_button(False)
    out[common + "btn_closeP.png"] = close_button(True)
    for folder, buttons in DIALOG_BUTTONS.items():
        for name, title in buttons:
            colours = {}
            if name in ("PU_button_cancel", "PU_button_refuse", "btn_later", "btn_cancel"):
                colours = {"top": "#a08a6a", "bottom": "#6b5638"}
            elif name in ("PU_button_agree", "button_claim", "vigor_button_gift", "btn_retry"):
                colours = {"top": GREEN[0], "bottom": GREEN[1]}
            base = f"chess_gameui_common/{folder}/"
            out[base + name + ".png"] = button(title, False, **colours)
            out[base + PRESSED_NAME.get(name, name + "P") + ".png"] = button(title, True, **colours)
    return out


# --- overlays: the parts of each sheet (name, width, height, svg body)

def star(size, fill):
    import math
    pts = []
    for i in range(10):
        r = size / 2 if i % 2 == 0 else size / 4.6
        a = math.pi / 2 + i * math.pi / 5
        pts.append(f"{size/2 + r*math.cos(a):.1f},{size/2 - r*math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="#8a5a10" stroke-width="3"/>'


def ribbon(w, h, colour, title):
    return (f'<path d="M0 {h*0.2} L{w*0.1} {h*0.5} L0 {h*0.8} L{w} {h*0.8} L{w*0.9} {h*0.5} '
            f'L{w} {h*0.2} Z" fill="{colour}" stroke="{GOLD}" stroke-width="4"/>'
            + text(w / 2, h / 2, title, int(h * 0.42), "#fff6de"))


def digit(n):
    return (f'<circle cx="60" cy="60" r="54" fill="{RED}" fill-opacity="0.85" stroke="{GOLD}" '
            f'stroke-width="5"/>' + text(60, 62, str(n), 72, "#fff6de"))


SHEETS = {
    "JieSuan_SF/JieSuan_SF0": [
        ("sf_win.png", 420, 120, ribbon(420, 120, RED, "胜 利")),
        ("sf_lose.png", 420, 120, ribbon(420, 120, "#4b4b55", "失 败")),
        ("sf_glow.png", 200, 200, '<circle cx="100" cy="100" r="96" fill="#ffe9a8" '
                                  'fill-opacity="0.55"/>')],
    "JieSuan_star/JieSuan_star0": [
        ("star_light.png", 120, 120, star(120, "#ffd54a")),
        ("star_flash.png", 160, 160, '<circle cx="80" cy="80" r="76" fill="#fff3b0" '
                                     'fill-opacity="0.6"/>')],
    "qizhi/qizhi0": [
        ("flag_pole.png", 12, 160, '<rect width="12" height="160" rx="4" fill="#6b4a2b"/>'),
        ("flag_cloth.png", 120, 80, f'<path d="M0 0 Q60 20 120 0 L120 80 Q60 60 0 80 Z" '
                                    f'fill="{RED}" stroke="{GOLD}" stroke-width="3"/>'
                                    + text(60, 40, "帥", 44, "#fff6de"))],
    "pingdao/pingdao": [
        ("zhan_base.png", 110, 110, f'<circle cx="55" cy="55" r="50" fill="{RED}" '
                                    f'stroke="{GOLD}" stroke-width="6"/>'
                                    + text(55, 57, "战", 56, "#fff6de")),
        ("zhan_ring.png", 150, 150, f'<circle cx="75" cy="75" r="68" fill="none" stroke="{FOCUS}" '
                                    f'stroke-width="6"/>')],
    "loading/loading0": [
        ("loading_ring.png", 120, 120, f'<circle cx="60" cy="60" r="50" fill="none" '
                                       f'stroke="#f6e7c4" stroke-opacity="0.35" stroke-width="12"/>'
                                       f'<path d="M60 10 A50 50 0 0 1 110 60" fill="none" '
                                       f'stroke="{GOLD}" stroke-width="12" stroke-linecap="round"/>'),
        ("loading_text.png", 200, 50, text(100, 25, "加载中...", 30, "#f6e7c4"))],
    "paiming/paiming0": [
        ("self_board.png", 620, 150, f'<rect x="3" y="3" width="614" height="144" rx="20" '
                                     f'fill="{PARCHMENT[0]}" stroke="{GOLD}" stroke-width="5"/>'),
        ("other_board.png", 620, 150, f'<rect x="3" y="3" width="614" height="144" rx="20" '
                                      f'fill="#d9c7a0" stroke="#8a6d3b" stroke-width="5"/>'),
        ("self_arrow.png", 90, 120, f'<path d="M45 0 L90 50 L62 50 L62 120 L28 120 L28 50 L0 50 Z" '
                                    f'fill="#e0533b" stroke="{GOLD}" stroke-width="4"/>')],
    "daojishi/daojishi0": [(f"num_{n}.png", 120, 120, digit(n)) for n in range(1, 10)],
}

OTHER_PICTURES = {
    "defaultHead.png": svg(120, 120, f'<circle cx="60" cy="60" r="58" fill="#d9c7a0" '
                                     f'stroke="{GOLD}" stroke-width="4"/><circle cx="60" cy="46" '
                                     f'r="22" fill="#8a6d3b"/><path d="M22 104 Q60 64 98 104" '
                                     f'fill="#8a6d3b"/>'),
}


def plist(frames, texture):
    rows = []
    for name, x, y, w, h in frames:
        rows.append(f"<key>{name}</key><dict>"
                    f"<key>x</key><integer>{x}</integer><key>y</key><integer>{y}</integer>"
                    f"<key>width</key><integer>{w}</integer><key>height</key><integer>{h}</integer>"
                    f"<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>"
                    f"<key>originalWidth</key><integer>{w}</integer>"
                    f"<key>originalHeight</key><integer>{h}</integer></dict>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0"><dict><key>frames</key><dict>' + "".join(rows) +
            '</dict><key>metadata</key><dict><key>format</key><integer>0</integer>'
            f'<key>textureFileName</key><string>{texture}</string></dict></dict></plist>\n')


def sheet(parts):
    """One row of parts with 2 px between them: the sheet's svg and the frame rectangles."""
    x, body, frames = 2, [], []
    height = max(h for _, _, h, _ in parts) + 4
    for name, w, h, part in parts:
        body.append(f'<g transform="translate({x},2)">{part}</g>')
        frames.append((name, x, 2, w, h))
        x += w + 2
    return svg(x, height, "".join(body)), frames


def rasterise(svg_text, png_path, work):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    src = os.path.join(work, os.path.relpath(png_path, OUT).replace("/", "__") + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-o", png_path, src], check=True)


OUT = ""


def main():
    global OUT
    OUT = os.path.abspath(sys.argv[1])
    work = os.path.join(OUT, ".svg-frame")
    os.makedirs(work, exist_ok=True)
    pictures = dict(dialog_pictures())
    pictures.update(OTHER_PICTURES)
    for path, source in pictures.items():
        rasterise(source, os.path.join(OUT, path), work)
    for base, parts in SHEETS.items():
        source, frames = sheet(parts)
        png = os.path.join(OUT, "chess_animation_new", base + ".png")
        rasterise(source, png, work)
        with open(os.path.join(OUT, "chess_animation_new", base + ".plist"), "w",
                  encoding="utf-8") as f:
            f.write(plist(frames, os.path.basename(png)))
    with open(os.path.join(OUT, ".frame-art.stamp"), "w") as f:
        f.write("ok\n")


if __name__ == "__main__":
    main()
