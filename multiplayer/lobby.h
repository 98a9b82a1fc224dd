// STAND-INS, until the city lobby and the table lobby land: the smallest classes with their real
// names that the main menu's scene carries and the menu drives through shell::Lobby. Replace the
// bodies when the real `WorkerMenu`, `PlayerNameWindow` and `connexion` are in.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

// Stand-in: the lobby model on the menu's own object; the menu switches it through these fields.
class WorkerMenu : public eng::Behaviour {
public:
    bool play2 = false;
    bool show = false;
    int indexCheckboxu = 0;
    std::vector<std::string> allRooms;  // stand-in: room names
    static void describe(eng::TypeBuilder<WorkerMenu>& t);
};

// Stand-in: the player-name window. The menu shows its object and waits until it is hidden again.
class PlayerNameWindow : public eng::Behaviour {
public:
    static PlayerNameWindow* Instance();
    void awake() override;
    void on_destroy() override;
    void Close() { game_object().set_active(false); }  // stand-in for the window's confirm button
    static void describe(eng::TypeBuilder<PlayerNameWindow>& t);
};

// Stand-in: the table lobby's panels; told when the menu leaves the room.
class connexion : public eng::Behaviour {
public:
    int left_room = 0;  // stand-in only
    void OnLeftRoom() { ++left_room; }
    static void describe(eng::TypeBuilder<connexion>& t);
};

namespace multiplayer {
// Registers the lobby types and provides shell::Lobby. Idempotent.
void register_lobby_types();
}
