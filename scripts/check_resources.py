#!/usr/bin/env python3
"""Checks the built resource folder.

- Every file that a layout, a scene file, an armature description or a sheet names exists in
  the built folder (pictures by file; with "imageType": "plist" as frames of some sheet).
- Every widget kind of a layout is one the layout reader knows.
- Every name listed in "<layout>.names" (one a line, beside the layout in resources/; "#"
  starts a comment) is the name of a widget of that layout; in "<scene file>.names", of a node.

Exits 1 with one line per fault.
"""
import argparse
import json
import os
import re
import sys

KINDS = {"Widget", "Panel", "ImageView", "Text", "Button", "CheckBox", "TextField", "TextAtlas",
         "ScrollView", "ListView"}
PICTURE_KEYS = ("image", "normal", "pressed", "disabled", "background", "backgroundSelected",
                "cross", "backgroundDisabled", "crossDisabled")


class Checker:
    def __init__(self, src, out):
        self.src, self.out = src, out
        self.faults = []
        self.frames = set()
        self.docs = {}

    def fault(self, where, what):
        self.faults.append("%s: %s" % (where, what))

    def exists(self, rel):
        return rel and os.path.isfile(os.path.join(self.out, rel))

    def load(self):
        for dirpath, _, names in os.walk(self.out):
            for n in names:
                path = os.path.join(dirpath, n)
                rel = os.path.relpath(path, self.out)
                if n.endswith(".plist"):
                    self.read_sheet(rel, path)
                elif n.endswith((".json", ".ExportJson")):
                    try:
                        with open(path, encoding="utf-8") as f:
                            self.docs[rel] = json.load(f)
                    except ValueError as e:
                        self.fault(rel, "not JSON: %s" % e)

    def read_sheet(self, rel, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "<key>frames</key>" not in text:
            return  # a value map, not a sheet
        frames_part = text.split("<key>metadata</key>")[0]
        for name in re.findall(r"<key>([^<]+)</key>\s*<dict>", frames_part):
            if name != "frames":
                self.frames.add(name)
        tex = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", text)
        if tex:
            picture = os.path.join(os.path.dirname(rel), tex.group(1))
            if not self.exists(picture):
                self.fault(rel, "sheet picture %s is missing" % picture)

    def picture(self, where, name, plist):
        if not name:
            return
        if plist:
            if name not in self.frames:
                self.fault(where, "no sheet holds the frame %s" % name)
        elif not self.exists(name):
            self.fault(where, "picture %s is missing" % name)

    def widgets(self, rel, w, names):
        if not isinstance(w, dict):
            self.fault(rel, "a widget is not an object")
            return
        kind = w.get("kind")
        if kind not in KINDS:
            self.fault(rel, "unknown widget kind %r" % kind)
        if w.get("name"):
            names.add(w["name"])
        plist = w.get("imageType") == "plist"
        for key in PICTURE_KEYS:
            self.picture("%s (%s.%s)" % (rel, w.get("name", kind), key), w.get(key), plist)
        if kind == "TextAtlas":
            self.picture("%s (%s.charMap)" % (rel, w.get("name")), w.get("charMap"), False)
        for c in w.get("children", []):
            self.widgets(rel, c, names)

    def scene_nodes(self, rel, n, names):
        if not isinstance(n, dict):
            self.fault(rel, "a node is not an object")
            return
        if n.get("name"):
            names.add(n["name"])
        for c in n.get("components", []):
            kind = c.get("kind")
            if kind == "Armature":
                for f in c.get("files", []):
                    for key in ("image", "plist", "description"):
                        if f.get(key) and not self.exists(f[key]):
                            self.fault(rel, "armature file %s is missing" % f[key])
            elif kind == "Sprite":
                if c.get("frame"):
                    self.picture(rel, c["frame"], True)
                else:
                    self.picture(rel, c.get("file"), False)
            elif kind == "Layout":
                if not self.exists(c.get("file")):
                    self.fault(rel, "layout %s is missing" % c.get("file"))
            else:
                self.fault(rel, "unknown component kind %r" % kind)
        for c in n.get("children", []):
            self.scene_nodes(rel, c, names)

    def armatures(self, rel, doc):
        for a in doc.get("armatures", []):
            for b in a.get("bones", []):
                for d in b.get("displays", []):
                    where = "%s (%s/%s)" % (rel, a.get("name"), b.get("name"))
                    if "frame" in d:
                        self.picture(where, d["frame"], True)
                    else:
                        self.picture(where, d.get("file"), False)

    def names_list(self, rel, names):
        listing = os.path.join(self.src, rel + ".names")
        if not os.path.exists(listing):
            # "<layout>.names" may also drop the layout's extension.
            listing = os.path.join(self.src, os.path.splitext(rel)[0] + ".names")
        if not os.path.exists(listing):
            return
        with open(listing, encoding="utf-8") as f:
            for i, line in enumerate(f, 1):
                name = line.split("#", 1)[0].strip()
                if name and name not in names:
                    self.fault("%s.names:%d" % (rel, i), "%s is not in the file" % name)

    def run(self):
        self.load()
        for rel, doc in sorted(self.docs.items()):
            if not isinstance(doc, dict):
                continue
            names = set()
            if "root" in doc:
                self.widgets(rel, doc["root"], names)
            elif "scene" in doc:
                self.scene_nodes(rel, doc["scene"], names)
            elif "armatures" in doc:
                self.armatures(rel, doc)
            else:
                continue
            self.names_list(rel, names)
        # A names list beside a file that the build did not bring out.
        for dirpath, _, files in os.walk(self.src):
            for n in files:
                if n.endswith(".names"):
                    rel = os.path.relpath(os.path.join(dirpath, n), self.src)[: -len(".names")]
                    stems = {os.path.splitext(d)[0] for d in self.docs}
                    if rel not in self.docs and rel not in stems:
                        self.fault(rel + ".names", "lists names of a missing file")
        return self.faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    if not os.path.isdir(a.out):
        sys.exit("check_resources: %s is not built" % a.out)
    faults = Checker(os.path.abspath(a.src), os.path.abspath(a.out)).run()
    for f in faults:
        print(f)
    print("check_resources: %d fault(s)" % len(faults))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
