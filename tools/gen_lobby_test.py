#!/usr/bin/env python3
"""Writes the lobby test scene ("LobbyTest"): the room panel of the table lobby on its own, without the
city lobby's window, so a room made from a script (`room create` then `room share`) keeps its members
in this scene and they see the member list and chat.

The room panel: the table's title, the member list, the chat history in a scroll view, the message input
(at most 200 characters; a click takes it into focus for the Return key) and the send button. The
networked member list (`ManageListMembers`) and chat (`Chat`) sit on the panel with its room view.

Run from the repository root: python3 tools/gen_lobby_test.py
"""
from assetlib import Ids, obj, ref, write_lines

UI = {"layer": 5}
CHAT_MAX = 200
ALIGN_UPPER_LEFT, ALIGN_MIDDLE_CENTER, ALIGN_MIDDLE_LEFT, ALIGN_LOWER_LEFT = 0, 4, 3, 6


def rect(pos, size, **kw):
    r = {"type": "UI.RectTransform", "anchored_position": list(pos), "size_delta": list(size)}
    r.update(kw)
    return r


def fill(inset=(0, 0)):
    """A rectangle over the whole of its parent, less an inset on each side."""
    return {"type": "UI.RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
            "size_delta": [-2 * inset[0], -2 * inset[1]]}


def text(text, size, alignment, color=(1, 1, 1, 1)):
    return {"type": "UI.Text", "text": text, "font_size": size, "alignment": alignment, "color": list(color),
            "raycast_target": False}


def call(target, component, method):
    return {"target": target["id"], "component": component, "method": method}


def room_panel(ids):
    """The room panel: returns the panel object (its id carries the room view)."""
    panel_id = ids.next()
    panel_stub = {"id": panel_id}
    title = obj(ids, "Title", [rect((0, 300), (1200, 50)), text("", 32, ALIGN_MIDDLE_CENTER)], **UI)
    members_caption = obj(ids, "MembersCaption", [rect((-440, 240), (320, 36)),
                                                  text("Members", 24, ALIGN_MIDDLE_LEFT, (0.8, 0.8, 0.8, 1))], **UI)
    members = obj(ids, "Members", [rect((-440, 20), (320, 400)), {"type": "UI.Image", "color": [0.1, 0.12, 0.16, 1]}],
                  [obj(ids, "List", [fill((12, 10)), text("", 24, ALIGN_UPPER_LEFT)], **UI)], **UI)
    member_text = members["children"][0]
    history = obj(ids, "History", [fill((12, 8)), text("", 22, ALIGN_LOWER_LEFT)], **UI)
    content = obj(ids, "Content", [fill()], [history], **UI)
    chat_view = obj(ids, "ChatView", [rect((160, 20), (820, 400)), {"type": "UI.Image", "color": [0.06, 0.07, 0.1, 1]},
                                      {"type": "UI.ScrollRect", "content": ref(content, "UI.RectTransform")}],
                    [content], **UI)
    typed = obj(ids, "Text", [fill((10, 0)), text("", 22, ALIGN_MIDDLE_LEFT, (0.05, 0.05, 0.1, 1))], **UI)
    hint = obj(ids, "Placeholder", [fill((10, 0)), text("Type a message", 22, ALIGN_MIDDLE_LEFT, (0.45, 0.45, 0.5, 1))],
               **UI)
    field = obj(ids, "Input", [rect((60, -230), (620, 52)), {"type": "UI.Image", "color": [0.95, 0.95, 0.95, 1]},
                               {"type": "UI.InputField", "max_length": CHAT_MAX,
                                "text_component": ref(typed, "UI.Text"), "placeholder": ref(hint, "UI.Text")},
                               {"type": "UI.PointerClick", "on_click": [call(panel_stub, "Chat", "SelectInputByClick")]}],
                [typed, hint], **UI)
    send = obj(ids, "Send", [rect((470, -230), (180, 52)), {"type": "UI.Image", "color": [0.2, 0.45, 0.25, 1]},
                             {"type": "UI.Button", "on_click": [call(panel_stub, "Chat", "sendChatOfMasterViaBtn")]}],
               [obj(ids, "Caption", [fill(), text("SEND", 24, ALIGN_MIDDLE_CENTER)], **UI)], **UI)
    panel = {"id": panel_id, "name": "RoomPanel"}
    panel.update(UI)
    panel["components"] = [
        rect((0, 0), (1280, 720)),
        {"type": "UI.Image", "color": [0.14, 0.16, 0.22, 1]},
        {"type": "RoomView"},
        {"type": "ManageListMembers", "ListMemberText": ref(member_text, "UI.Text"), "TitleRoom": ref(title, "UI.Text")},
        {"type": "Chat", "myScrollRect": ref(chat_view, "UI.ScrollRect"), "TextSend": ref(field, "UI.InputField"),
         "TextChat": ref(history, "UI.Text"), "TextSendObj": ref(field)},
    ]
    panel["children"] = [title, members_caption, members, chat_view, field, send]
    return panel


def lobby_test():
    ids = Ids()
    camera = obj(ids, "Main Camera", [{"type": "Camera", "field_of_view": 60}, {"type": "AudioListener"}],
                 tag="MainCamera", position=[0, 1, -10])
    events = obj(ids, "EventSystem", [{"type": "UI.EventSystem"}], **UI)
    canvas = obj(ids, "LobbyCanvas", [{"type": "UI.Canvas", "sort_order": 0}], [room_panel(ids)], **UI)
    return [camera, events, canvas]


def main():
    write_lines("scenes/LobbyTest", lobby_test())


if __name__ == "__main__":
    main()
