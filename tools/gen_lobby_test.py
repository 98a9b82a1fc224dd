#!/usr/bin/env python3
"""Writes the lobby test scene ("LobbyTest"): the table lobby's panels on their own, without the city
lobby's model (`WorkerMenu`), so a room made from a script (`room create`, then `room share`) keeps its
members in this scene: they find it in the table panel, join it from its button and meet in the room
panel's member list and chat.

The panels are the menu's own (tools/table_lobby_ui.py): `connexion` connects when the scene starts and
starts the member list when a room is joined; the room panel shows through `GlobalUI.ShowRoomPanel`.

Run from the repository root: python3 tools/gen_lobby_test.py
"""
from assetlib import Ids, obj, write_lines
from table_lobby_ui import UI_LAYER, table_lobby


class Scene:
    def __init__(self):
        self.ids = Ids()

    def obj(self, name, components=(), children=(), **kw):
        return obj(self.ids, name, components, children, **kw)


def lobby_test():
    s = Scene()
    camera = s.obj("Main Camera", [{"type": "Camera", "field_of_view": 60}, {"type": "AudioListener"}],
                   tag="MainCamera", position=[0, 1, -10])
    events = s.obj("EventSystem", [{"type": "UI.EventSystem"}], layer=UI_LAYER)
    holder = s.obj("Lobby", layer=UI_LAYER)
    tables = table_lobby(s, holder)
    holder["children"] = [tables["canvas"]]
    return [camera, events, holder]


def main():
    write_lines("scenes/LobbyTest", lobby_test())


if __name__ == "__main__":
    main()
