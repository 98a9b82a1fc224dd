#!/usr/bin/env python3
"""Fails when an include runs against the layers.

platform/ includes no game code; shell/ includes only platform/; each subsystem (freeroam/, multiplayer/,
battle/, ads/) includes only platform/ and shell/; app/ may include everything. The battle mode's level,
interface and sound template (battle/template/) includes only platform/, shell/ and itself, so the
template never leans on the battle mode built on it. Test folders named
after a game folder (or acceptance/, runner/, fuzz/) are game tests; every other test folder tests the engine
layer and includes platform/ only.

Usage: check_layers.py <source root>
"""
import pathlib
import re
import sys

SUBSYSTEMS = ("freeroam", "multiplayer", "battle", "ads")
GAME = ("shell",) + SUBSYSTEMS + ("app",)
ALLOWED = {
    "platform": set(),
    "shell": {"shell"},
    **{s: {"shell", s} for s in SUBSYSTEMS},
}
TEMPLATE = "battle/template/"
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def top_folder(path):
    first = path.split("/", 1)[0]
    return first if first in ("platform",) + GAME else None


def is_game_test(folder):
    return folder in ("acceptance", "runner", "fuzz") or re.match(r"^(shell|freeroam|multiplayer|battle|ads)(_.*)?$", folder)


def check(root):
    faults = []
    for folder, allowed in ALLOWED.items():
        for f in sorted((root / folder).rglob("*")):
            if f.suffix in SOURCES:
                faults += check_file(root, f, folder, allowed)
    tests = root / "tests"
    for d in sorted(p for p in tests.iterdir() if p.is_dir()):
        if d.name == "support" or is_game_test(d.name):
            continue
        for f in sorted(d.rglob("*")):
            if f.suffix in SOURCES:
                faults += check_file(root, f, "engine test " + d.name, set())
    return faults


def check_file(root, f, layer, allowed):
    faults = []
    for n, line in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        target = top_folder(m.group(1))
        if target and target != "platform" and target not in allowed:
            faults.append(f"{f.relative_to(root)}:{n}: {layer} includes {m.group(1)}")
        elif (f.relative_to(root).as_posix().startswith(TEMPLATE) and target == "battle"
              and not m.group(1).startswith(TEMPLATE)):
            faults.append(f"{f.relative_to(root)}:{n}: the battle template includes {m.group(1)}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if not (root / "platform").is_dir() or not (root / "shell").is_dir():
        print(f"check_layers: {root} is not the source root")
        return 2
    faults = check(root)
    for line in faults:
        print(line)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
