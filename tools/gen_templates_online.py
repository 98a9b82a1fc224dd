#!/usr/bin/env python3
"""Writes the online templates' players: the shooter player ("Network/ShooterPlayer") with its ragdoll
("Prefabs/Shooter/Ragdoll"), the kitten ("Network/Kitten") with its animator ("Animators/Kitten"), and the
kitten's playground scene ("Playground": the feeding spot, the toys, food and a teleport), and the shooter's
lobby scene ("ShooterLobby", with its skin "GUI/ShooterLobby") and its two arenas ("SP", "SP2").

Run from the repository root: python3 tools/gen_templates_online.py
"""
import math

from assetlib import Ids, obj, ref, write_json, write_lines


def box(size, color, trigger=False):
    comps = [{"type": "MeshRenderer", "box_size": list(size), "materials": [{"name": "Box", "color": color}]}]
    c = {"type": "BoxCollider", "size": list(size)}
    if trigger:
        c["is_trigger"] = True
    comps.append(c)
    return comps


def label(text, y, size=22, width=600):
    return [{"type": "Widget.Label", "text": text, "font_size": size, "width": width, "height": 40}]


# ---------------------------------------------------------------------------------------------
# The shooter player: the owner sees through its own camera and its HUD; the others see the body,
# the weapon in hand and (team mates) the name.

def shooter_player():
    ids = Ids()
    root_id = ids.next()
    # The camera sits 1.5 m behind the eyes: from a spawn point of the team's ring (radius 2.5, facing its
    # middle) every other point of the ring is within 39 degrees of the view's middle, so team mates who
    # spawn side by side still see each other and the names over their heads.
    cam = obj(ids, "PlayerCamera", [{"type": "Camera", "field_of_view": 65}, {"type": "AudioListener"}],
              tag="MainCamera", position=[0, 1.8, -1.5])
    look = obj(ids, "LookTarget", position=[0, 1.5, 5])
    head = obj(ids, "Head", box([0.3, 0.3, 0.3], [0.9, 0.75, 0.6, 1], trigger=True), position=[0, 1.65, 0])
    torso = obj(ids, "Torso", box([0.5, 0.7, 0.3], [0.25, 0.35, 0.2, 1], trigger=True), position=[0, 1.15, 0])
    legs = obj(ids, "Legs", [{"type": "MeshRenderer", "box_size": [0.45, 0.8, 0.25],
                              "materials": [{"name": "Trousers", "color": [0.2, 0.2, 0.25, 1]}]}],
               position=[0, 0.4, 0])
    model = obj(ids, "Model", children=[head, torso, legs])
    clips = [{"name": n, "length": l, "wrap": w} for n, l, w in
             [("axe_hit1", 0.6, "once"), ("holdingmeele1h", 1.0, "loop"), ("idlemp5", 1.0, "loop")]]
    arms = obj(ids, "Arms", [{"type": "Animation", "clips": clips, "play_automatically": False}],
               position=[0, 1.3, 0.2])
    legs_anim = obj(ids, "LegsAnimation", [{"type": "Animation", "clips": [{"name": "walk", "length": 0.8, "wrap": "loop"}],
                                            "play_automatically": False}])
    weapons = obj(ids, "Weapons", children=[
        obj(ids, "mp5", [{"type": "MeshRenderer", "box_size": [0.08, 0.15, 0.6],
                          "materials": [{"name": "Gun", "color": [0.1, 0.1, 0.1, 1]}]}], active=False),
        obj(ids, "machete", [{"type": "MeshRenderer", "box_size": [0.04, 0.1, 0.7],
                              "materials": [{"name": "Blade", "color": [0.7, 0.7, 0.75, 1]}]}], active=False),
    ], position=[0.3, 1.2, 0.4])
    hp = obj(ids, "HP", label("100", 0, 28, 200), position=[-540, -320, 0])
    hud = obj(ids, "HUD", [{"type": "Widget.Root", "manual_height": 720}], children=[hp])
    anchor = obj(ids, "NameAnchor", position=[0, 2.1, 0])
    root = {"id": root_id, "name": "ShooterPlayer", "tag": "Player", "components": [
        {"type": "RoomView", "observed": [{"object": root_id, "component": "PlayerNetworkController"}]},
        {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0]},
        {"type": "PlayerNetworkController",
         "lookTarget": ref(look), "cc": {"object": root_id, "component": "CharacterController"},
         "thirdPersonWeapons": ref(weapons), "ruce": ref(arms, "Animation"), "nohy": ref(legs_anim, "Animation"),
         "drawPlayerName": {"object": root_id, "component": "DrawPlayerName"},
         "playerDamage": {"object": root_id, "component": "PlayerDamage"},
         "remoteObjectsToDeactivate": [ref(cam), ref(hud)],
         "remoteScriptsToDeactivate": [ref(cam, "AudioListener")],
         "localObjectsToDeactivate": [ref(model), ref(weapons)],
         "localScriptsToDeactivate": [ref(legs_anim, "Animation")]},
        {"type": "PlayerDamage", "hp": 100, "ragdoll": {"asset": "Prefabs/Shooter/Ragdoll"},
         "zivoty": ref(hp, "Widget.Label"),
         "hitBoxes": [{"box": ref(head, "BoxCollider"), "damage": 2}, {"box": ref(torso, "BoxCollider"), "damage": 1}]},
        {"type": "DrawPlayerName", "positionDisplay": ref(anchor)},
    ], "children": [cam, look, model, arms, legs_anim, weapons, hud, anchor]}
    return {"kind": "template", "objects": [root]}


