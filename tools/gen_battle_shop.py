#!/usr/bin/env python3
"""Writes the battle mode's shop and eggs: the egg kinds ("Eggs/") with their icons, the shop scene
"ZTShop" (tier tabs, the unit carousel and the shop panel) and the egg scene "ZTEggs" (the egg shop
and the egg-opening screen), with the effect and grid-entry templates they use.

Run from anywhere: python3 tools/gen_battle_shop.py
The unit kinds, their tiers and prices come from gen_battle.py; the egg kinds are the table below.
"""
import struct
import zlib

from assetlib import Ids, obj, out_path, ref
from gen_battle import (KINDS, UI_LAYER, VARIANTS, Scene, call, rect, shop_items, ui_button, ui_image, ui_text,
                        write_json)

# Egg kinds in ascending price; the ids must be 0, 1, 2 in this order. (name, colour, price,
# tier 1..4 %, coins %, coins min, coins max (exclusive), units min, units max). What is left to 100 %
# is the chance of an empty egg.
EGGS = [
    ("Small", (0.93, 0.88, 0.72), 300, (60, 20, 5, 0), 10, 100, 301, 1, 2),
    ("Big", (0.55, 0.78, 0.45), 800, (20, 40, 25, 5), 5, 300, 601, 1, 2),
    ("Royal", (0.85, 0.55, 0.2), 2000, (0, 15, 40, 35), 5, 800, 1501, 1, 3),
]
COIN_COLOUR = (1.0, 0.82, 0.15)
# The biggest units are shown smaller when they hatch (a prefix of shop item ids, the display scale).
HATCH_SCALES = [("brachio", 0.7), ("argentino", 0.65), ("spino", 0.9), ("rex", 0.95)]

PANEL = (0.08, 0.11, 0.16, 0.88)
DARK_TEXT = (0.1, 0.1, 0.1, 1)
GOLD = (1, 0.85, 0.3, 1)


# ---------------------------------------------------------------------------------------------
# Pictures: small PNGs written with the standard library.

