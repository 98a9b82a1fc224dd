// STAND-IN for the match controller, which comes with the room service: only what the free-roam
// world reads of it (the local creature's body, the networked food removal, the view owner test).
// Not registered and never placed in a scene until the real one replaces this file.
#pragma once
#include "platform/engine.h"

class RoomMultiplayerMenu : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> kocka;  // the local player's creature body, once spawned

    // The match controller on the object tagged "Room", or null.
    static RoomMultiplayerMenu* find() {
        eng::GameObject* room = eng::find_with_tag("Room");
        return room ? room->get_component<RoomMultiplayerMenu>() : nullptr;
    }
    // Without a room service no client owns a networked view.
    bool owns_view(const eng::GameObject&) const { return false; }
    void DestroyZradlo(eng::GameObject& food) {
        eng::log::warning("RoomMultiplayerMenu stand-in: DestroyZradlo(" + food.name() + ") needs the room service");
    }
};
