#!/usr/bin/env python3
"""Writes the main menu scenes ("menu" and the store variant "Menu_amazon") and the level music clips.

Run from the repository root: python3 tools/gen_menu_scene.py
The menu's content is described by the tables below (species, skin variants, human pairs, maps); the
layout is a plain column of widget-kit buttons and labels (the headless screen is 1280 x 720). Each
caption's label takes its button's rectangle; a window that opens over the main panel lies on a
full-screen cover that hides what is under it and takes the pointer, so nothing shows through.
"""
from assetlib import Ids, obj, ref, write_json

UI_LAYER = 5

# Species in menu order: (display object name = creature resource name after upper-casing the first
# letter, display name is in menuskript's own table). Indices match the networked creature table.
SPECIES = [
    "carnotaurus", "ankylosaurus", "velociraptor", "stegosaurus", "apatosaurus", "triceratops",
    "tiranosaurus", "spinosaurus", "parasaurolophus", "Dilo", "Brach", "Comp", "Dime", "Ovi", "Para2",
    "Rap2", "Rex2", "Spino2", "Steg2", "Triceratops2", "Anky", "Troo", "Styra", "Proto", "Pachy", "Oura",
    "Kent", "Igua", "Galli", "Carn", "Bary", "Arge",
]
# Skin variants: (base species index, skin material, display name, required level).
VARIANTS = [
    (0, "Materials/Carnotaurus Lava", "Lava Carnotaurus", 5),
    (0, "Materials/Carnotaurus Albino", "Albino Carnotaurus", 9),
    (2, "Materials/Velociraptor Desert", "Desert Raptor", 4),
    (2, "Materials/Velociraptor Ice", "Ice Raptor", 12),
    (3, "Materials/Stegosaurus Autumn", "Autumn Stegosaurus", 7),
    (3, "Materials/Stegosaurus Night", "Night Stegosaurus", 15),
    (5, "Materials/Triceratops Royal", "Royal Triceratops", 8),
    (5, "Materials/Triceratops Albino", "Albino Triceratops", 16),
    (6, "Materials/Tiranosaurus Night", "Night Rex", 11),
    (6, "Materials/Tiranosaurus Jungle", "Jungle Rex", 20),
    (7, "Materials/Spinosaurus Swamp", "Swamp Spinosaurus", 10),
    (7, "Materials/Spinosaurus Lava", "Lava Spinosaurus", 24),
]
PAIRS = 10  # "Humans/Male<n>" and "Humans/Female<n>"
MAPS = 19   # buttons "Mapa1" ... "Mapa19" on 4 pages
MAP_PAGES = [range(1, 6), range(6, 11), range(11, 16), range(16, 20)]
# The language buttons, by language number: each language's name in that language (the same in every
# language of the game, so not a text id).
LANGUAGE_NAMES = ["English", "Português (Brasil)", "Deutsch", "Tiếng Việt", "Español", "Français", "Türkçe",
                  "Italiano", "Bahasa Indonesia", "Русский", "中文", "Čeština", "日本語", "한국어"]
LANGUAGES = len(LANGUAGE_NAMES)
MAIN_W = 400  # the main panel's buttons: the longest caption of every language fits
MUSIC_CLIPS = [("Levels 0", 95.0), ("Levels 1", 110.0), ("Levels 2", 88.0)]


class Scene:
    """Hands out the ids of one scene file."""

    def __init__(self):
        self.ids = Ids()

    def obj(self, name, components=(), children=(), **kw):
        return obj(self.ids, name, components, children, **kw)


