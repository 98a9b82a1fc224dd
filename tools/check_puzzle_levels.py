#!/usr/bin/env python3
"""Runs the puzzle level program twice with its default seed and checks what it writes.

The two runs must match byte for byte; every level must cover its board: each cell that is not a hole
lies on exactly one path, every path steps between orthogonal neighbours, and no item has two pairs.
Boards must grow from 5 x 5 to 9 x 9 over levelID 0 to 500.

Usage: check_puzzle_levels.py <puzzle_levels program>
"""
import json
import os
import subprocess
import sys
import tempfile


def run(program, out):
    r = subprocess.run([program, "--out", out], capture_output=True, text=True)
    if r.returncode != 0:
        print("puzzle_levels failed (exit %d):\n%s" % (r.returncode, r.stderr))
        sys.exit(1)
    with open(out, "rb") as f:
        return f.read()


def check_level(level):
    w, h = level["x"], level["y"]
    holes = {tuple(c) for c in level.get("holes", [])}
    seen = {}
    items = set()
    for pair in level["pairs"]:
        if pair["item"] in items:
            return "item %d has two pairs" % pair["item"]
        items.add(pair["item"])
        path = [tuple(c) for c in pair["path"]]
        if len(path) < 2:
            return "a path of fewer than two cells"
        for a, b in zip(path, path[1:]):
            if abs(a[0] - b[0]) + abs(a[1] - b[1]) != 1:
                return "path steps from %s to %s" % (a, b)
        for c in path:
            if not (0 <= c[0] < w and 0 <= c[1] < h) or c in holes:
                return "path cell %s off the board" % (c,)
            if c in seen:
                return "cell %s on two paths" % (c,)
            seen[c] = pair["item"]
    missing = [(x, y) for x in range(w) for y in range(h) if (x, y) not in holes and (x, y) not in seen]
    if missing:
        return "cells not covered: %s" % missing[:5]
    return None


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="dino-puzzle-") as tmp:
        first = run(program, os.path.join(tmp, "a.txt"))
        second = run(program, os.path.join(tmp, "b.txt"))
    if first != second:
        print("two runs with the same seed wrote different levels")
        return 1
    lines = first.decode().splitlines()
    faults = []
    sizes = []
    for n, line in enumerate(lines):
        level = json.loads(line)
        if level["levelID"] != n:
            faults.append("line %d holds levelID %d" % (n, level["levelID"]))
        sizes.append(level["x"])
        why = check_level(level)
        if why:
            faults.append("level %d: %s" % (level["levelID"], why))
    if len(lines) < 501:
        faults.append("only %d levels" % len(lines))
    if sizes and (sizes[0] != 5 or sizes[-1] != 9 or sizes != sorted(sizes)):
        faults.append("boards do not grow from 5 x 5 to 9 x 9")
    for f in faults:
        print(f)
    if faults:
        return 1
    print("%d puzzle levels, reproduced byte for byte, every board covered" % len(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
