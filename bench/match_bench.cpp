// Online play: one frame of a match on the busiest map with this client's own creature running and
// attacking and three other players' copies following streams recorded from a real creature; and the
// room traffic of a real two-client match, in bytes per second per player.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/services.h"
#include "multiplayer/match.h"
#include "multiplayer/wire.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/room.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"
#include "tests/support/alloc_count.h"

namespace {

struct Peer {
    room::Client core{[] { return eng::Time::unscaled_time(); }};
    std::vector<room::ClientEvent> events;
    room::ViewId creature;
    explicit Peer(const std::string& nick) {
        core.set_transport([] { return room::local_network()->connect(); });
        core.set_nickname(nick);
    }
    void poll() {
        core.poll();
        events.clear();
        while (core.next(events)) {}
    }
};

struct Match {
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<room::Args> recorded;  // the local creature's stream, one update per entry
    std::string room_name;

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::Engine::step(1.0f / 60);
            for (auto& p : peers) p->poll();
        }
    }

    // This client hosts `map` online with `others` more players in the room; its creature is
    // spawned and running under the stick. The first peer records what this creature streams.
    void start(const char* map, int others) {
        dino::register_modules();
        eng::log::set_echo(false);
        auto dir = std::filesystem::temp_directory_path() / "dino-match-bench";
        eng::data_dir::set(dir);
        eng::prefs::close();
        eng::prefs::open(dir / "prefs.sqlite");
        eng::Engine::reset();
        room::use_local_server(multiplayer::server_settings());
        room::set_template_folders(multiplayer::kNetworkTemplateFolders);
        eng::GameObject& g = eng::create_object("GameController");
        g.add_component<ScenePrefabs>();
        g.add_component<RUzi::Skripty::GameController>();
        eng::Engine::step(1.0f / 60);
        eng::prefs::set_int("single", 0);
        eng::prefs::set_int("sound", 1);
        eng::prefs::set_int("selectedDino", 1);
        room::set_nickname("ALPHA");
        room::connect("0.9");
        frames(6);
        static int run = 0;
        room_name = "City " + std::to_string(++run);
        room::create_room(room_name, multiplayer::city_room_options(map));
        frames(6);
        room::load_level(map);
        frames(3);
        for (int i = 0; i < others; ++i) {
            peers.push_back(std::make_unique<Peer>("P" + std::to_string(i + 1)));
            peers.back()->core.connect("0.9");
        }
        frames(6);
        for (auto& p : peers) p->core.join_room(room_name);
        frames(6);
        eng::input::set_axis("QvxJoystickVertical", 1);
        eng::input::set_axis("QvxJoystickHorizontal", 0.15f);
        frames(150);  // past the 2.2 s join: the creature runs
        if (getenv("MATCH_BENCH_DEBUG"))
            std::fprintf(stderr, "in room %d, players %d, creature %d\n", room::in_room(), room::room_player_count(),
                         eng::find_with_tag("Room") ? 1 : 0);
    }

    // Ten seconds of this creature's stream, as the first peer received it.
    void record() {
        Peer& p = *peers.front();
        for (int i = 0; i < 600; ++i) {
            eng::Engine::step(1.0f / 60);
            for (auto& q : peers) {
                q->core.poll();
                std::vector<room::ClientEvent> ev;
                while (q->core.next(ev)) {}
                if (q.get() == &p)
                    for (auto& e : ev)
                        if (e.kind == room::ClientEvent::Stream) recorded.push_back(e.args);
            }
        }
    }

    // Each peer's own creature (other species), fed by the recorded stream from a later point.
    void spawn_copies() {
        const char* kinds[] = {"carno", "veloc", "tirano"};
        int k = 0;
        for (auto& p : peers) {
            p->creature = p->core.allocate_view();
            p->core.send_instantiate(p->creature, kinds[k++ % 3], {}, eng::Quat::identity(), 0);
        }
        frames(6);
    }

    void feed(size_t frame) {
        if (recorded.empty()) return;
        size_t k = 0;
        for (auto& p : peers) {
            // the stream comes at its send rate: one update every sixth frame
            if ((frame + k) % 6 == 0) p->core.send_stream(p->creature, recorded[(frame / 6 + 37 * k) % recorded.size()]);
            ++k;
        }
    }

    void end() {
        peers.clear();
        eng::Engine::reset();
        eng::prefs::close();
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "dino-match-bench");
    }
};

void BM_BusiestMapMatchFrameWithThreeRemoteCopies(benchmark::State& state) {
    Match m;
    m.start("Hra 19", 3);
    m.record();
    m.spawn_copies();
    size_t frame = 0;
    long long before = alloc_count::allocations.load();
    for (auto _ : state) {
        if (frame % 30 == 0) eng::input::press_key("Space");
        m.feed(frame++);
        eng::Engine::step(1.0f / 60);
        for (auto& p : m.peers) p->poll();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(alloc_count::allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["recorded updates"] = static_cast<double>(m.recorded.size());
    m.end();
}
BENCHMARK(BM_BusiestMapMatchFrameWithThreeRemoteCopies)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// Two players in a match for a minute of game time: this client running, attacking and wrecking, the
// other one's creature streaming too. What the server received and sent, per second and per player.
void BM_TwoClientMatchBytesPerSecondPerPlayer(benchmark::State& state) {
    for (auto _ : state) {
        Match m;
        m.start("Hra 3", 1);
        m.record();
        m.spawn_copies();
        room::Server* server = room::local_server();
        uint64_t in0 = server->stats().bytes_in, out0 = server->stats().bytes_out;
        const int frames = 60 * 60;
        for (int f = 0; f < frames; ++f) {
            if (f % 30 == 0) eng::input::press_key("Space");
            m.feed(static_cast<size_t>(f));
            eng::Engine::step(1.0f / 60);
            for (auto& p : m.peers) p->poll();
        }
        double seconds = frames / 60.0;
        state.counters["bytes in/s per player"] = static_cast<double>(server->stats().bytes_in - in0) / seconds / 2;
        state.counters["bytes out/s per player"] = static_cast<double>(server->stats().bytes_out - out0) / seconds / 2;
        state.counters["bytes/s per player"] =
            static_cast<double>(server->stats().bytes_in - in0 + server->stats().bytes_out - out0) / seconds / 2;
        m.end();
    }
}
BENCHMARK(BM_TwoClientMatchBytesPerSecondPerPlayer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