def shooter_ragdoll():
    ids = Ids()
    cam = obj(ids, "RagdollCamera", [{"type": "Camera", "field_of_view": 65}], tag="MainCamera",
              position=[0, 3, -4], rotation=[30, 0, 0])
    root = obj(ids, "ShooterRagdoll", [{"type": "ShooterRagdoll", "respawnDelay": 3, "lifetime": 10},
                                      {"type": "MeshRenderer", "box_size": [0.5, 0.3, 1.7],
                                       "materials": [{"name": "Body", "color": [0.25, 0.35, 0.2, 1]}]}],
               children=[cam])
    return {"kind": "template", "objects": [root]}


# ---------------------------------------------------------------------------------------------
# The kitten: body, animator, sounds, its owner's HUD (gauge, feeding overlay with countdown and
# message, skate icon, joystick), the bowl and the skateboard.

def kitten():
    ids = Ids()
    root_id = ids.next()
    body = obj(ids, "Body", [{"type": "MeshRenderer", "box_size": [0.3, 0.3, 0.55],
                              "materials": [{"name": "Fur", "color": [0.95, 0.6, 0.25, 1]}]}], position=[0, 0.15, 0])
    board = obj(ids, "Skateboard", [{"type": "MeshRenderer", "box_size": [0.25, 0.05, 0.7],
                                     "materials": [{"name": "Board", "color": [0.3, 0.6, 0.9, 1]}]}],
                active=False, position=[0, 0.03, 0])
    bowl = obj(ids, "Bowl", [{"type": "MeshRenderer", "box_size": [0.3, 0.1, 0.3],
                              "materials": [{"name": "Bowl", "color": [0.8, 0.2, 0.2, 1]}]}],
               active=False, position=[0, 0.05, 0.5])
    countdown = obj(ids, "Countdown", label("Wait: 0:10", 0, 22), position=[0, 40, 0])
    hungry = obj(ids, "Hungry", label("Your kitten is hungry.", 0, 22, 900), position=[0, -10, 0])
    overlay = obj(ids, "FeedingOverlay", [{"type": "Widget.Sprite", "color": [0, 0, 0, 0.5], "width": 1000, "height": 160}],
                  children=[countdown, hungry], active=False, position=[0, 120, 0])
    caption = obj(ids, "FoodCaption", label("food", 0, 25, 200), position=[-520, 330, 0])
    fill = obj(ids, "Fill", [{"type": "Widget.Sprite", "color": [0.3, 0.85, 0.3, 1], "width": 300, "height": 24,
                              "pivot": [0, 0.5]}], position=[-150, 0, 0])
    gauge = obj(ids, "FoodGauge", [{"type": "Widget.Sprite", "color": [0.15, 0.15, 0.15, 0.8], "width": 304, "height": 28},
                                   {"type": "Widget.Slider", "value": 0.4, "foreground": ref(fill, "Widget.Sprite")}],
                children=[fill], position=[-300, 300, 0])
    skate_icon = obj(ids, "SkateIcon", [{"type": "Widget.Sprite", "color": [0.3, 0.6, 0.9, 1], "width": 90, "height": 90}],
                     position=[540, -260, 0])
    stick = obj(ids, "Stick", [{"type": "Qvx.Joystick", "area": [40, 40, 240, 240],
                                "horizontal": {"axis": "QvxJoystickHorizontal", "speed": 90},
                                "vertical": {"axis": "QvxJoystickVertical", "speed": 1.3}}])
    controls = obj(ids, "KittenControls", [{"type": "UI.Canvas", "sort_order": 10}, {"type": "Qvx.TouchControls"}],
                   children=[stick])
    hud = obj(ids, "KittenHUD", [{"type": "Widget.Root", "manual_height": 720}],
              children=[overlay, caption, gauge, skate_icon, controls])
    root = {"id": root_id, "name": "Kitten", "tag": "Player", "components": [
        {"type": "RoomView", "observed": [{"object": root_id, "component": "prenosinfa"}]},
        {"type": "SphereCollider", "radius": 0.3, "center": [0, 0.2, 0]},
        {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
        {"type": "Animator", "controller": {"asset": "Animators/Kitten"}},
        {"type": "AudioSource", "play_on_awake": False},
        {"type": "prenosinfa", "player": {"object": root_id}, "joystick": ref(controls), "skateIcon": ref(skate_icon),
         "joystick2": ref(stick, "Qvx.Joystick"), "GUIzrani": ref(overlay), "miska": ref(bowl),
         "casLabel": [ref(countdown, "Widget.Label"), ref(hungry, "Widget.Label"), ref(caption, "Widget.Label")],
         "ruskyFont": "DejaVuSans", "smoothing": 10, "odmenaVypnuta": [0] * 9,
         "zraniZvuk": {"asset": "Sound/Kitten/Feeding"}, "ChramstZvuk": {"asset": "Sound/Kitten/Crunch"},
         "foodSlider": ref(gauge, "Widget.Slider"), "ownerHud": ref(hud)},
        {"type": "KittenSkateboard", "board": ref(board)},
    ], "children": [body, board, bowl, hud]}
    return {"kind": "template", "objects": [root]}


def kitten_animator():
    return {"kind": "animator", "name": "Kitten", "parameters": [], "default": "A_idle",
            "states": [{"name": "A_idle", "length": 1.0, "loop": True}, {"name": "A_eat", "length": 1.0, "loop": True}],
            "transitions": []}


# ---------------------------------------------------------------------------------------------
# The playground: a lawn, the feeding spot (tagged "Respawn"), the ball, the squeakers, four slides,
# the roundabout and the trampoline, a gnome, food and a teleport.

def playground():
    ids = Ids()
    objs = [
        obj(ids, "Main Camera", [{"type": "Camera", "field_of_view": 60}, {"type": "AudioListener"}], tag="MainCamera",
            position=[0, 4.5, -10], rotation=[22, 0, 0]),
        obj(ids, "Lawn", box([24, 0.2, 24], [0.35, 0.7, 0.3, 1]), position=[0, -0.1, 0]),
        obj(ids, "FeedingSpot", [{"type": "MeshRenderer", "box_size": [1, 0.02, 1],
                                  "materials": [{"name": "Mat", "color": [0.9, 0.85, 0.7, 1]}]}],
            tag="Respawn", position=[0, 0, -6]),
        obj(ids, "Ball", [{"type": "MeshRenderer", "box_size": [0.4, 0.4, 0.4],
                           "materials": [{"name": "Ball", "color": [0.9, 0.1, 0.1, 1]}]},
                          {"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody", "mass": 0.3}],
            tag="Ball", position=[2, 0.2, 2]),
    ]
    toys = [("Pisk1", [-3, 0.2, 3]), ("Pisk2", [3, 0.2, 3]),
            ("trigger_skluzavka1", [-6, 0.5, 6]), ("trigger_skluzavka2", [-2, 0.5, 6]),
            ("trigger_skluzavka3", [2, 0.5, 6]), ("trigger_skluzavka4", [6, 0.5, 6]),
            ("kolotoc", [-6, 0.5, -2]), ("trampolina", [6, 0.5, -2])]
    for name, pos in toys:
        objs.append(obj(ids, name, box([1.2, 1, 1.2], [0.95, 0.8, 0.2, 1], trigger=True), position=pos))
    objs.append(obj(ids, "Gnome", box([0.4, 0.8, 0.4], [0.2, 0.4, 0.9, 1], trigger=True), tag="gnome",
                    position=[-8, 0.4, 0]))
    for i, pos in enumerate([[-4, 0.1, -4], [4, 0.1, -4], [0, 0.1, 4]]):
        objs.append(obj(ids, "CatFood%d" % (i + 1), box([0.3, 0.2, 0.3], [0.6, 0.4, 0.2, 1], trigger=True),
                        tag="multiItem", position=pos))
    objs.append(obj(ids, "Teleport", box([1, 0.1, 1], [0.6, 0.2, 0.8, 1], trigger=True), tag="teleport",
                    position=[8, 0.05, 8]))
    return objs


# ---------------------------------------------------------------------------------------------
# The shooter's lobby: a camera and the lobby window (its skin, button styles, fade and the maps).

SHOOTER_MAPS = ["MILITARY BASE", "DESERT CAMP"]


def shooter_lobby_skin():
    def style(size, text, background, **kw):
        s = {"font_size": size, "text_color": text, "background": background}
        s.update(kw)
        return s
    return {"kind": "gui_skin",
            "window": style(14, [1, 1, 1, 1], [0.12, 0.14, 0.12, 0.92], padding=8),
            "box": style(14, [1, 1, 1, 1], [0.22, 0.26, 0.22, 0.9], padding=4),
            "label": style(14, [0.95, 0.95, 0.9, 1], [0, 0, 0, 0]),
            "button": style(14, [1, 1, 1, 1], [0.35, 0.4, 0.3, 1], alignment="MiddleCenter"),
            "text_field": style(14, [1, 1, 1, 1], [0.05, 0.05, 0.05, 1], padding=3),
            "scroll_view": style(14, [1, 1, 1, 1], [0.08, 0.09, 0.08, 0.8])}


def shooter_lobby():
    ids = Ids()
    button = {"name": "LobbyButton", "font_size": 13, "text_color": [1, 1, 1, 1],
              "background": [0.45, 0.38, 0.22, 1], "alignment": "MiddleCenter"}
    count = dict(button, name="CountButton", font_size=12, background=[0.3, 0.3, 0.42, 1])
    return [
        obj(ids, "Main Camera", [{"type": "Camera", "field_of_view": 60}, {"type": "AudioListener"}], tag="MainCamera",
            position=[0, 2, -6], rotation=[10, 0, 0]),
        obj(ids, "Lobby", [{"type": "ConnectMenu", "guiSKin": {"asset": "GUI/ShooterLobby"},
                            "guiSKin1": button, "guiSKin2": count, "blackScreen": "black",
                            "roundDuration": 600,
                            "allMaps": [{"mapName": m, "mapPreview": ""} for m in SHOOTER_MAPS]}]),
    ]


# ---------------------------------------------------------------------------------------------
# The arenas: a floor with low cover, two team spawn areas, the scene's own camera, the match object
# tagged "Network" (match controller and kill feed) and the "DeadTrigger" at the bottom of a pit in the floor.

def team_spawns(ids, name, x):
    """Six points on a ring round a team's corner, each facing the ring's middle: with the player's camera
    set back, two mates who spawn apart have each other in view (and the name over the other's head)."""
    points = []
    for k in range(6):
        a = math.radians(60 * k + 30)
        points.append(obj(ids, "%s%d" % (name, k + 1), position=[round(x + 2.5 * math.sin(a), 3), 0,
                                                                  round(2.5 * math.cos(a), 3)],
                          rotation=[0, (60 * k + 30 + 180) % 360, 0]))
    return points


def arena(size, cover):
    ids = Ids()
    half = size / 2
    objs = []
    camera = obj(ids, "RoomCamera", [{"type": "Camera", "field_of_view": 60}, {"type": "AudioListener"}],
                 tag="MainCamera", position=[0, size * 0.45, -size * 0.55], rotation=[40, 0, 0])
    objs.append(camera)
    # The floor leaves a pit of 4 x 4 near the north wall, away from the spawn rings.
    pit_z, floor = half - 4, [0.42, 0.4, 0.33, 1]
    for name, x0, x1, z0, z1 in [("Floor West", -half, -2, -half, half), ("Floor East", 2, half, -half, half),
                                 ("Floor South", -2, 2, -half, pit_z - 2), ("Floor North", -2, 2, pit_z + 2, half)]:
        objs.append(obj(ids, name, box([x1 - x0, 0.4, z1 - z0], floor), position=[(x0 + x1) / 2, -0.2, (z0 + z1) / 2]))
    for name, pos, dims in [("WallNorth", [0, 1.5, half], [size, 3, 0.5]), ("WallSouth", [0, 1.5, -half], [size, 3, 0.5]),
                            ("WallEast", [half, 1.5, 0], [0.5, 3, size]), ("WallWest", [-half, 1.5, 0], [0.5, 3, size])]:
        objs.append(obj(ids, name, box(dims, [0.3, 0.3, 0.28, 1]), position=pos))
    for i, (x, z) in enumerate(cover):
        objs.append(obj(ids, "Cover %d" % (i + 1), box([2, 1.2, 1], [0.45, 0.35, 0.2, 1]), position=[x, 0.6, z]))
    objs.append(obj(ids, "DeadTrigger", [{"type": "BoxCollider", "size": [4, 1, 4], "is_trigger": True}],
                    tag="DeadTrigger", position=[0, -6, pit_z]))
    team_a = team_spawns(ids, "SpawnA", -half + 5)
    team_b = team_spawns(ids, "SpawnB", half - 5)
    objs.append(obj(ids, "TeamA Spawns", children=team_a))
    objs.append(obj(ids, "TeamB Spawns", children=team_b))
    prefab = obj(ids, "ShooterPlayer", active=False)
    feed_skin = {"asset": "GUI/ShooterLobby"}
    network = obj(ids, "Network", [
        {"type": "RoomView", "observed": []},
        {"type": "RoomMultiplayerMenu", "roomCamera": ref(camera), "playerPrefab": ref(prefab),
         "team_1": {"teamName": "TEAM A", "spawnPoints": [ref(p) for p in team_a]},
         "team_2": {"teamName": "TEAM B", "spawnPoints": [ref(p) for p in team_b]}},
        {"type": "WhoKilledWho", "guiSkin": feed_skin}], tag="Network", children=[prefab])
    objs.append(network)
    return objs


def main():
    write_json("resources/Network/ShooterPlayer", shooter_player())
    write_json("resources/Prefabs/Shooter/Ragdoll", shooter_ragdoll())
    write_json("resources/Network/Kitten", kitten())
    write_json("resources/Animators/Kitten", kitten_animator())
    write_json("resources/Sound/Kitten/Feeding", {"kind": "audio", "name": "Feeding", "length": 1.2})
    write_json("resources/Sound/Kitten/Crunch", {"kind": "audio", "name": "Crunch", "length": 0.4})
    write_lines("scenes/Playground", playground())
    write_json("resources/GUI/ShooterLobby", shooter_lobby_skin())
    write_lines("scenes/ShooterLobby", shooter_lobby())
    write_lines("scenes/SP", arena(24, [(-3, -3), (3, 3), (0, 0), (-3, 4), (3, -4)]))
    write_lines("scenes/SP2", arena(30, [(-5, -5), (5, 5), (0, 2), (-5, 6), (5, -6), (0, -4)]))


if __name__ == "__main__":
    main()
