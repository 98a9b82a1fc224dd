#!/usr/bin/env python3
"""Writes the line puzzle's assets: the scene "Game" (the play controller's object tree, the cell and
endpoint view templates, the camera, the board anchors, the three panels and the loading curtain), the
puzzle's materials and icons, and its sounds ("Sound/Win", "Sound/Star", "Sound/Star_01" to
"Sound/Star_03" and the four link clips).

The level records and their items are written by the level program (tools/puzzle_levels.cpp) into
"Puzzle/Levels"; the scene plays the first record unless a level was handed over.

Run from anywhere: python3 tools/gen_puzzle.py
"""
from assetlib import Ids, obj, ref
from assetlib import write_json as _write_json

UI_LAYER = 5
ITEMS = ["Ruby", "Amber", "Topaz", "Emerald", "Aqua", "Sapphire", "Amethyst", "Rose", "Bronze"]
LINK_CLIPS = ["Puzzle/Link01", "Puzzle/Link02", "Puzzle/Link03", "Puzzle/Link04"]
SOUNDS = [("Win", 1.6), ("Star", 0.8), ("Star_01", 0.4), ("Star_02", 0.4), ("Star_03", 0.5)] + \
         [(c, 0.15) for c in LINK_CLIPS]
RECORDS = "Puzzle/Levels"


def resource(rel, doc):
    _write_json("resources/" + rel, doc)


class Scene:
    def __init__(self):
        self.ids = Ids()

    def obj(self, name, components=(), children=(), **kw):
        return obj(self.ids, name, components, children, **kw)


def box(size, material, center=(0, 0, 0)):
    return {"type": "MeshRenderer", "box_size": list(size), "box_center": list(center),
            "materials": [{"asset": "Puzzle/Materials/" + material}]}


def sprite(name, color=(1, 1, 1, 1)):
    return {"type": "SpriteRenderer", "sprite": "Puzzle/Icons/" + name, "color": list(color)}


def tween(kind, frm, to, time, **kw):
    t = {"type": kind, "animationTime": time, "awakePlay": False}
    if kind == "Tolvex_AlphaTween":
        t.update({"fromAlpha": frm, "toAlpha": to})
    else:
        t.update({"fromVector": list(frm), "toVector": list(to)})
    t.update(kw)
    return t


