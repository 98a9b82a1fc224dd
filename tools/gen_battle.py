#!/usr/bin/env python3
"""Writes the battle mode's assets: the unit templates and their animator, effects and projectiles,
the shop items ("ShopItems/"), the level data ("Level data"), the battle scene "Forest" (the phone
build: its joystick makes placement go through the grid; its rewarded videos pay coins and revive the
fallen), the small desktop test scene "BattleTest" (pointer placement, no joystick) and "ZTMenu"
(the rate-us panel).

Run from anywhere: python3 tools/gen_battle.py
The units, their prices and the levels are the tables below.
"""
from assetlib import Ids, obj, ref
from assetlib import write_json as _write_json


def write_json(rel, doc):
    """Resources by the path the game uses; scenes as "../scenes/<name>"."""
    if rel.startswith("../scenes/"):
        _write_json("scenes/" + rel[len("../scenes/"):], doc)
    else:
        _write_json("resources/" + rel, doc)

UI_LAYER = 5
HEAD_LAYER = 9  # "HeadObstacles"

# Unit kinds: (file, species material, name, tier, lives, damage, speed, armour type, armour strength,
# attack type, size (w, h, l), extras). Four kinds per tier.
KINDS = [
    ("Comp", "Comp", "Compsognathus", 0, 60, (4, 7), "Fast", "Weak", 0, "Weak", (0.5, 0.6, 1.0), {}),
    ("Raptor", "Velociraptor", "Velociraptor", 0, 80, (6, 9), "Fast", "Weak", 1, "Weak", (0.7, 1.0, 1.8),
     {"AttackSpeedAura": True}),
    ("Dilo", "Dilo", "Dilophosaurus", 0, 70, (5, 8), "Medium", "Weak", 1, "Normal", (0.8, 1.3, 2.2),
     {"archer": True, "AttackAbilities": ["Paralyze"]}),
    ("Galli", "Galli", "Gallimimus", 0, 75, (5, 8), "Fast", "Normal", 1, "Weak", (0.8, 1.5, 2.0),
     {"SpeedAura": True}),
    ("Para", "Parasaurolophus", "Parasaurolophus", 1, 150, (9, 13), "Medium", "Normal", 2, "Normal",
     (1.2, 2.2, 3.6), {}),
    ("Ovi", "Ovi", "Oviraptor", 1, 120, (10, 14), "Fast", "Weak", 2, "Weak", (0.8, 1.2, 2.0),
     {"AttackAbilities": ["CriticalAttack"]}),
    ("Troo", "Troo", "Troodon", 1, 110, (11, 15), "Fast", "Weak", 1, "Normal", (0.7, 1.1, 1.9), {}),
    ("Pachy", "Pachy", "Pachycephalosaurus", 1, 170, (10, 14), "Medium", "Armored", 3, "Normal",
     (1.0, 1.6, 2.8), {"DefenseAbilities": ["AttackDiversion"]}),
    ("Stego", "Stegosaurus", "Stegosaurus", 2, 280, (15, 22), "Slow", "Armored", 5, "Normal", (1.6, 2.4, 4.4),
     {"tail": True}),
    ("Trike", "Triceratops", "Triceratops", 2, 300, (16, 22), "Slow", "Armored", 6, "Normal", (1.8, 2.4, 4.2),
     {"DefenseAbilities": ["AttackDiversion"]}),
    ("Anky", "Ankylosaurus", "Ankylosaurus", 2, 320, (14, 20), "Slow", "Armored", 7, "Weak", (1.8, 1.5, 3.8),
     {"tail": True, "DefenseAbilities": ["AttackDiversion"]}),
    ("Carno", "Carnotaurus", "Carnotaurus", 2, 240, (18, 26), "Medium", "Normal", 4, "Normal", (1.2, 1.8, 3.6),
     {"head": True}),
    ("Rex", "Tiranosaurus", "Tyrannosaurus", 3, 520, (32, 44), "Medium", "Normal", 6, "Normal", (1.8, 3.4, 6.0),
     {"head": True, "AttackAbilities": ["CriticalAttack"]}),
    ("Spino", "Spinosaurus", "Spinosaurus", 3, 480, (30, 40), "Medium", "Normal", 5, "Normal", (1.8, 3.6, 6.4),
     {"AttackAbilities": ["Paralyze"], "AttackSpeedAura": True}),
    ("Brachio", "Brach", "Brachiosaurus", 3, 700, (24, 32), "Slow", "Armored", 8, "Area", (2.6, 6.0, 8.0),
     {"dust": True, "DefenseAbilities": ["RegenerateLives"]}),
    ("Argentino", "Arge", "Argentinosaurus", 3, 760, (22, 30), "Slow", "Armored", 9, "Area", (2.8, 6.4, 9.0),
     {"DefenseAbilities": ["RegenerateLives", "AttackDiversion"]}),
]
PRICES = {0: [100, 120, 150, 140], 1: [350, 320, 300, 380], 2: [800, 850, 900, 750], 3: [1800, 1600, 2000, 2100]}
# Skin variants: (file, base, skin material, name, tier, price, modifiers).
VARIANTS = [
    ("Raptor Ice", "Raptor", "Materials/Velociraptor Ice", "Ice Raptor", 1, 420,
     {"LivesModifier": 1.5, "MinDamageModifier": 1.2, "MaxDamageModifier": 1.2, "AttackAura": True}),
    ("Rex Night", "Rex", "Materials/Tiranosaurus Night", "Night Rex", 3, 2600,
     {"LivesModifier": 1.2, "AttackAbilitiesOverride": ["CriticalAttack", "CriticalAttack"], "SpeedAura": True}),
]
LEVELS = 50
TERRAINS = 3
ARMY_POSITION = [-14, 0, 0]
ADS_GAME_ID = "5501234"  # the game's id at the video-ad service (a placeholder, as in the menus)

UNIT_ANIMATOR = "Animators/BattleUnit"
UI_ANIMATOR = "Animators/BattleUI"


def unit_path(name):
    return "Battle/Units/" + name


