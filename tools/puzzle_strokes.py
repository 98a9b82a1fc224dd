#!/usr/bin/env python3
"""Prints the runner's pointer strokes that draw the solution paths of puzzle levels, from the committed
level records (assets/resources/Puzzle/Levels.json): for each pair, the pointer goes down on its first
cell view, moves over every cell of the path and goes up on the last. The acceptance scripts and the
puzzle demo were written with it.

Usage: puzzle_strokes.py LEVEL_ID
"""
import json
import os
import sys

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "Puzzle",
                      "Levels.json")
ROOT = "/GameController/ItemUI/LatticeGUIRoot/"


def xy(c):
    return (c.get("x", 0), c.get("y", 0))


def level(level_id):
    doc = json.load(open(LEVELS))
    for o in doc["objects"][0]["children"]:
        for c in o["components"]:
            if c["type"] == "GameLevel" and c.get("_levelID", 0) == level_id:
                return c
    sys.exit("no level %d" % level_id)


def stroke(path):
    cell = lambda p: ROOT + "LatticeGUI(%d_%d)" % p
    lines = ["pointer at %s down" % cell(path[0])]
    lines += ["pointer at %s move" % cell(p) for p in path[1:]]
    lines.append("pointer at %s up" % cell(path[-1]))
    return lines


def main():
    rec = level(int(sys.argv[1]))
    for pair in rec["targetPoints"]:
        print("\n".join(stroke([xy(c) for c in pair["lineLatticeCoords"]])))


if __name__ == "__main__":
    main()
