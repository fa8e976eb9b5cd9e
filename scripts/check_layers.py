#!/usr/bin/env python3
"""Holds every #include across folders to the table of allowed folder dependencies.

The table is cmake/layers.txt. Checked files: src/<folder>/, platform/<folder>/ and the game
server. A wrong include is reported as file:line. Also checked: the table names every folder,
has no cycle, keeps platform folders on platform folders, and has no entry that no include
uses.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "cmake", "layers.txt")
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def read_table(errors):
    table = {}
    with open(TABLE, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, deps = line.partition(":")
            name = name.strip()
            if not sep or not name:
                errors.append(f"{TABLE}:{n}: expected 'folder: folders it may include'")
                continue
            if name in table:
                errors.append(f"{TABLE}:{n}: {name} is listed twice")
            table[name] = (deps.split(), n)
    for name, (deps, n) in table.items():
        for dep in deps:
            if dep not in table:
                errors.append(f"{TABLE}:{n}: {name} depends on {dep}, which has no line")
            if dep == name:
                errors.append(f"{TABLE}:{n}: {name} depends on itself")
    return table


def folders():
    """Folder name -> directory, for every folder the check covers."""
    found = {}
    for top, kind in (("src", "src"), ("platform", "platform")):
        base = os.path.join(ROOT, top)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            path = os.path.join(base, name)
            if os.path.isdir(path) and any(
                f.endswith(SOURCE_EXT) for _, _, fs in os.walk(path) for f in fs
            ):
                found[name] = (path, kind)
    for rel in ("gameserver", os.path.join("testing", "gameserver")):
        path = os.path.join(ROOT, rel)
        if os.path.isdir(path):
            found["gameserver"] = (path, "server")
    return found


def find_cycle(table):
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for dep in table.get(node, ([], 0))[0]:
            if state.get(dep) == 1:
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                cycle = visit(dep, stack)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = 2
        return None

    for node in table:
        if node not in state:
            cycle = visit(node, [])
            if cycle:
                return cycle
    return None


def strip_block_comments(lines):
    """The lines with /* ... */ comments blanked, line numbers kept."""
    out, inside = [], False
    for line in lines:
        text, rest = "", line
        while rest:
            if inside:
                end = rest.find("*/")
                if end < 0:
                    rest = ""
                else:
                    rest, inside = rest[end + 2:], False
            else:
                start = rest.find("/*")
                if start < 0:
                    text, rest = text + rest, ""
                else:
                    text, rest, inside = text + rest[:start], rest[start + 2:], True
        out.append(text)
    return out


def main():
    errors = []
    table = read_table(errors)
    found = folders()
    for name, (path, kind) in found.items():
        if name not in table:
            errors.append(f"{os.path.relpath(path, ROOT)}: folder {name} has no line in {TABLE}")
        elif kind == "platform":
            for dep in table[name][0]:
                if dep in found and found[dep][1] != "platform":
                    errors.append(f"{TABLE}:{table[name][1]}: platform folder {name} may not "
                                  f"depend on {dep}")
    cycle = find_cycle(table)
    if cycle:
        errors.append(f"{TABLE}: cycle {' -> '.join(cycle)}")

    used = set()
    for name, (path, _) in sorted(found.items()):
        allowed = set(table.get(name, ([], 0))[0])
        for dirpath, dirnames, files in os.walk(path):
            dirnames.sort()
            for fname in sorted(files):
                if not fname.endswith(SOURCE_EXT):
                    continue
                fpath = os.path.join(dirpath, fname)
                rel = os.path.relpath(fpath, ROOT)
                with open(fpath, encoding="utf-8", errors="replace") as f:
                    lines = strip_block_comments(f.read().splitlines())
                for n, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if target.startswith("../") or "/../" in target:
                        errors.append(f"{rel}:{n}: relative include {target}: name the folder")
                        continue
                    head = target.split("/", 1)[0]
                    if "/" not in target or head not in table or head == name:
                        continue
                    if head in allowed:
                        used.add((name, head))
                    else:
                        errors.append(f"{rel}:{n}: {name} may not include {target} "
                                      f"({name} -> {head} is not in cmake/layers.txt)")
    for name, (deps, n) in table.items():
        if name not in found:
            continue
        for dep in deps:
            if (name, dep) not in used:
                errors.append(f"{TABLE}:{n}: {name} -> {dep} is allowed but no include uses it")

    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"layering: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print("layering: every include across folders follows cmake/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
