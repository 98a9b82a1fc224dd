#!/usr/bin/env python3
"""Writes the player creatures and what they use, and the small test map.

Characters/<Name>            one per species of the menu (the menu's display object names, first letter
                             upper-cased). Root: the character controller, tagged "Player", with the
                             direct child "CameraAnchor" the camera follows. Its child named exactly as
                             the menu object (the attack table's key) is the body: kozaskript,
                             Skripty.Player.PlayerMovement, Skripty.Player.Stamina, the animator, a
                             kinematic body with a capsule that meets what the creature runs into, and
                             children for the three audio sources, the model, the "PlayerNinja" trigger
                             and the tail: a kinematic body of its own that hears other kinematic bodies
                             (driving cars), with its collider and `ocas`.
Network/<name>               the 32 networked creatures (by the index stored in "selectedDino"): each
                             the species of the menu at that index, rebuilt as a networked object.
Characters/Effects/Splash, Characters/Effects/Blast   the water and explosion effects (Partikly).
Animators/Creature           the creature's animator controller.
Sound/Creatures/*            footsteps, attacks, roar, food.
The creatures' renderers use the material Materials/<Name> (skins replace it by that name); those
material files come with the world's templates (tools/gen_world_templates.py).
scenes/TestHra               ground, boxes to smash, water, food: a map for the session's tests.

Run from the repository root: python3 tools/gen_creatures.py
"""
from assetlib import write_json as write

# Menu object name (the attack table's key), size factor (1 = a 2 m tall creature), colour.
SPECIES = [
    ("carnotaurus", 1.2, [0.62, 0.27, 0.2]), ("ankylosaurus", 1.0, [0.45, 0.4, 0.28]),
    ("velociraptor", 0.6, [0.55, 0.45, 0.3]), ("stegosaurus", 1.3, [0.4, 0.5, 0.3]),
    ("apatosaurus", 2.2, [0.5, 0.48, 0.4]), ("triceratops", 1.3, [0.48, 0.42, 0.35]),
    ("tiranosaurus", 1.6, [0.35, 0.38, 0.25]), ("spinosaurus", 1.7, [0.55, 0.35, 0.25]),
    ("parasaurolophus", 1.3, [0.55, 0.5, 0.25]), ("Dilo", 0.9, [0.4, 0.55, 0.3]),
    ("Brach", 2.4, [0.45, 0.5, 0.45]), ("Triceratops2", 1.3, [0.5, 0.35, 0.3]),
    ("Steg2", 1.3, [0.35, 0.45, 0.35]), ("Spino2", 1.7, [0.5, 0.3, 0.3]),
    ("Rex2", 1.6, [0.3, 0.32, 0.3]), ("Rap2", 0.6, [0.45, 0.4, 0.35]),
    ("Para2", 1.3, [0.5, 0.45, 0.3]), ("Comp", 0.4, [0.5, 0.55, 0.3]),
    ("Anky", 1.0, [0.4, 0.38, 0.3]), ("Dime", 0.9, [0.42, 0.48, 0.3]),
    ("Ovi", 0.6, [0.55, 0.5, 0.4]), ("Troo", 0.5, [0.5, 0.45, 0.35]),
    ("Styra", 1.2, [0.45, 0.4, 0.3]), ("Pachy", 0.9, [0.5, 0.4, 0.35]),
    ("Proto", 0.6, [0.55, 0.5, 0.35]), ("Oura", 1.3, [0.5, 0.42, 0.3]),
    ("Kent", 1.0, [0.4, 0.45, 0.3]), ("Igua", 1.4, [0.4, 0.5, 0.35]),
    ("Galli", 0.8, [0.55, 0.5, 0.4]), ("Carn", 1.2, [0.6, 0.3, 0.22]),
    ("Bary", 1.3, [0.4, 0.42, 0.35]), ("Arge", 2.6, [0.5, 0.45, 0.4]),
]

