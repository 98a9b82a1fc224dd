#!/usr/bin/env python3
"""Regenerates every generated asset into a fresh folder and compares it with the committed assets.

Exits 1 and lists the files that differ (or that a generator writes but the repository lacks), so a
generator edited without its output committed, or an output edited by hand, shows up in the tests.

Run from anywhere: python3 tools/check_generated.py [--navmesh-bake PROGRAM]
(the navigation meshes are baked by the game's own build: PROGRAM is a build folder's navmesh_bake,
build/navmesh_bake when left out).
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from assetlib import SOURCE  # noqa: E402

# Order matters where one generator reads what another one wrote: the navigation meshes are baked from
# the maps.
GENERATORS = ["gen_shell_templates.py", "gen_menu_scene.py", "gen_creatures.py", "gen_world_templates.py",
              "gen_battle.py", "gen_battle_shop.py",
              "gen_life_templates.py", "gen_maps.py", "gen_navmeshes.py", "gen_puzzle.py",
              "gen_templates_online.py", "gen_lobby_test.py"]


def main():
    with tempfile.TemporaryDirectory(prefix="dino-assets-") as out:
        env = dict(os.environ, DINO_ASSETS_OUT=out)
        if "--navmesh-bake" in sys.argv[1:-1]:
            env["DINO_NAVMESH_BAKE"] = os.path.abspath(sys.argv[sys.argv.index("--navmesh-bake") + 1])
        for g in GENERATORS:
            run = subprocess.run([sys.executable, os.path.join(HERE, g)], env=env, cwd=HERE,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print("%s failed (exit %d):\n%s" % (g, run.returncode, run.stderr))
                return 1
        written, faults = 0, []
        for folder, _, files in os.walk(out):
            for name in sorted(files):
                fresh = os.path.join(folder, name)
                rel = os.path.relpath(fresh, out)
                committed = os.path.join(SOURCE, rel)
                written += 1
                if not os.path.exists(committed):
                    faults.append("not committed: assets/" + rel)
                elif not filecmp.cmp(fresh, committed, shallow=False):
                    faults.append("differs from its generator's output: assets/" + rel)
        if written == 0:
            print("the generators wrote nothing")
            return 1
        for f in sorted(faults):
            print(f)
        if faults:
            print("%d of %d generated files are out of date; run the generators (tools/gen_*.py) and commit"
                  % (len(faults), written))
            return 1
        print("%d generated files match the committed assets" % written)
        return 0


if __name__ == "__main__":
    sys.exit(main())