def png(width, height, pixel):
    """A PNG of pixel(x, y) -> (r, g, b, a) bytes, rows from the top."""
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_binary(rel, data):
    import os
    path = out_path(rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def oval_picture(w, h, colour, spots=False):
    """An upright oval (an egg, or with w == h a coin) with a darker rim and, for eggs, a few spots."""
    cx, cy = (w - 1) / 2, (h - 1) / 2

    def pixel(x, y):
        # Eggs are wider below the middle.
        ry = h / 2 - 1
        rx = (w / 2 - 1) * (1.0 if y > cy or w == h else 0.86 + 0.14 * (y / cy))
        d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        if d > 1:
            return (0, 0, 0, 0)
        shade = 0.75 if d > 0.8 else 1.0
        if spots and ((x - cx * 0.7) ** 2 + (y - cy * 0.8) ** 2 < 9 or (x - cx * 1.3) ** 2 + (y - cy * 1.3) ** 2 < 12):
            shade = 0.7
        if d < 0.08 and w == h:
            shade = 0.85
        return tuple(int(255 * min(1, c * shade)) for c in colour) + (255,)

    return png(w, h, pixel)


def write_pictures():
    for name, colour, *_ in EGGS:
        write_binary("resources/Eggs/Icons/" + name + ".png", oval_picture(48, 64, colour, spots=True))
        write_json("Eggs/Icons/" + name, {"kind": "sprite", "image": name + ".png", "width": 48, "height": 64})
    write_binary("resources/Eggs/Icons/Coins.png", oval_picture(64, 64, COIN_COLOUR))
    write_json("Eggs/Icons/Coins", {"kind": "sprite", "image": "Coins.png", "width": 64, "height": 64})


def write_eggs():
    for i, (name, _, price, tiers, coins, cmin, cmax, dmin, dmax) in enumerate(EGGS):
        assert sum(tiers) + coins <= 100
        write_json("Eggs/%d_%s" % (i, name.lower()), {
            "kind": "egg_config", "Id": i,
            "Tier1Probability": tiers[0], "Tier2Probability": tiers[1], "Tier3Probability": tiers[2],
            "Tier4Probability": tiers[3], "CoinsProbability": coins, "MinCoins": cmin, "MaxCoins": cmax,
            "MinDinos": dmin, "MaxDinos": dmax, "Icon": "Eggs/Icons/" + name, "Price": price})


def write_templates():
    # The shop's effects: a burst that destroys itself.
    for name, colour in (("Purchase", [1, 0.85, 0.2, 1]), ("Upgrade", [0.3, 0.8, 1, 1])):
        write_json("Shop/Effects/" + name, {"kind": "template", "objects": [
            obj(Ids(), name, [{"type": "ParticleSystem", "loop": False, "duration": 0.8, "start_lifetime": 0.8,
                               "start_color": colour},
                              {"type": "DeleteParticles", "lifetime": 1.0}])]})
    # The egg shop's effect: a flash over the grid, gone after 0.6 s.
    write_json("Shop/Effects/EggPurchase", {"kind": "template", "objects": [
        obj(Ids(), "EggPurchase", [rect((0, 0), (160, 160)), {"type": "UI.Image", "color": [1, 0.9, 0.4, 0.35]},
                                   {"type": "DeleteParticles", "lifetime": 0.6}], layer=UI_LAYER)]})
    # One entry of an egg grid: the button, the outline of the current entry, the egg's picture.
    ids = Ids()
    root = obj(ids, "EggEntry", [rect((0, 0), (90, 110)), {"type": "UI.Image", "color": [0.2, 0.26, 0.34, 1]},
                                 {"type": "UI.Outline", "effect_color": [1, 0.85, 0.2, 1],
                                  "effect_distance": [4, -4]}],
               [obj(ids, "Icon", [rect((0, 0), (60, 80)), {"type": "UI.Image", "color": [0.93, 0.88, 0.72, 1]}],
                    layer=UI_LAYER)], layer=UI_LAYER)
    root["components"] += [{"type": "UI.Button", "on_click": [{"target": root["id"], "component": "EggSelector",
                                                               "method": "OnClick"}]},
                           {"type": "EggSelector"}]
    write_json("Shop/UI/EggEntry", {"kind": "template", "objects": [root]})


# ---------------------------------------------------------------------------------------------
# "ZTShop"

def unit_fit(kind_file):
    """The display scale of a unit on the carousel, so the largest ones fit beside their neighbours."""
    for k in KINDS:
        if k[0] == kind_file:
            w, h, length = k[10]
            return round(max(0.4, min(3.0, 4.0 / max(length, h * 1.2))), 3)
    return 1.0


def shown_name(item_id):
    for k in KINDS:
        if k[0].lower() == item_id:
            return k[2]
    for v in VARIANTS:
        if v[0].lower().replace(" ", "_") == item_id:
            return v[3]
    return item_id


def tinted(button):
    """A button whose picture greys out while it is not interactable."""
    button["components"][2]["target_graphic"] = ref(button, "UI.Image")
    return button


def build_shop():
    s = Scene()
    camera = s.obj("Main Camera", [{"type": "Camera", "field_of_view": 50}, {"type": "AudioListener"}],
                   tag="MainCamera", position=[3.6, 4.2, -14], rotation=[12, 0, 0])
    floor = s.obj("Floor", [{"type": "MeshRenderer", "box_size": [60, 0.2, 30], "box_center": [0, -0.1, 0],
                             "materials": [{"asset": "Materials/Galli"}]}])
    highlight = s.obj("HighLight", [{"type": "MeshRenderer", "box_size": [4.5, 0.05, 4.5],
                                     "box_center": [0, 0.03, 0], "materials": [{"asset": "Materials/Comp"}]}])
    # The carousel items, one group per tier, kept inactive: the carousel shows copies of them.
    groups = []
    for tier in range(4):
        items = []
        for (fname, iid, path, price, t) in shop_items():
            if t != tier:
                continue
            base = path.split("/")[-1].split(" ")[0]
            f = unit_fit(base)
            body = s.obj("Body", [{"type": "ShopItemInstance", "Item": {"asset": "ShopItems/" + fname},
                                   "InstanceLocalPosition": [0, 0, 0], "InstanceLocalRotation": [0, -120, 0]}])
            items.append(s.obj(shown_name(iid), [], [body], scale=[f, f, f]))
        groups.append(s.obj("Tier %d" % (tier + 1), [], items))
    tiers = s.obj("Tiers", [], groups, active=False)

    carousel = s.obj("Carousel", [{"type": "AudioSource", "play_on_awake": False}])
    canvas = s.obj("Canvas", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                              {"type": "UI.RectTransform", "size_delta": [1280, 720]}], layer=UI_LAYER)
    carousel["children"].append(canvas)
    panel_ui = canvas  # SelectorUI sits on the canvas, under the carousel
    sel = lambda method: [call(carousel, "ItemSelector", method)]
    shop = lambda method: [call(panel_ui, "SelectorUI", method)]
    image = lambda *a, **k: ui_image(s, *a, **k)
    text = lambda *a, **k: ui_text(s, *a, **k)
    button = lambda *a, **k: ui_button(s, *a, **k)

    # The swipe area over the carousel (under every button, so they still take their clicks).
    swipe = image("Swipe", (-230, -20), (780, 460), (1, 1, 1, 0), extra=[
        {"type": "SelectorSwipe", "selector": ref(carousel, "ItemSelector"), "min_distance": 60}])
    # Tabs along the top left.
    tabs = [button("Tier%d" % (i + 1), (-560 + 150 * i, 320), (140, 48), "Tier %d" % (i + 1), [], color=(0.2, 0.3, 0.45, 1))
            for i in range(4)]
    coins = text("Coins", (-40, -36), (300, 44), "", 28, (1, 1))
    coins["components"][1]["color"] = list(GOLD)
    coins["components"][0]["pivot"] = [1, 0.5]
    # The panel on the right: name, card, abilities, counts and prices, buy and upgrade.
    name = text("Name", (0, 235), (380, 44), "", 30)
    card = s.obj("Card", [rect((0, 95), (360, 200)), {"type": "UI.Text", "text": "", "font_size": 20,
                                                       "color": [1, 1, 1, 1], "alignment": "UpperLeft"}],
                 layer=UI_LAYER)
    abilities = s.obj("Abilities", [rect((0, -40), (360, 60)), {"type": "UI.Text", "text": "", "font_size": 18,
                                                                 "color": [0.6, 0.9, 1, 1], "alignment": "UpperLeft"}],
                      layer=UI_LAYER)
    owned = text("Owned", (0, -90), (360, 32), "", 22)
    price = text("Price", (-95, -128), (170, 32), "", 20)
    upgrade_price = text("UpgradePrice", (95, -128), (190, 32), "", 20)
    buy = button("Buy", (-95, -180), (170, 56), "Buy", shop("Purchase"), color=(0.2, 0.55, 0.2, 1))
    upgrade = button("Upgrade", (95, -180), (170, 56), "Upgrade", shop("Upgrade"), color=(0.2, 0.4, 0.65, 1))
    panel = image("Panel", (-230, -10), (400, 540), PANEL, (1, 0.5),
                  children=[name, card, abilities, owned, price, upgrade_price, buy, upgrade])
    # The carousel's own buttons, beside the units, and the two ways on.
    prev = button("Previous", (-600, -20), (60, 90), "<", sel("Previous"), color=(0.2, 0.3, 0.45, 0.9))
    nxt = button("Next", (160, -20), (60, 90), ">", sel("Next"), color=(0.2, 0.3, 0.45, 0.9))
    eggs = button("Eggs", (-520, -310), (200, 56), "Eggs", shop("LoadEggScene"), color=(0.75, 0.55, 0.1, 1))
    battle = button("Battle", (520, -310), (200, 56), "Battle", shop("StartBattle"), color=(0.6, 0.2, 0.2, 1))
    # Back to the battle menu.
    menu = button("Menu", (-300, -310), (160, 56), "< Menu", [], color=(0.35, 0.35, 0.4, 1))
    menu["components"].append({"type": "GoToSceneButton", "SceneName": "ZTMenu"})
    for x in tabs + [buy, upgrade, battle]:
        tinted(x)
    canvas["children"] += [swipe] + tabs + [coins, panel, prev, nxt, eggs, menu, battle]
    t = lambda o: ref(o, "UI.Text")
    b = lambda o: ref(o, "UI.Button")
    canvas["components"].append({
        "type": "SelectorUI", "manager": ref(carousel, "ItemSelector"),
        "PurchaseButton": b(buy), "BattleButton": b(battle),
        "OwnedText": t(owned), "PriceText": t(price), "UpgradePriceText": t(upgrade_price),
        "PurchaseEffect": {"asset": "Shop/Effects/Purchase"}, "UpgradeEffect": {"asset": "Shop/Effects/Upgrade"},
        "EffectOffset": [0, 1.5, 0], "UpgradeButton": b(upgrade),
        "TextSelectedName": t(name), "TextItemData": t(card), "AbilitiesText": t(abilities),
        "TextTotalCoins": t(coins), "HighLight": ref(highlight)})
    carousel["components"].insert(0, {"type": "ItemSelector", "spacing": 7, "slide_speed": 35})
    select_tier = s.obj("SelectTier", [{"type": "SelectTier", "Buttons": [b(x) for x in tabs],
                                        "Tiers": [ref(g) for g in groups], "Selector": ref(carousel, "ItemSelector")}])
    switcher = s.obj("CanvasSwitcher", [{"type": "CanvasSwitcher", "MainCanvas": ref(canvas)}])
    return [camera, floor, highlight, tiers, carousel, select_tier, switcher]