# The networked creatures by the menu's species order (the index stored in "selectedDino").
MENU_ORDER = [
    "carnotaurus", "ankylosaurus", "velociraptor", "stegosaurus", "apatosaurus", "triceratops",
    "tiranosaurus", "spinosaurus", "parasaurolophus", "Dilo", "Brach", "Comp", "Dime", "Ovi", "Para2",
    "Rap2", "Rex2", "Spino2", "Steg2", "Triceratops2", "Anky", "Troo", "Styra", "Proto", "Pachy", "Oura",
    "Kent", "Igua", "Galli", "Carn", "Bary", "Arge",
]
NETWORK_NAMES = [
    "carno", "ankylo", "veloc", "stego", "apato", "tricera", "tirano", "spino",
    "para", "_Dilo", "_Brach", "_Comp", "_Dimo", "_Ovi", "_Para", "_Rap",
    "_Rex", "_Spino", "_Steg", "_Tricera", "_Ankylo", "XTroo", "XStyra", "XProto",
    "XPachy", "XOura", "XKent", "XIgua", "XGalli", "XCarn", "XBary", "XArge",
]
NETWORKED = dict(zip(MENU_ORDER, NETWORK_NAMES))

SOUNDS = {"Step1": 0.3, "Step2": 0.3, "Attack1": 0.8, "Attack2": 0.9, "Roar": 2.0, "Eat": 0.6,
          "Splash": 1.0, "Blast": 1.5, "BoxHit": 0.4}


def resource_name(key):
    return key[0].upper() + key[1:]


def r3(v):
    return [round(x, 3) for x in v]


def creature(key, s, color, net_name=None):
    name = resource_name(key)
    height, radius = 2.0 * s, 0.55 * s
    ids = iter(range(1, 100))
    root_id, body_id, anchor_id, model_id, head_id, steps_id, voice_id, roar_id, ninja_id, tail_id = (
        next(ids) for _ in range(10))
    material = {"asset": "Materials/" + name}
    body = {
        "id": body_id, "name": key, "tag": "Player",
        "components": [
            {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False, "mass": 50 * s},
            {"type": "CapsuleCollider", "center": r3([0, height / 2, 0]), "radius": round(radius + 0.1, 3),
             "height": round(height + 0.1, 3)},
            {"type": "Animator", "controller": {"asset": "Animators/Creature"}},
            {"type": "kozaskript", "gravity": 2,
             "attackIcon": "attack_" + name,
             "klipy": [{"asset": "Sound/Creatures/Eat"}],
             "Partikly": [{"asset": "Characters/Effects/Splash"}, {"asset": "Characters/Effects/Blast"}],
             "footStepKlipy": [{"asset": "Sound/Creatures/Step1"}, {"asset": "Sound/Creatures/Step2"}],
             "dupaniAudioSource": {"object": steps_id, "component": "AudioSource"},
             "utokAudioSource": {"object": voice_id, "component": "AudioSource"},
             "bekotAudioSource": {"object": roar_id, "component": "AudioSource"},
             "utokkliky": [{"asset": "Sound/Creatures/Attack1"}, {"asset": "Sound/Creatures/Attack2"}]},
            {"type": "Skripty.Player.PlayerMovement"},
            {"type": "Skripty.Player.Stamina"},
        ],
        "children": [
            {"id": model_id, "name": "Model", "position": r3([0, height * 0.45, 0]),
             "components": [{"type": "MeshRenderer", "box_size": r3([radius * 1.8, height * 0.6, radius * 4.5]),
                             "materials": [material]}],
             "children": [{"id": head_id, "name": "Head", "position": r3([0, height * 0.3, radius * 2.4]),
                           "components": [{"type": "MeshRenderer",
                                           "box_size": r3([radius * 1.1, radius * 1.1, radius * 1.6]),
                                           "materials": [material]}]}]},
            {"id": steps_id, "name": "Footsteps",
             "components": [{"type": "AudioSource", "play_on_awake": False}]},
            {"id": voice_id, "name": "AttackVoice", "position": r3([0, height * 0.8, radius]),
             "components": [{"type": "AudioSource", "play_on_awake": False}]},
            {"id": roar_id, "name": "Roar", "position": r3([0, height * 0.8, radius]),
             "components": [{"type": "AudioSource", "clip": {"asset": "Sound/Creatures/Roar"}, "play_on_awake": False}]},
            {"id": ninja_id, "name": "Presence", "tag": "PlayerNinja",
             "components": [{"type": "SphereCollider", "is_trigger": True, "center": r3([0, height / 2, 0]),
                             "radius": round(radius, 3)}]},
            tail(tail_id, s, height, radius, material),
        ],
    }
    root = {
        "id": root_id, "name": name, "tag": "Player",
        "components": [{"type": "CharacterController", "center": r3([0, height / 2, 0]), "height": round(height, 3),
                        "radius": round(radius, 3), "step_offset": round(min(0.3 * s, height / 3), 3)}],
        "children": [body, {"id": anchor_id, "name": "CameraAnchor", "tag": "CameraAnchor",
                            "position": r3([0, height * 0.75, 0])}],
    }
    write("resources/Characters/" + name, {"kind": "template", "objects": [root]})
    if net_name:
        networked(net_name, root, body, next(ids))


