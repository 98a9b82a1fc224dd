"""The table lobby's screen: the table panel (the room buttons, the create and join-random buttons, the
city name, the players-waiting count), the room panel (the member list and the chat) and the login
panel, switched by `GlobalUI`, with `connexion` and its "Connecting" overlay on the holder object.

    from table_lobby_ui import table_lobby, room_button_template, ROOM_BUTTON
    lobby = table_lobby(s, holder)        # adds components to holder, returns the created objects
    holder["children"].append(lobby["canvas"])
    write_json("resources/" + ROOM_BUTTON, room_button_template())   # once, by gen_menu_scene.py
    for path, (doc, image, png) in seat_sprites().items(): ...   # the sprite file and its picture

`s` is any object with `s.obj(name, components, children, **keys)` handing out the ids of one scene
file (gen_menu_scene.Scene). The panels are engine controls on a canvas of their own, laid out for the
1280 x 720 screen: the table panel lies from 185 above the screen's centre to 245 below it.

The create and join-random buttons hand over to the scene's `WorkerMenu`; in a scene without one (a
test scene) they log that no lobby model is there.
"""
import struct
import zlib

from assetlib import Ids, obj, ref

UI_LAYER = 5
ROOM_BUTTON = "Lobby/btnRoom"           # the room button template, under the resources
SEAT_FREE, SEAT_TAKEN = "Lobby/SeatFree", "Lobby/SeatTaken"   # the seat sprites
SEATS = 4                               # seat images on a room button: the city rooms' maximum
CITY_NAME_MAX = 32                      # characters of a room name
CHAT_MAX = 200                          # characters of a chat line

BUTTON_COLOR = [0.2, 0.3, 0.2, 1]
PANEL_COLOR = [0.08, 0.1, 0.14, 0.92]
FIELD_COLOR = [0.95, 0.95, 0.95, 1]
DARK_TEXT = [0.05, 0.05, 0.1, 1]


def _rect(pos, size, anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "anchored_position": list(pos), "size_delta": list(size),
            "anchor_min": list(anchor_min), "anchor_max": list(anchor_max)}


def _fill(size_delta=(0, 0)):
    """A rectangle that fills its parent's, less size_delta."""
    return _rect((0, 0), size_delta, (0, 0), (1, 1))


def _call(target, component, method):
    return {"target": target["id"], "component": component, "method": method}


class _Maker:
    def __init__(self, make, layer):
        self.make = make
        self.ui = {"layer": layer}

    def o(self, name, comps=(), children=(), active=True):
        return self.make(name, list(comps), list(children), active=active, **self.ui)

    def text(self, name, pos, size, text="", font=22, alignment=4, color=(1, 1, 1, 1), active=True, rich=True):
        return self.o(name, [_rect(pos, size),
                             {"type": "UI.Text", "text": text, "font_size": font, "alignment": alignment,
                              "color": list(color), "raycast_target": False, "rich_text": rich}], active=active)

    def caption(self, text, font=20, color=(1, 1, 1, 1)):
        return self.o("Text", [_fill((-8, 0)),
                               {"type": "UI.Text", "text": text, "font_size": font, "alignment": 4,
                                "color": list(color), "raycast_target": False}])

    def button(self, name, pos, size, caption, calls, interactable=True, font=20):
        b = self.o(name, [_rect(pos, size), {"type": "UI.Image", "color": BUTTON_COLOR},
                          {"type": "UI.Button", "interactable": interactable, "on_click": calls}],
                   [self.caption(caption, font)])
        b["components"][2]["target_graphic"] = ref(b, "UI.Image")
        return b

    def field(self, name, pos, size, max_length, font=22):
        typed = self.o("Text", [_fill((-16, 0)),
                                {"type": "UI.Text", "text": "", "font_size": font, "alignment": 3,
                                 "color": DARK_TEXT, "raycast_target": False, "rich_text": False}])
        f = self.o(name, [_rect(pos, size), {"type": "UI.Image", "color": FIELD_COLOR},
                          {"type": "UI.InputField", "max_length": max_length,
                           "text_component": ref(typed, "UI.Text")}], [typed])
        return f