def write_animators():
    write_json(UNIT_ANIMATOR, {
        "kind": "animator", "name": "BattleUnit",
        "parameters": [{"name": "Attacking", "type": "bool"}, {"name": "Start", "type": "bool"},
                       {"name": "Idle", "type": "trigger"}, {"name": "Die", "type": "trigger"}],
        "layers": [{
            "name": "Base", "default": "Idle",
            "states": [
                {"name": "Idle", "length": 1.5, "loop": True},
                {"name": "Run", "length": 0.8, "loop": True},
                {"name": "Attack", "length": 1.0, "loop": True, "behaviours": ["AttackingState"]},
                {"name": "Die", "length": 1.5},
            ],
            "transitions": [
                {"from": "any", "to": "Die", "conditions": [{"parameter": "Die"}]},
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Start"}]},
                {"from": "Run", "to": "Attack", "conditions": [{"parameter": "Attacking"}]},
                {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attacking"}]},
                {"from": "Attack", "to": "Run", "conditions": [{"parameter": "Attacking", "mode": "if_not"}]},
            ],
        }],
    })
    # One controller for the battle panels: bools for showing and hiding, triggers for the end.
    write_json(UI_ANIMATOR, {
        "kind": "animator", "name": "BattleUI",
        "parameters": [{"name": "hide panel", "type": "bool"}, {"name": "show", "type": "bool"},
                       {"name": "hide", "type": "bool"}, {"name": "victory", "type": "trigger"},
                       {"name": "defeat", "type": "trigger"}, {"name": "fade", "type": "trigger"},
                       {"name": "shake", "type": "trigger"}],
        "layers": [{
            "name": "Base", "default": "Hidden",
            "states": [{"name": "Hidden", "length": 1, "loop": True}, {"name": "Victory", "length": 1, "loop": True},
                       {"name": "Defeat", "length": 1, "loop": True}, {"name": "Fade", "length": 0.5},
                       {"name": "Shake", "length": 0.4}],
            "transitions": [
                {"from": "Hidden", "to": "Victory", "conditions": [{"parameter": "victory"}]},
                {"from": "Hidden", "to": "Defeat", "conditions": [{"parameter": "defeat"}]},
                {"from": "any", "to": "Fade", "conditions": [{"parameter": "fade"}]},
                {"from": "Hidden", "to": "Shake", "conditions": [{"parameter": "shake"}]},
                {"from": "Shake", "to": "Hidden", "has_exit_time": True, "exit_time": 1},
            ],
        }],
    })


def write_effects():
    write_json("Battle/Effects/Hit", {"kind": "template", "objects": [
        obj(Ids(), "Hit", [{"type": "ParticleSystem", "loop": False, "duration": 0.5, "start_lifetime": 0.5,
                            "play_on_awake": False},
                           {"type": "DeactivateDelayed", "Delay": 0.6}])]})
    write_json("Battle/Effects/Freeze", {"kind": "template", "objects": [
        obj(Ids(), "Freeze", [{"type": "ParticleSystem", "loop": False, "duration": 2, "start_lifetime": 1,
                               "start_color": [0.6, 0.85, 1, 1]},
                              {"type": "DeleteParticles", "lifetime": 2}])]})
    for name, color in (("SpeedAura", [0.3, 1, 0.3, 1]), ("AttackSpeedAura", [1, 0.5, 0.2, 1])):
        write_json("Battle/Effects/" + name, {"kind": "template", "objects": [
            obj(Ids(), name, [{"type": "ParticleSystem", "loop": True, "duration": 1, "start_lifetime": 1,
                               "start_color": color}])]})
    ids = Ids()
    write_json("Battle/Projectiles/Spit", {"kind": "template", "objects": [
        obj(ids, "Spit", [{"type": "Rigidbody", "mass": 0.1}, {"type": "BoxCollider", "is_trigger": True,
                                                               "size": [0.2, 0.2, 0.6]},
                          {"type": "Arrow"},
                          {"type": "MeshRenderer", "box_size": [0.15, 0.15, 0.6],
                           "materials": [{"asset": "Materials/Dilo"}]}])]})
    ids = Ids()
    write_json("Battle/Indicator", {"kind": "template", "objects": [
        obj(ids, "Indicator", [{"type": "MeshRenderer", "box_size": [1, 1, 1]}],
            [obj(ids, "Direction", [{"type": "MeshRenderer", "box_size": [0.2, 1, 0.6]}], position=[0, 0, 0.6])])]})


def unit_template(kind):
    (name, material, shown, tier, lives, dmg, speed, armour, strength, attack, size, extra) = kind
    ids = Ids()
    w, h, length = size
    mat = [{"asset": "Materials/" + material}]
    root = obj(ids, name, tag="Knight")
    model = obj(ids, "Model", [{"type": "MeshRenderer", "box_size": [w, h, length], "box_center": [0, h / 2, 0],
                                "materials": mat},
                               {"type": "BoxCollider", "is_trigger": True, "size": [w, h, length],
                                "center": [0, h / 2, 0]}],
                layer=HEAD_LAYER)
    jaw = obj(ids, "jaw1", position=[0, h * 0.8, length / 2])
    aim = obj(ids, "Aim", [{"type": "AttackTarget"}], position=[0, h * 0.7, 0])
    root["children"] += [model, jaw, aim]
    unit = {"type": "Unit", "Name": shown, "lives": lives, "attackTag": "Enemy", "minDamage": dmg[0],
            "maxDamage": dmg[1], "Speed": speed, "ArmorType": armour, "ArmorStrength": strength,
            "AttackType": attack, "RotationLerp": 4, "AttackDamageNormalizedTime": 0.5,
            "DeathSounds": [{"asset": "Sound/Creatures/Roar"}],
            "AttackSounds": [{"asset": "Sound/Creatures/Attack1"}, {"asset": "Sound/Creatures/Attack2"}],
            "AreaAttackRadius": max(4, length * 0.6)}
    for key in ("SpeedAura", "AttackSpeedAura", "AttackAbilities", "DefenseAbilities"):
        if key in extra:
            unit[key] = extra[key]
    comps = [unit,
             {"type": "DinoIcon", "Icon": "Battle/Icons/" + name},
             {"type": "NavMeshAgent", "radius": max(0.4, w * 0.5), "height": h, "stopping_distance": 0.5,
              "acceleration": 16},
             {"type": "CapsuleCollider", "radius": max(0.4, w * 0.5), "height": h, "center": [0, h / 2, 0]},
             {"type": "AudioSource", "play_on_awake": False},
             {"type": "Animator", "controller": {"asset": UNIT_ANIMATOR}}]
    if extra.get("archer"):
        hand = obj(ids, "HandSpit", [{"type": "MeshRenderer", "box_size": [0.15, 0.15, 0.5], "materials": mat}],
                   position=[0, h * 0.8, length / 2 + 0.3], active=False)
        spawner = obj(ids, "SpitSpawner", position=[0, h * 0.9, length / 2 + 0.5])
        root["children"] += [hand, spawner]
        comps.append({"type": "Archer", "arrow": {"asset": "Battle/Projectiles/Spit"},
                      "arrowSpawner": ref(spawner), "animationArrow": ref(hand)})
        unit["AttackRotation"] = 0
    if extra.get("tail"):
        tail = obj(ids, "Tail", [{"type": "BoxCollider", "is_trigger": True, "size": [w * 0.6, h * 0.5, length * 0.6]},
                                 {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
                                 {"type": "Tail"}],
                   position=[0, h * 0.4, -length * 0.6])
        root["children"].append(tail)
        unit["AttackRotation"] = 150  # turns its back to swing the tail
    if extra.get("dust"):
        root["children"].append(obj(ids, "dust", [{"type": "ParticleSystem", "loop": True, "duration": 1,
                                                   "start_lifetime": 1, "start_color": [0.6, 0.5, 0.4, 1]}]))
    if extra.get("head"):
        neck = obj(ids, "Neck", position=[0, h * 0.8, length * 0.3])
        head = obj(ids, "Head", [{"type": "MeshRenderer", "box_size": [w * 0.6, h * 0.3, length * 0.25],
                                  "materials": mat}], position=[0, 0, length * 0.2])
        neck["children"].append(head)
        target = obj(ids, "IKTarget", position=[0, h * 0.8, length])
        tilt = obj(ids, "Tilt", [{"type": "TiltTarget"}], position=[w * 1.5, h, length])
        ray = obj(ids, "HeadRay", position=[0, h * 0.8, length / 2])
        root["children"] += [neck, target, tilt, ray]
        comps.append({"type": "CCDIK", "bones": [ref(neck), ref(head)], "target": ref(target)})
        comps.append({"type": "HeadIKController", "IKTarget": ref(target), "RaycastOrigin": ref(ray),
                      "RaycastDistance": 2})
    root["components"] = comps
    return {"kind": "template", "objects": [root]}


def write_units():
    for kind in KINDS:
        write_json(unit_path(kind[0]), unit_template(kind))
        write_json("Battle/Icons/" + kind[0], {"kind": "sprite", "width": 96, "height": 96})
    for (name, base, skin, shown, tier, price, mods) in VARIANTS:
        c = {"type": "CloneDinoWithDifferentSkin", "Dino": {"asset": unit_path(base)}, "SkinPath": skin,
             "ResetTransform": True}
        c.update(mods)
        write_json(unit_path(name), {"kind": "template", "objects": [
            obj(Ids(), name, [c, {"type": "DinoIcon", "Icon": "Battle/Icons/" + name.replace(" ", "")}])]})
        write_json("Battle/Icons/" + name.replace(" ", ""), {"kind": "sprite", "width": 96, "height": 96})


def shop_items():
    """(file name, id, template, price, tier): the file names fix the troop order."""
    items = []
    n = 0
    for tier in range(4):
        kinds = [k for k in KINDS if k[3] == tier]
        for i, k in enumerate(kinds):
            n += 1
            items.append(("%02d_%s" % (n, k[0].lower()), k[0].lower(), unit_path(k[0]), PRICES[tier][i], tier))
        for v in VARIANTS:
            if v[4] == tier:
                n += 1
                vid = v[0].lower().replace(" ", "_")
                items.append(("%02d_%s" % (n, vid), vid, unit_path(v[0]), v[5], tier))
    return items


def write_shop_items():
    for (fname, iid, path, price, tier) in shop_items():
        write_json("ShopItems/" + fname, {"kind": "shop_item", "Id": iid, "Prefab": {"asset": path},
                                          "Price": price, "UpgradePrice": max(10, price // 5), "MaxCount": 10,
                                          "Tier": tier})


def level_units(i):
    """The enemy army of level i: the grid grows from 3 x 3 by one every ten levels; the army grows and
    its kinds climb the tiers."""
    n = 3 + i // 10
    cells = n * n
    count = min(cells, 3 + i // 2)
    tier = min(3, i // 12)
    kinds = [k for k in KINDS if k[3] == tier] + ([k for k in KINDS if k[3] == tier - 1] if tier > 0 else [])
    units = [None] * cells
    # Fill from the front row (x = 0, nearest the player) outwards, centre columns first.
    order = sorted(range(cells), key=lambda c: (c // n, abs(c % n - (n - 1) / 2), c % n))
    for j in range(count):
        k = kinds[(i + j) % len(kinds)]
        units[order[j]] = {"asset": unit_path(k[0])}
    return n, units


def write_level_data():
    levels = []
    for i in range(LEVELS):
        n, units = level_units(i)
        levels.append({"gridSize": n, "units": units, "playerCoins": 0, "scene": "Forest", "terrain": i % TERRAINS})
    write_json("Level data", {
        "kind": "level_data", "CellSize": 4, "levels": levels, "armyToEdit": 0, "customImages": False,
        "spawnDelay": 0.1, "grid": False,
        "buttonHighlight": [1, 0.85, 0.2, 1], "tileColor": [0.2, 0.9, 0.3, 0.6],
        "invalidPosition": [0.9, 0.2, 0.2, 0.6], "removeColor": [1, 0.5, 0.1, 0.6],
        "eraseButtonColor": [0.9, 0.3, 0.2, 1], "selectedPanelColor": [0.25, 0.45, 0.75, 1],
        "borderColor": [1, 1, 1, 0.8], "demoCharacterAlpha": 0.6, "buttonEffectTime": 0.5, "checkRange": 1.5,
        "rotationStep": 45, "placeRange": 90, "gridSize": 3, "snappingKey": "left shift", "spreadUnits": True,
    })


# ---------------------------------------------------------------------------------------------
# Scenes

class Scene:
    def __init__(self):
        self.ids = Ids()

    def obj(self, name, components=(), children=(), **kw):
        return obj(self.ids, name, components, children, **kw)


def call(target, component, method, arg=None):
    c = {"target": target["id"], "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "anchored_position": list(pos), "anchor_min": list(anchor),
            "anchor_max": list(anchor), "pivot": list(pivot), "size_delta": list(size)}


def ui_image(s, name, pos, size, color=(1, 1, 1, 1), anchor=(0.5, 0.5), pivot=(0.5, 0.5), extra=(), children=(),
             active=True, sprite=None):
    comps = [rect(pos, size, anchor, pivot), {"type": "UI.Image", "color": list(color)}]
    if sprite:
        comps[1]["sprite"] = sprite
    comps += list(extra)
    return s.obj(name, comps, list(children), active=active, layer=UI_LAYER)


def ui_text(s, name, pos, size, value, font=20, anchor=(0.5, 0.5), color=(1, 1, 1, 1), active=True):
    return s.obj(name, [rect(pos, size, anchor), {"type": "UI.Text", "text": value, "font_size": font,
                                                  "color": list(color), "alignment": "MiddleCenter"}],
                 active=active, layer=UI_LAYER)


def ui_button(s, name, pos, size, caption, calls, anchor=(0.5, 0.5), color=(0.2, 0.3, 0.25, 0.9), active=True,
              caption_color=(1, 1, 1, 1)):
    b = ui_image(s, name, pos, size, color, anchor, extra=[{"type": "UI.Button", "on_click": calls}], active=active)
    b["children"].append(ui_text(s, "Text", (0, 0), size, caption, 20, color=caption_color))
    return b


def video_reward(s, name, pos, size, caption, rewards, anchor=(0.5, 0.5), active=True):
    """A rewarded video's object: the player, its rewards and the button that starts the video, which
    stays hidden until a video is ready."""
    holder = s.obj(name, [rect(pos, size, anchor)], active=active, layer=UI_LAYER)
    press = [{"target": holder["id"], "component": "RewardedAdPlayer", "method": "PlayZeranoAd"}]
    knob = ui_button(s, "Button", (0, 0), size, caption, press, color=(0.75, 0.55, 0.1, 0.95))
    holder["children"].append(knob)
    holder["components"] += [{"type": "RewardedAdPlayer", "ZeranoAdsID": ADS_GAME_ID}] + list(rewards) + [
        {"type": "EnableRewardButton", "AdPlayer": ref(holder, "RewardedAdPlayer"), "RewardButton": ref(knob),
         "EnableRepeatedly": False}]
    return holder


def build_scene(phone):
    s = Scene()
    ui = {"layer": UI_LAYER}
    objects = []

    # The field.
    terrains = [s.obj("Terrain %d" % t, [{"type": "MeshRenderer", "box_size": [120, 0.2, 120],
                                           "box_center": [0, 0.4, 0],
                                           "materials": [{"asset": m}]}], active=t == 0)
                for t, m in enumerate(["Materials/Igua", "Materials/Galli", "Materials/Stegosaurus Autumn"])]
    ground = s.obj("Battle ground", [{"type": "BoxCollider", "size": [120, 1, 120]},
                                     {"type": "NavMeshSurface", "size": [120, 1, 120]}],
                   terrains, tag="Battle ground", position=[0, -0.5, 0])
    selector = s.obj("TerrainSelector", [{"type": "TerrainSelector", "Terrains": [ref(t) for t in terrains]}])
    walk = s.obj("WalkArea", [{"type": "WalkArea", "center": [0, 0, 0], "area": [60, 20, 40]}])
    army = s.obj("EnemyArmy", [{"type": "EnemyArmy"}], position=ARMY_POSITION)
    particles = s.obj("Particles", [{"type": "Particles", "HitEffect": {"asset": "Battle/Effects/Hit"},
                                     "SpeedAuraEffect": {"asset": "Battle/Effects/SpeedAura"},
                                     "AttackSpeedAuraEffect": {"asset": "Battle/Effects/AttackSpeedAura"},
                                     "FreezeEffect": {"asset": "Battle/Effects/Freeze"}, "PoolSize": 10}])
    texts = s.obj("FloatingText", [{"type": "FloatingTextManager"}])
    camera = s.obj("Main Camera", [{"type": "Camera", "field_of_view": 50}, {"type": "AudioListener"},
                                   {"type": "Animator", "controller": {"asset": UI_ANIMATOR}}],
                   tag="MainCamera", position=[0, 24, -26], rotation=[45, 0, 0])
    rig = s.obj("CameraRig", [], [camera], position=[0, 0, 0])
    if not phone:
        camera["components"].append({"type": "CamController"})
    objects += [ground, selector, walk, army, particles, texts, rig]

    # The interface.
    canvas = s.obj("UI", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                          {"type": "UI.RectTransform", "size_delta": [1280, 720]}], **ui)

    image = lambda *a, **k: ui_image(s, *a, **k)
    text = lambda *a, **k: ui_text(s, *a, **k)
    button = lambda *a, **k: ui_button(s, *a, **k)

    controller = s.obj("CharacterPlacement")  # filled below, once its references exist
    cp = lambda method, arg=None: [call(controller, "CharacterPlacement", method, arg)]

    # Troop panel on the left: troop buttons, the stats / map switch and the two contents.
    troops = image("Troops", (10, 0), (110, 600), (0, 0, 0, 0.25), (0, 0.5), (0, 0.5),
                   extra=[{"type": "UI.GridLayout", "cell_size": [90, 90], "spacing": [6, 6],
                           "constraint": "FixedColumnCount", "constraint_count": 1,
                           "padding_left": 10, "padding_top": 10}])
    scrollbar = image("Scrollbar", (124, 0), (10, 600), (1, 1, 1, 0.4), (0, 0.5), (0, 0.5))
    stats_button = button("StatsButton", (200, 250), (120, 40), "Stats", cp("switchPanelContent", True),
                          (0, 0.5))
    map_button = button("MapButton", (325, 250), (120, 40), "Map", cp("switchPanelContent", False), (0, 0.5))
    stats_name = text("Name", (0, 120), (240, 40), "", 24)
    stats_text = text("Description", (0, -20), (240, 220), "", 16)
    stats = image("Stats", (140, 40), (250, 360), (0, 0, 0, 0.5), (0, 0.5), (0, 0.5),
                  children=[stats_name, stats_text])
    topdown = image("TopDown", (140, 40), (250, 360), (0.1, 0.2, 0.1, 0.5), (0, 0.5), (0, 0.5),
                    children=[text("Caption", (0, 150), (240, 40), "Battlefield", 18)])
    left = image("LeftPanel", (0, 0), (400, 720), (0, 0, 0, 0), (0, 0.5), (0, 0.5),
                 extra=[{"type": "Animator", "controller": {"asset": UI_ANIMATOR}}],
                 children=[troops, scrollbar, stats_button, map_button, stats, topdown])
    # Grid view in the middle: the cell panel and the arrow behind the last cell.
    grid_panel = image("GridPanel", (0, 0), (420, 420), (0, 0, 0, 0.3),
                       extra=[{"type": "UI.GridLayout", "constraint": "FixedColumnCount", "constraint_count": 6}])
    grid_arrow = image("GridArrow", (0, 0), (20, 20), (1, 1, 1, 0.8))
    grid_panel["children"].append(grid_arrow)
    grid_view = s.obj("GridView", [rect((140, 0), (440, 440)),
                                   {"type": "Animator", "controller": {"asset": UI_ANIMATOR}}], [grid_panel], **ui)
    grid_show = s.obj("GridShow", [{"type": "ShowWithAnimatorBool", "animator": ref(grid_view, "Animator"),
                                    "parameter": "show", "target": ref(grid_panel)}])
    # Buttons along the bottom.
    # Its colour shows the mode (white, or eraseButtonColor while erasing): a dark caption reads on both.
    erase = button("Erase", (-340, 40), (140, 50), "Erase", cp("erasingMode"), (0.5, 0), (1, 1, 1, 1),
                   caption_color=(0.1, 0.1, 0.1, 1))
    clear = button("Clear", (-180, 40), (140, 50), "Clear", cp("clear"), (0.5, 0))
    grid_button = button("GridButton", (0, 40), (160, 50), "Grid Layout", cp("showGrid"), (0.5, 0))
    start = button("Start", (170, 40), (160, 50), "START", cp("startBattle"), (0.5, 0), (0.2, 0.55, 0.2, 1))
    panel_button = button("PanelButton", (340, 40), (140, 50), "Troops", cp("showHideLeftPanel"), (0.5, 0))
    buttons = s.obj("Buttons", [rect((0, 0), (1280, 120), (0.5, 0), (0.5, 0)),
                                {"type": "Animator", "controller": {"asset": UI_ANIMATOR}}],
                    [erase, clear, grid_button, start, panel_button], **ui)
    # Battle panel: balance bar, speed choice, settings.
    balance = image("Balance", (0, -30), (500, 24), (0.3, 0.6, 1, 1), (0.5, 1),
                    extra=[], children=[])
    balance["components"][1].update({"image_type": "Filled", "fill_amount": 0.5})
    speed_caption = text("Caption", (0, 0), (140, 40), "1x", 18)
    speed = image("Speed", (-80, -80), (140, 40), (0.2, 0.2, 0.2, 0.9), (1, 1),
                  extra=[{"type": "UI.Dropdown", "options": [{"text": t} for t in ("0x", "0.5x", "1x", "1.5x", "2x")],
                          "value": 2}],
                  children=[speed_caption])
    speed["components"][2]["on_value_changed"] = cp("setSpeed")
    speed["components"][2]["caption_text"] = ref(speed_caption, "UI.Text")
    # The battle's settings screen (its button appears once the battle starts) and the pause panel.
    settings_holder = s.obj("Settings", [rect((0, 0), (1280, 720))], **ui)
    settings_content, settings_component = settings_screen(
        s, settings_holder, [call(settings_holder, "Settings", "closeSettingsMenu")])
    settings_holder["children"].append(settings_content)
    settings_holder["components"].append(settings_component)
    settings = button("SettingsButton", (-80, -130), (140, 40), "Settings",
                      [call(settings_holder, "Settings", "openSettingsMenu")], (1, 1), active=False)
    pause_panel = image("PausePanel", (0, 0), (1280, 720), (0, 0, 0, 0.6), active=False,
                        extra=[{"type": "UI.Button"}, {"type": "PauseMenu"}])
    pause_panel["children"].append(image("Dialog", (0, 0), (460, 320), (0.08, 0.1, 0.14, 0.97), children=[
        text("Title", (0, 100), (400, 60), "PAUSED", 36),
        button("Resume", (0, 10), (240, 56), "Resume", [call(pause_panel, "PauseMenu", "ResumeGame")],
               color=(0.2, 0.55, 0.2, 1)),
        button("Quit", (0, -80), (240, 56), "Quit to shop", [call(pause_panel, "PauseMenu", "QuitGame")],
               color=(0.55, 0.25, 0.2, 1))]))
    pause = button("Pause", (70, -32), (110, 40), "Pause",
                   [{"target": pause_panel["id"], "component": "GameObject", "method": "SetActive", "arg": True}],
                   (0, 1))
    game_panel = s.obj("GamePanel", [rect((0, 0), (1280, 720)),
                                     {"type": "Animator", "controller": {"asset": UI_ANIMATOR}}],
                       [balance, speed, settings], **ui)
    level_text = text("LevelText", (0, -70), (300, 40), "Level 1", 28, (0.5, 1))
    # End panel: victory and defeat captions, retry, next and shop; stars, reward and casualties.
    victory = text("Victory", (0, 220), (400, 60), "VICTORY", 44, active=False)
    defeat = text("Defeat", (0, 220), (400, 60), "DEFEAT", 44, active=False)
    retry = button("Retry", (-170, -250), (150, 50), "Retry", cp("reloadScene"))
    next_level = button("Next", (0, -250), (150, 50), "Next level", cp("nextLevel"))
    shop = button("Shop", (170, -250), (150, 50), "Shop", cp("menu"))
    end_buttons = s.obj("EndButtons", [rect((0, 0), (1280, 720))], [retry, next_level, shop], active=False, **ui)
    star_lit = [image("Star%d" % i, (-110 + 110 * i, 130), (90, 90), (1, 0.85, 0.1, 1), active=False)
                for i in range(3)]
    star_holes = [image("Slot%d" % i, (-110 + 110 * i, 130), (90, 90), (0.3, 0.3, 0.3, 0.8)) for i in range(3)]
    stars = s.obj("Stars", [rect((0, 0), (400, 200)), {"type": "StarEffect", "stars": [ref(x) for x in star_lit],
                                                      "sounds": [{"asset": "Sound/Creatures/Eat"}],
                                                      "interval": 0.3},
                            {"type": "AudioSource", "play_on_awake": False}],
                    star_holes + star_lit, active=False, **ui)
    stars["components"][1]["source"] = ref(stars, "AudioSource")
    egg_images = [image("Egg%d" % i, (-110 + 110 * i, -30), (70, 70), (0.9, 0.9, 0.8, 1),
                        children=[text("Count", (0, -50), (100, 30), "0x", 18)]) for i in range(3)]
    eggs = s.obj("Eggs", [rect((0, -20), (400, 120))], egg_images, **ui)
    reward = image("RewardPanel", (0, -40), (420, 220), (0, 0, 0, 0.6), active=False,
                   children=[text("Text", (0, 60), (400, 90), "REWARD", 22), eggs])
    row = image("Row", (0, 0), (240, 50), (0, 0, 0, 0.5), active=False,
                children=[image("Icon", (-80, 0), (44, 44)), text("Count", (40, 0), (120, 40), "0x", 20)])
    casualties = image("Casualties", (-80, 80), (260, 360), (0.3, 0, 0, 0.5), (1, 0.5), (1, 0.5), active=False,
                       extra=[{"type": "UI.GridLayout", "cell_size": [240, 50], "spacing": [0, 6],
                               "constraint": "FixedColumnCount", "constraint_count": 1, "padding_top": 10,
                               "padding_left": 10}],
                       children=[text("Title", (0, 0), (240, 40), "Lost", 20), row])
    end_panel = s.obj("EndPanel", [rect((0, 0), (1280, 720)),
                                   {"type": "Animator", "controller": {"asset": UI_ANIMATOR}}],
                      [victory, defeat, end_buttons], **ui)
    revive = None
    if phone:
        # After a defeat a finished video gives the fallen units back (once per battle).
        revive = video_reward(s, "Revive", (0, -165), (260, 50), "Revive troops (video)",
                              [{"type": "ReviveDinosaursReward"}], active=False)
        end_panel["children"].append(revive)
    end_show = s.obj("EndShow", [
        {"type": "ShowInAnimatorState", "animator": ref(end_panel, "Animator"), "states": ["Victory"],
         "target": ref(victory)},
        {"type": "ShowInAnimatorState", "animator": ref(end_panel, "Animator"), "states": ["Defeat"],
         "target": ref(defeat)},
        {"type": "ShowInAnimatorState", "animator": ref(end_panel, "Animator"), "states": ["Victory", "Defeat"],
         "target": ref(end_buttons)}])
    if revive:
        end_show["components"].append({"type": "ShowInAnimatorState", "animator": ref(end_panel, "Animator"),
                                       "states": ["Defeat"], "target": ref(revive)})
    transition = s.obj("Transition", [rect((0, 0), (1280, 720)),
                                      {"type": "Animator", "controller": {"asset": UI_ANIMATOR}}], **ui)
    debug = [button("DebugWin", (-70, 120), (120, 36), "Win", cp("DebugWin"), (1, 0), (0.5, 0.2, 0.2, 0.9)),
             button("DebugKill", (-70, 160), (120, 36), "Kill 3", cp("DebugKill"), (1, 0), (0.5, 0.2, 0.2, 0.9)),
             button("DebugLose", (-70, 200), (120, 36), "Lose", cp("DebugLose"), (1, 0), (0.5, 0.2, 0.2, 0.9))]
    canvas["children"] += [left, grid_view, buttons, game_panel, level_text, end_panel, stars, reward, casualties,
                           pause] + debug
    joystick = None
    if phone:
        knob = image("Knob", (0, 0), (60, 60), (1, 1, 1, 0.8))
        zoom = s.obj("Zoom", [rect((-40, 0), (20, 300), (1, 0.5)), {"type": "UI.Slider", "min_value": 15,
                                                                      "max_value": 100, "value": 50}],
                     active=False, **ui)
        joystick = image("Joystick", (90, 90), (160, 160), (1, 1, 1, 0.25), (1, 0), (1, 0), children=[knob])
        joystick["components"].append({"type": "CamJoystick", "knob": ref(knob, "UI.Image"), "sensitivity": -12,
                                       "zoomSpeed": 20, "rotateSpeed": 0.2, "zoomIndicator": ref(zoom, "UI.Slider"),
                                       "MinX": -40, "MaxX": 40, "MinZ": -40, "MaxZ": 40})
        joystick["components"][-1]["background"] = ref(joystick, "UI.Image")
        joystick["components"][0]["anchored_position"] = [-100, 100]
        canvas["children"] += [joystick, zoom]
        # A video for coins at the top, left of the speed choice.
        coins = video_reward(s, "CoinVideo", (-290, -40), (220, 50), "+500 coins (video)",
                             [{"type": "CoinReward"},
                              {"type": "AudioSource", "clip": {"asset": "Sound/Creatures/Eat"},
                               "play_on_awake": False}], anchor=(1, 1))
        canvas["children"].append(coins)

    canvas["children"] += [pause_panel, settings_holder, transition]
    # Decoration around the field, shown from quality level 1 on.
    decoration = [s.obj("Rock %d" % i, [{"type": "MeshRenderer", "box_size": [3, 2, 3], "box_center": [0, 1, 0],
                                         "materials": [{"asset": "Materials/Stegosaurus Autumn"}]}],
                        position=[x, 0, z]) for i, (x, z) in enumerate([(-40, 24), (36, 26), (-44, -20), (42, -24)])]
    objects.append(s.obj("Decoration", [{"type": "QualityCulling", "MinQuality": 1,
                                         "CulledObjects": [ref(d) for d in decoration]}], decoration))
    controller["components"] = [
        {"type": "AudioSource", "play_on_awake": False},
        {"type": "CharacterPlacement",
         "RetryButton": ref(retry, "UI.Button"),
         "PlaceUnitSound": {"asset": "Sound/Creatures/Step1"}, "EraseUnitSound": {"asset": "Sound/Creatures/BoxHit"},
         "KillVoiceMessages": [{"asset": "Sound/Creatures/Roar"}, {"asset": "Sound/Creatures/Roar"},
                               {"asset": "Sound/Creatures/Roar"}, {"asset": "Sound/Creatures/Roar"}],
         "CasualtiesPanel": ref(casualties), "CasualtiesItemTemplate": ref(row),
         "ObjectsToDisableAfterGame": [ref(buttons), ref(game_panel)],
         "LevelText": ref(level_text, "UI.Text"), "Scrollbar": ref(scrollbar), "SettingsButton": ref(settings),
         "Stars": ref(stars, "StarEffect"), "RewardPanel": ref(reward),
         "leftPanelAnimator": ref(left, "Animator"), "endPanel": ref(end_panel, "Animator"),
         "buttonsAnimator": ref(buttons, "Animator"), "gamePanel": ref(game_panel, "Animator"),
         "grid": ref(grid_view, "Animator"), "transition": ref(transition, "Animator"),
         "cameraAnimator": ref(camera, "Animator"),
         "characterPanel": ref(troops), "button": {"asset": "Battle/UI/TroopButton"},
         "indicator": {"asset": "Battle/Indicator"},
         "characterStatsPanel": ref(stats), "topDownMapPanel": ref(topdown),
         "gridCell": {"asset": "Battle/UI/GridCell"}, "gridButton": ref(grid_button),
         "eraseButton": ref(erase, "UI.Image"), "statsButton": ref(stats_button, "UI.Image"),
         "topDownButton": ref(map_button, "UI.Image"), "battleIndicator": ref(balance, "UI.Image"),
         "statsName": ref(stats_name, "UI.Text"), "StatsDescription": ref(stats_text, "UI.Text"),
         "gridButtonText": ref(grid_button["children"][0], "UI.Text"), "speedSetting": ref(speed, "UI.Dropdown"),
         "gridPanel": ref(grid_panel), "gridArrow": ref(grid_arrow),
         "debugButtons": [ref(d) for d in debug]},
    ]
    objects += [canvas, controller, grid_show, end_show]
    return objects


def write_ui_templates():
    ids = Ids()
    root = obj(ids, "TroopButton", [rect((0, 0), (90, 90)), {"type": "UI.Image", "color": [0.78, 0.84, 0.72, 1]},
                                    {"type": "UI.Outline", "effect_color": [1, 0.85, 0.2, 1],
                                     "effect_distance": [4, -4]}],
               [obj(ids, "Count", [rect((0, -30), (80, 30)), {"type": "UI.Text", "text": "0", "font_size": 22,
                                                               "color": [0.1, 0.1, 0.1, 1],
                                                               "alignment": "MiddleCenter"}], layer=UI_LAYER)],
               layer=UI_LAYER)
    root["components"] += [{"type": "UI.Button", "on_click": [{"target": root["id"], "component": "CharacterSelector",
                                                               "method": "Select"}]},
                           {"type": "CharacterSelector"}]
    write_json("Battle/UI/TroopButton", {"kind": "template", "objects": [root]})
    ids = Ids()
    cell = obj(ids, "GridCell", [rect((0, 0), (60, 60)), {"type": "UI.Image", "color": [1, 1, 1, 0.35]},
                                 {"type": "UI.Button"}],
               [obj(ids, "Icon", [rect((0, 0), (54, 54)), {"type": "UI.Image", "color": [1, 1, 1, 1]}],
                    layer=UI_LAYER, active=False)], layer=UI_LAYER)
    write_json("Battle/UI/GridCell", {"kind": "template", "objects": [cell]})


def build_rate_us(s):
    """"ZTMenu"'s rate-us panel, shown once enough battles were started."""
    root = s.obj("RateUs", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                            {"type": "UI.RectTransform", "size_delta": [1280, 720]}], layer=UI_LAYER)
    on = lambda method: [call(root, "RateUs", method)]
    dialog = ui_image(s, "Dialog", (0, 0), (560, 300), (0.1, 0.14, 0.2, 0.95), children=[
        ui_text(s, "Title", (0, 90), (520, 50), "Enjoying the battles?", 30),
        ui_text(s, "Text", (0, 25), (520, 60), "Please rate the game in the store.", 20),
        ui_button(s, "Rate", (-120, -90), (200, 56), "Rate now", on("OnRateUsClicked"), color=(0.2, 0.55, 0.2, 1)),
        ui_button(s, "Later", (120, -90), (200, 56), "Later", on("OnLaterClicked"))])
    # A full-screen cover under the dialog: it takes stray clicks and hides what is behind.
    panel = ui_image(s, "RateUsPanel", (0, 0), (1280, 720), (0.05, 0.07, 0.1, 1), active=False,
                     extra=[{"type": "UI.Button"}], children=[dialog])
    root["children"].append(panel)
    root["components"].append({"type": "RateUs", "RateUsPanel": ref(panel)})
    return [root]


# ---------------------------------------------------------------------------------------------
# The battle menu "ZTMenu", the level map "Levels", and the battle's pause panel and settings screen

MENU_ANIMATOR = "Animators/BattleMenu"
CURTAIN_CLIP = "Battle/UI/LoadGUIAnimation"
MUSIC_CLIPS = [("Battle 1", 96.0), ("Battle 2", 104.0), ("Battle 3", 88.0), ("Battle 4", 112.0),
               ("Battle 5", 92.0), ("Battle 6", 100.0), ("Battle 7", 84.0)]
LEVELS_PER_PAGE = 10
QUALITY_NAMES = ["Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"]
# The settings screen's drop-downs: (field, handler, label, entries).
DROPDOWNS = [
    ("qualityDropdown", "SetQuality", "Quality", QUALITY_NAMES),
    ("antiAliasingDropdown", "AntiAliasing", "Anti-aliasing", ["Off", "2x", "4x", "8x"]),
    ("VsyncDropdown", "VSync", "Vertical sync", ["Off", "Every frame", "Every second frame"]),
    ("textureQualityDropdown", "TextureQuality", "Textures", ["Full", "Half", "Quarter", "Eighth"]),
    ("blendWeightsDropdown", "SetBlendWeights", "Skin weights", ["1 bone", "2 bones", "4 bones"]),
    ("anisotropicFilteringDropdown", "SetAnisotropicFiltering", "Filtering", ["Off", "On", "Forced on"]),
    ("shadowCascadesDropdown", "SetShadowCascades", "Shadow cascades", ["None", "Two", "Four"]),
    ("shadowProjectionDropdown", "SetShadowProjection", "Shadow projection", ["Close fit", "Stable fit"]),
]
# The sliders: (field, handler, label, min, max, editor value). The move speed starts above 0, so a
# stored choice never reads as a first run.
SLIDERS = [
    ("brightnessSlider", "SetAmbientLight", "Brightness", 0, 1, 0.5),
    ("volumeSlider", "SetVolume", "Volume", 0, 1, 1),
    ("shadowDistanceSlider", "SetShadowDistance", "Shadow distance", 0, 150, 60),
    ("camMoveSpeedSlider", "SetCamMoveSpeed", "Move speed", 1, 60, 20),
    ("camZoomSpeedSlider", "SetCamZoomSpeed", "Zoom speed", 1, 60, 20),
    ("camMouseSensitivitySlider", "SetCamMouseSensitivity", "Mouse sensitivity", 0.5, 10, 3),
    ("camClampAngleSlider", "SetCamClampAngle", "Clamp angle", 10, 90, 80),
]
TABS = [("General", "General panel", "GeneralPanelActive",
         ["qualityDropdown", "antiAliasingDropdown", "VsyncDropdown", "textureQualityDropdown",
          "blendWeightsDropdown", "anisotropicFilteringDropdown"]),
        ("Music", "Music panel", "MusicPanelActive", ["volumeSlider"]),
        ("Lighting", "Lighting panel", "LightningPanelActive",
         ["brightnessSlider", "shadowDistanceSlider", "shadowCascadesDropdown", "shadowProjectionDropdown"]),
        ("Camera", "Camera panel", "CameraPanelActive",
         ["camMoveSpeedSlider", "camZoomSpeedSlider", "camMouseSensitivitySlider", "camClampAngleSlider"])]


def write_menu_assets():
    write_json(MENU_ANIMATOR, {
        "kind": "animator", "name": "BattleMenu",
        "parameters": [{"name": "enabled", "type": "bool", "default": True}, {"name": "fade", "type": "trigger"},
                       {"name": "effect", "type": "trigger"}],
        "layers": [{
            "name": "Base", "default": "Idle",
            "states": [{"name": "Idle", "length": 1, "loop": True}, {"name": "Fade", "length": 0.5},
                       {"name": "Effect", "length": 0.3}],
            "transitions": [
                {"from": "any", "to": "Fade", "conditions": [{"parameter": "fade"}]},
                {"from": "Idle", "to": "Effect", "conditions": [{"parameter": "effect"}]},
                {"from": "Effect", "to": "Idle", "has_exit_time": True, "exit_time": 1},
            ],
        }],
    })
    # The curtain's clip: played forwards it closes, backwards it opens.
    write_json(CURTAIN_CLIP, {"kind": "clip", "name": "LoadGUIAnimation", "length": 0.5})
    for i, (name, length) in enumerate(MUSIC_CLIPS):
        write_json("Battle/Music/%d" % i, {"kind": "audio", "name": name, "length": length})
    for name, color in [("Ground", [0.36, 0.52, 0.3, 1]), ("Path", [0.85, 0.75, 0.5, 1]),
                        ("Open", [0.25, 0.6, 0.95, 1]), ("Locked", [0.45, 0.45, 0.48, 1]),
                        ("Base", [0.95, 0.92, 0.85, 1]), ("Marker", [0.95, 0.3, 0.2, 1]),
                        ("Cloud", [0.96, 0.97, 1.0, 0.92])]:
        write_json("Battle/Map/" + name, {"kind": "material", "name": "Battle/Map/" + name, "color": color})


def music_player(s):
    """The battle music: survives the battle scenes, ends when the main menu loads."""
    return s.obj("MusicPlayer", [{"type": "AudioSource", "play_on_awake": False, "volume": 0.6},
                                 {"type": "MusicPlayer", "klipy": [{"asset": "Battle/Music/%d" % i}
                                                                   for i in range(len(MUSIC_CLIPS))]}])


def labelled(s, label, pos, control, width=300):
    """A row: a caption on the left, the control on the right."""
    return s.obj(label, [rect(pos, (560, 44))], [
        ui_text(s, "Label", (-140, 0), (260, 40), label, 18),
        control], layer=UI_LAYER)


def dropdown(s, field, handler, entries, settings_holder):
    caption = ui_text(s, "Caption", (0, 0), (240, 36), entries[0], 18)
    d = ui_image(s, field, (150, 0), (250, 36), (0.18, 0.22, 0.28, 1), children=[caption])
    d["components"].append({"type": "UI.Dropdown", "options": [{"text": e} for e in entries], "value": 0,
                            "caption_text": ref(caption, "UI.Text"),
                            "on_value_changed": [call(settings_holder, "Settings", handler)]})
    return d


def slider(s, field, handler, lo, hi, value, settings_holder):
    fill = ui_image(s, "Fill", (0, 0), (0, 0), (0.3, 0.65, 0.35, 1))
    fill["components"][0].update({"anchor_min": [0, 0], "anchor_max": [1, 1]})  # the slider sets its right edge
    sl = ui_image(s, field, (150, 0), (250, 12), (0.18, 0.22, 0.28, 1), children=[fill])
    sl["components"].append({"type": "UI.Slider", "min_value": lo, "max_value": hi, "value": value,
                             "fill_rect": ref(fill, "UI.RectTransform"),
                             "on_value_changed": [call(settings_holder, "Settings", handler)]})
    return sl


def settings_screen(s, holder, close_calls):
    """"Settings menu content": four tabs of drop-downs and sliders; fills the Settings fields of
    `holder` (the object that carries the Settings component)."""
    fields = {}
    controls = {}
    for field, handler, label, entries in DROPDOWNS:
        d = dropdown(s, field, handler, entries, holder)
        fields[field] = ref(d)
        controls[field] = (label, d)
    for field, handler, label, lo, hi, value in SLIDERS:
        sl = slider(s, field, handler, lo, hi, value, holder)
        fields[field] = ref(sl, "UI.Slider")
        controls[field] = (label, sl)
    tabs, panels = [], []
    for i, (caption, panel_name, handler, members) in enumerate(TABS):
        tabs.append(ui_button(s, caption + "Tab", (-300 + 200 * i, 220), (180, 44), caption,
                              [call(holder, "Settings", handler)]))
        rows = [labelled(s, controls[m][0], (0, 140 - 58 * k), controls[m][1]) for k, m in enumerate(members)]
        if panel_name == "Music panel":
            rows.append(ui_button(s, "Mute", (0, 140 - 58 * len(rows)), (180, 44), "Mute",
                                  [call(holder, "Settings", "Mute")]))
        panels.append(s.obj(panel_name, [rect((0, -20), (800, 400))], rows, layer=UI_LAYER))
    close = ui_button(s, "Close", (0, -270), (200, 50), "Close", close_calls, color=(0.55, 0.25, 0.2, 1))
    content = ui_image(s, "Settings menu content", (0, 0), (900, 620), (0.08, 0.1, 0.14, 0.97),
                       children=[ui_text(s, "Title", (0, 280), (600, 50), "SETTINGS", 30)] + tabs + panels + [close])
    component = {"type": "Settings"}
    component.update(fields)
    return content, component


def build_battle_menu():
    """"ZTMenu": the start panel, the paged level list, options, how-to-play, credits, the maker's
    links, the campaign (the shop) and the way back to the main menu; the battle music; rate-us."""
    s = Scene()
    root = s.obj("Menu", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                          {"type": "UI.RectTransform", "size_delta": [1280, 720]}], layer=UI_LAYER)
    menu = lambda method, arg=None: [call(root, "Menu", method, arg)]
    background = ui_image(s, "Background", (0, 0), (1280, 720), (0.12, 0.22, 0.16, 1))

    # The start panel: its animator's bool "enabled" shows the content.
    start_buttons = [("Play", "levelsOpen"), ("Campaign", "openCampaign"), ("Options", "options"),
                     ("How to play", "howToPlayOpen"), ("Credits", "creditsOpen"), ("Main menu", "VarkeloMenu"),
                     ("Quit", "quit")]
    column = [ui_button(s, caption.replace(" ", ""), (0, 150 - 62 * k), (300, 52), caption, menu(method),
                        color=(0.2, 0.55, 0.2, 1) if k == 0 else (0.2, 0.3, 0.25, 0.95))
              for k, (caption, method) in enumerate(start_buttons)]
    links = [ui_button(s, name, (-390 + 260 * k, -320), (230, 44), caption, menu(method), color=(0.15, 0.2, 0.35, 1))
             for k, (name, caption, method) in enumerate([("GroupPage", "Community", "OpenGPlus"),
                                                           ("MoreGames", "More games", "OpenMoreGames"),
                                                           ("SocialPage", "Social page", "OpenFacebook"),
                                                           ("VideoChannel", "Videos", "OpenYoutube")])]
    content = s.obj("Content", [rect((0, 0), (1280, 720))],
                    [ui_text(s, "Title", (0, 270), (900, 80), "DINO BATTLE", 56, color=(1, 0.85, 0.3, 1))]
                    + column + links, layer=UI_LAYER)
    start_panel = s.obj("StartPanel", [rect((0, 0), (1280, 720)),
                                       {"type": "Animator", "controller": {"asset": MENU_ANIMATOR}}],
                        [content], layer=UI_LAYER)
    start_show = s.obj("StartShow", [{"type": "ShowWithAnimatorBool", "animator": ref(start_panel, "Animator"),
                                      "parameter": "enabled", "target": ref(content)}])

    # The level list: pages under "Pages", arrows, title and a way back.
    pages = s.obj("Pages", [rect((0, -10), (900, 420))], layer=UI_LAYER)
    title = ui_text(s, "Title", (0, 260), (700, 60), "", 40, color=(1, 0.85, 0.3, 1))
    left = ui_button(s, "Left", (-520, -10), (90, 90), "<", menu("changePage", -1))
    right = ui_button(s, "Right", (520, -10), (90, 90), ">", menu("changePage", 1))
    back = ui_button(s, "Back", (0, -290), (220, 52), "Back", menu("back"))
    level_list = ui_image(s, "LevelList", (0, 0), (1280, 720), (0.1, 0.16, 0.12, 1),
                          extra=[{"type": "Animator", "controller": {"asset": MENU_ANIMATOR}}],
                          children=[title, pages, left, right, back])
    # Templates: a page (a grid of five by two) and a level button.
    page = s.obj("PageTemplate", [rect((0, 0), (900, 420)),
                                  {"type": "UI.GridLayout", "cell_size": [150, 150], "spacing": [30, 40],
                                   "constraint": "FixedColumnCount", "constraint_count": 5,
                                   "padding_left": 15, "padding_top": 40}], active=False, layer=UI_LAYER)
    lock = ui_image(s, "Lock", (45, -45), (60, 36), (0.15, 0.15, 0.15, 0.9),
                    children=[ui_text(s, "Text", (0, 0), (60, 36), "locked", 13)])
    button = ui_image(s, "LevelButtonTemplate", (0, 0), (150, 150), (1, 1, 1, 1),
                      extra=[{"type": "UI.Button"}, {"type": "UI.Shadow", "effect_distance": [3, -3]}],
                      children=[ui_text(s, "Text", (0, 18), (140, 86), "", 56, color=(0.1, 0.1, 0.1, 1)), lock],
                      active=False)

    how_to_play = ui_image(s, "HowToPlay", (0, 0), (900, 560), (0.08, 0.1, 0.14, 0.97), children=[
        ui_text(s, "Title", (0, 230), (700, 50), "HOW TO PLAY", 30),
        ui_text(s, "Text", (0, 30), (800, 300),
                "Buy dinosaurs in the shop.\nPlace them on your side of the field.\n"
                "Press START: they fight the enemy army.\nKeep most of them alive for three stars.", 22),
        ui_button(s, "Close", (0, -220), (200, 50), "Close", menu("closeHowToPlay"))])
    credits = ui_image(s, "Credits", (0, 0), (900, 560), (0.08, 0.1, 0.14, 0.97), children=[
        ui_text(s, "Title", (0, 230), (700, 50), "CREDITS", 30),
        ui_text(s, "Text", (0, 30), (800, 300), "Dino Rampage Studio\nGame design, code and art\n"
                "Thanks for playing!", 22),
        ui_button(s, "Close", (0, -220), (200, 50), "Close", menu("closeCredits"))])

    settings_content, settings = settings_screen(
        s, root, [call(root, "Settings", "closeSettingsMenu"), call(root, "Menu", "closeOptions")])

    # The fade before a level starts: black while the animator is in "Fade".
    curtain = ui_image(s, "Black", (0, 0), (1280, 720), (0, 0, 0, 1), active=False)
    transition = s.obj("Transition", [rect((0, 0), (1280, 720)),
                                      {"type": "Animator", "controller": {"asset": MENU_ANIMATOR}},
                                      {"type": "ShowInAnimatorState", "states": ["Fade"], "target": ref(curtain)}],
                       [curtain], layer=UI_LAYER)
    transition["components"][2]["animator"] = ref(transition, "Animator")

    root["children"] += [background, start_panel, level_list, page, button, how_to_play, credits,
                         settings_content, transition]
    root["components"] += [
        {"type": "Menu", "startPanel": ref(start_panel, "Animator"), "activeButtonColor": [1, 0.9, 0.55, 1],
         "disabledButtonColor": [0.45, 0.45, 0.45, 1], "levelPanelParent": ref(pages), "levelPanel": ref(page),
         "levelButton": ref(button), "title": ref(title, "UI.Text"), "maxLevelsPerPage": LEVELS_PER_PAGE,
         "leftButton": ref(left), "rightButton": ref(right), "howToPlay": ref(how_to_play),
         "credits": ref(credits), "transition": ref(transition, "Animator")},
        settings]
    return [root, start_show, music_player(s)] + build_rate_us(s)


def icon_template(s):
    """The level icon: a base with its collider, the number, three stars, the open and lock looks."""
    number = s.obj("Number", [{"type": "TextMesh", "text": "", "color": [0.1, 0.1, 0.1, 1], "character_size": 1.1}],
                   position=[0, 1.4, -0.2])
    stars = [s.obj("Star%d" % i, [{"type": "SpriteRenderer", "sprite": "Battle/Map/Star",
                                   "color": [0, 0, 0, 0.5]}],
                   position=[-0.9 + 0.9 * i, 1.4, 1.9], scale=[0.7, 0.7, 0.7]) for i in range(3)]
    open_look = s.obj("Open", [{"type": "MeshRenderer", "box_size": [2.2, 0.6, 2.2], "box_center": [0, 0.6, 0],
                                "materials": [{"asset": "Battle/Map/Open"}]}])
    lock_sprite = s.obj("LockSign", [{"type": "SpriteRenderer", "sprite": "Battle/Map/Lock",
                                      "color": [0.2, 0.2, 0.2, 1]},
                                     {"type": "ObjectColorFlash", "minValue": 0.5, "maxValue": 1, "flashSpeed": 1}],
                        position=[0, 1.0, -1.4], scale=[0.6, 0.6, 0.6])
    lock_sprite["components"][1]["spriteRender"] = ref(lock_sprite, "SpriteRenderer")
    lock_look = s.obj("Lock", [{"type": "MeshRenderer", "box_size": [2.2, 0.6, 2.2], "box_center": [0, 0.6, 0],
                                "materials": [{"asset": "Battle/Map/Locked"}]}], [lock_sprite])
    icon = s.obj("IconTemplate", [{"type": "BoxCollider", "size": [2.6, 2.4, 2.6], "center": [0, 1, 0]},
                                  {"type": "MeshRenderer", "box_size": [2.6, 0.3, 2.6], "box_center": [0, 0.15, 0],
                                   "materials": [{"asset": "Battle/Map/Base"}]},
                                  {"type": "LevelUI_LevelIcon", "clickAudio": {"asset": "Sound/LevelIconClick"}}],
                 [number, open_look, lock_look] + stars, active=False)
    icon["components"][2].update({"textMesh": ref(number, "TextMesh"),
                                  "stars": [ref(x, "SpriteRenderer") for x in stars],
                                  "openUI": ref(open_look), "lockUI": ref(lock_look)})
    return icon


def gui_button(s, name, pos, size, caption, anchor=(0.5, 0.5), color=(0.2, 0.3, 0.25, 0.95), sprite=None):
    b = ui_image(s, name, pos, size, color, anchor, sprite=sprite, children=[
        ui_text(s, "Text", (0, 0), size, caption, 18)])
    b["components"].append({"type": "GUI_Button"})
    b["components"][-1]["target_graphic"] = ref(b, "UI.Image")
    b["components"].append({"type": "GUI_ButtonPlaySound", "audioClip": {"asset": "Sound/ButtonClick"}})
    return b


def build_level_map():
    """"Levels": one icon per battle level along a winding path, the marker, the clouds beyond the
    reachable part, the music and sound popup, the curtain and the way back to the shop."""
    s = Scene()
    camera = s.obj("Main Camera", [{"type": "Camera", "field_of_view": 60, "clear": "SolidColor",
                                    "background": [0.5, 0.75, 0.95, 1]},
                                   {"type": "AudioListener"}, {"type": "CameraInputMove"}],
                   tag="MainCamera", position=[0, 12, -4], rotation=[68, 0, 0])
    ground = s.obj("Ground", [{"type": "MeshRenderer", "box_size": [120, 0.2, 24 * 20], "box_center": [0, -0.1, 230],
                               "materials": [{"asset": "Battle/Map/Ground"}]}])
    # The path's pattern: five points winding left and right, repeated every 24 units.
    pattern = [[0, 0, 0], [4.5, 0, 4.8], [0, 0, 9.6], [-4.5, 0, 14.4], [0, 0, 19.2]]
    path = s.obj("Path", [{"type": "LineRenderer", "positions": pattern, "start_width": 0.8, "end_width": 0.8,
                           "start_color": [0.85, 0.75, 0.5, 1], "end_color": [0.85, 0.75, 0.5, 1],
                           "materials": [{"asset": "Battle/Map/Path"}]}])
    marker = s.obj("Marker", [], [s.obj("Pin", [{"type": "MeshRenderer", "box_size": [0.6, 1.2, 0.6],
                                                 "box_center": [0, 0, 0],
                                                 "materials": [{"asset": "Battle/Map/Marker"}]},
                                                {"type": "ObjectRotate", "dir": [0, 1, 0], "speed": 90}],
                                        position=[1.9, 1.2, 0.6])])
    clouds = s.obj("Clouds", [{"type": "MeshRenderer", "box_size": [44, 3, 40], "box_center": [0, 0, 18],
                               "materials": [{"asset": "Battle/Map/Cloud"}]},
                              {"type": "ObjectMaterialOffset", "offset": [0.05, 0]}])
    records = [s.obj("Level %d" % (k + 1), [{"type": "GameLevel", "_myGroupID": 0, "_levelID": k,
                                              "_levelInGroupID": k, "sceneName": "Forest"}])
               for k in range(LEVELS)]
    manager = s.obj("GameLevelManger", [{"type": "GameLevelManger", "groups": [
        {"name": "Battle", "ID": 0, "levels": [ref(r) for r in records], "sceneName": "Forest"}]}], records)
    manager["components"][0]["groups"][0]["levelManger"] = ref(manager, "GameLevelManger")
    icon = icon_template(s)
    level_map = s.obj("Map", [{"type": "LevelUI_Main", "mainCamera": ref(camera, "Camera"),
                               "levelManger": ref(manager, "GameLevelManger"),
                               "levelIconAsset": ref(icon, "LevelUI_LevelIcon"), "lineRender": ref(path, "LineRenderer"),
                               "playerIcon": ref(marker), "cloudMask": ref(clouds)}], [icon])

    # The interface: the popup of music and sound, the way back, the curtain.
    canvas = s.obj("UI", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                          {"type": "UI.RectTransform", "size_delta": [1280, 720]}], layer=UI_LAYER)
    setting_button = gui_button(s, "SettingButton", (-80, -50), (120, 50), "Sound", (1, 1))
    back = ui_button(s, "Back", (90, -50), (140, 50), "Shop", [], (0, 1))
    back["components"].append({"type": "GoToSceneButton", "SceneName": "ZTShop"})
    music_button = gui_button(s, "MusicButton", (-110, 0), (180, 60), "Music")
    sound_button = gui_button(s, "SoundButton", (110, 0), (180, 60), "Sound")
    close_button = gui_button(s, "CloseButton", (0, -100), (160, 50), "Close", color=(0.55, 0.25, 0.2, 1))
    popup = ui_image(s, "SettingPanel", (0, 0), (500, 300), (0.08, 0.1, 0.14, 1), children=[
        ui_text(s, "Title", (0, 100), (400, 50), "MUSIC AND SOUND", 26), music_button, sound_button, close_button])
    title = ui_text(s, "Title", (0, -50), (500, 60), "LEVELS", 36, (0.5, 1), color=(1, 0.95, 0.7, 1))
    curtain_image = ui_image(s, "Cover", (0, 0), (1280, 720), (0.05, 0.05, 0.08, 1),
                             children=[ui_text(s, "Text", (0, 0), (600, 60), "Loading...", 30)])
    curtain = s.obj("LoadingUI", [rect((0, 0), (1280, 720)),
                                  {"type": "Animation", "play_automatically": False,
                                   "clips": [{"asset": CURTAIN_CLIP}]},
                                  {"type": "GUI_LoadingUI"},
                                  {"type": "ClipFade", "clip": "LoadGUIAnimation"}],
                    [curtain_image], layer=UI_LAYER)
    curtain["components"][3]["group"] = ref(curtain_image)
    canvas["children"] += [title, setting_button, back, popup, curtain]
    setting_gui = s.obj("SettingGUI", [{"type": "LevelUI_SettingGUI", "settingButton": ref(setting_button, "GUI_Button"),
                                        "closeButton": ref(close_button, "GUI_Button"), "settingPanel": ref(popup),
                                        "musicButton": ref(music_button, "GUI_Button"),
                                        "soundButton": ref(sound_button, "GUI_Button"),
                                        "musicOffIcon": "Battle/Map/MusicOff", "musicOnIcon": "Battle/Map/MusicOn",
                                        "soundOffIcon": "Battle/Map/SoundOff", "soundOnIcon": "Battle/Map/SoundOn"}])
    objects = [camera, ground, path, marker, clouds, manager, level_map, canvas, setting_gui, music_player(s)]
    return objects


def main():
    write_animators()
    write_effects()
    write_units()
    write_shop_items()
    write_level_data()
    write_ui_templates()
    write_json("../scenes/Forest", {"objects": build_scene(True)})
    write_json("../scenes/BattleTest", {"objects": build_scene(False)})
    write_menu_assets()
    write_json("../scenes/ZTMenu", {"objects": build_battle_menu()})
    write_json("../scenes/Levels", {"objects": build_level_map()})


if __name__ == "__main__":
    main()
