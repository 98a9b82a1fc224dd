#!/usr/bin/env python3
"""Writes the game shell's templates and animator controllers under assets/resources/.

Run from the repository root: python3 tools/gen_shell_templates.py
The map pieces built on every map load: "Camera/Camera Rig", "Camera/CameraAnchor",
"TapfluxControlsCanvas", "UIPlayer" (notifications), "UIRoot" (single-player HUD root) and "UIRootMP"
(the online HUD root).
"""
from assetlib import Ids, obj, ref, write_json

UI_LAYER = 5


def write(path, doc):
    write_json("resources/" + path, doc)


def template(root):
    return {"kind": "template", "objects": [root]}


# ---------------------------------------------------------------------------------------------
# Camera rig: the controller on the root, the camera (off until a creature is handed over) and the
# motors the free-roam camera components look up by name.

def camera_rig():
    ids = Ids()
    root_id = ids.next()
    camera = obj(ids, "Main Camera", [{"type": "Camera", "enabled": False, "field_of_view": 60, "far_clip": 600},
                                      {"type": "AudioListener"}], tag="MainCamera")
    orbit = lambda name, **f: dict({"type": "CameraRig.OrbitMotor", "name": name}, **f)
    trans = lambda name, to, t: {"type": "CameraRig.TransitionMotor", "name": name, "target_motor": to,
                                 "transition_time": t}
    motors = obj(ids, "Motors", [
        orbit("3rd Person Follow", distance=6, local_pitch=15, min_pitch=-40, max_pitch=60),
        orbit("Face", distance=4, local_pitch=5, use_input=False),
        orbit("3rd Person Fixed", distance=6, local_pitch=20, use_input=False),
        orbit("3rd Person Fixed Kinematic", distance=6, local_pitch=20, use_input=False),
        trans("ToDefault", "3rd Person Follow", 0.8),
        trans("ToFace", "Face", 0.8),
        trans("To3rdDefault", "3rd Person Follow", 0.5),
        trans("To3rdLookUp", "3rd Person Follow", 0.5),
        trans("Targeting In", "3rd Person Fixed", 0.4),
        trans("Targeting Out", "3rd Person Follow", 0.4),
    ])
    root = {"id": root_id, "name": "Camera Rig", "tag": "CameraRig",
            "components": [{"type": "CameraRig", "start_motor": "3rd Person Follow", "camera": ref(camera),
                            "anchor_offset": [0, 1.5, 0]},
                           {"type": "Skripty.Camera.RigmoCameraTransitions"},
                           {"type": "Skripty.Camera.RigmoCameraPitchControl"}],
            "children": [camera, motors, obj(ids, "Input", [{"type": "RigmoInputSource"}])]}
    write("Camera/Camera Rig", template(root))


def camera_anchor():
    ids = Ids()
    write("Camera/CameraAnchor", template(obj(ids, "CameraAnchor", [{"type": "Skripty.Camera.CameraAnchor"}])))


# ---------------------------------------------------------------------------------------------
# Touch controls: joystick at index 0, attack button at 1 (its first child is the mask image), the
# stamina and power-up fill images, and a look pad over the rest of the screen.

def rect(anchor, pos, size):
    return {"type": "UI.RectTransform", "anchor_min": anchor, "anchor_max": anchor, "pivot": anchor,
            "anchored_position": pos, "size_delta": size}


def filled_image(color, fill):
    return {"type": "UI.Image", "color": color, "fill_amount": fill, "fill_method": 0}