def networked(net_name, root, body, net_id):
    """The networked copy of a species: the root carries the room view and `skriptnaMP`; its one child
    is the body with the character controller, the animator, the session controller with `prenosinfa2`
    and the camera anchor. Movement and stamina are added when the copy starts (owned copy) and the
    remote copies get the follower instead."""
    net_body = dict(body)
    kept = [c for c in body["components"] if c["type"] not in ("Skripty.Player.PlayerMovement", "Skripty.Player.Stamina")]
    at = [i for i, c in enumerate(kept) if c["type"] == "kozaskript"][0]
    net_body["components"] = root["components"] + kept[:at + 1] + [{"type": "prenosinfa2"}] + kept[at + 1:]
    net_body["children"] = body["children"] + [c for c in root["children"] if c.get("tag") == "CameraAnchor"]
    net_root = {"id": net_id, "name": net_name,
                "components": [{"type": "RoomView", "observed": [{"object": net_id, "component": "skriptnaMP"}]},
                               {"type": "skriptnaMP", "kozaskript": {"object": body["id"], "component": "kozaskript"},
                                "anim": {"object": body["id"], "component": "Animator"},
                                "player": {"object": body["id"]}}],
                "children": [net_body]}
    write("resources/Network/" + net_name, {"kind": "template", "objects": [net_root]})


def tail(tail_id, s, height, radius, material):
    """The tail behind the model: untagged, so only `ocas` answers what it strikes; its own kinematic
    body keeps its contacts apart from the creature's and lets it hear cars still on their paths."""
    length = 2.0 * s
    size = r3([radius * 0.7, radius * 0.6, length])
    return {"id": tail_id, "name": "Tail", "position": r3([0, height * 0.35, -(radius * 2.25 + length / 2)]),
            "components": [
                {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False, "kinematic_contacts": True,
                 "mass": round(5 * s, 3)},
                {"type": "BoxCollider", "size": size},
                {"type": "MeshRenderer", "box_size": size, "materials": [material]},
                {"type": "ocas"},
            ]}


def effects():
    for name, clip in (("Splash", "Splash"), ("Blast", "Blast")):
        write("resources/Characters/Effects/" + name, {"kind": "template", "objects": [{
            "id": 1, "name": name,
            "components": [{"type": "ParticleSystem", "loop": False, "duration": 1, "start_lifetime": 1},
                           {"type": "AudioSource", "clip": {"asset": "Sound/Creatures/" + clip}}]}]})


