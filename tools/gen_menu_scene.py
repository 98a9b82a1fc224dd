#!/usr/bin/env python3
"""Writes the main menu scenes ("menu" and the store variant "Menu_amazon") and the level music clips.

Run from the repository root: python3 tools/gen_menu_scene.py
The menu's content is described by the tables below (species, skin variants, human pairs, maps); the
layout is a plain column of widget-kit buttons and labels (the headless screen is 1280 x 720). Each
caption's label takes its button's rectangle; a window that opens over the main panel lies on a
full-screen cover that hides what is under it and takes the pointer, so nothing shows through.
"""
import os

from assetlib import Ids, obj, out_path, ref, write_json
from table_lobby_ui import ROOM_BUTTON, room_button_template, seat_sprites, table_lobby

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
LOBBY_MAP_BUTTONS = 8  # the lobby marks the first eight maps' buttons
NAME_MAX = 24  # characters of a player name
MAP_PAGES = [range(1, 6), range(6, 11), range(11, 16), range(16, 20)]
# The language buttons, by language number: each language's name in that language (the same in every
# language of the game, so not a text id).
LANGUAGE_NAMES = ["English", "Português (Brasil)", "Deutsch", "Tiếng Việt", "Español", "Français", "Türkçe",
                  "Italiano", "Bahasa Indonesia", "Русский", "中文", "Čeština", "日本語", "한국어"]
LANGUAGES = len(LANGUAGE_NAMES)
MAIN_W = 400  # the main panel's buttons: the longest caption of every language fits
ADS_GAME_ID = "5501234"  # the game's id at the video-ad service (a placeholder)
# The cross-promotion banners of "menu": placeholder store ids of the maker's other games.
BANNERS = ["com.dinorampage.puzzle", "com.dinorampage.racer", "com.dinorampage.farm"]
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


def reward_popups(s, menu, wexel, daily, label, button, window):
    """The timed reward beside the main panel (on `daily`) and the daily series' popup over the menu."""
    ui = {"layer": UI_LAYER}
    timed = daily["id"]

    def timed_call(method, arg=None):
        return call(daily, method, arg, component="TimedRewardsInterface")

    info = label("TimedInfo", (0, 150), "", size=20, width=340)
    claim = button("TimedClaim", (0, 95), [timed_call("OnClaimButton")], text_id=1034, width=300)
    open_daily = button("DailyButton", (0, 35), [timed_call("DailyRewardsUIEnable"), timed_call("WEXELEnable", False)],
                        text_id=1036, width=300)
    # Beside the main panel, and hidden with it.
    side = s.obj("TimedReward", [], [info, claim, open_daily], position=[450, 0, 0], **ui)
    picture = s.obj("Picture", [{"type": "Widget.Sprite", "width": 96, "height": 96, "color": [0.9, 0.7, 0.2, 1]}],
                    position=[0, 60, 0], **ui)
    said = label("Text", (0, -30), "", size=26, width=900)
    timed_panel = window("TimedReward", [picture, said, button("Back", (0, -110), [timed_call("OnEscape")], text_id=1006)])
    choices = window("AvailableRewards", [button("Reward %d" % i, (-320 + 320 * i, 0), [timed_call("ClaimReward", i)],
                                                 "%d" % (i + 1), width=260) for i in range(3)])

    # The daily popup: seven day cells, the time left, the claim button and the claim message.
    popup = window("DailyRewards", [], active=False)
    popup_id = popup["id"]
    due = label("TimeDue", (0, 250), "", size=26, width=900)
    cells = []
    for d in range(1, 8):
        day_label = label("Day", (0, 40), "", size=20, width=150)
        amount = label("Amount", (0, -40), "", size=20, width=150)
        icon = s.obj("Icon", [{"type": "Widget.Sprite", "width": 70, "height": 50, "color": [0.3, 0.5, 0.8, 1]}], **ui)
        cell = s.obj("Day%d" % d, [{"type": "Widget.Sprite", "width": 160, "height": 150,
                                    "color": [0.15, 0.2, 0.28, 1]},
                                   {"type": "DailyRewardUI", "day": d, "textDay": ref(day_label, "Widget.Label"),
                                    "textReward": ref(amount, "Widget.Label"), "showRewardName": True,
                                    "imageReward": ref(icon, "Widget.Sprite")}],
                     [day_label, icon, amount], position=[-540 + 180 * (d - 1), 90, 0], **ui)
        cells.append(cell)
    day_picture = s.obj("Picture", [{"type": "Widget.Sprite", "width": 96, "height": 96, "color": [0.9, 0.7, 0.2, 1]}],
                        position=[0, 60, 0], **ui)
    day_said = label("Text", (0, -30), "", size=26, width=900)
    day_panel = window("DailyReward", [day_picture, day_said, button("Back", (0, -110), [
        call(popup, "OnEscape", component="DailyRewardsInterface")], text_id=1006)])
    day_claim = button("Claim", (-170, -120), [call(popup, "Claim", component="DailyRewardsInterface")],
                       text_id=1034)
    close = button("Close", (170, -120), [call(popup, "OnEscape", component="DailyRewardsInterface")], text_id=1006)
    popup["children"] = [due] + cells + [day_claim, close, day_panel]
    popup["components"].append({"type": "DailyRewardsInterface", "menu": ref(menu, "menuskript"),
                                "canvas": {"object": popup_id}, "panelReward": ref(day_panel),
                                "textReward": ref(day_said, "Widget.Label"),
                                "imageReward": ref(day_picture, "Widget.Sprite"),
                                "textTimeDue": ref(due, "Widget.Label"), "buttonClaim": ref(day_claim),
                                "timedRewardsInterface": {"object": timed, "component": "TimedRewardsInterface"}})
    daily["components"][0].update({
        "WEXEL": ref(wexel), "menu": ref(menu, "menuskript"), "textInfoDailyRewards": ref(due),
        "DailyRewardsUI": [ref(popup), ref(due)], "textInfo": ref(info, "Widget.Label"),
        "panelReward": ref(timed_panel), "textReward": ref(said, "Widget.Label"),
        "imageRewardMessage": ref(picture, "Widget.Sprite"), "panelAvailableRewards": ref(choices),
        "buttonClaim": ref(claim, "Widget.Button")})
    # The popups lie at the screen's centre, not beside the main panel.
    for w in (timed_panel, choices, popup):
        w["position"] = [-450, 0, 0]
    daily["children"] = [timed_panel, choices, popup]
    return [side]