def touch_canvas():
    ids = Ids()
    root_id = ids.next()
    joystick = obj(ids, "Joystick", [rect([0, 0], [40, 40], [240, 240]), {"type": "UI.Image", "color": [1, 1, 1, 0.35]},
                                     {"type": "Qvx.Joystick", "area": [40, 40, 240, 240]}], layer=UI_LAYER)
    mask = obj(ids, "Mask", [rect([0.5, 0.5], [0, 0], [150, 150]), {"type": "UI.Image", "color": [1, 1, 1, 0.6]}],
               layer=UI_LAYER)
    attack = obj(ids, "AttackButton", [rect([1, 0], [-60, 60], [180, 180]), {"type": "UI.Image", "color": [1, 0.4, 0.3, 0.8]},
                                       {"type": "Qvx.Button", "area": [1040, 60, 180, 180], "button": "Jump"}],
                 [mask], layer=UI_LAYER)
    stamina = obj(ids, "StaminaBar", [rect([1, 0], [-60, 250], [180, 18]), filled_image([0.2, 0.8, 1, 1], 1)],
                  layer=UI_LAYER)
    powerup = obj(ids, "PowerUpBar", [rect([1, 0], [-60, 275], [180, 18]), filled_image([1, 0.85, 0.2, 1], 0)],
                  layer=UI_LAYER)
    pad = obj(ids, "LookPad", [{"type": "Qvx.TouchPad"}], layer=UI_LAYER)
    root = {"id": root_id, "name": "TapfluxControlsCanvas", "tag": "TouchCanvas", "layer": UI_LAYER,
            "components": [{"type": "UI.Canvas", "sort_order": 10}, {"type": "Qvx.TouchControls"},
                           {"type": "TouchCanvasHelper", "ovladani2pass": [ref(joystick), ref(attack)],
                            "pause2pass": [ref(pad)], "staminaProgressImage": ref(stamina),
                            "powerupProgressImage": ref(powerup)}],
            "children": [joystick, attack, stamina, powerup, pad]}
    write("TapfluxControlsCanvas", template(root))


# ---------------------------------------------------------------------------------------------
# Notifications: one template item per place, each an inactive root whose child carries the item, its
# animator and its text.

def notification_controller(name, show_length):
    write("Animators/" + name, {
        "kind": "animator", "name": name,
        "parameters": [{"name": "Show", "type": "trigger"}],
        "default": "Idle",
        "states": [{"name": "Idle", "length": 1, "loop": False},
                   {"name": "Show", "length": show_length, "loop": False},
                   {"name": "End", "length": 0.1, "loop": False}],
        "transitions": [{"from": "Idle", "to": "Show", "conditions": [{"parameter": "Show", "mode": "trigger"}],
                         "duration": 0},
                        {"from": "Show", "to": "End", "has_exit_time": True, "exit_time": 1, "duration": 0}]})


def ui_player():
    ids = Ids()
    root_id = ids.next()
    places = []
    prefabs = {}
    for place, anchor, pos, size, font in (("Center", [0.5, 0.5], [0, 80], [700, 90], 40),
                                           ("Right", [1, 0.5], [-40, 0], [420, 60], 26),
                                           ("Top", [0.5, 1], [0, -90], [600, 70], 32)):
        holder_id = ids.next()
        item_root_id = ids.next()
        item_id = ids.next()
        text = obj(ids, "Text", [rect([0.5, 0.5], [0, 0], size),
                                 {"type": "UI.Text", "font_size": font, "alignment": 4, "color": [1, 1, 1, 1]}],
                   layer=UI_LAYER)
        item = {"id": item_id, "name": "Item", "layer": UI_LAYER,
                "components": [rect([0.5, 0.5], [0, 0], size),
                               {"type": "Animator", "controller": {"asset": "Animators/NotificationLow"}},
                               {"type": "UINotificationItem", "animator": {"object": item_id},
                                "label": ref(text), "trigger": "Show"}],
                "children": [text]}
        item_root = {"id": item_root_id, "name": place + "Notification", "layer": UI_LAYER, "active": False,
                     "components": [rect(anchor, pos, size)], "children": [item]}
        holder = {"id": holder_id, "name": place, "layer": UI_LAYER,
                  "components": [rect([0.5, 0.5], [0, 0], [1280, 720])], "children": [item_root]}
        places.append(holder)
        prefabs[place] = item_root
    root = {"id": root_id, "name": "UIPlayer", "layer": UI_LAYER,
            "components": [{"type": "UI.Canvas", "sort_order": 20},
                           {"type": "UINotificationsController",
                            "animator_lowQuality": {"asset": "Animators/NotificationLow"},
                            "animator_highQuality": {"asset": "Animators/NotificationHigh"},
                            "centerPoolPrefab": ref(prefabs["Center"]), "rightPoolPrefab": ref(prefabs["Right"]),
                            "topPoolPrefab": ref(prefabs["Top"]), "highQualityLimit": 0.7}],
            "children": places}
    write("UIPlayer", template(root))