def animator():
    locomotion = ["Idle", "Walk", "Run"]
    states = [{"name": "Idle", "length": 1.5, "loop": True}, {"name": "Walk", "length": 1.0, "loop": True},
              {"name": "Run", "length": 0.7, "loop": True}, {"name": "Attack", "length": 0.6},
              {"name": "Scratching", "length": 2.0,
               "events": [{"time": 1, "method": "OnScratchingEnd"}]},
              {"name": "WaterOpening", "length": 2.0,
               "events": [{"time": 1, "method": "OnWaterClose"}]}]
    gt = lambda v: {"parameter": "Vertical", "mode": "greater", "threshold": v}
    lt = lambda v: {"parameter": "Vertical", "mode": "less", "threshold": v}
    on = lambda p: {"parameter": p, "mode": "if"}
    off = lambda p: {"parameter": p, "mode": "if_not"}
    tr = [{"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [gt(1)]},
          {"from": "Walk", "to": "Run", "duration": 0.2, "conditions": [gt(2.2)]},
          {"from": "Run", "to": "Walk", "duration": 0.2, "conditions": [lt(2.2)]},
          {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [lt(1)]}]
    for s in locomotion:
        tr.append({"from": s, "to": "Attack", "duration": 0.1, "conditions": [on("attack")]})
        tr.append({"from": s, "to": "Scratching", "duration": 0.2, "conditions": [on("Scratching")]})
        tr.append({"from": s, "to": "WaterOpening", "duration": 0.2, "conditions": [on("WaterOpening")]})
    tr += [{"from": "Attack", "to": "Idle", "duration": 0.1, "conditions": [off("attack")]},
           {"from": "Scratching", "to": "Idle", "duration": 0.2, "conditions": [off("Scratching")]},
           {"from": "WaterOpening", "to": "Idle", "duration": 0.2, "conditions": [off("WaterOpening")]}]
    params = [{"name": "Vertical", "type": "float"}, {"name": "Horizontal", "type": "float"},
              {"name": "run", "type": "bool"}, {"name": "attack", "type": "bool"},
              {"name": "Scratching", "type": "bool"}, {"name": "WaterOpening", "type": "bool"}]
    write("resources/Animators/Creature", {"kind": "animator", "name": "Creature", "parameters": params,
                                           "layers": [{"name": "Base", "default": "Idle", "states": states,
                                                       "transitions": tr}]})


def sounds():
    for name, length in SOUNDS.items():
        write("resources/Sound/Creatures/" + name, {"kind": "audio", "name": name, "length": length})


def test_map():
    objs = []
    nid = iter(range(1, 1000))

    def box(name, pos, size, tag="Untagged", dynamic=True, color=(0.6, 0.45, 0.3)):
        comps = [{"type": "MeshRenderer", "box_size": size,
                  "materials": [{"asset": "Materials/TestMap/" + ("Ground" if not dynamic else "Crate")}]},
                 {"type": "BoxCollider", "size": size}]
        if dynamic:
            comps.append({"type": "Rigidbody", "mass": 2})
            comps.append({"type": "AudioSource", "clip": {"asset": "Sound/Creatures/BoxHit"}, "play_on_awake": False})
        objs.append({"id": next(nid), "name": name, "tag": tag, "position": pos, "components": comps})

    box("Ground", [0, -0.5, 0], [80, 1, 80], dynamic=False)
    for i, (x, z) in enumerate([(-1.5, 6), (1.5, 6), (0, 9), (-2, 12), (2, 12), (0, 15)]):
        box("Crate %d" % (i + 1), [x, 0.5, z], [1, 1, 1], tag="wood")
    box("Water barrel", [-4, 0.5, 8], [1, 1, 1], tag="voda")
    box("Fuel barrel", [4, 0.5, 8], [1, 1, 1], tag="exploze")
    objs.append({"id": next(nid), "name": "Food", "tag": "zradlo", "position": [0, 0.5, 3],
                 "components": [{"type": "SphereCollider", "is_trigger": True, "radius": 0.6},
                                {"type": "MeshRenderer", "box_size": [0.6, 0.6, 0.6],
                                 "materials": [{"asset": "Materials/TestMap/Food"}]}]})
    write("scenes/TestHra", {"objects": objs})
    for name, c in (("Ground", [0.35, 0.5, 0.3]), ("Crate", [0.65, 0.45, 0.25]), ("Food", [0.9, 0.2, 0.2])):
        write("resources/Materials/TestMap/" + name, {"kind": "material", "name": "Materials/TestMap/" + name,
                                                     "color": c + [1]})


if __name__ == "__main__":
    for key, s, color in SPECIES:
        creature(key, s, color, NETWORKED.get(key))
    effects()
    animator()
    sounds()
    test_map()