def banner_set(s, label):
    """The cross-promotion banners: frame and banners beside the component's object, which is authored
    switched off (so its start, which would close the set, does not run)."""
    ui = {"layer": UI_LAYER}
    owner = s.obj("Poutac", **ui)
    frame = s.obj("GUI2D", [{"type": "Widget.Sprite", "width": 330, "height": 180,
                             "color": [0.12, 0.14, 0.2, 1]}], position=[-450, 40, 0], active=False, **ui)
    reward_ui = s.obj("RewardUI", position=[-450, 40, 0], **ui)
    banners = []
    for i, store_id in enumerate(BANNERS):
        b = s.obj("Banner%d" % i, [{"type": "Widget.Sprite", "width": 300, "height": 150,
                                    "color": [[0.2, 0.53, 1, 1], [1, 0.33, 0.2, 1], [0.33, 0.8, 0.27, 1]][i]},
                                   {"type": "Widget.Button", "on_click": [call(owner, "Odkliknuto", component="Poutac")]},
                                   {"type": "poutacID", "ID_hry": store_id}],
                  [label("Caption", (0, 0), store_id.rsplit(".", 1)[1].upper(), size=26, width=280, height=40)],
                  active=False, **ui)
        banners.append(b)
    frame["children"] = banners
    owner["components"] = [{"type": "Poutac", "enabled": False, "poutac": [ref(b) for b in banners],
                            "ID_hry": BANNERS, "GUI2D": ref(frame), "rewardUI": ref(reward_ui)}]
    return [owner, frame, reward_ui]


