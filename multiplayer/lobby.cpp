#include "multiplayer/lobby.h"

#include "platform/describe.h"
#include "shell/services.h"
#include "shell/services/lobby.h"

void WorkerMenu::describe(eng::TypeBuilder<WorkerMenu>& t) {
    t.name("WorkerMenu")
        .field("play2", &WorkerMenu::play2)
        .field("show", &WorkerMenu::show)
        .field("indexCheckboxu", &WorkerMenu::indexCheckboxu);
}

namespace {
eng::Ref<PlayerNameWindow> g_name_window;
}

PlayerNameWindow* PlayerNameWindow::Instance() { return g_name_window.get(); }

void PlayerNameWindow::awake() {
    g_name_window = this;
    game_object().set_active(false);
}

void PlayerNameWindow::on_destroy() {
    if (g_name_window.get() == this) g_name_window = nullptr;
}

void PlayerNameWindow::describe(eng::TypeBuilder<PlayerNameWindow>& t) {
    t.name("PlayerNameWindow").method("Close", &PlayerNameWindow::Close);
}

void connexion::describe(eng::TypeBuilder<connexion>& t) {
    t.name("connexion").method("OnLeftRoom", &connexion::OnLeftRoom);
}

namespace multiplayer {
namespace {

// The lobby model is a component on the menu's own object.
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
    void set_rooms(eng::GameObject& menu, std::vector<std::string> rooms) override {
        if (auto* w = menu.get_component<WorkerMenu>()) w->allRooms = std::move(rooms);
    }
    eng::GameObject* player_name_window() const override {
        PlayerNameWindow* w = PlayerNameWindow::Instance();
        return w ? &w->game_object() : nullptr;
    }
    void on_left_room() override {
        if (auto* c = eng::find_object_of_type<connexion>(true)) c->OnLeftRoom();
    }
};

}  // namespace

void register_lobby_types() {
    static bool done = false;
    eng::register_type<WorkerMenu>();
    eng::register_type<PlayerNameWindow>();
    eng::register_type<connexion>();
    if (done) return;
    done = true;
    static SceneLobby lobby;
    shell::provide<shell::Lobby>(lobby);
    eng::Engine::add_reset_hook([] { g_name_window = nullptr; });
}

}  // namespace multiplayer
