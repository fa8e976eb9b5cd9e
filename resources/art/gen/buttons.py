#!/usr/bin/env python3
"""Buttons with Chinese titles from one template and a table (JSON list):

    [ { "out": "common/btn_ok", "title": "确定", "width": 220, "height": 76,
        "fontSize": 34, "states": { "": "normal", "P": "pressed", "D": "disabled" },
        "focus": "_focus" } ]

Each state writes "<out><suffix>.png"; "focus" adds a focus frame sized to the button. The
default states are normal (""), pressed ("P") and disabled ("D")."""
import json

import artlib

a = artlib.args(lambda ap: ap.add_argument("tables", nargs="+"))
P = artlib.read_palette(a.palette)

STYLE = {
    "normal": ("button_top", "button_bottom", "button_text", 0),
    "pressed": ("button_pressed_top", "button_pressed_bottom", "button_text", 2),
    "disabled": ("button_disabled_top", "button_disabled_bottom", "button_text_disabled", 0),
}

for table in a.tables:
    with open(table, encoding="utf-8") as f:
        rows = json.load(f)
    for row in rows:
        w, h = row.get("width", 220), row.get("height", 76)
        title = row.get("title", "")
        size = row.get("fontSize", min(36, int(h * 0.45)))
        states = row.get("states", {"": "normal", "P": "pressed", "D": "disabled"})
        for suffix, state in states.items():
            top, bottom, fg, sink = STYLE[state]
            defs = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                    '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                    '</linearGradient>' % (P[top], P[bottom]))
            r = h * 0.3
            body = (
                '<rect x="2" y="%d" width="%d" height="%d" rx="%g" fill="#000" opacity="0.3"/>'
                '<rect x="2" y="%d" width="%d" height="%d" rx="%g" fill="url(#g)" stroke="%s" '
                'stroke-width="2.5"/>'
                '<rect x="8" y="%d" width="%d" height="%g" rx="%g" fill="#fff" opacity="0.16"/>'
                % (4, w - 4, h - 4, r, 1 + sink, w - 4, h - 5, r, P["gold"],
                   5 + sink, w - 16, (h - 8) * 0.4, r * 0.6))
            if title:
                body += artlib.text(w / 2, h / 2 + sink, title, size, P[fg])
            artlib.write(a.out, row["out"] + suffix, w, h, body, defs)
        if row.get("focus"):
            fw, fh = w + 16, h + 16
            artlib.write(a.out, row["out"] + row["focus"], fw, fh,
                         '<rect x="4" y="4" width="%d" height="%d" rx="%g" fill="none" '
                         'stroke="%s" stroke-width="6"/>' % (fw - 8, fh - 8, h * 0.35, P["focus"]))
