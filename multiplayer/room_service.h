// The room service as the rest of the game sees it (shell::Rooms), on the engine's room client: the
// menu's connection, the local creature of the match, view ownership, food removal through the match
// controller, buffered calls through an object's view and the local player's properties.
#pragma once
#include "shell/services/rooms.h"

namespace multiplayer {

class RoomService final : public shell::Rooms {
public:
    bool connected() const override;
    bool never_connected() const override;
    void set_automatic_scene_sync(bool on) override;
    void set_message_queue_running(bool on) override;
    void connect(std::string_view game_version) override;
    void set_nickname(std::string_view name) override;
    void leave_room() override;
    void disconnect() override;
    std::vector<std::string> room_list() const override;
    eng::GameObject* local_creature() const override;
    bool owns_view(const eng::GameObject& g) const override;
    bool remote_copy(const eng::GameObject& g) const override;
    void destroy_food(eng::GameObject& food) override;
    void call_all_buffered(eng::Component& c, std::string_view method) override;
    bool set_player_property(std::string_view key, std::string_view value) override;
};

}  // namespace multiplayer
