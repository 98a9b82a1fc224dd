#!/usr/bin/env python3
"""Writes the free-roam world's templates and their resources: buildings, props, cars, the building
effects, the frame-rate watchdog, the creature and skin materials, meshes and sound clips.

Run from the repository root: python3 tools/gen_world_templates.py
The tables below are the single source; the README beside the templates is rewritten from them.
"""
from assetlib import read_source_text, write_json, write_text

# name, size (x, y, z), hit points, material, hit sounds
BUILDINGS = [
    ("House", (8, 6, 8), 60, "Brick"),
    ("Villa", (10, 7, 12), 100, "Plaster"),
    ("Shop_Small", (6, 4, 6), 40, "Plaster"),
    ("Block", (12, 14, 12), 150, "Concrete"),
    ("Office", (14, 20, 14), 200, "Glass"),
    ("Tower", (10, 30, 10), 300, "Glass"),
    ("Warehouse", (18, 8, 12), 120, "Metal"),
]
HIT_MARGIN = 3.0  # the trigger reaches this much further than the walls on each side

# name, size, hit points, material
CARS = [
    ("Sedan", (2.0, 1.5, 4.5), 100, "Car_Red"),
    ("Taxi", (2.0, 1.5, 4.5), 80, "Car_Yellow"),
    ("Van", (2.2, 2.4, 5.0), 120, "Car_White"),
    ("Truck", (2.6, 3.2, 8.0), 160, "Car_Blue"),
]
CAR_MARGIN = 1.5

# name, size, material
PROPS = [
    ("Crate", (1.0, 1.0, 1.0), "Wood"),
    ("Barrel", (0.8, 1.2, 0.8), "Metal"),
    ("Sign", (2.0, 1.0, 0.2), "Plaster"),
]

WORLD_MATERIALS = {
    "Brick": [0.62, 0.30, 0.22, 1], "Plaster": [0.85, 0.80, 0.70, 1], "Concrete": [0.55, 0.55, 0.57, 1],
    "Glass": [0.45, 0.62, 0.75, 1], "Metal": [0.40, 0.42, 0.45, 1], "Wood": [0.55, 0.40, 0.22, 1],
    "Car_Red": [0.80, 0.10, 0.10, 1], "Car_Yellow": [0.95, 0.80, 0.10, 1], "Car_White": [0.92, 0.92, 0.92, 1],
    "Car_Blue": [0.15, 0.30, 0.80, 1], "Fire": [1.0, 0.55, 0.10, 1], "Dust": [0.60, 0.55, 0.48, 1],
}

# The creature resource names ("Characters/<name>"), from the session controller's creature names
# with the first letter upper-cased, and the skins authored for some of them.
CREATURES = [
    "Carnotaurus", "Ankylosaurus", "Velociraptor", "Stegosaurus", "Apatosaurus", "Triceratops",
    "Tiranosaurus", "Spinosaurus", "Parasaurolophus", "Dilo", "Brach", "Triceratops2", "Steg2", "Spino2",
    "Rex2", "Rap2", "Para2", "Comp", "Anky", "Dime", "Ovi", "Troo", "Styra", "Pachy", "Proto", "Oura",
    "Kent", "Igua", "Galli", "Carn", "Bary", "Arge",
]
CREATURE_COLOUR = [0.42, 0.48, 0.30, 1]
SKINS = {
    "Carnotaurus": {"Lava": [0.75, 0.20, 0.05, 1], "Albino": [0.95, 0.93, 0.90, 1]},
    "Tiranosaurus": {"Night": [0.12, 0.12, 0.18, 1], "Jungle": [0.20, 0.50, 0.15, 1]},
    "Velociraptor": {"Desert": [0.80, 0.65, 0.40, 1], "Ice": [0.70, 0.85, 0.95, 1]},
    "Triceratops": {"Royal": [0.35, 0.15, 0.55, 1], "Albino": [0.95, 0.93, 0.90, 1]},
    "Spinosaurus": {"Swamp": [0.25, 0.35, 0.20, 1], "Lava": [0.75, 0.20, 0.05, 1]},
    "Stegosaurus": {"Autumn": [0.80, 0.45, 0.10, 1], "Night": [0.12, 0.12, 0.18, 1]},
}

