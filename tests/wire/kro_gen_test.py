#!/usr/bin/env python3
"""The record generator refuses faulty schemas with the file and line, and accepts a good one."""
import os
import subprocess
import sys
import tempfile

GEN = sys.argv[1]

GOOD = """namespace N
record A
    0 iX int req
    1 vecB list<B>
record B
    0 sY string
"""

BAD = {
    "tags must increase": "namespace N\nrecord A\n    1 iX int\n    0 iY int\n",
    "unknown type": "namespace N\nrecord A\n    0 stX Missing req\n",
    "defaults only for scalar fields": "namespace N\nrecord A\n    0 sX string = a\n",
    "keep only for scalar and string fields": "namespace N\nrecord A\n    0 vecX list<int> keep\n",
    "field iX twice": "namespace N\nrecord A\n    0 iX int\n    1 iX int\n",
    "records hold each other": "namespace N\nrecord A\n    0 b B\nrecord B\n    0 a A\n",
    "namespace first": "record A\n    0 iX int\n",
    "a schema file is named after its namespace": "namespace M\nrecord A\n    0 iX int\n",
}


def run(text):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "N.kro")
        with open(path, "w") as f:
            f.write(text)
        p = subprocess.run([sys.executable, GEN, d, path], capture_output=True, text=True)
        return p.returncode, p.stderr


def main():
    failures = 0
    code, err = run(GOOD)
    if code != 0:
        print("good schema refused:", err)
        failures += 1
    for what, text in BAD.items():
        code, err = run(text)
        if code == 0 or what not in err or "N.kro:" not in err:
            print(f"expected '{what}', got {code}: {err}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
