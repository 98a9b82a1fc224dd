// The table lobby's room panel on the in-process server: this process is the room's master with the
// panel of the lobby test scene, the other members are client cores.
//   ChatRoundTrip/N: a member's chat line to the master and back to every member (N members).
//   MemberListChange/N: one registration re-broadcast to a room of N; counters give the messages it
//   takes (calls the master sends, packets the server sends out) and the whole fill up to N.
#include <benchmark/benchmark.h>

#include "multiplayer/members.h"
#include "online_bench.h"

namespace {

using bench_support::Peer;

struct Table : bench_support::OnlineBench {
    room::ViewId panel, chat;  // the member list's view and the chat's
    uint64_t fill_calls = 0, fill_packets = 0;

    static const room::ServerStats& stats() { return room::local_server()->stats(); }

    explicit Table(int members) {
        eng::scenes::load("LobbyTest");
        frames(2);
        room::set_nickname("Host");
        room::connect("0.9");
        frames(10);
        room::RoomOptions o;
        o.max_players = 16;
        room::create_room("B", o);
        frames(10);
        room::share_scene();
        frames(5);
        ManageListMembers::instance->launch();
        panel = room::RoomView::get(*ManageListMembers::instance)->id();
        chat = room::RoomView::get(*eng::find_objects_of_type<Chat>(true).at(0))->id();
        frames(5);
        for (int n = 1; n < members; ++n) {
            Peer& p = join("P" + std::to_string(n), "0.9", "B");
            uint64_t in = stats().packets_in, out = stats().packets_out;
            register_peer(p);
            fill_calls += stats().packets_in - in;
            fill_packets += stats().packets_out - out;
            frames(12);
        }
        frames(10);
    }
    void register_peer(Peer& p) {
        p.core.send_call(panel, "CmdAddPlayerToList", room::Target::MasterClient,
                         {p.me(), p.core.nickname(), false, int32_t{static_cast<int32_t>(p.core.room()->players.size())}});
        frames(3);
    }
};

void ChatRoundTrip(benchmark::State& state) {
    Table t(static_cast<int>(state.range(0)));
    Peer& sender = *t.peers.back();
    int frames_total = 0, lines = 0;
    for (auto _ : state) {
        for (auto& p : t.peers) p->events.clear();
        sender.core.send_call(t.chat, "sendChatMaster", room::Target::MasterClient,
                              {false, std::string("hello there"), sender.core.nickname()});
        // Until every member has the line back.
        for (int f = 0; f < 60; ++f) {
            t.frame();
            ++frames_total;
            bool all = true;
            for (auto& p : t.peers) all = all && p->got("SendMsg") > 0;
            if (all) break;
        }
        ++lines;
    }
    state.counters["members"] = static_cast<double>(state.range(0));
    state.counters["frames_per_line"] = static_cast<double>(frames_total) / lines;
}
BENCHMARK(ChatRoundTrip)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void MemberListChange(benchmark::State& state) {
    Table t(static_cast<int>(state.range(0)));
    Peer& again = *t.peers.back();
    uint64_t calls = 0, packets = 0, changes = 0;
    for (auto _ : state) {
        uint64_t in = t.stats().packets_in, out = t.stats().packets_out;
        t.register_peer(again);  // registers again: its entry is written anew and the list re-broadcast
        calls += t.stats().packets_in - in;
        packets += t.stats().packets_out - out;
        ++changes;
        // Changes a quarter second apart keep the master within the server's packet rate.
        state.PauseTiming();
        t.frames(12);
        state.ResumeTiming();
    }
    uint64_t refused = 0;
    for (auto& [why, n] : t.stats().refusals) refused += n;
    state.counters["refusals"] = static_cast<double>(refused);
    state.counters["members"] = static_cast<double>(state.range(0));
    state.counters["calls_in_per_change"] = static_cast<double>(calls) / static_cast<double>(changes);
    state.counters["packets_out_per_change"] = static_cast<double>(packets) / static_cast<double>(changes);
    state.counters["fill_calls_in"] = static_cast<double>(t.fill_calls);
    state.counters["fill_packets_out"] = static_cast<double>(t.fill_packets);
}
BENCHMARK(MemberListChange)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
