"""Shared helpers of the picture generators: arguments, the palette, writing SVG files."""
import argparse
import os

FONT = "WenQuanYi Micro Hei"


def args(extra=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--palette", required=True)
    ap.add_argument("--out", required=True)
    if extra:
        extra(ap)
    return ap.parse_args()


def read_palette(path):
    colours = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            name, value = (p.strip() for p in line.split("=", 1))
            colours[name] = value
    return colours


def write(out_dir, name, width, height, body, defs=""):
    """Writes <out_dir>/<name>.svg (name may hold folders and end in .jpg)."""
    path = os.path.join(out_dir, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
        "<defs>%s</defs>\n%s\n</svg>\n" % (width, height, width, height, defs, body))
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def text(x, y, s, size, fill, weight="bold", anchor="middle", extra=""):
    """Text centred on y (the renderer ignores dominant-baseline: the baseline is moved down
    by the font's half height instead)."""
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" '
            'text-anchor="%s" fill="%s" %s>%s</text>'
            % (x, y + 0.36 * size, FONT, size, weight, anchor, fill, extra, s))


def write_json(out_dir, name, obj):
    """Writes a generated description (armature, scene file, layout) as <out_dir>/<name>; the
    build copies it into the resources as it is."""
    import json

    path = os.path.join(out_dir, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(obj, ensure_ascii=False, indent=1) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