def room_button_template(layer=UI_LAYER):
    """The room button (a table): its name and, under it, the slogan ("Players: 03/04") at the left, a
    "JOIN" caption and the seat images at the right; a click joins its room. One template file."""
    ids = Ids()
    m = _Maker(lambda name, comps, children, **kw: obj(ids, name, comps, children, **kw), layer)
    root = m.o("btnRoom")
    name = m.text("Name", (-190, 13), (500, 34), font=24, alignment=3, rich=False)
    slogan = m.text("Slogan", (-190, -18), (500, 26), font=18, alignment=3, color=(0.8, 0.85, 0.9, 1))
    join = m.text("Join", (120, 0), (100, 40), "JOIN", font=20, color=(0.55, 1, 0.55, 1), rich=False)
    seats = []
    for j in range(SEATS):
        seats.append(m.o("Seat%d" % (j + 1), [_rect((-105 + 70 * j, 0), (52, 52)),
                                              {"type": "UI.Image", "sprite": SEAT_FREE, "raycast_target": False}]))
    holder = m.o("Seats", [_rect((320, 0), (280, 60)),
                           {"type": "GetAvatarPlayerInRoom", "avatar": [ref(x, "UI.Image") for x in seats]}], seats)
    root["components"] = [
        _rect((0, 0), (940, 72)),
        {"type": "UI.Image", "color": [0.16, 0.24, 0.34, 1]},
        {"type": "UI.Button", "on_click": [_call(root, "thisRoom", "JoinSpecificRoom")]},
        {"type": "RoomView"},
        {"type": "thisRoom", "slogan": ref(slogan, "UI.Text"), "avat": ref(holder, "GetAvatarPlayerInRoom")},
    ]
    root["components"][2]["target_graphic"] = ref(root, "UI.Image")
    root["children"] = [name, slogan, join, holder]
    return {"kind": "template", "objects": [root]}


SEAT_PIXELS = 52  # the seat pictures' side, as drawn on the buttons


