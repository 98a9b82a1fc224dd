#!/usr/bin/env python3
"""Runs the puzzle level program twice with its default seed and checks what it writes.

The two runs must match byte for byte, and match the committed records (assets/resources/Puzzle/
Levels.json); every level must cover its board: each cell that is not a hole lies on exactly one path,
every path steps between orthogonal neighbours from one endpoint to the other, the endpoint cells carry
their pair's item, and no item has two pairs. Boards must grow from 5 x 5 to 9 x 9 over levelID 0 to
500; the records sit in group 1 in play order, group 0 stays empty.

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


COMMITTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "Puzzle",
                         "Levels.json")


def xy(c):
    return (c.get("x", 0), c.get("y", 0))


def records(doc):
    """(levelID, group, place, record) per level object, in file order, and the manager's groups."""
    root = doc["objects"][0]
    manager = [c for c in root["components"] if c["type"] == "GameLevelManger"][0]
    out = []
    for o in root["children"]:
        for c in o["components"]:
            if c["type"] == "GameLevel":
                out.append((o["id"], c))
    return manager["groups"], out


def check_level(rec):
    board = rec["_latticeMatrix"]
    w, h = board["_xCount"], board["_yCount"]
    cells = board["lattices"]
    if len(cells) != w * h:
        return "%d cells for %d x %d" % (len(cells), w, h)
    holes = {(i % w, i // w) for i, c in enumerate(cells) if c.get("isNull")}
    ends = {(i % w, i // w): c.get("_item", {}).get("object") for i, c in enumerate(cells) if c.get("isItemPoint")}
    seen = {}
    items = set()
    for pair in rec["targetPoints"]:
        item = pair["item"]["object"]
        if item in items:
            return "item %d has two pairs" % item
        items.add(item)
        path = [xy(c) for c in pair["lineLatticeCoords"]]
        if len(path) < 2:
            return "a path of fewer than two cells"
        if path[0] != xy(pair["lattice01Coord"]) or path[-1] != xy(pair["lattice02Coord"]):
            return "a path that does not run between its endpoints"
        if ends.get(path[0]) != item or ends.get(path[-1]) != item:
            return "endpoint cells not marked with their item"
        for a, b in zip(path, path[1:]):
            if abs(a[0] - b[0]) + abs(a[1] - b[1]) != 1:
                return "path steps from %s to %s" % (a, b)
        for c in path:
            if not (0 <= c[0] < w and 0 <= c[1] < h) or c in holes:
                return "path cell %s off the board" % (c,)
            if c in seen:
                return "cell %s on two paths" % (c,)
            seen[c] = item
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
    faults = []
    with open(COMMITTED, "rb") as f:
        if f.read() != first:
            faults.append("the committed records differ from the program's output; run "
                          "puzzle_levels --out assets/resources/Puzzle/Levels.json and commit")
    groups, levels = records(json.loads(first.decode()))
    if len(groups) < 2 or groups[0].get("levels"):
        faults.append("group 0 must exist and stay empty")
    elif [r["object"] for r in groups[1]["levels"]] != [oid for oid, _ in levels] or groups[1].get("ID") != 1:
        faults.append("group 1 does not hold the records in play order")
    sizes = []
    for n, (_, rec) in enumerate(levels):
        lid = rec.get("_levelID", 0)
        if lid != n or rec.get("_levelInGroupID", 0) != n or rec.get("_myGroupID") != 1:
            faults.append("record %d holds levelID %d, place %d, group %s" % (
                n, lid, rec.get("_levelInGroupID", 0), rec.get("_myGroupID")))
        sizes.append(rec["_latticeMatrix"]["_xCount"])
        why = check_level(rec)
        if why:
            faults.append("level %d: %s" % (lid, why))
    if len(levels) < 501:
        faults.append("only %d levels" % len(levels))
    if sizes and (sizes[0] != 5 or sizes[-1] != 9 or sizes != sorted(sizes)):
        faults.append("boards do not grow from 5 x 5 to 9 x 9")
    for f in faults:
        print(f)
    if faults:
        return 1
    print("%d puzzle levels, reproduced byte for byte, every board covered" % len(levels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
