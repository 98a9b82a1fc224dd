// The null objects of the shell's services: single-player, no adverts.
#include "platform/engine.h"
#include "shell/services/adverts.h"
#include "shell/services/battle_rewards.h"
#include "shell/services/lobby.h"
#include "shell/services/rooms.h"

namespace shell {

namespace {

// Logs a dropped request, so a single-player log still shows what the game asked of the room
// service.
void offline(std::string_view what) { eng::log::info("no room service: " + std::string(what) + " ignored"); }

// Answers as a client outside any room. Requests that would change the connection are logged and
// dropped; queries give false, null or an empty list, except never_connected, which is true to
// agree with connected being false.
class NoRooms final : public Rooms {
public:
    bool connected() const override { return false; }
    bool never_connected() const override { return true; }
    void set_automatic_scene_sync(bool on) override {
        offline(std::string("automatic scene sync ") + (on ? "on" : "off"));
    }
    void set_message_queue_running(bool on) override {
        offline(std::string("message queue ") + (on ? "running" : "paused"));
    }
    void connect(std::string_view version) override { offline("connect " + std::string(version)); }
    void set_nickname(std::string_view name) override { offline("nickname " + std::string(name)); }
    void leave_room() override { offline("leave room"); }
    void disconnect() override { offline("disconnect"); }
    std::vector<std::string> room_list() const override { return {}; }
    eng::GameObject* local_creature() const override { return nullptr; }
    bool owns_view(const eng::GameObject&) const override { return false; }
    bool remote_copy(const eng::GameObject&) const override { return false; }
    void destroy_food(eng::GameObject&) override {}
    // With no other clients the remote call becomes a direct local one, so code written for online
    // play still has its effect here. Nothing is kept for later.
    void call_all_buffered(eng::Component& c, std::string_view method) override { eng::call_method(c, method); }
    // False tells the caller that nothing was published; SkinManager::SetQuillonSkinProperty logs
    // on it.
    bool set_player_property(std::string_view, std::string_view) override { return false; }
};

class NoLobby final : public Lobby {
public:
    void set_play(eng::GameObject&, bool) override {}
    void set_shown(eng::GameObject&, bool) override {}
    void choose_map(eng::GameObject&, int) override {}
    void take_room_list(eng::GameObject&) override {}
    // Null means there is no window to show, so a caller must not wait for one to be hidden.
    eng::GameObject* player_name_window() const override { return nullptr; }
    void on_left_room() override {}
};

// Keeps no state: after set_play_count(5), play_count still gives 0, and coins added are dropped.
class NoBattle final : public BattleRewards {
public:
    void add_coins(int) override {}
    bool revive_dinos() override { return false; }
    int play_count() const override { return 0; }
    void set_play_count(int) override {}
};

class NoAdverts final : public Adverts {
public:
    void interstitial() override {}
    void rewarded_video() override {}
};

}  // namespace

// The static is built on the first call, so service<Rooms>() works even during another file's
// static initialisation. Callers share this one object, which is harmless because it has no data
// members. The three functions below follow the same pattern.
Rooms& Rooms::none() {
    static NoRooms n;
    return n;
}

BattleRewards& BattleRewards::none() {
    static NoBattle n;
    return n;
}

Lobby& Lobby::none() {
    static NoLobby n;
    return n;
}

Adverts& Adverts::none() {
    static NoAdverts n;
    return n;
}

}  // namespace shell