def cell_view(s):
    """The cell view template: its collider takes the pointer's ray; the ground tile shows the path's
    colour in 3D; the crystal stands on free cells until a path covers it."""
    ground = s.obj("Ground", [box((0.94, 0.1, 0.94), "Ground", (0, -0.07, 0))])
    crystal = s.obj("Crystal", [box((0.22, 0.3, 0.22), "Crystal", (0, 0.15, 0))], rotation=[0, 45, 0])
    click = s.obj("Click", [box((1.0, 0.02, 1.0), "Click", (0, -0.01, 0))], active=False)
    point = s.obj("Point", [sprite("Dot")], position=[0, 0.02, 0], rotation=[90, 0, 0])
    flash = s.obj("AddEffect", [sprite("Flash"),
                                tween("Tolvex_ScaleTween", (0.2, 0.2, 0.2), (0.7, 0.7, 0.7), 0.3),
                                tween("Tolvex_AlphaTween", 1, 0, 0.3)],
                  position=[0, 0.03, 0], rotation=[90, 0, 0], scale=[0, 0, 0])
    # Sprites lie flat on the board; small ones keep the cell readable.
    up = s.obj("UpLine", [sprite("Connector", (1, 1, 1, 0.8))], position=[0, 0.01, 0.5], rotation=[90, 0, 0],
               scale=[0.1, 0.1, 0.1])
    right = s.obj("RightLine", [sprite("Connector", (1, 1, 1, 0.8))], position=[0.5, 0.01, 0], rotation=[90, 90, 0],
                  scale=[0.1, 0.1, 0.1])
    mark = s.obj("Exclamation", [box((0.14, 0.5, 0.14), "Exclamation", (0, 0.45, 0))],
                 [s.obj("Dot", [box((0.14, 0.14, 0.14), "Exclamation", (0, 0.1, 0))])], active=False)
    complete = s.obj("Complete", [sprite("Ring")], position=[0, 0.02, 0], rotation=[90, 0, 0], active=False,
                     scale=[0.8, 0.8, 0.8])
    root = s.obj("LatticeGUI", [{"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.1, 0]}],
                 [ground, crystal, click, point, flash, up, right, mark, complete])
    root["components"].append({
        "type": "Game_LatticeGUI", "crystal": ref(crystal), "clickBackground": ref(click),
        "pointSprite": ref(point, "SpriteRenderer"), "addEffectSprite": ref(flash, "SpriteRenderer"),
        "upLine": ref(up, "SpriteRenderer"), "rightLine": ref(right, "SpriteRenderer"),
        "exclamationIcon": ref(mark), "completeEffect": ref(complete, "SpriteRenderer"),
        "groundRender": ref(ground, "MeshRenderer")})
    return root


def item_view(s):
    icon = s.obj("Icon", [sprite("Ruby")], position=[0, 0.6, 0], rotation=[90, 0, 0], scale=[0.3, 0.3, 0.3])
    flash = s.obj("Flash", [sprite("Flash", (1, 1, 1, 0.6))], position=[0, 0.02, 0], rotation=[90, 0, 0],
                  scale=[0.5, 0.5, 0.5])
    body = s.obj("Body", [box((0.6, 0.45, 0.6), "Item", (0, 0.22, 0))])
    root = s.obj("ItemGUI", [], [icon, flash, body])
    root["components"].append({"type": "Game_ItemGUI", "itemIconImage": ref(icon, "SpriteRenderer"),
                               "itemFlashImage": ref(flash, "SpriteRenderer"),
                               "itemBody": ref(body, "MeshRenderer")})
    return root


# ---------------------------------------------------------------------------------------------
# Interface

def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "anchored_position": list(pos), "anchor_min": list(anchor),
            "anchor_max": list(anchor), "pivot": list(pivot), "size_delta": list(size)}


def image(s, name, pos, size, color=(1, 1, 1, 1), anchor=(0.5, 0.5), extra=(), children=(), sprite_name=None,
          active=True):
    img = {"type": "UI.Image", "color": list(color)}
    if sprite_name:
        img["sprite"] = "Puzzle/Icons/" + sprite_name
    return s.obj(name, [rect(pos, size, anchor), img] + list(extra), list(children), layer=UI_LAYER,
                 active=active)


def text(s, name, pos, size, value, font=24, anchor=(0.5, 0.5), color=(1, 1, 1, 1), align="MiddleCenter"):
    return s.obj(name, [rect(pos, size, anchor), {"type": "UI.Text", "text": value, "font_size": font,
                                                  "color": list(color), "alignment": align}], layer=UI_LAYER)


def button(s, name, pos, size, caption, anchor=(0.5, 0.5), color=(0.2, 0.45, 0.3, 0.95), icon=None):
    b = image(s, name, pos, size, color, anchor, sprite_name=icon)
    b["components"].append({"type": "GUI_Button", "target_graphic": ref(b, "UI.Image"),
                            "buttonText": None})
    label = text(s, "Text", (0, 0), size, caption, 22)
    b["children"].append(label)
    b["components"][-1]["buttonText"] = ref(label, "UI.Text")
    return b


def star_image(s, name, pos, size, anchor=(0.5, 0.5), tweened=False):
    extra = [tween("Tolvex_ScaleTween", (1.6, 1.6, 1.6), (1, 1, 1), 0.3)] if tweened else []
    return image(s, name, pos, size, (1, 0.85, 0.15, 1), anchor, extra=extra, sprite_name="Star")


def gaming_ui(s):
    pause = button(s, "Pause", (70, -40), (110, 50), "Pause", (0, 1))
    time_label = text(s, "TimeLabel", (0, -18), (200, 26), "Time", 18, (0.5, 1))
    time_text = text(s, "Time", (0, -52), (240, 40), "00:00:00", 32, (0.5, 1))
    crystal_label = text(s, "CrystalLabel", (-300, -18), (200, 26), "Crystals", 18, (0.5, 1))
    target = text(s, "Target", (-300, -52), (200, 36), "0/0", 28, (0.5, 1))
    link_label = text(s, "LinkLabel", (300, -18), (200, 26), "Lines", 18, (0.5, 1))
    link = text(s, "Link", (300, -52), (200, 36), "0/0", 28, (0.5, 1))
    stars = [star_image(s, "Star%d" % i, (-170 + 55 * i, -40), (46, 46), (1, 1)) for i in range(3)]
    bar = image(s, "Bar", (0, -40), (1280, 80), (0.05, 0.08, 0.12, 0.6), (0.5, 1))
    root = s.obj("GamingUI", [rect((0, 0), (1280, 720))],
                 [bar, pause, time_label, time_text, crystal_label, target, link_label, link] + stars,
                 layer=UI_LAYER)
    root["components"].append({"type": "GameGUI_GamingUI", "timeText": ref(time_text, "UI.Text"),
                               "targetText": ref(target, "UI.Text"), "linkText": ref(link, "UI.Text"),
                               "stars": [ref(x) for x in stars], "puaseButton": ref(pause, "GUI_Button")})
    return root


def pause_ui(s):
    title = text(s, "Title", (0, 150), (400, 60), "PAUSED", 44)
    play = button(s, "Play", (0, 60), (260, 60), "Resume")
    restart = button(s, "Restart", (0, -10), (260, 60), "Restart")
    home = button(s, "Home", (0, -80), (260, 60), "Levels")
    music = button(s, "Music", (-70, -160), (120, 60), "Music", icon="MusicOn", color=(1, 1, 1, 1))
    sound = button(s, "Sound", (70, -160), (120, 60), "Sound", icon="SoundOn", color=(1, 1, 1, 1))
    for b in (music, sound):
        b["children"][0]["components"][1]["color"] = [0.1, 0.1, 0.1, 1]
    dialog = image(s, "Dialog", (0, 0), (420, 440), (0.1, 0.14, 0.2, 0.95),
                   children=[title, play, restart, home, music, sound])
    root = image(s, "PuaseUI", (0, 0), (1280, 720), (0, 0, 0, 0.6), children=[dialog])
    root["components"].append({"type": "GameGUI_PuaseUI", "playButton": ref(play, "GUI_Button"),
                               "homeButton": ref(home, "GUI_Button"), "restartButton": ref(restart, "GUI_Button"),
                               "musicButton": ref(music, "GUI_Button"), "soundButton": ref(sound, "GUI_Button"),
                               "musicOffIcon": "Puzzle/Icons/MusicOff", "musicOnIcon": "Puzzle/Icons/MusicOn",
                               "soundOffIcon": "Puzzle/Icons/SoundOff", "soundOnIcon": "Puzzle/Icons/SoundOn"})
    return root


def level_complete(s):
    title = text(s, "Title", (0, 170), (500, 60), "LEVEL COMPLETE", 40)
    stars = [star_image(s, "Star%d" % i, (-110 + 110 * i, 80), (90, 90), tweened=True) for i in range(3)]
    time_label = text(s, "TimeLabel", (-100, -20), (160, 36), "Time", 22, align="MiddleRight")
    time_text = text(s, "Time", (110, -20), (200, 36), "00:00:00", 26, align="MiddleLeft")
    target_label = text(s, "TargetLabel", (-100, -60), (160, 36), "Crystals", 22, align="MiddleRight")
    target = text(s, "Target", (110, -60), (200, 36), "0", 26, align="MiddleLeft")
    nxt = button(s, "Next", (150, -160), (140, 60), "Next", color=(0.2, 0.55, 0.2, 1))
    restart = button(s, "Restart", (0, -160), (140, 60), "Restart")
    home = button(s, "Home", (-150, -160), (140, 60), "Levels")
    dialog = image(s, "Dialog", (0, 0), (520, 460), (0.1, 0.14, 0.2, 0.95),
                   children=[title] + stars + [time_label, time_text, target_label, target, nxt, restart, home])
    root = image(s, "LevelComplete", (0, 0), (1280, 720), (0, 0, 0, 0.5), children=[dialog])
    root["components"].append({"type": "GameGUI_LevelComplete", "nextButton": ref(nxt, "GUI_Button"),
                               "homeButton": ref(home, "GUI_Button"), "restartButton": ref(restart, "GUI_Button"),
                               "stars": [ref(x, "UI.Image") for x in stars], "timeText": ref(time_text, "UI.Text"),
                               "targetText": ref(target, "UI.Text"), "starAudio": {"asset": "Sound/Star"}})
    return root


def build_game():
    s = Scene()
    camera = s.obj("Game_Camera", [{"type": "Camera", "field_of_view": 50, "clear": "SolidColor",
                                    "background": [0.55, 0.75, 0.9, 1]},
                                   {"type": "AudioListener"}, {"type": "Game_Camera", "is3D": True}],
                   tag="MainCamera", position=[-5.6, 8, -5.6], rotation=[60, 45, 0])

    templates = s.obj("Templates", [], [cell_view(s), item_view(s)], active=False)
    cell_tpl, item_tpl = templates["children"]

    line = s.obj("Line", [{"type": "LineRenderer", "use_world_space": False, "start_width": 0.28,
                           "end_width": 0.28, "materials": [{"asset": "Puzzle/Materials/Line"}]}])
    line_root = s.obj("LineRoot", [{"type": "GameLineController",
                                    "defulMaterial": {"asset": "Puzzle/Materials/Line"},
                                    "comMaterial": {"asset": "Puzzle/Materials/Line"}}], [line])
    item_ui = s.obj("ItemUI", [tween("Tolvex_PositionTween", (0, 0, 0), (0, 0.8, 0), 0.6)],
                    [s.obj("LatticeGUIRoot"), s.obj("ItemGUIRoot"), line_root])
    over_star = s.obj("OverStar", [box((1.6, 1.6, 0.3), "Star"),
                                   tween("Tolvex_RotateTween", (0, 0, 0), (0, 360, 0), 0.8),
                                   tween("Tolvex_AlphaTween", 0, 1, 0.4),
                                   tween("Tolvex_ScaleTween", (0, 0, 0), (1, 1, 1), 0.6)],
                      scale=[0, 0, 0])
    controller = s.obj("GameController", [{
        "type": "GameController", "latticeGUI": ref(cell_tpl, "Game_LatticeGUI"),
        "gameItemGUI": ref(item_tpl, "Game_ItemGUI"), "levelRecords": RECORDS,
        "gameAudioSetting": {"itemClickAudio": {"asset": "Sound/Star_01"},
                             "linkAudio": [{"asset": "Sound/" + c} for c in LINK_CLIPS],
                             "linkCompleteAudio": {"asset": "Sound/Star"}}}],
        [item_ui, over_star])

    tree = s.obj("Tree", [box((0.25, 0.6, 0.25), "Trunk", (0, -3.7, 0))],
                 [s.obj("Crown", [box((0.9, 0.8, 0.9), "Leaves", (0, -3.0, 0))])])
    rock = s.obj("Rock", [box((0.9, 0.5, 0.7), "Rock", (0, -3.75, 0))])
    anchors = [s.obj("AnchorRightUp", [{"type": "Scene_Anchors", "anchors": "RightUp"}], [tree]),
               s.obj("AnchorLeftUp", [{"type": "Scene_Anchors", "anchors": "LeftUp"}], [rock])]
    field = s.obj("Field", [box((40, 0.2, 40), "Field", (0, -4.3, 0))])

    canvas = s.obj("GameGUI", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                               {"type": "UI.RectTransform", "size_delta": [1280, 720]},
                               {"type": "GameGUI_Controller"}],
                   [gaming_ui(s), pause_ui(s), level_complete(s)], layer=UI_LAYER)
    curtain = s.obj("LoadingUI", [{"type": "Animation", "play_automatically": False,
                                   "clips": [{"name": "LoadGUIAnimation", "length": 0.4}]},
                                  {"type": "GUI_LoadingUI"}])
    return [camera, templates, controller, field] + anchors + [canvas, curtain]