def name_entry(s, connexion):
    """The player-name window: a canvas over the menu with the name input (at most 24 characters) and
    the confirm button, usable from four characters on; confirming logs the name in and hides the window."""
    ui = {"layer": UI_LAYER}

    def rect(pos, size):
        return {"type": "UI.RectTransform", "anchored_position": list(pos), "size_delta": list(size)}

    def fill_text(text="", text_id=None, size=24, color=(1, 1, 1, 1), alignment=4):
        comps = [{"type": "UI.RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [-16, 0]},
                 {"type": "UI.Text", "text": text, "font_size": size, "alignment": alignment, "color": list(color),
                  "raycast_target": False}]
        if text_id:
            comps.append({"type": "LocalizedText", "m_TextID": text_id})
        return s.obj("Text", comps, **ui)

    window = s.obj("NameWindow", **ui)
    title = s.obj("Title", [rect((0, 90), (600, 50)), {"type": "UI.Text", "text": "", "font_size": 30,
                                                       "alignment": 4, "raycast_target": False},
                            {"type": "LocalizedText", "m_TextID": 9001}], **ui)
    typed = fill_text(size=26, color=(0.05, 0.05, 0.1, 1), alignment=3)
    field = s.obj("Name", [rect((0, 20), (460, 56)), {"type": "UI.Image", "color": [0.95, 0.95, 0.95, 1]},
                           {"type": "UI.InputField", "max_length": NAME_MAX, "text_component": ref(typed, "UI.Text")}],
                  [typed], **ui)
    ok = s.obj("Ok", [rect((0, -70), (260, 56)), {"type": "UI.Image", "color": [0.2, 0.45, 0.25, 1]},
                      {"type": "UI.Button", "on_click": [
                          call(window, "Login", component="VerifLogin"),
                          call(window, "Close", component="PlayerNameWindow")]}],
               [fill_text(text_id=1043, size=24)], **ui)
    cover = s.obj("Cover", [rect((0, 0), (1280, 720)), {"type": "UI.Image", "color": [0.08, 0.1, 0.14, 1]}],
                  [title, field, ok], **ui)
    canvas = s.obj("NameCanvas", [{"type": "UI.Canvas", "sort_order": 20}], [cover], **ui)
    window["children"] = [canvas]
    window["components"] = [
        {"type": "PlayerNameWindow", "InputText": ref(field, "UI.InputField")},
        {"type": "VerifLogin", "textlogin": ref(field, "UI.InputField"), "valider": ref(ok, "UI.Button"),
         "connQuillon": ref(connexion, "connexion")},
    ]
    return window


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
        s.obj("Reklama", [{"type": "Reklamy", "ZeranoAdsID": ADS_GAME_ID}], tag="reklama"),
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
    new_marker = label("NewMarker", (MAIN_W // 2 + 50, 0), "NEW", text_id=1046, size=18, width=90, height=30)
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
          s.obj("Lobby", active=False, **ui), s.obj("BackRow", **ui)]
    connexion = mp[4]
    mp[1]["children"] = [button("Prev", (-330, 0), [call(menu, "prev")], "<", width=120),
                         button("Next", (330, 0), [call(menu, "next")], ">", width=120)]
    mp[2]["children"] = [switch, vip]
    mp[3]["children"] = [name_label, level_req]
    # The open lobby: the table lobby's panels lie in the middle of the screen, from 185 above the
    # centre to 245 below (the lobby model's own window, drawn only while its "show" is set, takes the
    # same place); the labels sit above them and the way back below them.
    time_label = label("TimeToChoose", (0, 250), "", size=22, width=700, height=34)
    online_label = label("PlayersOnline", (0, 205), "", size=22, width=700, height=34)
    tables = table_lobby(s, mp[4])
    mp[4]["children"] = [time_label, online_label, tables["canvas"],
                         button("Leave", (0, -300), [call(menu, "BackMP")], text_id=1006)]
    mp[4]["components"].append({"type": "LobbyLabels", "TimeToChooseRoom": ref(time_label, "Widget.Label"),
                                "PlayersOnline": ref(online_label, "Widget.Label"),
                                "menu": ref(menu, "WorkerMenu")})
    mp[5]["children"] = [button("Back", (-520, 300), [call(menu, "back")], text_id=1006, width=200)]
    pages = []
    map_sprites = []
    for k, numbers in enumerate(MAP_PAGES):
        page = s.obj("Maps %d" % (k + 1), active=(k == 0), **ui)
        for j, n in enumerate(numbers):
            b = button("Mapa%d" % n, (-500 + 250 * j, -250), [], "MAP %d" % n, width=220)
            # The first eight also mark their map for the lobby (its sprites, its choice).
            marks = [call(menu, "a%d" % n, component="WorkerMenu")] if n <= LOBBY_MAP_BUTTONS else []
            b["components"][1]["on_click"] = marks + [call(menu, "LoadLevel", {"object": b["id"]})]
            b["components"][0]["sprite_name"] = "Button Red A"
            map_sprites.append(b)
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
    main["children"] += reward_popups(s, menu, holder, daily, label, button, window)
    name_window = name_entry(s, connexion)
    # While a room is joined or created: the "Connecting" overlay.
    lobby_loading = s.obj("LobbyLoading", [{"type": "ShowStatus"}], active=False, **ui)
    root["children"] = [holder] + [x for x in sections[1:7] if x] + [
        exit_window, lang_window, rate_window, data_window, loading, daily, name_window, lobby_loading]
    if not amazon:
        main["children"] += banner_set(s, label)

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
        {"type": "WorkerMenu", "loadinglabel": ref(lobby_loading), "CartoonFont": "Cartoon",
         "ruskyFont": "Cyrillic", "sprity": [ref(b, "Widget.Sprite") for b in map_sprites[:LOBBY_MAP_BUTTONS]],
         "show": False},
    ]
    escape = s.obj("Escape", [{"type": "EscapeController", "screens": [ref(menu)]}])
    return {"objects": [camera] + ads + [dinos, humans, menu, escape, options]}


def main():
    write_json("scenes/menu", build(False))
    write_json("scenes/Menu_amazon", build(True))
    write_json("resources/" + ROOM_BUTTON, room_button_template())
    for path, (doc, image, png) in seat_sprites().items():
        write_json("resources/" + path, doc)
        picture = out_path("resources", os.path.dirname(path), image)
        os.makedirs(os.path.dirname(picture), exist_ok=True)
        with open(picture, "wb") as f:
            f.write(png)
    for i, (name, length) in enumerate(MUSIC_CLIPS):
        write_json("resources/Music/Levels/%d" % i,
                   {"kind": "audio", "name": name, "length": length})


if __name__ == "__main__":
    main()