SOUNDS = {
    "BuildingHit1": 0.6, "BuildingHit2": 0.7, "BuildingCollapse": 3.0, "Explosion": 1.2, "CarHit1": 0.4,
    "CarHit2": 0.5, "CarExplosion": 1.8, "CarCrash": 1.0, "WoodHit": 0.5,
}


def write(path, doc):
    write_json("resources/" + path, doc)


def sound(name):
    return {"asset": "Sound/World/" + name}


def template(root):
    return {"kind": "template", "objects": [root]}


def mesh(path, size):
    write(path, {"kind": "mesh", "bounds": {"center": [0, size[1] / 2, 0], "size": list(size)}})


def building(name, size, hp, material):
    mesh_path = "Meshes/Buildings/" + name
    mesh(mesh_path, size)
    half_y = size[1] / 2
    return template({
        "id": 1, "name": name, "tag": "Rigid",
        "components": [
            {"type": "MeshFilter", "mesh": {"asset": mesh_path}},
            {"type": "MeshRenderer", "materials": [{"asset": "Materials/World/" + material}]},
            {"type": "BoxCollider", "center": [0, half_y, 0], "size": list(size)},
            {"type": "BoxCollider", "is_trigger": True, "center": [0, half_y, 0],
             "size": [size[0] + 2 * HIT_MARGIN, size[1], size[2] + 2 * HIT_MARGIN]},
            {"type": "AudioSource", "play_on_awake": False},
            {"type": "Destrukce_domu", "zivotnost": hp,
             "zvuky": [sound("BuildingHit1"), sound("BuildingHit2")]},
        ],
    })


def prop(name, size, material):
    mesh_path = "Meshes/Props/" + name
    mesh(mesh_path, size)
    return template({
        "id": 1, "name": name, "tag": "wood",
        "components": [
            {"type": "MeshFilter", "mesh": {"asset": mesh_path}},
            {"type": "MeshRenderer", "materials": [{"asset": "Materials/World/" + material}]},
            {"type": "Rigidbody", "mass": 1, "is_kinematic": True},
            {"type": "BoxCollider", "is_trigger": True, "center": [0, size[1] / 2, 0], "size": list(size)},
            {"type": "AudioSource", "clip": sound("WoodHit"), "play_on_awake": False},
            {"type": "FallOnPlayerCollision"},
        ],
    })


def car(name, size, hp, material):
    mesh_path = "Meshes/Cars/" + name
    mesh(mesh_path, size)
    half_y = size[1] / 2
    return template({
        "id": 1, "name": name, "tag": "auto",
        "components": [
            {"type": "MeshFilter", "mesh": {"asset": mesh_path}},
            {"type": "MeshRenderer", "materials": [{"asset": "Materials/World/" + material}]},
            {"type": "Rigidbody", "mass": 1, "is_kinematic": True},
            {"type": "BoxCollider", "center": [0, half_y, 0], "size": list(size)},
            {"type": "BoxCollider", "is_trigger": True, "center": [0, half_y, 0],
             "size": [size[0] + 2 * CAR_MARGIN, size[1] + CAR_MARGIN, size[2] + 2 * CAR_MARGIN]},
            {"type": "AudioSource", "clip": sound("CarCrash"), "play_on_awake": False},
            {"type": "explozeAuta", "zivotnost": hp, "exploze": {"object": 2},
             "zvuky": [sound("CarHit1"), sound("CarHit2")], "Vybuch": [sound("CarExplosion")]},
        ],
        "children": [{
            "id": 2, "name": "exploze", "active": False, "position": [0, half_y, 0],
            "components": [
                {"type": "ParticleSystem", "loop": False, "duration": 1.5, "start_lifetime": 1.5,
                 "emission_rate": 40, "start_color": WORLD_MATERIALS["Fire"]},
                {"type": "AudioSource", "clip": sound("Explosion"), "play_on_awake": True},
                {"type": "ExplosionDamage", "explosionRadius": 5, "explosionPower": 10,
                 "explosionDamage": 100, "explosionTimeout": 2},
            ],
        }],
    })


