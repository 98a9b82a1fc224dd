// A map played online on the in-process room server: this process is one player (the engine's own
// room client, with the game controller and the map's scene builder), other players are client cores
// on the same server, stepped with the engine's frames.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/match.h"
#include "multiplayer/online_hud.h"
#include "multiplayer/wire.h"
#include "online_world.h"
#include "platform/room.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"

namespace match_test {

// A room as the city lobby makes it: 4 players, places kept 5 s, the map, a 300 s deathmatch.
inline room::RoomOptions city(const std::string& map, room::Wire duration = int32_t{300},
                              room::Wire mode = std::string("DM")) {
    room::RoomOptions o;
    o.max_players = 4;
    o.player_ttl_ms = 5000;
    o.props = {{"MapName", map}};
    if (!std::holds_alternative<std::monostate>(duration)) o.props["RoundDuration"] = duration;
    if (!std::holds_alternative<std::monostate>(mode)) o.props["GameMode"] = mode;
    return o;
}

// Another player: a client core on the same server, on the engine's clock.
struct Other : test_support::RoomPlayer {
    using RoomPlayer::RoomPlayer;
    const room::Props* props_of(int32_t actor) const {
        const room::RoomMirror* r = core.room();
        const room::Player* p = r ? r->find(actor) : nullptr;
        return p ? &p->props : nullptr;
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.kind == room::ClientEvent::Call) out.push_back(e.name);
        return out;
    }
};

struct MatchWorld : test_support::OnlineWorldOf<Other> {
    RUzi::Skripty::GameController* gc = nullptr;

    void SetUp() override {
        OnlineWorldOf::SetUp();
        connect_frames = 6;
        room::set_template_folders(multiplayer::kNetworkTemplateFolders);
        eng::prefs::set_int("single", 0);
        eng::prefs::set_int("selectedDino", 0);
        eng::GameObject& g = eng::create_object("GameController");
        g.add_component<ScenePrefabs>();
        gc = g.add_component<RUzi::Skripty::GameController>();
        eng::Engine::step(kFrame);
    }

    // This client online, with its nickname.
    void online(const std::string& nick) {
        room::set_nickname(nick);
        room::connect("0.9");
        frames(6);
    }

    // This client creates a city room (it is the master) and its map wakes.
    void host(const std::string& nick, const std::string& map = "Hra 3", room::RoomOptions o = {}) {
        online(nick);
        if (o.props.empty()) o = city(map);
        ASSERT_TRUE(room::create_room("City " + nick, o));
        frames(6);
        ASSERT_TRUE(room::in_room());
        // The creator loads the map for the room, as the lobby does.
        ASSERT_TRUE(room::load_level(map));
        for (int i = 0; i < 5 && eng::scenes::active().name != map; ++i) frames(1);
        ASSERT_EQ(eng::scenes::active().name, map);
    }

    // Another player creates the room; this client joins it and its map wakes.
    void join(Other& master, const std::string& nick, const std::string& map = "Hra 3", room::RoomOptions o = {}) {
        if (o.props.empty()) o = city(map);
        ASSERT_TRUE(master.core.create_room("City " + master.core.nickname(), o));
        frames(6);
        master.core.load_scene(map);
        frames(2);
        online(nick);
        room::set_automatically_sync_scene(true);  // as the menu has it: the joiner follows the room's map
        ASSERT_TRUE(room::join_room("City " + master.core.nickname()));
        for (int i = 0; i < 20 && eng::scenes::active().name != map; ++i) frames(1);
        ASSERT_TRUE(room::in_room());
        ASSERT_EQ(eng::scenes::active().name, map);
    }

    void load(const std::string& map) {
        ASSERT_TRUE(eng::scenes::load_now(map));
        frames(1);
    }

    RoomMultiplayerMenu& match() {
        eng::GameObject* g = eng::find_with_tag("Room");
        EXPECT_TRUE(g);
        return *g->get_component<RoomMultiplayerMenu>();
    }
    UIRootControllerMP& hud() {
        eng::GameObject* root = gc->GetScenePrefabs()->GetUIRoot();
        EXPECT_TRUE(root);
        return *root->get_component<UIRootControllerMP>();
    }
    std::string countdown() { return hud().countdown ? hud().countdown->text : std::string("<none>"); }
    static int countdown_seconds(const std::string& mmss) {
        if (mmss.size() != 5 || mmss[2] != ':') return -1;
        return std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3, 2));
    }
    const room::Props& my_props() {
        static const room::Props none;
        const room::Props* p = room::props_of(room::local_player());
        return p ? *p : none;
    }
};

}  // namespace match_test
