#!/usr/bin/env python3
"""The resource check finds each kind of fault in a small made-up resource folder."""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_resources  # noqa: E402


def write(root, rel, content):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content if isinstance(content, str) else json.dumps(content))


def main():
    with tempfile.TemporaryDirectory() as src, tempfile.TemporaryDirectory() as out:
        write(out, "ok.png", "x")
        write(out, "sheet/s0.plist",
              "<plist><dict><key>frames</key><dict><key>f1.png</key><dict></dict></dict>"
              "<key>metadata</key><dict><key>textureFileName</key><string>s0.png</string>"
              "</dict></dict></plist>")
        write(out, "ui/a.ExportJson", {"root": {"kind": "Panel", "name": "root", "image": "ok.png",
              "children": [
                  {"kind": "Button", "name": "btn", "normal": "missing.png"},
                  {"kind": "ImageView", "name": "img", "image": "f1.png", "imageType": "plist"},
                  {"kind": "ImageView", "name": "img2", "image": "f9.png", "imageType": "plist"},
                  {"kind": "PageTurner", "name": "odd"}]}})
        write(src, "ui/a.ExportJson.names", "root\nbtn  # the button\nnot_there\n")
        write(out, "g/game.json", {"scene": {"name": "board", "children": [
            {"name": "p", "tag": 1, "components": [{"kind": "Armature", "name": "x", "files": [
                {"image": "ok.png", "plist": "sheet/s0.plist", "description": "anim/x.ExportJson"}]}]}]}})
        write(src, "g/game.json.names", "board\np\n")
        write(out, "anim/y.ExportJson", {"armatures": [{"name": "y", "bones": [
            {"name": "b", "displays": [{"frame": "f1.png"}, {"frame": "nope.png"}, {"file": "ok.png"}]}]}]})
        write(src, "gone.ExportJson.names", "a\n")
        faults = check_resources.Checker(src, out).run()
    expected = [
        "sheet picture sheet/s0.png is missing",
        "picture missing.png is missing",
        "no sheet holds the frame f9.png",
        "unknown widget kind 'PageTurner'",
        "not_there is not in the file",
        "armature file anim/x.ExportJson is missing",
        "no sheet holds the frame nope.png",
        "lists names of a missing file",
    ]
    text = "\n".join(faults)
    missed = [e for e in expected if e not in text]
    if missed or len(faults) != len(expected):
        print("faults found:\n" + text)
        print("missed: %s" % missed)
        sys.exit(1)
    print("ok: %d faults found as expected" % len(faults))


if __name__ == "__main__":
    main()
