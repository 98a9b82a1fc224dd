// A frame of the online templates' players with 15 other players in the room: this process owns
// one player, and 15 client cores on the in-process server each own a remote copy here that streams
// its pose 10 times a second.
#include <benchmark/benchmark.h>

#include "online_bench.h"

namespace {

// The flag chooses the layout of the streamed values, so it has to agree with the template name.
// Everything before the loop is untimed set-up, with frames run between the steps to let them take
// effect.
void run(benchmark::State& state, const char* tmpl, bool shooter) {
    bench_support::OnlineBench w;
    w.keep_peer_events = false;
    room::set_template_folders(multiplayer::kNetworkTemplateFolders);
    room::connect("v0.0.1");
    w.frames(10);
    // 16 places: the local player and the 15 peers joined below.
    room::create_room("B", multiplayer::shooter_room_options("MILITARY BASE", 16, 600, "TDM"));
    w.frames(10);
    room::load_level("Playground");
    w.frames(3);
    room::set_message_queue(true);
    room::set_local_props({{"TeamName", std::string("TEAM A")}});
    room::instantiate(tmpl, {0, 0, 0}, eng::Quat::identity());
    for (int n = 0; n < 15; ++n) {
        bench_support::Peer& p = w.join("P" + std::to_string(n + 1), "v0.0.1", "B");
        // The peer allocates the view id itself and keeps it, because each later stream must name
        // the same one.
        p.view = p.core.allocate_view();
        p.core.send_instantiate(p.view, tmpl, {static_cast<float>(n), 0, 5}, eng::Quat::identity(), 0);
    }
    w.frames(30);
    int f = 0;
    for (auto _ : state) {
        // One pose every sixth frame, which is 10 a second at 60 frames a second. Sending happens
        // inside the timed loop.
        if (++f % 6 == 0)
            for (size_t n = 0; n < w.peers.size(); ++n) {
                auto& p = *w.peers[n];
                // The copies creep forward 0.01 per frame and jump back every 100 frames, so poses
                // keep changing: at frame 150, z is 5.5.
                eng::Vec3 pos(static_cast<float>(n), 0, 5 + 0.01f * static_cast<float>(f % 100));
                if (shooter)
                    p.core.send_stream(p.view, {pos, eng::Quat::identity(), p.core.nickname(), pos + eng::Vec3(0, 1.5f, 5),
                                                eng::Quat::identity(), std::string(n % 2 ? "TEAM A" : "TEAM B")});
                else
                    p.core.send_stream(p.view, {int32_t{0}, int32_t{0}, pos, eng::Quat::identity()});
            }
        w.frame();
    }
    // Counts the views that really exist in the scene, so missing copies show up in the result.
    state.counters["players"] = static_cast<double>(eng::find_objects_of_type<room::RoomView>().size());
}

void BM_ShooterPlayerFrameWith15RemoteCopies(benchmark::State& state) { run(state, "ShooterPlayer", true); }
void BM_KittenFrameWith15RemoteCopies(benchmark::State& state) { run(state, "Kitten", false); }

}  // namespace

BENCHMARK(BM_ShooterPlayerFrameWith15RemoteCopies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_KittenFrameWith15RemoteCopies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
