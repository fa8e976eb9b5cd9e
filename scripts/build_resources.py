#!/usr/bin/env python3
"""Builds the packaged resource folder from resources/.

- Every file under resources/ (but art/, README.md, the *.art.json manifests and the *.names
  lists) is copied to the same path in the output folder: layouts, scene files, armature
  descriptions.
- Every manifest (resources/**/*.art.json, and those given on the command line) says how to make
  pictures, sheets and sounds:

    {
      "svg": [ { "src": "art/x/foo.svg", "out": "chess_x/foo.png" } ],
      "generators": [ { "script": "art/gen/buttons.py", "args": ["art/buttons_lobby.json"] } ],
      "sheets": [ { "out": "chess_animation_new/qizi/qizi0", "from": "pieces/" } ],
      "sounds": [ { "out": "sound/go.wav", "sox": ["synth", "0.08", "sine", "660"] },
                  { "out": "sound/jiang.wav", "speak": "将军" } ]
    }

  A generator is run as `python3 <script> --palette <palette> --out <staging> [args...]` and
  writes SVG files into the staging folder; "<path>.svg" becomes "<path>.png" in the output
  ("<path>.jpg.svg" becomes a JPEG). A sheet packs every PNG made under its "from" folder of
  the output (or the listed "frames") into "<out>.png" and "<out>.plist" (property list of
  format 2); frame names are the file names without the folder. Sounds are synthesised with sox
  (the arguments after the output file) or spoken with espeak-ng's Mandarin voice.

Work is skipped when its output is newer than its inputs.
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP_DIRS = {"art", "conf"}  # conf: readable sources of the enciphered .conf files
SKIP_SUFFIXES = (".art.json", ".names", ".py")
SKIP_FILES = {"README.md"}


def newer(out, inputs):
    """True when out exists and is at least as new as every input."""
    if not os.path.exists(out):
        return False
    t = os.path.getmtime(out)
    return all(os.path.getmtime(i) <= t for i in inputs if os.path.exists(i))


def ensure_dir(path):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit("build_resources: %s failed:\n%s%s" % (" ".join(cmd), r.stdout, r.stderr))


def rasterise(svg, out):
    ensure_dir(out)
    if out.endswith(".jpg"):
        with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as tmp:
            png = tmp.name
        try:
            run(["rsvg-convert", "-f", "png", "-o", png, svg])
            run(["convert", png, "-background", "black", "-flatten", "-quality", "90", out])
        finally:
            os.unlink(png)
    else:
        run(["rsvg-convert", "-f", "png", "-o", out, svg])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("build_resources: %s is no PNG" % path)
    return struct.unpack(">II", head[16:24])


def copy_plain(src_root, out_root):
    for dirpath, dirnames, filenames in os.walk(src_root):
        rel_dir = os.path.relpath(dirpath, src_root)
        if rel_dir == ".":
            dirnames[:] = [d for d in dirnames if d not in SKIP_DIRS]
        for name in filenames:
            if name in SKIP_FILES and rel_dir == ".":
                continue
            if name.endswith(SKIP_SUFFIXES):
                continue
            src = os.path.join(dirpath, name)
            dst = os.path.normpath(os.path.join(out_root, rel_dir, name))
            if not newer(dst, [src]):
                ensure_dir(dst)
                shutil.copy2(src, dst)


def run_generator(entry, src_root, out_root, palette, staging):
    script = os.path.join(src_root, entry["script"])
    args = [os.path.join(src_root, a) if a.endswith(".json") else a for a in entry.get("args", [])]
    key = hashlib.sha1((script + "\0" + "\0".join(args)).encode()).hexdigest()[:12]
    stage = os.path.join(staging, key)
    os.makedirs(stage, exist_ok=True)
    run([sys.executable, script, "--palette", palette, "--out", stage] + args)
    inputs = [script, palette] + [a for a in args if os.path.exists(a)]
    for dirpath, _, filenames in os.walk(stage):
        for name in filenames:
            src = os.path.join(dirpath, name)
            rel = os.path.relpath(src, stage)
            if name.endswith(".svg"):
                target = rel[: -len(".svg")]
                if not target.endswith((".png", ".jpg")):
                    target += ".png"
                out = os.path.join(out_root, target)
                if not newer(out, inputs + [src]):
                    rasterise(src, out)
            else:  # generated text (descriptions, plists) goes out as it is
                out = os.path.join(out_root, rel)
                if not newer(out, inputs + [src]):
                    ensure_dir(out)
                    shutil.copy2(src, out)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    ensure_dir(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def pack_sheet(entry, out_root):
    out = os.path.join(out_root, entry["out"])
    if "frames" in entry:
        frames = [os.path.join(out_root, f) for f in entry["frames"]]
    else:
        folder = os.path.join(out_root, entry["from"])
        frames = sorted(
            os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".png"))
    if not frames:
        sys.exit("build_resources: sheet %s has no frames" % entry["out"])
    png, plist = out + ".png", out + ".plist"
    if newer(png, frames) and newer(plist, frames):
        return
    # Shelves, tallest first, 2 px apart, at most 2048 wide.
    items = sorted(((png_size(f), f) for f in frames), key=lambda x: (-x[0][1], x[1]))
    max_w = min(2048, max(2048 if len(items) > 16 else 1024, max(s[0] for s, _ in items) + 4))
    x = y = shelf = 0
    placed = []
    width = 0
    for (w, h), f in items:
        if x + w + 2 > max_w and x > 0:
            y += shelf + 2
            x = shelf = 0
        placed.append((f, x, y, w, h))
        x += w + 2
        shelf = max(shelf, h)
        width = max(width, x)
    height = y + shelf
    cmd = ["convert", "-size", "%dx%d" % (width, height), "xc:none"]
    for f, fx, fy, _, _ in placed:
        cmd += [f, "-geometry", "+%d+%d" % (fx, fy), "-composite"]
    ensure_dir(png)
    run(cmd + ["PNG32:" + png])
    entries = []
    for f, fx, fy, w, h in sorted(placed, key=lambda p: os.path.basename(p[0])):
        entries.append(
            "\t\t<key>%s</key>\n\t\t<dict>\n"
            "\t\t\t<key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
            "\t\t\t<key>offset</key><string>{0,0}</string>\n"
            "\t\t\t<key>rotated</key><false/>\n"
            "\t\t\t<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
            "\t\t\t<key>sourceSize</key><string>{%d,%d}</string>\n"
            "\t\t</dict>\n" % (os.path.basename(f), fx, fy, w, h, w, h, w, h))
    text = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
        '<plist version="1.0">\n<dict>\n\t<key>frames</key>\n\t<dict>\n%s\t</dict>\n'
        "\t<key>metadata</key>\n\t<dict>\n"
        "\t\t<key>format</key><integer>2</integer>\n"
        "\t\t<key>size</key><string>{%d,%d}</string>\n"
        "\t\t<key>textureFileName</key><string>%s</string>\n"
        "\t</dict>\n</dict>\n</plist>\n" % ("".join(entries), width, height,
                                           os.path.basename(png)))
    write_if_changed(plist, text)
    os.utime(plist)


def make_sound(entry, out_root, manifest):
    out = os.path.join(out_root, entry["out"])
    if newer(out, [manifest]):
        return
    ensure_dir(out)
    if "speak" in entry:
        wav = out if out.endswith(".wav") else out + ".tmp.wav"
        run(["espeak-ng", "-v", entry.get("voice", "cmn"), "-s", str(entry.get("speed", 150)),
             "-w", wav, entry["speak"]])
        if wav != out:
            run(["sox", wav, out])
            os.unlink(wav)
    else:
        run(["sox", "-n", "-r", str(entry.get("rate", 22050)), "-c", "1", out] + entry["sox"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True, help="the resources/ folder")
    ap.add_argument("--out", required=True, help="the build tree's resource folder")
    ap.add_argument("manifests", nargs="*", help="manifests beyond resources/**/*.art.json")
    a = ap.parse_args()
    src_root, out_root = os.path.abspath(a.src), os.path.abspath(a.out)
    palette = os.path.join(src_root, "art", "palette")
    os.makedirs(out_root, exist_ok=True)
    copy_plain(src_root, out_root)

    manifests = []
    for dirpath, _, filenames in os.walk(src_root):
        manifests += [os.path.join(dirpath, n) for n in filenames if n.endswith(".art.json")]
    manifests = sorted(set(manifests + [os.path.abspath(m) for m in a.manifests]))
    staging = os.path.join(os.path.dirname(out_root), "resources_staging")
    loaded = []
    for m in manifests:
        with open(m, encoding="utf-8") as f:
            try:
                loaded.append((m, json.load(f)))
            except ValueError as e:
                sys.exit("build_resources: %s: %s" % (m, e))
    # Pictures first (every manifest), then the sheets that pack them, then sounds.
    for m, entry in loaded:
        for s in entry.get("svg", []):
            src = os.path.join(src_root, s["src"])
            out = os.path.join(out_root, s["out"])
            if not newer(out, [src, m]):
                rasterise(src, out)
        for g in entry.get("generators", []):
            run_generator(g, src_root, out_root, palette, staging)
    for m, entry in loaded:
        for s in entry.get("sheets", []):
            pack_sheet(s, out_root)
        for s in entry.get("sounds", []):
            make_sound(s, out_root, m)


if __name__ == "__main__":
    main()
