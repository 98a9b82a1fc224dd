// STAND-INS, until the city lobby, the table lobby and the room service land: the smallest classes and
// calls with their real names that the main menu's online entry uses. Delete this file and
// menu_standins.cpp when the real `WorkerMenu`, `PlayerNameWindow`, `connexion` and the room client
// are in, and include their headers.
#pragma once
#include <string>
#include <string_view>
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

// Stand-in for the room service client: records what the menu asks of it.
namespace multiplayer::room_link {
bool connected();
bool never_connected();  // the client is in its freshly created state
void set_automatic_scene_sync(bool on);
void set_message_queue_running(bool on);
void connect(std::string_view game_version);
void set_nickname(std::string_view name);
void leave_room();
void disconnect();
std::vector<std::string> room_list();
const std::vector<std::string>& requests();  // "connect 0.9", "nickname DINO 12", ...
void reset();
}  // namespace multiplayer::room_link

namespace multiplayer {
void register_menu_standins();
}
