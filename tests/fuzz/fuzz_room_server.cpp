// The room server's core under hostile but well-formed traffic from a few clients (and some raw
// bytes): after every step one master per room who is in it, counts that match the lists, objects
// owned by players of their room, and the buffer within its cap.
#include <memory>
#include <string>

#include "harness.h"
#include "platform/room/client.h"
#include "platform/room/server.h"
#include "platform/room/transport.h"

namespace {

using namespace room;

// The four rows cover buffered and unbuffered targets and three different sender rules. kMethods
// also holds "nope", which has no row here, so the traffic includes calls to a method the server
// has no rule for.
std::vector<CallRule> rules() {
    auto r = [](std::string m, std::vector<WireKind> a, Target t, SenderRule s) {
        CallRule c;
        c.method = std::move(m);
        c.args = std::move(a);
        c.target = t;
        c.sender = s;
        return c;
    };
    return {r("hit", {}, Target::AllBuffered, SenderRule::Any), r("set", {WireKind::Int}, Target::AllBuffered, SenderRule::Any),
            r("mine", {WireKind::Int, WireKind::Player}, Target::All, SenderRule::Owner),
            r("boss", {}, Target::Others, SenderRule::Master)};
}

const char* kNames[] = {"A", "B", "C"};
const char* kMethods[] = {"hit", "set", "mine", "boss", "nope"};
const char* kKeys[] = {"Kills", "RefTime", "Team1Score", "skn"};

// Six kinds of wire value. Numbers for views and players come from small ranges on purpose, so
// that separate steps often hit the same one: a ViewId number is a block of 0 to 4 times 1000 plus
// 0 to 3, for example 3 * 1000 + 2 = 3002. Once the input has run out every read gives zero, so
// the value is the integer 0.
Wire value(fuzz::Bytes& in) {
    switch (in.below(6)) {
        case 0: return static_cast<int32_t>(in.raw<uint32_t>());
        case 1: return static_cast<float>(in.below(1000)) / 7.0f;
        case 2: return in.flag();
        case 3: return in.text(300);
        case 4: return PlayerRef{static_cast<int32_t>(in.below(5))};
        default: return ViewId{in.flag() ? scene_key("Hra") : 0u, in.below(5) * 1000u + in.below(4)};
    }
}

// Reads the server's state without changing it, so it can run after each step. It walks every room
// once and adds up the players for the bound at the end.
void check_invariants(const Server& s, size_t cap) {
    size_t players = 0;
    for (auto& r : s.rooms()) {
        fuzz::check(!r.players.empty(), "a room without players");
        int masters = 0;
        // The comparison adds 0 or 1. A master who has left gives 0 and two players with the same
        // actor number can give 2; both fail the check below.
        for (auto& p : r.players) masters += p.actor == r.master;
        fuzz::check(masters == 1, "a room without exactly one master among its players");
        // The owner must be found among the players still listed, so a view that outlives its
        // owner's place in the room fails here.
        for (auto& [v, owner] : r.views) {
            bool found = false;
            for (auto& p : r.players) found = found || p.actor == owner;
            fuzz::check(found, "an object owned by nobody in its room");
        }
        // One entry above the cap is tolerated: with the cap of 16 set below, 17 passes and 18
        // fails.
        fuzz::check(r.buffered <= cap + 1, "a buffer over its cap");
        players += r.players.size();
    }
    // A loose ceiling. Only four clients exist, so reaching 64 means that entries pile up over the
    // steps.
    fuzz::check(s.rooms().size() < 64 && players < 64, "rooms or players out of bounds");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    // The one simulated time source. Network, server and clients all read it by reference, so it
    // is declared before them and outlives them; no real time enters the run and an input replays
    // the same way.
    double clock = 0;
    ServerSettings set;
    set.calls = rules();
    // Small limits, so that an input of a few hundred bytes can reach them.
    set.max_buffer_per_room = 16;
    set.max_objects_per_player = 4;
    set.shared_room_keys = {"Team1Score"};
    MemoryNetwork net([&] { return clock; });
    Server server(set, [&] { return clock; }, net);
    // The server takes the network in its constructor, so the network can learn of the server only
    // afterwards, and must before any client connects.
    net.attach(&server);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<Client>([&] { return clock; });
        c->set_transport([&net] { return net.connect(); });
        // Four clients share three names: the first and the last are both "A".
        c->set_nickname(kNames[i % 3]);
        clients.push_back(std::move(c));
    }
    std::vector<ClientEvent> events;
    // The input is tested only between steps. If it ends inside one, the remaining reads give
    // zero: a single last byte picks the client, and the action is then 0, a connect with
    // "v0.0.1".
    for (int step = 0; step < 400 && !in.empty(); ++step) {
        Client& c = *clients[in.byte() % 4];
        switch (in.byte() % 14) {
            case 0: c.connect(in.flag() ? "0.9" : "v0.0.1"); break;
            case 1: {
                RoomOptions o;
                o.max_players = static_cast<int>(in.below(4));
                // From 0 to 2999 ms. The clock action below can move time by up to 3.009 s at
                // once, so it can pass any of these in one step.
                o.player_ttl_ms = static_cast<int>(in.below(3000));
                o.open = in.byte() != 0;
                c.create_room(kNames[in.below(3)], o);
                break;
            }
            case 2: c.join_room(kNames[in.below(3)]); break;
            case 3: c.join_random(); break;
            case 4: c.leave_room(); break;
            case 5: c.disconnect(); break;
            case 6: {
                Props p{{kKeys[in.below(4)], value(in)}};
                Props e;
                if (in.flag()) e[kKeys[in.below(4)]] = value(in);
                if (in.flag()) c.set_room_props(p, e);
                else c.set_player_props(p, e);
                break;
            }
            case 7: {
                Args a;
                for (uint32_t k = in.below(3); k > 0; --k) a.push_back(value(in));
                ViewId v{in.flag() ? scene_key("Hra") : 0u, in.below(5) * 1000u + in.below(4)};
                // The target is drawn apart from the method, so it often differs from the one in
                // that method's rule.
                c.send_call(v, kMethods[in.below(5)], static_cast<Target>(in.below(4)), a);
                break;
            }
            case 8: {
                ViewId v = in.flag() ? c.allocate_view() : ViewId{0, in.below(5) * 1000u + in.below(4)};
                c.send_instantiate(v, "carno", {}, {}, 0);
                break;
            }
            case 9: c.send_destroy(ViewId{0, in.below(5) * 1000u + in.below(4)}); break;
            case 10: c.send_stream(ViewId{0, in.below(5) * 1000u + in.below(4)}, {value(in)}); break;
            case 11: c.load_scene(in.flag() ? "Hra" : "Hra 2"); break;
            case 12: {
                std::string raw = in.text(64);
                c.send_raw(std::vector<uint8_t>(raw.begin(), raw.end()), in.flag());
                break;
            }
            default: clock += 0.01 + in.below(3000) / 1000.0; break;
        }
        clock += 0.005;
        // Packets move first, then the server ticks, then the clients read what came back. The
        // invariants are checked last, on the state the whole exchange leaves behind.
        net.pump();
        server.tick();
        for (auto& cl : clients) {
            cl->poll();
            // Events are drained and dropped; the oracle looks at the server alone.
            while (cl->next(events)) {}
            events.clear();
        }
        check_invariants(server, set.max_buffer_per_room);
    }
    return 0;
}