def _png(width, height, pixel):
    """A PNG file (RGBA, 8 bits) of pixel(x, y) -> (r, g, b, a), top row first."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def _seat(taken):
    """A seat: a grey frame; taken, a player's head and shoulders on an orange ground, else an empty dark
    ground."""
    n = SEAT_PIXELS

    def pixel(x, y):
        if x < 3 or y < 3 or x >= n - 3 or y >= n - 3:
            return (200, 205, 215, 255)
        if not taken:
            return (52, 60, 72, 255)
        cx, head_y, head_r = (n - 1) / 2, n * 0.34, n * 0.15
        if (x - cx) ** 2 + (y - head_y) ** 2 <= head_r ** 2:
            return (40, 30, 25, 255)
        if y >= n * 0.56 and abs(x - cx) <= (y - n * 0.42) * 0.9:
            return (40, 30, 25, 255)
        return (240, 150, 40, 255)

    return _png(n, n, pixel)


def seat_sprites():
    """The two seat sprites: resource path -> (sprite document, picture file name, PNG bytes)."""
    out = {}
    for path, taken in ((SEAT_FREE, False), (SEAT_TAKEN, True)):
        image = path.rsplit("/", 1)[1] + ".png"
        out[path] = ({"kind": "sprite", "image": image}, image, _seat(taken))
    return out


def table_lobby(s, holder, layer=UI_LAYER, login_panel_children=(), sort_order=5):
    """Puts `connexion` and its "Connecting" overlay (`ShowStatus`) on `holder` and builds the lobby's
    canvas with `GlobalUI` and its three panels (all hidden until the lobby is joined). Returns the
    created objects by role; the caller adds result["canvas"] to the scene (under holder or elsewhere).
    """
    m = _Maker(s.obj, layer)
    holder["components"] = [c for c in holder["components"] if c.get("type") not in ("connexion", "ShowStatus")]
    holder["components"][:0] = [{"type": "connexion"}, {"type": "ShowStatus"}]
    canvas = m.o("TableLobby")
    lists = m.o("RoomList")  # carries GetRoomList; created early so the buttons can name it

    def on_list(method):
        return [_call(lists, "GetRoomList", method)]

    # ---- The table panel
    city = m.field("CityNameField", (-225, 180), (330, 46), CITY_NAME_MAX)
    create = m.button("CreateRoom", (70, 180), (230, 46), "CREATE CITY", on_list("createRoom"), interactable=False)
    random = m.button("JoinRandom", (315, 180), (230, 46), "-JOIN RANDOM", on_list("JoinRandomRoom"),
                      interactable=False, font=18)
    count = m.text("nbrCount", (465, 180), (60, 46), "00", font=26)
    error = m.text("Error", (0, 135), (960, 30), font=20, color=(1, 0.35, 0.3, 1), rich=False)
    positions = m.o("PositBtnRoom", [_rect((0, -45), (960, 330)),
                                     {"type": "UI.GridLayout", "cell_size": [940, 72], "spacing": [0, 8],
                                      "padding_left": 10, "constraint": "FixedColumnCount", "constraint_count": 1}])
    empty = m.text("RoomEmpty", (0, -45), (960, 40), "NO CITIES CREATED...", font=24, active=False)
    members_button = m.button("Members", (-445, 180), (90, 46), "ROOM", [], font=18)
    members_button["components"].append({"type": "BtnMember"})
    table = m.o("TablePanel", [_rect((0, -30), (1000, 430)), {"type": "UI.Image", "color": PANEL_COLOR}],
                [members_button, city, create, random, count, error, positions, empty], active=False)

    # ---- The room panel: the title, the members on the left, the chat on the right
    title = m.text("TitleRoom", (0, 180), (960, 40), font=26, rich=False)
    member_text = m.text("ListMemberText", (-330, 0), (280, 300), font=22, alignment=0)
    member_text["components"][0] = _fill((-16, -16))
    member_box = m.o("Members", [_rect((-330, -10), (300, 320)), {"type": "UI.Image", "color": [0, 0, 0, 0.35]}],
                     [member_text])
    # The member list's component lives beside the panels, not in the hidden room panel, so that it
    # exists (and is the scene's instance) from the moment the lobby opens: joining a room starts it.
    members = m.o("MemberList", [{"type": "RoomView"},
                                 {"type": "ManageListMembers", "ListMemberText": ref(member_text, "UI.Text"),
                                  "TitleRoom": ref(title, "UI.Text")}])
    chat_text = m.o("TextChat", [_rect((0, 0), (0, 0), (0, 1), (1, 1)),
                                 {"type": "UI.Text", "text": "", "font_size": 20, "alignment": 0,
                                  "raycast_target": False}])
    chat_text["components"][0]["pivot"] = [0.5, 1]
    chat_text["components"][0]["size_delta"] = [-16, 600]
    content = m.o("Content", [_fill()], [chat_text])
    viewport = m.o("Viewport", [_fill((-8, -8))], [content])
    scroll = m.o("ChatScroll", [_rect((0, 35), (600, 250)), {"type": "UI.Image", "color": [0, 0, 0, 0.35]},
                                {"type": "UI.ScrollRect", "content": ref(content, "UI.RectTransform"),
                                 "viewport": ref(viewport, "UI.RectTransform")}], [viewport])
    chat = m.o("Chat", [_rect((150, -10), (620, 320)), {"type": "RoomView"}])
    send_input = m.field("TextSend", (-80, -130), (440, 46), CHAT_MAX, font=20)
    send_input["components"].append({"type": "UI.PointerClick",
                                     "on_click": [_call(chat, "Chat", "SelectInputByClick")]})
    send = m.button("Send", (230, -130), (150, 46), "SEND", [_call(chat, "Chat", "sendChatOfMasterViaBtn")])
    chat["children"] = [scroll, send_input, send]
    chat["components"].append({"type": "Chat", "myScrollRect": ref(scroll, "UI.ScrollRect"),
                               "TextSend": ref(send_input, "UI.InputField"), "TextChat": ref(chat_text, "UI.Text"),
                               "TextSendObj": ref(send_input)})
    leave = m.button("Leave", (0, -190), (260, 46), "LEAVE", on_list("leaveRoom"))
    room_panel = m.o("RoomPanel", [_rect((0, -30), (1000, 430)), {"type": "UI.Image", "color": PANEL_COLOR}],
                     [title, member_box, chat, leave], active=False)
    login_panel = m.o("LoginPanel", [_rect((0, -30), (1000, 430))], list(login_panel_children), active=False)

    lists["components"] = [{
        "type": "GetRoomList", "createroom": ref(create, "UI.Button"), "joinrandomroom": ref(random, "UI.Button"),
        "btnRoom": {"asset": ROOM_BUTTON}, "RoomEmpty": ref(empty), "PositBtnRoom": ref(positions, "UI.RectTransform"),
        "nbrCount": ref(count, "UI.Text"), "CityNameField": ref(city, "UI.InputField"),
        "imagesAvatarInRoom": [SEAT_FREE, SEAT_TAKEN], "TextChat": ref(chat_text, "UI.Text"),
        "ErrorText": ref(error, "UI.Text")}]
    members_button["components"][2]["on_click"] = [_call(canvas, "GlobalUI", "ShowRoomPanel")]
    canvas["components"] = [
        {"type": "UI.Canvas", "sort_order": sort_order},
        {"type": "GlobalUI", "TablePanel": ref(table), "RoomPanel": ref(room_panel), "LoginPanel": ref(login_panel)},
        {"type": "globalVariables"},
    ]
    canvas["children"] = [lists, members, table, room_panel, login_panel]
    return {"canvas": canvas, "room_list": lists, "table_panel": table, "room_panel": room_panel,
            "login_panel": login_panel, "city_name": city, "create": create, "join_random": random,
            "count": count, "error": error, "positions": positions, "room_empty": empty, "members": members,
            "member_box": member_box,
            "member_text": member_text, "title": title, "chat": chat, "chat_text": chat_text,
            "chat_input": send_input, "send": send, "scroll": scroll, "leave": leave,
            "members_button": members_button}
