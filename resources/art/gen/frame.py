#!/usr/bin/env python3
"""Pictures of the generic dialog (panel, backdrop, focus frame, close button) and the parts of
the animated overlays, each overlay's parts in a folder "overlays/<sheet>/" that the manifest
packs into the overlay's sheet."""
import math
from xml.sax.saxutils import escape

import artlib

a = artlib.args()
P = artlib.read_palette(a.palette)
GOLD = P["gold"]
INK = P["ink"]
FOCUS = P["focus"]
RED = P["piece_red"]
PARCHMENT = (P["parchment"], P["parchment_edge"])
CREAM = P["button_text"]


def text(x, y, s, size, fill):
    return artlib.text(x, y, escape(s), size, fill)


def write(name, w, h, body, defs=""):
    artlib.write(a.out, name, w, h, body, defs)


# --- the dialog
write("chess_gameui_common/common/dialog_panel", 760, 420,
      '<rect x="4" y="4" width="752" height="412" rx="26" fill="url(#p)" stroke="%s" '
      'stroke-width="6"/><rect x="18" y="18" width="724" height="384" rx="18" fill="none" '
      'stroke="%s" stroke-width="2"/>' % (GOLD, GOLD),
      '<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
      '<stop offset="1" stop-color="%s"/></linearGradient>' % PARCHMENT)
write("chess_gameui_common/common/dialog_dim", 16, 16,
      '<rect width="16" height="16" fill="#000" fill-opacity="0.55"/>')
write("chess_gameui_common/common/focus_button", 264, 108,
      '<rect x="4" y="4" width="256" height="100" rx="28" fill="none" stroke="%s" '
      'stroke-width="6"/>' % FOCUS)
for suffix, fill in (("", RED), ("P", P["button_pressed_bottom"])):
    write("chess_gameui_common/common/btn_close" + suffix, 64, 64,
          '<circle cx="32" cy="32" r="28" fill="%s" stroke="%s" stroke-width="4"/>'
          '<path d="M21 21 L43 43 M43 21 L21 43" stroke="%s" stroke-width="6" '
          'stroke-linecap="round"/>' % (fill, GOLD, CREAM))


# --- the overlays' parts
def star(size, fill):
    pts = []
    for i in range(10):
        r = size / 2 if i % 2 == 0 else size / 4.6
        a = math.pi / 2 + i * math.pi / 5
        pts.append(f"{size/2 + r*math.cos(a):.1f},{size/2 - r*math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="#8a5a10" stroke-width="3"/>'


def ribbon(w, h, colour, title):
    return (f'<path d="M0 {h*0.2} L{w*0.1} {h*0.5} L0 {h*0.8} L{w} {h*0.8} L{w*0.9} {h*0.5} '
            f'L{w} {h*0.2} Z" fill="{colour}" stroke="{GOLD}" stroke-width="4"/>'
            + text(w / 2, h / 2, title, int(h * 0.42), CREAM))


def digit(n):
    return (f'<circle cx="60" cy="60" r="54" fill="{RED}" fill-opacity="0.85" stroke="{GOLD}" '
            f'stroke-width="5"/>' + text(60, 62, str(n), 72, CREAM))


SHEETS = {
    "JieSuan_SF/JieSuan_SF0": [
        ("sf_win.png", 420, 120, ribbon(420, 120, RED, "胜 利")),
        ("sf_lose.png", 420, 120, ribbon(420, 120, "#4b4b55", "失 败")),
        ("sf_glow.png", 200, 200, '<circle cx="100" cy="100" r="96" fill="#ffe9a8" '
                                  'fill-opacity="0.55"/>')],
    "JieSuan_star/JieSuan_star0": [
        ("star_light.png", 120, 120, star(120, P["gold_light"])),
        ("star_flash.png", 160, 160, '<circle cx="80" cy="80" r="76" fill="#fff3b0" '
                                     'fill-opacity="0.6"/>')],
    "qizhi/qizhi0": [
        ("flag_pole.png", 12, 160, '<rect width="12" height="160" rx="4" fill="#6b4a2b"/>'),
        ("flag_cloth.png", 120, 80, f'<path d="M0 0 Q60 20 120 0 L120 80 Q60 60 0 80 Z" '
                                    f'fill="{RED}" stroke="{GOLD}" stroke-width="3"/>'
                                    + text(60, 40, "帥", 44, CREAM))],
    "pingdao/pingdao": [
        ("zhan_base.png", 110, 110, f'<circle cx="55" cy="55" r="50" fill="{RED}" '
                                    f'stroke="{GOLD}" stroke-width="6"/>'
                                    + text(55, 57, "战", 56, CREAM)),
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


for sheet, rows in SHEETS.items():
    folder = "overlays/" + sheet.split("/")[0] + "/"
    for name, w, h, body in rows:
        write(folder + name[:-len(".png")], w, h, body)
