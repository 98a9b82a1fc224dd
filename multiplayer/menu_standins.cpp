/*
 * Records what the menu asks of the room service as text lines in one shared state, with no
 * service behind it, and keeps the current name window reachable through a static accessor.
 * Connecting marks the state as used, which disconnecting does not undo. The engine's reset hook
 * puts both the state and the window reference back to their starting values.
 */
#include "multiplayer/menu_standins.h"

#include "platform/describe.h"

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

// The window to wake last is the one Instance returns, and it hides itself until the menu shows
// it.
void PlayerNameWindow::awake() {
    g_name_window = this;
    game_object().set_active(false);
}

void PlayerNameWindow::on_destroy() {
    // Another window may have taken the reference in its own awake; clearing it unconditionally
    // would lose that one.
    if (g_name_window.get() == this) g_name_window = nullptr;
}

void PlayerNameWindow::describe(eng::TypeBuilder<PlayerNameWindow>& t) {
    t.name("PlayerNameWindow").method("Close", &PlayerNameWindow::Close);
}

void connexion::describe(eng::TypeBuilder<connexion>& t) {
    t.name("connexion").method("OnLeftRoom", &connexion::OnLeftRoom);
}

namespace multiplayer::room_link {
namespace {
struct State {
    bool connected = false;
    bool ever = false;
    std::vector<std::string> requests;
};
State& state() {
    static State s;
    return s;
}
// Logs before moving the string into the list, since the moved-from text could no longer be
// logged.
void note(std::string what) {
    eng::log::info("room service (stand-in): " + what);
    state().requests.push_back(std::move(what));
}
}  // namespace

bool connected() { return state().connected; }
bool never_connected() { return !state().ever; }
void set_automatic_scene_sync(bool on) { note(std::string("automatic scene sync ") + (on ? "on" : "off")); }
void set_message_queue_running(bool on) { note(std::string("message queue ") + (on ? "running" : "paused")); }
void connect(std::string_view version) {
    // No service yet: the request is recorded and the client stays offline.
    state().ever = true;
    note("connect " + std::string(version));
}
void set_nickname(std::string_view name) { note("nickname " + std::string(name)); }
void leave_room() { note("leave room"); }
void disconnect() {
    state().connected = false;
    note("disconnect");
}
std::vector<std::string> room_list() { return {}; }
const std::vector<std::string>& requests() { return state().requests; }
void reset() { state() = State{}; }
}  // namespace multiplayer::room_link

namespace multiplayer {
// Type registration runs on each call; the guard covers just the reset hook, so repeated calls do
// not stack hooks.
void register_menu_standins() {
    static bool done = false;
    eng::register_type<WorkerMenu>();
    eng::register_type<PlayerNameWindow>();
    eng::register_type<connexion>();
    if (done) return;
    done = true;
    eng::Engine::add_reset_hook([] {
        room_link::reset();
        g_name_window = nullptr;
    });
}
}  // namespace multiplayer
