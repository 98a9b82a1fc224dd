// A fresh world on the engine's in-process room server, with other players beside it as client cores
// on the same server and clock. Lobby and room tests derive their fixture from it:
//
//   struct MyLobbyTest : test_support::OnlineWorld {};
//   TEST_F(MyLobbyTest, Joins) { Other& b = other("B"); b.core.create_room("T1", {}); frames(); ... }
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fresh_world.h"
#include "multiplayer/wire.h"
#include "platform/room.h"
#include "room_player.h"

namespace test_support {

struct OnlineWorld : FreshWorld {
    using Other = RoomPlayer;
    static constexpr float kFrame = 1.0f / 60.0f;
    std::vector<std::unique_ptr<Other>> others;

    void SetUp() override {
        FreshWorld::SetUp();
        room::use_local_server(multiplayer::server_settings());
    }
    void TearDown() override {
        others.clear();
        FreshWorld::TearDown();
    }
    // Frames of 1/60 s, every other player polled after each.
    void frames(int n = 10) {
        for (int i = 0; i < n; ++i) {
            eng::Engine::step(kFrame);
            for (auto& o : others) o->poll();
        }
    }
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Another player, connecting under the game version `version`; ten frames later.
    Other& other(const std::string& nick, const std::string& version = "0.9") {
        others.push_back(std::make_unique<Other>(nick));
        Other& o = *others.back();
        o.core.connect(version);
        frames();
        return o;
    }
};

}  // namespace test_support
