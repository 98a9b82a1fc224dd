#!/usr/bin/env python3
"""Writes the map people's resources: the ten human pairs' models ("Humans/Male<n>", "Humans/Female<n>"),
their ragdolls (the same path + "_Ragdoll"), the food item the maps drop and the humans' sound.

Run from the repository root: python3 tools/gen_life_templates.py
The pair table below is the single source; the README beside the human templates is rewritten from it.
"""
from assetlib import write_json, write_text

SKIN = [[0.96, 0.80, 0.69, 1], [0.78, 0.57, 0.44, 1], [0.55, 0.38, 0.26, 1], [0.36, 0.25, 0.18, 1]]

# pair index -> (shirt, trousers) of the man and (top, skirt) of the woman, and a skin tone each
PAIRS = [
    ((0.20, 0.35, 0.75), (0.20, 0.20, 0.25), (0.85, 0.25, 0.35), (0.25, 0.25, 0.45), 0, 0),
    ((0.85, 0.85, 0.85), (0.30, 0.30, 0.55), (0.95, 0.75, 0.20), (0.30, 0.55, 0.30), 1, 0),
    ((0.70, 0.15, 0.15), (0.25, 0.20, 0.15), (0.55, 0.30, 0.70), (0.15, 0.15, 0.15), 2, 1),
    ((0.25, 0.55, 0.30), (0.45, 0.40, 0.30), (0.20, 0.60, 0.80), (0.80, 0.80, 0.75), 3, 2),
    ((0.95, 0.55, 0.10), (0.15, 0.15, 0.20), (0.90, 0.45, 0.60), (0.35, 0.20, 0.40), 0, 3),
    ((0.15, 0.15, 0.15), (0.15, 0.15, 0.15), (0.15, 0.15, 0.15), (0.60, 0.10, 0.10), 1, 1),
    ((0.45, 0.75, 0.90), (0.85, 0.80, 0.65), (0.95, 0.95, 0.95), (0.20, 0.35, 0.70), 2, 0),
    ((0.55, 0.35, 0.20), (0.30, 0.45, 0.25), (0.40, 0.70, 0.35), (0.55, 0.35, 0.20), 3, 3),
    ((0.90, 0.90, 0.30), (0.20, 0.25, 0.60), (0.75, 0.15, 0.55), (0.15, 0.15, 0.30), 0, 2),
    ((0.60, 0.10, 0.60), (0.10, 0.10, 0.10), (0.95, 0.85, 0.10), (0.10, 0.10, 0.10), 1, 1),
]

HEIGHT = {"Male": 1.8, "Female": 1.7}


def rgba(c):
    return [round(v, 3) for v in c[:3]] + [1]


def part(name, size, y, colour):
    """A visible box of the model, its origin on the ground under the character."""
    return {"name": name, "position": [0, y, 0], "components": [
        {"type": "MeshRenderer", "box_size": list(size), "materials": [{"name": name, "color": rgba(colour)}]}]}


def model(name, sex, top, bottom, skin):
    s = HEIGHT[sex] / 1.8
    legs = (0.38, 0.9 * s, 0.25) if sex == "Male" else (0.42, 0.85 * s, 0.3)
    return {"kind": "template", "objects": [{"id": 1, "name": name, "children": [
        part("Legs", legs, legs[1] / 2, bottom),
        part("Torso", (0.5 * s, 0.6 * s, 0.3), legs[1] + 0.3 * s, top),
        part("Head", (0.25, 0.28, 0.25), legs[1] + 0.6 * s + 0.16, skin),
    ]}]}