def effects():
    write("Prefabs/Effects/ExplosionDefault_Prefab", template({
        "id": 1, "name": "ExplosionDefault_Prefab",
        "components": [
            {"type": "ParticleSystem", "loop": False, "duration": 0.5, "start_lifetime": 0.5,
             "emission_rate": 60, "start_size": 2, "start_color": WORLD_MATERIALS["Fire"]},
            {"type": "AudioSource", "clip": sound("Explosion"), "play_on_awake": True},
        ],
    }))
    write("Prefabs/Effects/BuildingDestructionEmitter_Prefab", template({
        "id": 1, "name": "BuildingDestructionEmitter_Prefab",
        "components": [
            {"type": "ParticleSystem", "loop": True, "duration": 2, "start_lifetime": 1.5,
             "emission_rate": 30, "start_size": 3, "start_color": WORLD_MATERIALS["Dust"]},
            {"type": "AudioSource", "clip": sound("BuildingCollapse"), "play_on_awake": True},
        ],
    }))
    write("Prefabs/World/FPS", template({
        "id": 1, "name": "FPS", "components": [{"type": "FPS", "updateInterval": 2, "optimalizace": True}],
    }))


def materials():
    for name, colour in WORLD_MATERIALS.items():
        write("Materials/World/" + name, {"kind": "material", "name": name, "color": colour})
    for c in CREATURES:
        # Named by the path: a skin names what it replaces by the text before its first blank.
        write("Materials/" + c, {"kind": "material", "name": "Materials/" + c, "color": CREATURE_COLOUR})
    for c, variants in SKINS.items():
        for v, colour in variants.items():
            path = "Materials/%s %s" % (c, v)
            write(path, {"kind": "material", "name": path, "color": colour})


def sounds():
    for name, length in SOUNDS.items():
        write("Sound/World/" + name, {"kind": "audio", "name": name, "length": length})


def readme():
    text = read_source_text("resources/Prefabs/README.md")
    head = text.split("\n## Skins:")[0]
    skins = "\n".join("- `Materials/%s %s` (replaces `Materials/%s`)" % (c, v, c)
                      for c, vs in SKINS.items() for v in vs)
    rows = ["| template | size x, y, z | hit points |", "|---|---|---|"]
    rows += ["| Prefabs/Buildings/%s | %g, %g, %g | %d |" % (n, *s, hp) for n, s, hp, _ in BUILDINGS]
    rows += ["| Prefabs/Cars/%s | %g, %g, %g | %d |" % (n, *s, hp) for n, s, hp, _ in CARS]
    rows += ["| Prefabs/Props/%s | %g, %g, %g | - |" % (n, *s) for n, s, _ in PROPS]
    tail = ("\n## Skins: `Materials/<Species> <Variant>`\n"
            "A skin replaces the material named by the path's text before its first blank, so a creature's\n"
            "own renderers use the material resource `Materials/<Species>` (its name is that very path).\n"
            "Base materials exist for every creature name (" + ", ".join(CREATURES) + ").\n"
            "Skins, for the menu's skin variants (`SkinPath`):\n" + skins + "\n"
            "\n## Sizes and hit points\n" + "\n".join(rows) + "\n")
    write_text("resources/Prefabs/README.md", head + tail)


def main():
    for n, s, hp, m in BUILDINGS:
        write("Prefabs/Buildings/" + n, building(n, s, hp, m))
    for n, s, m in PROPS:
        write("Prefabs/Props/" + n, prop(n, s, m))
    for n, s, hp, m in CARS:
        write("Prefabs/Cars/" + n, car(n, s, hp, m))
    effects()
    materials()
    sounds()
    readme()


if __name__ == "__main__":
    main()