# ---------------------------------------------------------------------------------------------
# "ZTEggs"

def build_eggs():
    s = Scene()
    camera = s.obj("Main Camera", [{"type": "Camera", "field_of_view": 50}, {"type": "AudioListener"}],
                   tag="MainCamera", position=[-1, 2.6, -12], rotation=[6, 0, 0])
    floor = s.obj("Floor", [{"type": "MeshRenderer", "box_size": [80, 0.2, 40], "box_center": [0, -0.1, 0],
                            "materials": [{"asset": "Materials/Galli"}]}])
    egg = s.obj("Egg", [{"type": "MeshRenderer", "box_size": [1.6, 2.2, 1.6], "box_center": [0, 1.1, 0],
                         "materials": [{"asset": "Materials/Comp"}]}], position=[3, 0, 0], active=False)
    image = lambda *a, **k: ui_image(s, *a, **k)
    text = lambda *a, **k: ui_text(s, *a, **k)
    button = lambda *a, **k: ui_button(s, *a, **k)
    canvas = s.obj("Canvas", [{"type": "UI.Canvas", "reference_resolution": [1280, 720]},
                              {"type": "UI.RectTransform", "size_delta": [1280, 720]}], layer=UI_LAYER)

    # The egg shop: one entry per kind, the kind's probability card, price, balance and owned eggs.
    shop_panel = s.obj("EggShop", [rect((0, 0), (1280, 720))], layer=UI_LAYER)
    kinds = image("Kinds", (0, 150), (340, 130), PANEL,
                  extra=[{"type": "UI.GridLayout", "cell_size": [90, 110], "spacing": [14, 0],
                          "constraint": "FixedColumnCount", "constraint_count": 3, "padding_left": 14,
                          "padding_top": 10}])
    effect_parent = s.obj("Effects", [rect((0, 150), (340, 130))], layer=UI_LAYER)
    description = s.obj("Description", [rect((0, -30), (420, 170)), {"type": "UI.Text", "text": "", "font_size": 20,
                                                                       "color": [1, 1, 1, 1], "alignment": "UpperLeft"}],
                        layer=UI_LAYER)
    description_back = image("Card", (0, -30), (460, 190), PANEL)
    egg_price = text("Price", (-110, -150), (220, 36), "", 24)
    buy = button("Buy", (110, -150), (180, 56), "Buy egg", [], color=(0.2, 0.55, 0.2, 1))
    coins = text("Coins", (-40, -36), (300, 44), "", 28, (1, 1))
    coins["components"][1]["color"] = list(GOLD)
    coins["components"][0]["pivot"] = [1, 0.5]
    owned = text("Owned", (0, -215), (400, 36), "", 22)
    shop_panel["children"] += [kinds, description_back, description, egg_price, buy, owned, coins, effect_parent]
    shop_panel["components"].append({
        "type": "EggShopUI", "ItemPrefab": {"asset": "Shop/UI/EggEntry"}, "ItemsParent": ref(kinds),
        "EggDescription": ref(description, "UI.Text"), "PurchaseButton": ref(buy, "UI.Button"),
        "TotalCoinsText": ref(coins, "UI.Text"), "EggPriceText": ref(egg_price, "UI.Text"),
        "PurchaseEffect": {"asset": "Shop/Effects/EggPurchase"}, "EffectParent": ref(effect_parent),
        "OwnedEggsCountText": ref(owned, "UI.Text")})
    buy["components"][2]["on_click"] = [call(shop_panel, "EggShopUI", "Purchase")]

    # The opening screen: the owned eggs in a scroll view on the left, the egg and its card on the right.
    # Hidden until its tab is first chosen: its start then selects the first owned egg.
    opening = s.obj("Opening", [rect((0, 0), (1280, 720)), {"type": "AudioSource", "play_on_awake": False}],
                    layer=UI_LAYER, active=False)
    lb = lambda method: [call(opening, "LootboxUI", method)]
    grid = s.obj("Grid", [rect((0, 0), (220, 900), (0.5, 1), (0.5, 1)),
                          {"type": "UI.GridLayout", "cell_size": [90, 110], "spacing": [10, 10],
                           "constraint": "FixedColumnCount", "constraint_count": 2, "padding_left": 10,
                           "padding_top": 10}], layer=UI_LAYER)
    scroll = image("ScrollView", (30, -20), (230, 520), PANEL, (0, 0.5), (0, 0.5),
                   extra=[{"type": "UI.ScrollRect", "vertical": True, "horizontal": False}], children=[grid])
    scroll["components"][2]["content"] = ref(grid, "UI.RectTransform")
    rays = [image("Rays%d" % i, (120, 40), (420 - 60 * i, 420 - 60 * i), (1, 0.9, 0.5, 0.12 + 0.06 * i), active=False)
            for i in range(2)]
    probabilities = s.obj("Probabilities", [rect((-40, 0), (340, 180), (1, 0.5), (1, 0.5)),
                                            {"type": "UI.Text", "text": "", "font_size": 20,
                                             "color": [1, 1, 1, 1], "alignment": "UpperLeft"}], layer=UI_LAYER)
    reward_image = image("RewardImage", (120, 60), (128, 128), COIN_COLOUR + (1,), active=False)
    reward_text = text("RewardText", (120, -160), (600, 50), "", 32)
    open_button = button("Open", (120, -250), (200, 60), "Open egg", lb("BreakCurrentEgg"), color=(0.75, 0.55, 0.1, 1),
                         active=False)
    ok = button("OK", (120, -250), (200, 60), "OK", lb("NextEgg"), color=(0.2, 0.55, 0.2, 1), active=False)
    debug = [button("DebugAddEgg", (-80, -260), (140, 40), "+10 eggs", lb("DebugAddEgg"), (1, 0.5),
                    (0.5, 0.2, 0.2, 0.9), active=False),
             button("DebugRemoveAllEggs", (-80, -310), (140, 40), "No eggs", lb("DebugRemoveAllEggs"), (1, 0.5),
                    (0.5, 0.2, 0.2, 0.9), active=False)]
    opening["children"] += rays + [scroll, probabilities, reward_image, reward_text, open_button, ok] + debug
    opening["components"].append({
        "type": "LootboxUI",
        "CoinSounds": [{"asset": "Sound/Creatures/Eat"}, {"asset": "Sound/Creatures/BoxHit"}],
        "RewardText": ref(reward_text, "UI.Text"), "EggGridItem": {"asset": "Shop/UI/EggEntry"},
        "GridContent": ref(grid), "OpenEggButton": ref(open_button, "UI.Button"),
        "ProbabilitiesText": ref(probabilities, "UI.Text"), "RewardImage": ref(reward_image, "UI.Image"),
        "Egg": ref(egg), "OkButton": ref(ok, "UI.Button"), "CoinsSprite": "Eggs/Icons/Coins",
        "ScrollView": ref(scroll), "DinoScale": 1.6, "BgEffects": [ref(r) for r in rays],
        "Scales": [{"Id": i, "Value": v} for i, v in HATCH_SCALES],
        "DebugButtons": [ref(d) for d in debug]})

    # Tabs between the two panels, and the way back to the shop.
    tabs_obj = s.obj("Tabs")
    tab = lambda i: [call(tabs_obj, "EggTabs", "Show", i)]
    tab_buttons = [button("ShopTab", (-90, 320), (170, 48), "Buy eggs", tab(0), color=(0.2, 0.3, 0.45, 1)),
                   button("OpenTab", (90, 320), (170, 48), "Open eggs", tab(1), color=(0.2, 0.3, 0.45, 1))]
    back = button("Back", (90, -40), (150, 48), "< Shop", lb("GoBackToShop"), (0, 1), (0.35, 0.35, 0.4, 1))
    for x in tab_buttons + [buy]:
        tinted(x)
    canvas["children"] += [shop_panel, opening] + tab_buttons + [back]
    tabs_obj["components"].append({"type": "EggTabs", "Buttons": [ref(x, "UI.Button") for x in tab_buttons],
                                   "Panels": [ref(shop_panel), ref(opening)]})
    return [camera, floor, egg, canvas, tabs_obj]


def main():
    write_pictures()
    write_eggs()
    write_templates()
    write_json("../scenes/ZTShop", {"objects": build_shop()})
    write_json("../scenes/ZTEggs", {"objects": build_eggs()})


if __name__ == "__main__":
    main()