def ragdoll(name, sex, top, bottom, skin):
    """Pelvis (the root body), chest, head, two arms and two legs, jointed; origin on the ground."""
    s = HEIGHT[sex] / 1.8
    hip = 0.95 * s

    def body(oid, pname, pos, mass, collider, colour, box, joint=None):
        comps = [{"type": "Rigidbody", "mass": mass}, collider,
                 {"type": "MeshRenderer", "box_size": box, "materials": [{"name": pname, "color": rgba(colour)}]}]
        if joint:
            comps.append(joint)
        return {"id": oid, "name": pname, "position": pos, "components": comps}

    def ball(to, anchor, axis, twist, swing):
        return {"type": "CharacterJoint", "connected_body": {"object": to, "component": "Rigidbody"},
                "anchor": anchor, "axis": axis, "twist_limit": twist, "swing_limit": swing}

    def hinge(to, anchor, lo, hi):
        return {"type": "HingeJoint", "connected_body": {"object": to, "component": "Rigidbody"},
                "anchor": anchor, "axis": [1, 0, 0], "use_limits": True, "min_angle": lo, "max_angle": hi}

    root = body(1, name, [0, 0, 0], 12, {"type": "BoxCollider", "center": [0, hip, 0], "size": [0.4, 0.25, 0.25]},
                bottom, [0.4, 0.25, 0.25])
    root["components"][2]["box_center"] = [0, hip, 0]
    root["children"] = [
        body(2, "Chest", [0, hip + 0.35 * s, 0], 15, {"type": "BoxCollider", "size": [0.45, 0.45 * s, 0.28]},
             top, [0.45, 0.45 * s, 0.28], ball(1, [0, -0.22 * s, 0], [0, 1, 0], 15, 30)),
        body(3, "Head", [0, hip + 0.75 * s, 0], 5, {"type": "SphereCollider", "radius": 0.14},
             skin, [0.25, 0.28, 0.25], ball(2, [0, -0.15, 0], [0, 1, 0], 20, 40)),
        body(4, "ArmL", [-0.33, hip + 0.3 * s, 0], 3, {"type": "CapsuleCollider", "radius": 0.07, "height": 0.6 * s},
             top, [0.12, 0.6 * s, 0.12], ball(2, [0, 0.28 * s, 0], [0, 1, 0], 20, 70)),
        body(5, "ArmR", [0.33, hip + 0.3 * s, 0], 3, {"type": "CapsuleCollider", "radius": 0.07, "height": 0.6 * s},
             top, [0.12, 0.6 * s, 0.12], ball(2, [0, 0.28 * s, 0], [0, 1, 0], 20, 70)),
        body(6, "LegL", [-0.11, hip / 2, 0], 6, {"type": "CapsuleCollider", "radius": 0.09, "height": hip},
             bottom, [0.16, hip, 0.16], hinge(1, [0, hip / 2, 0], -80, 10)),
        body(7, "LegR", [0.11, hip / 2, 0], 6, {"type": "CapsuleCollider", "radius": 0.09, "height": hip},
             bottom, [0.16, hip, 0.16], hinge(1, [0, hip / 2, 0], -80, 10)),
    ]
    return {"kind": "template", "objects": [root]}


FOOD = {"kind": "template", "objects": [{"id": 1, "name": "CatMeal", "tag": "zradlo", "components": [
    {"type": "RoomView", "observed": []},  # networked: instantiated over the room service by name
    {"type": "Rigidbody", "mass": 1, "constraints": 112},
    {"type": "SphereCollider", "radius": 0.3},
    {"type": "SphereCollider", "is_trigger": True, "radius": 1.0},
    {"type": "MeshRenderer", "box_size": [0.6, 0.6, 0.6], "materials": [{"name": "Meat", "color": [0.75, 0.2, 0.2, 1]}]},
    {"type": "destroyMP"},
]}]}

SOUNDS = {"Sound/Humans/Scream": 1.2}


def write(path, doc):
    write_json("resources/" + path, doc)


def pair_paths(i):
    return "Humans/Male%d" % (i + 1), "Humans/Female%d" % (i + 1)


def main():
    rows = []
    for i, (shirt, trousers, top, skirt, skin_m, skin_f) in enumerate(PAIRS):
        male, female = pair_paths(i)
        for path, sex, a, b, skin in ((male, "Male", shirt, trousers, SKIN[skin_m]),
                                      (female, "Female", top, skirt, SKIN[skin_f])):
            name = path.split("/")[-1]
            write(path, model(name, sex, a, b, skin))
            write(path + "_Ragdoll", ragdoll(name + "_Ragdoll", sex, a, b, skin))
        rows.append("| %d | `%s` | `%s` |" % (i, male, female))
    write("Prefabs/World/CatMeal", FOOD)
    for path, length in SOUNDS.items():
        write(path, {"kind": "audio", "name": path.split("/")[-1], "length": length})
    write_text("resources/Humans/README.md",
               "# Human pairs\n\n"
               "Written by tools/gen_life_templates.py. The menu's pair objects name these paths in the\n"
               "`ResourcePath` of their \"Male\" and \"Female\" children; the maps' humans load the stored\n"
               "\"male\"/\"female\" path under their model holder, and a knocked-down human leaves the ragdoll at\n"
               "the same path + \"_Ragdoll\" (bodies, colliders and joints; origin on the ground).\n\n"
               "A model's parts are the direct children of its root (\"Legs\", \"Torso\", \"Head\").\n\n"
               "| pair | male | female |\n|---|---|---|\n" + "\n".join(rows) + "\n\n"
               "Also here: the food item `Prefabs/World/CatMeal` (tag \"zradlo\", trigger, `destroyMP`) and the\n"
               "humans' sound `Sound/Humans/Scream`.\n")


if __name__ == "__main__":
    main()