# ---------------------------------------------------------------------------------------------
# The single-player HUD root: widget-kit labels and buttons; the arrays the session controller indexes.

def ui_root():
    ids = Ids()
    root_id = ids.next()

    def label(name, pos, text="", size=28, text_id=None, width=600, color=None, **kw):
        comps = [{"type": "Widget.Label", "text": text, "font_size": size, "width": width, "height": size + 12}]
        if color:
            comps[0]["color"] = color
        if text_id:
            comps.append({"type": "LocalizedTextWEXEL", "m_TextID": text_id})
        return obj(ids, name, comps, position=pos, layer=UI_LAYER, **kw)

    def button(name, pos, method, text_id):
        caption = label("Label", [0, 0, 0], size=26, text_id=text_id, width=248)
        return obj(ids, name, [{"type": "Widget.Sprite", "width": 260, "height": 64, "color": [0.22, 0.3, 0.5, 1]},
                               {"type": "Widget.Button",
                                "on_click": [{"target": root_id, "component": "UIRootController", "method": method}]}],
                   [caption], position=pos, layer=UI_LAYER)

    pause_panel = obj(ids, "PausePanel", [{"type": "Widget.Sprite", "width": 1280, "height": 720, "depth": 10,
                                           "color": [0, 0, 0, 0.6]}],
                      [label("Title", [0, 180, 0], size=44, text_id=4001),
                       button("Resume", [0, 40, 0], "OnPause", 4002),
                       button("Menu", [0, -60, 0], "menu", 4004)],
                      position=[0, 0, 0], layer=UI_LAYER, active=False)
    score_label = label("ScoreLabel", [-440, 320, 0], "0", size=34, width=300)
    time_label = label("TimeLabel", [0, 320, 0], size=34, width=300)
    top_bar = obj(ids, "TopBar", [], [score_label, time_label], layer=UI_LAYER)
    pause_button = obj(ids, "PauseButton", [{"type": "Widget.Sprite", "width": 80, "height": 80,
                                             "color": [1, 1, 1, 0.7]},
                                            {"type": "Widget.Button", "on_click": [
                                                {"target": root_id, "component": "UIRootController",
                                                 "method": "OnPause"}]}],
                       [label("Label", [0, 0, 0], "II", size=34, width=70, color=[0.1, 0.1, 0.15, 1])],
                       position=[580, 300, 0], layer=UI_LAYER)
    hit_label = label("HitLabel", [0, 0, 0], size=36)
    bottom = obj(ids, "BottomStrip", [{"type": "Widget.Sprite", "width": 700, "height": 60, "color": [0, 0, 0, 0.4]}],
                 [hit_label], position=[0, -300, 0], layer=UI_LAYER, active=False)
    # The countdown's first number is its layout text: the session writes "2" and "1" after it.
    countdown = label("CountdownLabel", [0, 60, 0], "3", size=96, width=300)
    # The session writes text 4005 with the best score here; a localised-text component would put the
    # bare pattern back over it when the panel starts.
    end_score = label("ScoreLabel", [0, 30, 0], size=40, width=700)
    # The end panel stays below the top notifications ("Level up!" comes with the end) and clear of
    # the touch canvas's gauges at the right.
    end_panel = obj(ids, "EndPanel", [{"type": "Widget.Sprite", "width": 760, "height": 420, "depth": 10,
                                       "color": [0.05, 0.05, 0.1, 0.85]}],
                    [label("Title", [0, 130, 0], size=48, text_id=4009, width=700), end_score,
                     button("Next", [-150, -120, 0], "NextLevel", 4006),
                     button("Menu", [150, -120, 0], "menu", 4004), double_reward_button(ids, label)],
                    position=[0, -50, 0], layer=UI_LAYER, active=False)
    slider_fg = obj(ids, "Foreground", [{"type": "Widget.Sprite", "width": 300, "height": 16,
                                         "color": [0.2, 0.8, 1, 1]}], layer=UI_LAYER)
    stamina_slider = obj(ids, "StaminaSlider", [{"type": "Widget.Slider", "foreground": ref(slider_fg)}], [slider_fg],
                         position=[0, -250, 0], layer=UI_LAYER, active=False)
    game_type = label("GameTypeLabel", [330, 320, 0], size=24, width=300)
    root = {"id": root_id, "name": "UIRoot", "layer": UI_LAYER,
            "components": [{"type": "Widget.Root", "manual_height": 720},
                           {"type": "UIRootController",
                            "singleplayerUIPanels": [ref(pause_button), ref(top_bar), ref(countdown), ref(end_panel)]},
                           {"type": "UIRootHelper",
                            "pauseObj": [ref(pause_panel), ref(top_bar), ref(pause_button)],
                            "labely": [ref(hit_label), ref(score_label)],
                            "objDole": ref(bottom),
                            "odpocetCasuLabel": ref(time_label),
                            "odpocetLabel": ref(countdown),
                            "konecHry": [ref(end_panel), ref(end_score)],
                            "staminaSlider": ref(stamina_slider),
                            "labelsTypHry": [ref(game_type)]}],
            "children": [top_bar, pause_button, bottom, countdown, pause_panel, end_panel, stamina_slider, game_type]}
    write("UIRoot", template(root))


