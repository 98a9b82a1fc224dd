// Another player in a test: a client core on the engine's in-process room server, on the engine's clock,
// keeping every event it received.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace test_support {

struct RoomPlayer {
    room::Client core{[] { return eng::Time::unscaled_time(); }};
    std::vector<room::ClientEvent> events;
    explicit RoomPlayer(const std::string& nick) {
        core.set_transport([] { return room::local_network()->connect(); });
        core.set_nickname(nick);
    }
    void poll() {
        core.poll();
        while (core.next(events)) {}
    }
    // This player's actor number in its room (0 outside one) and its handle.
    int32_t actor() const { return core.room() ? core.room()->local : 0; }
    room::PlayerRef me() const { return {actor()}; }
};

}  // namespace test_support
