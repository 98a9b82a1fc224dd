// The online subsystem's provider of the shell's Lobby: the lobby model on the menu's object (the room
// service's provider is multiplayer/room_service.*).
#include "multiplayer/lobby.h"
#include "multiplayer/members.h"
#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "shell/game_controller.h"
#include "shell/services.h"
#include "shell/services/lobby.h"

namespace multiplayer {
namespace {

// Each setter takes the menu object and does nothing when it carries no WorkerMenu, so the shell
// may pass a menu without the online lobby. The lobby reads these fields itself; nothing is called
// on it here.
class SceneLobby final : public shell::Lobby {
public:
    void set_play(eng::GameObject& menu, bool on) override {
        if (auto* w = menu.get_component<WorkerMenu>()) w->play2 = on;
    }
    void set_shown(eng::GameObject& menu, bool on) override {
        if (auto* w = menu.get_component<WorkerMenu>()) w->show = on;
    }
    void choose_map(eng::GameObject& menu, int index) override {
        if (auto* w = menu.get_component<WorkerMenu>()) w->indexCheckboxu = index;
    }
    void take_room_list(eng::GameObject& menu) override {
        if (auto* w = menu.get_component<WorkerMenu>()) w->allRooms = room::room_list();
    }
    // Null when no name window exists, which callers must check.
    eng::GameObject* player_name_window() const override {
        PlayerNameWindow* w = PlayerNameWindow::Instance();
        return w ? &w->game_object() : nullptr;
    }
    void on_left_room() override {
        if (auto* c = eng::find_object_of_type<connexion>(true)) c->OnLeftRoom();
    }
};

}  // namespace

// May be called repeatedly: the type registrations run on every call, while the `done` flag lets
// the Lobby provider be installed only once. The provider is static because it has to outlive this
// function.
void register_lobby_types() {
    static bool done = false;
    eng::register_type<WorkerMenu>();
    eng::register_type<PlayerNameWindow>();
    eng::register_type<VerifLogin>();
    eng::register_type<LobbyLabels>();
    eng::register_type<ShowStatus>();
    eng::register_type<GetAvatarPlayerInRoom>();
    register_table_lobby_types();
    register_member_types();
    if (done) return;
    done = true;
    static SceneLobby lobby;
    shell::provide<shell::Lobby>(lobby);
}

}  // namespace multiplayer