def double_reward_button(ids, label):
    """The end panel's rewarded video: a finished video repeats the session's experience gain."""
    b = obj(ids, "DoubleReward", [], [label("Label", [0, 0, 0], size=22, text_id=1045, width=508)],
            position=[0, -40, 0], layer=UI_LAYER)
    b["components"] = [{"type": "Widget.Sprite", "width": 520, "height": 56, "color": [0.55, 0.4, 0.1, 1]},
                       {"type": "Widget.Button", "on_click": [{"target": b["id"], "component": "DoubleReward",
                                                               "method": "PlayAd"}]},
                       {"type": "DoubleReward"}]
    return b


# ---------------------------------------------------------------------------------------------
# The online HUD root: canvas controls, so the scoreboard's pooled rows are rectangles the pool can
# place. Top left the scoreboard (an inactive row template under its panel, rows 27 units apart) and
# the leader's name under its own holder; top centre the round's countdown; right of it the pause button;
# the pause screen with five result rows, resume and leave; the end screen with its one label.

def canvas_rect(anchor, pos, size, pivot=None):
    return {"type": "UI.RectTransform", "anchor_min": anchor, "anchor_max": anchor, "pivot": pivot or anchor,
            "anchored_position": pos, "size_delta": size}


def ui_root_mp():
    ids = Ids()
    root_id = ids.next()

    def text(name, anchor, pos, size, value="", font=22, align="MiddleCenter", color=(1, 1, 1, 1), text_id=None,
             pivot=None):
        comps = [canvas_rect(anchor, pos, size, pivot),
                 {"type": "UI.Text", "text": value, "font_size": font, "alignment": align, "color": list(color),
                  "raycast_target": False}]
        if text_id:
            comps.append({"type": "LocalizedText", "m_TextID": text_id})
        return obj(ids, name, comps, layer=UI_LAYER)

    def button(name, anchor, pos, size, method, caption=None, text_id=None, color=(0.22, 0.3, 0.5, 0.95)):
        label = text("Label", [0.5, 0.5], [0, 0], size, caption or "", font=26, text_id=text_id)
        return obj(ids, name, [canvas_rect(anchor, pos, size), {"type": "UI.Image", "color": list(color)},
                               {"type": "UI.Button", "on_click": [{"target": root_id, "component": "UIRootControllerMP",
                                                                   "method": method}]}],
                   [label], layer=UI_LAYER)

    top_left = [0, 1]
    row_name = text("Name", [0, 0.5], [8, 0], [180, 25], font=18, align="MiddleLeft", pivot=[0, 0.5])
    row_score = text("Score", [1, 0.5], [-8, 0], [130, 25], font=18, align="MiddleRight", pivot=[1, 0.5])
    row = obj(ids, "Row", [canvas_rect(top_left, [0, 0], [330, 25]), {"type": "UI.Image", "color": [0, 0, 0, 0.45]},
                           {"type": "Skripty.UI.UIItem", "label": ref(row_name, "UI.Text"),
                            "labelScore": ref(row_score, "UI.Text")}],
              [row_name, row_score], layer=UI_LAYER, active=False)
    panel = obj(ids, "PlayersPanel", [canvas_rect(top_left, [20, -20], [330, 135]), {"type": "UIPool", "itemPrefab": ref(row)}],
                [row], layer=UI_LAYER)
    leader = text("LeadingPlayer", [0.5, 0.5], [0, 0], [330, 30], font=22, align="MiddleLeft", color=(1, 0.92, 0.016, 1))
    leader_holder = obj(ids, "Leader", [canvas_rect(top_left, [20, -165], [330, 30])], [leader], layer=UI_LAYER)
    countdown = text("Countdown", [0.5, 1], [0, -20], [220, 50], "00:00", font=40, pivot=[0.5, 1])
    # The kill feed on the map's match object draws in the right 1/3.5 of the screen from 85 pixels
    # down: the pause button keeps to the left of it, whatever the screen's size and shape.
    pause_button = button("PauseButton", [round(1 - 1 / 3.5, 4), 1], [-20, -20], [80, 80], "OnPause", caption="II",
                          color=(1, 1, 1, 0.7))
    pause_button["components"][0]["pivot"] = [1, 1]
    pause_button["children"][0]["components"][1]["color"] = [0.1, 0.1, 0.15, 1]
    results = []
    for k in range(5):
        y = 120 - 44 * k
        results.append(obj(ids, "Result %d" % (k + 1), [canvas_rect([0.5, 0.5], [0, y], [520, 40]),
                                                        {"type": "UI.Image", "color": [1, 1, 1, 0.08]}],
                           [text("Name", [0, 0.5], [12, 0], [300, 40], font=24, align="MiddleLeft", pivot=[0, 0.5]),
                            text("Score", [1, 0.5], [-12, 0], [190, 40], font=24, align="MiddleRight", pivot=[1, 0.5])],
                           layer=UI_LAYER))
    pause_screen = obj(ids, "PauseScreen", [canvas_rect([0.5, 0.5], [0, 0], [1280, 720]),
                                             {"type": "UI.Image", "color": [0, 0, 0, 0.65]}],
                       [text("Title", [0.5, 0.5], [0, 220], [540, 60], font=44, text_id=4001)] + results +
                       [button("Resume", [0.5, 0.5], [-150, -160], [260, 64], "OnPause", text_id=4002),
                        button("Leave", [0.5, 0.5], [150, -160], [260, 64], "OnLeave", text_id=4004)],
                       layer=UI_LAYER)
    final_screen = obj(ids, "FinalScreen", [canvas_rect([0.5, 0.5], [0, 40], [900, 140]),
                                             {"type": "UI.Image", "color": [0.05, 0.05, 0.1, 0.85]}],
                       [text("Text", [0.5, 0.5], [0, 0], [860, 120], font=40)], layer=UI_LAYER)
    root = {"id": root_id, "name": "UIRootMP", "layer": UI_LAYER,
            "components": [{"type": "UI.Canvas", "sort_order": 15},
                           {"type": "UIRootControllerMP", "countdown": ref(countdown, "UI.Text"),
                            "playersPanel": ref(panel), "pauseButton": ref(pause_button, "UI.Button"),
                            "pauseScreen": ref(pause_screen), "leadingPlayer": ref(leader, "UI.Text"),
                            "finalScreen": ref(final_screen), "results": [ref(r) for r in results],
                            "offsetY": 27}],
            "children": [panel, leader_holder, countdown, pause_button, pause_screen, final_screen]}
    write("UIRootMP", template(root))


if __name__ == "__main__":
    camera_rig()
    camera_anchor()
    touch_canvas()
    notification_controller("NotificationLow", 1.4)
    notification_controller("NotificationHigh", 2.0)
    ui_player()
    ui_root()
    ui_root_mp()