def write_materials():
    looks = {"Ground": [1, 1, 1, 1], "Crystal": [0.55, 0.9, 1, 1], "Click": [1, 0.95, 0.5, 0.6],
             "Exclamation": [0.95, 0.15, 0.1, 1], "Item": [1, 1, 1, 1], "Star": [1, 0.85, 0.15, 1],
             "Trunk": [0.45, 0.3, 0.15, 1], "Leaves": [0.2, 0.55, 0.2, 1], "Rock": [0.5, 0.5, 0.52, 1],
             "Field": [0.35, 0.6, 0.3, 1]}
    for name, color in looks.items():
        resource("Puzzle/Materials/" + name, {"kind": "material", "color": color})
    resource("Puzzle/Materials/Line", {"kind": "material", "shader": "Unlit", "color": [1, 1, 1, 1],
                                       "colors": {"_EmissionColor": [1, 1, 1, 1]}})


def write_icons():
    for name in ITEMS + ["Dot", "Flash", "Connector", "Ring", "Star", "MusicOn", "MusicOff", "SoundOn",
                         "SoundOff"]:
        resource("Puzzle/Icons/" + name, {"kind": "sprite", "width": 64, "height": 64})


def write_sounds():
    for name, length in SOUNDS:
        resource("Sound/" + name, {"kind": "audio", "name": name.split("/")[-1], "length": length})


def main():
    write_materials()
    write_icons()
    write_sounds()
    _write_json("scenes/Game", {"objects": build_game()})


if __name__ == "__main__":
    main()
