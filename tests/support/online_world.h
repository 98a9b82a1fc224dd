// A fresh world on the engine's in-process room server, with other players beside it as client cores
// on the same server and clock. Online tests derive their fixture from it:
//
//   struct MyLobbyTest : test_support::OnlineWorld {};
//   TEST_F(MyLobbyTest, Joins) { Other& b = other("B"); b.core.create_room("T1", {}); frames(); ... }
//
// A fixture whose other players need more than a RoomPlayer derives its own player type from
// RoomPlayer and its fixture from OnlineWorldOf<ThatPlayer>.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fresh_world.h"
#include "multiplayer/wire.h"
#include "platform/room.h"
#include "room_player.h"

namespace test_support {

template <class Player>
struct OnlineWorldOf : FreshWorld {
    using Other = Player;
    static constexpr float kFrame = 1.0f / 60.0f;
    std::vector<std::unique_ptr<Other>> others;
    // The game version other players connect under unless they name one.
    std::string others_version = "0.9";
    // The frames another player is given to connect.
    int connect_frames = 10;

    void SetUp() override { enter_online_world(); }
    void TearDown() override {
        others.clear();
        FreshWorld::TearDown();
    }
    // A fresh world on `assets` with the in-process room server in use.
    static void enter_online_world(const std::filesystem::path& assets = DINO_SOURCE_ASSETS) {
        enter_fresh_world(assets);
        room::use_local_server(multiplayer::server_settings());
    }
    // Frames of 1/60 s, every other player polled after each.
    void frames(int n = 10) {
        for (int i = 0; i < n; ++i) {
            eng::Engine::step(kFrame);
            for (auto& o : others) o->poll();
        }
    }
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Another player, connecting under the game version `version`; `connect_frames` frames later.
    Other& other(const std::string& nick, const std::string& version) {
        others.push_back(std::make_unique<Other>(nick));
        Other& o = *others.back();
        o.core.connect(version);
        frames(connect_frames);
        return o;
    }
    Other& other(const std::string& nick) { return other(nick, others_version); }
    // The other player made `i`-th.
    Other& other(size_t i) { return *others.at(i); }
};

using OnlineWorld = OnlineWorldOf<RoomPlayer>;

}  // namespace test_support
