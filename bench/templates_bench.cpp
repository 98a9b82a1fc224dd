// A frame of the online templates' players with 15 other players in the room: this process owns
// one player, and 15 client cores on the in-process server each own a remote copy here that streams
// its pose 10 times a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/services.h"
#include "multiplayer/register.h"
#include "multiplayer/wire.h"
#include "platform/engine.h"
#include "platform/room.h"
#include "platform/scenes.h"

namespace {

struct Peer {
    room::Client core{[] { return eng::Time::unscaled_time(); }};
    std::vector<room::ClientEvent> events;
    room::ViewId view;
    void poll() {
        core.poll();
        while (core.next(events)) {}
        events.clear();
    }
};

void frame(std::vector<std::unique_ptr<Peer>>& peers) {
    eng::Engine::step(1.0f / 60);
    for (auto& p : peers) p->poll();
}

void run(benchmark::State& state, const char* tmpl, bool shooter) {
    dino::register_modules();
    multiplayer::register_types();
    eng::log::set_echo(false);
    eng::Resources::set_root(DINO_SOURCE_ASSETS);
    eng::Engine::reset();
    room::use_local_server(multiplayer::server_settings());
    room::set_template_folders(multiplayer::kNetworkTemplateFolders);
    std::vector<std::unique_ptr<Peer>> peers;
    room::connect("v0.0.1");
    for (int i = 0; i < 10; ++i) frame(peers);
    room::create_room("B", multiplayer::shooter_room_options("MILITARY BASE", 16, 600, "TDM"));
    for (int i = 0; i < 10; ++i) frame(peers);
    room::load_level("Playground");
    for (int i = 0; i < 3; ++i) frame(peers);
    room::set_message_queue(true);
    room::set_local_props({{"TeamName", std::string("TEAM A")}});
    room::instantiate(tmpl, {0, 0, 0}, eng::Quat::identity());
    for (int n = 0; n < 15; ++n) {
        auto& p = *peers.emplace_back(std::make_unique<Peer>());
        p.core.set_transport([] { return room::local_network()->connect(); });
        p.core.set_nickname("P" + std::to_string(n + 1));
        p.core.connect("v0.0.1");
        for (int i = 0; i < 5; ++i) frame(peers);
        p.core.join_room("B");
        for (int i = 0; i < 5; ++i) frame(peers);
        p.view = p.core.allocate_view();
        p.core.send_instantiate(p.view, tmpl, {static_cast<float>(n), 0, 5}, eng::Quat::identity(), 0);
    }
    for (int i = 0; i < 30; ++i) frame(peers);
    int f = 0;
    for (auto _ : state) {
        if (++f % 6 == 0)
            for (size_t n = 0; n < peers.size(); ++n) {
                auto& p = *peers[n];
                eng::Vec3 pos(static_cast<float>(n), 0, 5 + 0.01f * static_cast<float>(f % 100));
                if (shooter)
                    p.core.send_stream(p.view, {pos, eng::Quat::identity(), p.core.nickname(), pos + eng::Vec3(0, 1.5f, 5),
                                                eng::Quat::identity(), std::string(n % 2 ? "TEAM A" : "TEAM B")});
                else
                    p.core.send_stream(p.view, {int32_t{0}, int32_t{0}, pos, eng::Quat::identity()});
            }
        frame(peers);
    }
    state.counters["players"] = static_cast<double>(eng::find_objects_of_type<room::RoomView>().size());
    room::disconnect();
    for (int i = 0; i < 5; ++i) frame(peers);
    peers.clear();
    eng::Engine::reset();
}

void BM_ShooterPlayerFrameWith15RemoteCopies(benchmark::State& state) { run(state, "ShooterPlayer", true); }
void BM_KittenFrameWith15RemoteCopies(benchmark::State& state) { run(state, "Kitten", false); }

}  // namespace

BENCHMARK(BM_ShooterPlayerFrameWith15RemoteCopies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_KittenFrameWith15RemoteCopies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
