// The online subsystem's providers of the shell's Lobby and Rooms: the lobby model on the menu's
// object and the room service client of platform/room.h.
#include "multiplayer/lobby.h"
#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "shell/game_controller.h"
#include "shell/services.h"
#include "shell/services/lobby.h"
#include "shell/services/rooms.h"

namespace multiplayer {
namespace {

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
    eng::GameObject* player_name_window() const override {
        PlayerNameWindow* w = PlayerNameWindow::Instance();
        return w ? &w->game_object() : nullptr;
    }
    void on_left_room() override {
        if (auto* c = eng::find_object_of_type<connexion>(true)) c->OnLeftRoom();
    }
};

class RoomService final : public shell::Rooms {
public:
    bool connected() const override { return room::connected(); }
    bool never_connected() const override { return room::state() == room::State::NeverConnected; }
    void set_automatic_scene_sync(bool on) override { room::set_automatically_sync_scene(on); }
    void set_message_queue_running(bool on) override { room::set_message_queue(on); }
    void connect(std::string_view version) override { room::connect(std::string(version)); }
    void set_nickname(std::string_view name) override { room::set_nickname(std::string(name)); }
    void leave_room() override {
        if (room::in_room()) room::leave_room();
    }
    void disconnect() override { room::disconnect(); }
    std::vector<std::string> room_list() const override {
        std::vector<std::string> names;
        for (const room::RoomInfo& r : room::room_list()) names.push_back(r.name);
        return names;
    }
    // The creature the game controller drives, while this client is in a room.
    eng::GameObject* local_creature() const override {
        if (!room::in_room()) return nullptr;
        auto* gc = RUzi::Skripty::GameController::Instance();
        return gc ? gc->Player() : nullptr;
    }
    bool owns_view(const eng::GameObject& g) const override {
        room::RoomView* v = room::RoomView::get(g);
        return v && v->is_mine();
    }
    void destroy_food(eng::GameObject& food) override {
        if (!room::destroy(food)) eng::log::warning("rooms: '" + food.name() + "' is not this client's to destroy");
    }
    void call_all_buffered(eng::Component& c, std::string_view method) override {
        room::RoomView* v = room::RoomView::get(c);
        if (!v || !room::in_room()) {
            eng::log::info("rooms: " + std::string(method) + " on " + c.describe_self() +
                           " outside a room or without a view runs here only");
            eng::call_method(c, method);
            return;
        }
        v->rpc(std::string(method), room::Target::AllBuffered);
    }
    bool set_player_property(std::string_view key, std::string_view value) override {
        if (!room::in_room()) return false;
        return room::set_local_props({{std::string(key), std::string(value)}});
    }
};

}  // namespace

void register_lobby_types() {
    static bool done = false;
    eng::register_type<WorkerMenu>();
    eng::register_type<PlayerNameWindow>();
    eng::register_type<VerifLogin>();
    eng::register_type<LobbyLabels>();
    eng::register_type<ShowStatus>();
    eng::register_type<GetAvatarPlayerInRoom>();
    eng::register_type<connexion>();
    eng::register_type<globalVariables>();
    if (done) return;
    done = true;
    static SceneLobby lobby;
    static RoomService rooms;
    shell::provide<shell::Lobby>(lobby);
    shell::provide<shell::Rooms>(rooms);
    eng::Engine::add_reset_hook([] {
        globalVariables::Myglobalid = 0;
        globalVariables::pseudo.reset();
    });
}

}  // namespace multiplayer
