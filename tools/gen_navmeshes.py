#!/usr/bin/env python3
"""Bakes the navigation mesh of every scene that holds a NavMeshSurface into
assets/resources/NavMeshes/<scene>.json, so loading a map takes its finished mesh instead of building one.

Run it after the map generator (gen_maps.py): a regenerated map needs its mesh baked again (a stale bake
still works, but the game logs it and builds the mesh at load, and the generated-assets test fails).
The baking itself is the game's own build, in the navmesh_bake program of a build folder:

    python3 tools/gen_navmeshes.py [--baker build/navmesh_bake]

(or DINO_NAVMESH_BAKE=PROGRAM). Under DINO_ASSETS_OUT (the regeneration check) it bakes the scenes that
the other generators just wrote there, laid over the committed assets, and writes beside them.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from assetlib import SOURCE  # noqa: E402

PARALLEL = 4


def find_baker(argv):
    if "--baker" in argv:
        i = argv.index("--baker")
        if i + 1 < len(argv):
            return argv[i + 1]
    if os.environ.get("DINO_NAVMESH_BAKE"):
        return os.environ["DINO_NAVMESH_BAKE"]
    return os.path.join(HERE, "..", "build", "navmesh_bake")


def overlay(root, fresh):
    """A copy of the committed assets with the freshly generated files laid over them."""
    shutil.copytree(SOURCE, root)
    for folder, _, files in os.walk(fresh):
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(root, os.path.relpath(src, fresh))
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)


def scenes_with_surfaces(root):
    with open(os.path.join(root, "build.json"), encoding="utf-8") as f:
        names = json.load(f)["scenes"]
    found = []
    for name in names:
        path = os.path.join(root, "scenes", name + ".json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if '"NavMeshSurface"' in f.read():
                    found.append(name)
    return found


def bake(baker, root, out, names):
    chunks = [names[i::PARALLEL] for i in range(PARALLEL) if names[i::PARALLEL]]
    runs = [subprocess.Popen([baker, "--assets", root, "--out", out] + chunk, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True) for chunk in chunks]
    failed = False
    for r in runs:
        _, err = r.communicate()
        if r.returncode != 0:
            sys.stderr.write(err)
            failed = True
    return not failed


def main(argv):
    baker = find_baker(argv)
    if not os.path.exists(baker):
        sys.stderr.write("gen_navmeshes: no baking program at %s (build the navmesh_bake target, or pass "
                         "--baker PROGRAM)\n" % baker)
        return 1
    fresh = os.environ.get("DINO_ASSETS_OUT")
    with tempfile.TemporaryDirectory(prefix="dino-navmesh-") as tmp:
        root = SOURCE
        if fresh:
            root = os.path.join(tmp, "assets")
            overlay(root, fresh)
        out = os.path.join(fresh or SOURCE, "resources", "NavMeshes")
        names = scenes_with_surfaces(root)
        if not names:
            sys.stderr.write("gen_navmeshes: no scene holds a NavMeshSurface\n")
            return 1
        # The bake reads no earlier bake, but the folder is laid anew so a removed map leaves none behind.
        if not fresh and os.path.isdir(out):
            for name in os.listdir(out):
                if name.endswith(".json"):
                    os.remove(os.path.join(out, name))
        if not bake(os.path.abspath(baker), root, out, names):
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
