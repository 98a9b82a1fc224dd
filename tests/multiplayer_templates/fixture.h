// The online templates' players in real engine frames: this process is one player (the engine's
// room client) and the others are client cores on the same in-process server, on the engine's clock.
// Scenes: "Arena" (the match object tagged "Network" with a test match controller and the kill feed)
// and the game's "Playground"; resources are the game's (the folder is put together in a temporary place).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "multiplayer/shooter/player.h"
#include "multiplayer/wire.h"
#include "online_world.h"
#include "platform/describe.h"
#include "platform/room.h"

namespace templates_test {

// What the template players read of a match controller, set by the test.
struct TestMatch : eng::Behaviour, multiplayer::TemplateMatch {
    std::string gameMode = "TDM", team1 = "TEAM A", team2 = "TEAM B";
    std::string template_game_mode() const override { return gameMode; }
    std::string template_team_name(int t) const override { return t == 1 ? team1 : team2; }
    eng::Color template_team_color(int t) const override {
        return t == 1 ? eng::Color(1, 0.3f, 0.3f, 1) : eng::Color(0.3f, 0.3f, 1, 1);
    }
    std::vector<std::string> spawned;  // teams of "SpawnPlayer" calls
    void SpawnPlayer(std::string team) { spawned.push_back(team); }
    static void describe(eng::TypeBuilder<TestMatch>& t) {
        t.name("Test.TemplateMatch")
            .field("gameMode", &TestMatch::gameMode)
            .field("team1", &TestMatch::team1)
            .field("team2", &TestMatch::team2)
            .method("SpawnPlayer", &TestMatch::SpawnPlayer);
    }
};

struct Other : test_support::RoomPlayer {
    using RoomPlayer::RoomPlayer;
    size_t calls(const std::string& method) const {
        size_t n = 0;
        for (auto& e : events) n += e.kind == room::ClientEvent::Call && e.name == method;
        return n;
    }
    // A networked object of this player's, made on every client.
    room::ViewId instantiate(const std::string& tmpl, eng::Vec3 pos) {
        room::ViewId v = core.allocate_view();
        core.send_instantiate(v, tmpl, pos, eng::Quat::identity(), 0);
        return v;
    }
};

struct TemplatesTest : test_support::OnlineWorldOf<Other> {
    TemplatesTest() { others_version = "v0.0.1"; }

    static std::filesystem::path assets() {
        static std::filesystem::path dir = [] {
            auto d = own_folder("templates-assets");
            std::filesystem::path src = DINO_SOURCE_ASSETS, here = DINO_TEST_DIR "/assets";
            std::filesystem::create_directory_symlink(src / "resources", d / "resources");
            std::filesystem::create_directories(d / "scenes");  // scene files are read as plain files
            std::filesystem::copy_file(here / "scenes/Arena.json", d / "scenes/Arena.json");
            std::filesystem::copy_file(src / "scenes/Playground.json", d / "scenes/Playground.json");
            std::filesystem::create_symlink(here / "build.json", d / "build.json");
            std::filesystem::create_symlink(src / "settings.json", d / "settings.json");
            return d;
        }();
        return dir;
    }

    void SetUp() override {
        enter_online_world(assets());
        eng::register_type<TestMatch>();
        room::set_template_folders(multiplayer::kNetworkTemplateFolders);
        room::set_nickname("Ann");
    }
    void TearDown() override {
        room::disconnect();
        frames(5);
        OnlineWorldOf::TearDown();
    }

    // This player creates the room (and loads `scene` for it); the others join it.
    void room_with(const std::vector<std::string>& nicks, const std::string& version = "v0.0.1",
                   const std::string& mode = "TDM", const std::string& scene = "") {
        room::connect(version);
        frames();
        room::create_room("R1", multiplayer::shooter_room_options("MILITARY BASE", 8, 600, mode));
        frames();
        if (!scene.empty()) {
            room::load_level(scene);
            frames(3);
            room::set_message_queue(true);  // as the map's controller does once the scene is in
            frames(2);
        }
        for (auto& n : nicks) join(n, version);
    }
    Other& join(const std::string& nick, const std::string& version = "v0.0.1") {
        Other& o = other(nick, version);
        o.core.join_room("R1");
        frames();
        return o;
    }

    template <class T>
    static T* of_view(room::ViewId v) {
        room::RoomView* view = room::RoomView::find(v);
        return view ? view->game_object().get_component<T>() : nullptr;
    }
    static room::Wire prop(int32_t actor, const std::string& key) {
        const room::Props* p = actor == 0 ? &room::room_props() : room::props_of({actor});
        if (!p) return {};
        auto it = p->find(key);
        return it == p->end() ? room::Wire{} : it->second;
    }
    static int int_prop(int32_t actor, const std::string& key) {
        room::Wire w = prop(actor, key);
        auto* v = std::get_if<int32_t>(&w);
        return v ? *v : -999;
    }
    static int mine(const std::string& key) { return int_prop(room::local_player().actor, key); }
};

}  // namespace templates_test
