// The online benchmarks' world: the game's types on the engine's in-process room server, this
// process as one player (the engine's room client) and other players as client cores on the same
// server, polled after every frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/services.h"
#include "multiplayer/register.h"
#include "multiplayer/wire.h"
#include "platform/engine.h"
#include "platform/room.h"
#include "platform/scenes.h"

namespace bench_support {

// Another player: a client core on the engine's clock. With `keep_events` off it lets each frame's
// events go (a long timed loop would otherwise pile them up).
struct Peer {
    room::Client core{[] { return eng::Time::unscaled_time(); }};
    std::vector<room::ClientEvent> events;
    room::ViewId view;  // a networked object of its own, when it made one
    bool keep_events = true;

    void poll() {
        core.poll();
        while (core.next(events)) {}
        if (!keep_events) events.clear();
    }
    size_t got(const std::string& method) const {
        size_t n = 0;
        for (auto& e : events) n += e.kind == room::ClientEvent::Call && e.name == method;
        return n;
    }
    room::PlayerRef me() const { return {core.room() ? core.room()->local : 0}; }
};

struct OnlineBench {
    std::vector<std::unique_ptr<Peer>> peers;
    bool keep_peer_events = true;  // what the players made by `join` do with their events

    OnlineBench() {
        dino::register_modules();
        multiplayer::register_types();
        eng::log::set_echo(false);
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Engine::reset();
        room::use_local_server(multiplayer::server_settings());
    }
    ~OnlineBench() {
        room::disconnect();
        frames(5);
        peers.clear();
        eng::Engine::reset();
    }
    OnlineBench(const OnlineBench&) = delete;
    OnlineBench& operator=(const OnlineBench&) = delete;

    void frame() {
        eng::Engine::step(1.0f / 60);
        for (auto& p : peers) p->poll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Another player connects under `version` and joins the room `room_name`, five frames each.
    Peer& join(const std::string& nick, const std::string& version, const std::string& room_name) {
        Peer& p = *peers.emplace_back(std::make_unique<Peer>());
        p.keep_events = keep_peer_events;
        p.core.set_transport([] { return room::local_network()->connect(); });
        p.core.set_nickname(nick);
        p.core.connect(version);
        frames(5);
        p.core.join_room(room_name);
        frames(5);
        return p;
    }
};

}  // namespace bench_support