def call(target, method, arg=None, component="menuskript"):
    c = {"target": target["id"], "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def build(amazon):
    s = Scene()
    ui = {"layer": UI_LAYER}

    def label(name, pos, text="", text_id=None, size=24, active=True, width=400, height=40):
        comps = [{"type": "Widget.Label", "text": text, "font_size": size, "width": width, "height": height}]
        if text_id:
            comps.append({"type": "LocalizedTextWEXEL", "m_TextID": text_id})
        return s.obj(name, comps, position=[pos[0], pos[1], 0], active=active, **ui)

    def button(name, pos, calls, text="", text_id=None, active=True, children=(), width=300, height=48, size=22):
        b = s.obj(name, [{"type": "Widget.Sprite", "width": width, "height": height, "color": [0.2, 0.3, 0.2, 1]},
                         {"type": "Widget.Button", "on_click": calls}],
                  position=[pos[0], pos[1], 0], active=active, **ui)
        b["children"].append(label("Caption", (0, 0), text, text_id, size=size, width=width - 12, height=height))
        b["children"].extend(children)
        return b

    def window(name, children, active=False):
        """A window over the menu: a full-screen cover (which takes stray clicks) under its controls."""
        cover = [{"type": "Widget.Sprite", "width": 1280, "height": 720, "depth": 20, "color": [0.08, 0.1, 0.14, 1]},
                 {"type": "Widget.Button"}]
        return s.obj(name, cover, children, active=active, **ui)

    # Objects the menu refers to, created first so references can name them. The controller sits on
    # the widget-kit root, so its language broadcast reaches every label of the menu.
    menu = s.obj("MenuUI", **ui)
    camera = s.obj("MainCamera", tag="MainCamera", position=[0, 3, -10])
    camera["components"] = [
        {"type": "Camera"},
        {"type": "AudioListener"},
        {"type": "Animation", "play_automatically": False,
         "clips": [{"name": "MenuKamera", "length": 2}, {"name": "MenuKamera2", "length": 2}]},
    ]
    ads = [
        s.obj("Reklama", [{"type": "Reklamy"}], tag="reklama"),
        s.obj("ZeranoAds", [{"type": "ZeranoAdsPlay"}], tag="zeranoads"),
        s.obj("Druvell", tag="druvell"),
        s.obj("Tarvish", tag="tarvish"),
    ]

    # The species display objects and their skin variants under one holder.
    dinos = s.obj("Dinosaurs", position=[0, 0, 0])
    species = [s.obj(n, active=False) for n in SPECIES]
    dinos["children"].extend(species)
    for base, skin, name, level in VARIANTS:
        v = s.obj(skin.split("/", 1)[1], [
            {"type": "CloneDinoWithDifferentSkin", "Dino": ref(species[base]), "SkinPath": skin},
            {"type": "DinoParams", "Name": name, "RequiredLevel": level}], active=False)
        dinos["children"].append(v)

    humans = s.obj("Humans", position=[2, 0, 0])
    pairs = []
    for i in range(1, PAIRS + 1):
        p = s.obj("Pair %d" % i, active=False)
        for who in ("Male", "Female"):
            p["children"].append(s.obj(who, [{"type": "InstantiateFromResources",
                                               "ResourcePath": "Humans/%s%d" % (who, i),
                                               "InstantiateOnAwake": False}]))
        pairs.append(p)
    humans["children"].extend(pairs)

    # The widget-kit menu.
    root = menu
    holder = s.obj("MainPanelHolder", **ui)
    main = s.obj("MainPanel", **ui)
    # Beside the battle button, inside its row.
    new_marker = label("NewMarker", (MAIN_W // 2 + 40, 0), "NEW", size=18, width=60, height=30)
    level_label = label("Level", (-450, 300), "", width=300)
    xp_fill = s.obj("Fill", [{"type": "Widget.Sprite", "width": 300, "height": 12, "color": [0.9, 0.8, 0.2, 1]}],
                    **ui)
    xp_track = s.obj("Track", [{"type": "Widget.Sprite", "width": 300, "height": 12, "color": [0.2, 0.25, 0.3, 1]}],
                     **ui)
    xp = s.obj("Experience", [{"type": "Widget.Slider", "value": 0, "foreground": ref(xp_fill, "Widget.Sprite")}],
               [xp_track, xp_fill], position=[-450, 260, 0], **ui)
    main["children"] = [
        button("Play", (0, 150), [call(menu, "Play")], text_id=1001, width=MAIN_W),
        button("Online", (0, 90), [call(menu, "playMP")], text_id=1002, width=MAIN_W),
        button("Battle", (0, 30), [call(menu, "DinoBattleMenu")], text_id=1010, children=[new_marker], width=MAIN_W),
        button("Language", (0, -30), [call(menu, "lang")], text_id=1005, width=MAIN_W),
        button("Reward", (0, -90), [call(menu, "reklamaReward")], text_id=1045, width=MAIN_W),
        button("MoreGames", (0, -150), [call(menu, "moregames")], text_id=1017, width=MAIN_W),
        button("Exit", (0, -210), [call(menu, "ExitScreenOpen")], text_id=1004, width=MAIN_W),
        button("Facebook", (-480, -300), [call(menu, "facebook")], "Facebook", width=190),
        button("Youtube", (-270, -300), [call(menu, "youtube")], "YouTube", width=190),
        button("Google", (-60, -300), [call(menu, "google")], "Google", width=190),
        level_label, xp,
    ]
    holder["children"] = [main]

    # The selection screen: sections 1 to 6.
    name_label = label("Name", (0, 0), "", width=500)
    level_req = s.obj("LevelRequired", position=[0, -60, 0], active=False, **ui)
    level_req["children"].append(label("Label", (0, 0), "", width=760))
    vip = button("VIP", (400, 200), [call(menu, "ToggleVIP")])
    switch = button("Switch", (-400, 200), [call(menu, "OnHumanDinoSwitchClicked")])
    mp = [s.obj("MapChoice", **ui), s.obj("Browse", **ui), s.obj("SwitchRow", **ui), s.obj("NameRow", **ui),
          s.obj("Lobby", [{"type": "connexion"}], active=False, **ui), s.obj("BackRow", **ui)]
    mp[1]["children"] = [button("Prev", (-330, 0), [call(menu, "prev")], "<", width=120),
                         button("Next", (330, 0), [call(menu, "next")], ">", width=120)]
    mp[2]["children"] = [switch, vip]
    mp[3]["children"] = [name_label, level_req]
    mp[4]["children"] = [label("Connecting", (0, 60), text_id=9004),
                         button("Leave", (0, 0), [call(menu, "BackMP")], text_id=1006)]
    mp[5]["children"] = [button("Back", (-520, 300), [call(menu, "back")], text_id=1006, width=200)]
    pages = []
    for k, numbers in enumerate(MAP_PAGES):
        page = s.obj("Maps %d" % (k + 1), active=(k == 0), **ui)
        for j, n in enumerate(numbers):
            b = button("Mapa%d" % n, (-500 + 250 * j, -250), [], "MAP %d" % n, width=220)
            b["components"][1]["on_click"] = [call(menu, "LoadLevel", {"object": b["id"]})]
            page["children"].append(b)
        pages.append(page)
    mp[0]["children"] = pages + [button("MoreMaps", (500, -320), [call(menu, "dalsimapy")], ">>", width=120)]
    # The best score (section 6, shown once there is one): the label the menu writes text 1019 into.
    best = s.obj("BestRow", [], [label("Best", (330, 250), "", width=300, height=36)], active=False, **ui)
    sections = [
        main,
        s.obj("Selection", [], [mp[1], mp[2], mp[3]], active=False, **ui),
        s.obj("SelectionBack", [], [mp[5]], active=False, **ui),
        s.obj("SelectionTitle", [], [label("Title", (0, 320), text_id=1018, width=300)], active=False, **ui),
        s.obj("SelectionLobby", [], [mp[4]], active=False, **ui),
        s.obj("Start", [], [mp[0]], active=False, **ui),
        best,
        None, None,
        new_marker,
    ]

    exit_window = window("ExitWindow", [
        label("Question", (0, 60), text_id=1007, width=1100),
        button("Yes", (-170, 0), [call(menu, "exit")], text_id=1008),
        button("No", (170, 0), [call(menu, "ExitScreenClose")], text_id=1009)])
    # Four columns of language buttons under the title; the back key, or Back, closes the window.
    lang_window = window("LanguageWindow", [label("Title", (0, 260), text_id=1005, size=30, width=500, height=48)] + [
        button("Language %d" % i, (-450 + 300 * (i % 4), 170 - 70 * (i // 4)), [call(menu, "SetLanguage", i)],
               LANGUAGE_NAMES[i], width=260, height=52) for i in range(LANGUAGES)] + [
        button("Back", (0, -200), [call(menu, "OnEscape")], text_id=1006, width=260)])
    rate_window = window("RateWindow", [
        label("Title", (0, 100), text_id=1012, width=600),
        button("Rate", (0, 30), [call(menu, "rateOdkaz")], text_id=1014),
        button("Later", (0, -30), [call(menu, "remind")], text_id=1015),
        button("Never", (0, -90), [call(menu, "clase")], text_id=1016)])
    data_window = window("DataWindow", [
        label("Question", (0, 100), text_id=1038, size=20, width=1240),
        button("Allow", (0, 30), [call(menu, "SbiratData")], text_id=1039),
        button("Decline", (0, -30), [call(menu, "vypnoutSbiraniDat")], text_id=1040),
        button("LearnMore", (0, -90), [call(menu, "learnMore")], "?")])
    loading = window("Loading", [label("Label", (0, 0), text_id=1044)])
    daily = s.obj("Daily", [{"type": "TimedRewardsInterface"}], position=[450, 0, 0], active=False, **ui)
    name_window = s.obj("NameWindow", [{"type": "PlayerNameWindow"}], **ui)
    name_window["children"] = [label("Label", (0, 60), text_id=9001),
                               button("Ok", (0, 0), [call(name_window, "Close", component="PlayerNameWindow")],
                                      text_id=1043)]
    root["children"] = [holder] + [x for x in sections[1:7] if x] + [
        exit_window, lang_window, rate_window, data_window, loading, daily, name_window]

    # The options screen: engine controls on a canvas.
    options = s.obj("Options")
    canvas = s.obj("OptionsCanvas", [{"type": "UI.Canvas", "sort_order": 10}], **ui)

    def rect(pos, size):
        return {"type": "UI.RectTransform", "anchored_position": list(pos), "size_delta": list(size)}

    def caption(text="", text_id=None, size=18, color=(1, 1, 1, 1), size_delta=(0, 0)):
        """A text that fills its parent's rectangle (less size_delta), centred."""
        comps = [{"type": "UI.RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                  "size_delta": list(size_delta)},
                 {"type": "UI.Text", "text": text, "font_size": size, "alignment": 4, "color": list(color),
                  "raycast_target": False}]
        if text_id:
            comps.append({"type": "LocalizedText", "m_TextID": text_id})
        return s.obj("Text", comps, **ui)

    settings_button = s.obj("SettingsButton", [rect((545, 316), (150, 48)),
                                               {"type": "UI.Image", "color": [0.3, 0.3, 0.3, 1]},
                                               {"type": "UI.Button", "on_click": [
                                                   call(options, "OnSettingsOpen", component="UIOptionsController")]}],
                            [caption(text_id=1003, size=20, size_delta=(-8, 0))], active=False, **ui)
    screen = s.obj("SettingsScreen", [rect((0, 0), (900, 600)), {"type": "UI.Image", "color": [0, 0, 0, 0.8]}],
                   active=False, **ui)

    def left_text(name, pos, size, text_id, font=22):
        return s.obj(name, [rect(pos, size), {"type": "UI.Text", "text": "", "font_size": font, "alignment": 3},
                            {"type": "LocalizedText", "m_TextID": text_id}], **ui)

    def toggle(name, pos, method, text_id):
        # A box with the check mark in it at the left, the caption to its right.
        check = s.obj("Check", [rect((0, 0), (22, 22)), {"type": "UI.Image", "color": [0.95, 0.95, 0.95, 1]}], **ui)
        box = s.obj("Box", [rect((-135, 0), (30, 30)), {"type": "UI.Image", "color": [0.35, 0.35, 0.4, 1]}],
                    [check], **ui)
        t = s.obj(name, [rect(pos, (300, 40)),
                         {"type": "UI.Toggle", "is_on": True, "graphic": ref(check, "UI.Image"),
                          "on_value_changed": [call(options, method, component="UIOptionsController")]}],
                  [box, left_text("Label", (30, 0), (220, 40), text_id)], **ui)
        return t

    music = toggle("Music", (-250, 200), "OnMusicClick", 2001)
    sound = toggle("Sound", (-250, 140), "OnSoundClick", 2002)
    quality_label = left_text("QualityLabel", (-250, 70), (300, 40), 2003)
    # The slider's track, and the fill whose right edge follows the value (steps 1 to 5).
    fill = s.obj("Fill", [{"type": "UI.RectTransform", "anchor_min": [0, 0], "anchor_max": [0.5, 1],
                           "size_delta": [0, 0]},
                          {"type": "UI.Image", "color": [0.3, 0.75, 0.35, 1], "raycast_target": False}], **ui)
    quality = s.obj("Quality", [rect((110, 70), (300, 24)), {"type": "UI.Image", "color": [0.3, 0.3, 0.35, 1]},
                                {"type": "UI.Slider", "min_value": 1, "max_value": 5, "value": 3,
                                 "whole_numbers": True, "fill_rect": ref(fill, "UI.RectTransform"),
                                 "on_value_changed": [call(options, "OnQualitySliderChange",
                                                           component="UIOptionsController")]}], [fill], **ui)
    quality_value = s.obj("QualityValue", [rect((330, 70), (100, 40)),
                                           {"type": "UI.Text", "text": "50%", "font_size": 22, "alignment": 3}], **ui)
    lang_title = left_text("LanguageLabel", (-250, 15), (300, 40), 1005)
    lang_buttons = []
    for i in range(LANGUAGES):
        lang_buttons.append(s.obj("Language %d" % i, [
            rect((-315 + 210 * (i % 4), -35 - 50 * (i // 4)), (190, 40)), {"type": "UI.Image"},
            {"type": "UI.Button", "on_click": [call(options, "OnLanguageClick", i, component="UIOptionsController")]}],
            [caption(LANGUAGE_NAMES[i], size=18, color=(0.05, 0.05, 0.1, 1), size_delta=(-8, 0))], **ui))
    close = s.obj("Close", [rect((350, 255), (160, 50)), {"type": "UI.Image", "color": [0.2, 0.3, 0.2, 1]},
                            {"type": "UI.Button", "on_click": [
                                call(options, "OnSettingsClose", component="UIOptionsController")]}],
                  [caption(text_id=1006, size=20, size_delta=(-8, 0))], **ui)
    screen["children"] = [music, sound, quality_label, quality, quality_value, close, lang_title] + lang_buttons
    canvas["children"] = [settings_button, screen]
    options["components"] = [
        {"type": "UIOptionsController", "settingsScreen": ref(screen),
         "languageButtonImages": [ref(b, "UI.Image") for b in lang_buttons],
         "settingsButton": ref(settings_button), "textQualityValue": ref(quality_value, "UI.Text"),
         "qualitySlider": ref(quality, "UI.Slider"), "musicToggle": ref(music, "UI.Toggle"),
         "soundToggle": ref(sound, "UI.Toggle"), "objectsToHide": [ref(holder)]},
        {"type": "GetMemory"},
    ]
    options["children"] = [canvas]

    menu["components"] = [
        {"type": "Widget.Root", "manual_height": 720},
        {"type": "menuskript",
         "HumanPairs": [ref(p) for p in pairs],
         "VIPToggleButton": ref(vip, "Widget.Button"), "HumanDinoSwitch": ref(switch, "Widget.Button"),
         "amazon": amazon, "bestskore": ref(best), "dinosauri": [ref(d) for d in species],
         "levelReqq": ref(level_req), "nazevDino": ref(name_label, "Widget.Label"),
         "levelLabel": ref(level_label, "Widget.Label"), "slider": ref(xp, "Widget.Slider"),
         "sekce": [ref(x) if x else None for x in sections],
         "exitScreen": ref(exit_window), "MPObjekty": [ref(x) for x in mp], "daily": ref(daily),
         "mapy": [ref(p) for p in pages], "langokno": ref(lang_window), "loading": ref(loading),
         "Rateoknoo": ref(rate_window), "dataOkno": ref(data_window)},
        {"type": "WorkerMenu"},
    ]
    escape = s.obj("Escape", [{"type": "EscapeController", "screens": [ref(menu)]}])
    return {"objects": [camera] + ads + [dinos, humans, menu, escape, options]}


def main():
    write_json("scenes/menu", build(False))
    write_json("scenes/Menu_amazon", build(True))
    for i, (name, length) in enumerate(MUSIC_CLIPS):
        write_json("resources/Music/Levels/%d" % i,
                   {"kind": "audio", "name": name, "length": length})


if __name__ == "__main__":
    main()
