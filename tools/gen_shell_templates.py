#!/usr/bin/env python3
"""Writes the game shell's templates and animator controllers under assets/resources/.

Run from the repository root: python3 tools/gen_shell_templates.py
The map pieces built on every map load: "Camera/Camera Rig", "Camera/CameraAnchor",
"TapfluxControlsCanvas", "UIPlayer" (notifications) and "UIRoot" (single-player HUD root).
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
                     button("Menu", [150, -120, 0], "menu", 4004)],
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


if __name__ == "__main__":
    camera_rig()
    camera_anchor()
    touch_canvas()
    notification_controller("NotificationLow", 1.4)
    notification_controller("NotificationHigh", 2.0)
    ui_player()
    ui_root()
