// The online menus the main menu drives: the lobby model, the player-name window and the table lobby.
// Provided by the online subsystem; the null object has no lobby, no window and no tables.
#pragma once
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace shell {

class Lobby {
public:
    virtual ~Lobby() = default;
    static Lobby& none();

    virtual void set_play(eng::GameObject& menu, bool on) = 0;                   // the lobby's "play2"
    virtual void set_shown(eng::GameObject& menu, bool on) = 0;                  // the lobby's "show"
    virtual void choose_map(eng::GameObject& menu, int index) = 0;               // "indexCheckboxu"
    virtual void take_room_list(eng::GameObject& menu) = 0;  // "allRooms" := the room service's list now
    virtual eng::GameObject* player_name_window() const = 0;  // shown, then waited for until hidden
    virtual void on_left_room() = 0;                           // tells the table lobby the room was left
};

}  // namespace shell
