// The room server: the core's cost per relayed stream update, and over ENet on loopback, 1,000
// rooms of 4 players each streaming at 10 Hz to a server process on one core (relay latency,
// server CPU, bytes per player, server memory per room).
// g++ 12 at -O3 reports a string inside the value variant as maybe uninitialised when vectors of
// them grow (a false positive, as in std::string itself).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <enet/enet.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/room/server.h"
#include "platform/room/transport.h"

namespace {

using namespace room;

// A link that only counts what the server sends.
struct CountingLink : ServerLink {
    // Both totals only grow and include the set-up traffic, so a reader takes the difference
    // between two moments.
    size_t packets = 0, bytes = 0;
    // The packet is counted and dropped here, so the timing covers the server's own work and no
    // socket.
    void send(ConnId, std::vector<uint8_t> b, bool) override {
        ++packets;
        bytes += b.size();
    }
    void close(ConnId) override {}
};

// What a networked creature streams: position, rotation, moving, attacking.
Args creature_update(int i) {
    Args a;
    // Four values are added here; the other two places are for the halves of the send time that
    // client_worker appends.
    a.reserve(6);
    // Only x depends on the argument, so payloads differ from one call to the next while their
    // shape stays the same.
    a.emplace_back(eng::Vec3{float(i), 1, 2});
    a.emplace_back(eng::Quat{0, 0.7f, 0, 0.7f});
    a.emplace_back(true);
    a.emplace_back(false);
    return a;
}

// One room of four; the first player streams its creature's update; the server relays it to three.
void BM_ServerCoreRelayUpdate(benchmark::State& state) {
    // The server reads this variable through the lambda below, so its time moves only when the
    // benchmark moves it.
    double clock = 0;
    CountingLink link;
    ServerSettings s;
    // The loop advances the clock by 1 us per update, which the server sees as 1,000,000 updates a
    // second from one player. Limits of 1e9 keep the rate limiter out of the measurement.
    s.rate_per_second = 1e9;
    s.rate_burst = 1e9;
    Server server(s, [&] { return clock; }, link);
    // Set-up messages are encoded and handed over as bytes, the same way the timed updates arrive.
    auto say = [&](ConnId c, Msg m) { auto b = encode(m); server.received(c, b); };
    for (ConnId c = 1; c <= 4; ++c) {
        server.connected(c);
        Msg h;
        h.op = Op::Hello;
        h.text = "0.9";
        h.text2 = "p" + std::to_string(c);
        say(c, h);
        Msg j;
        // Connection 1 comes first and creates the room, so "R" exists by the time 2, 3 and 4 ask
        // to join it.
        j.op = c == 1 ? Op::CreateRoom : Op::JoinRoom;
        j.text = "R";
        j.number = 4;
        j.flag = j.flag2 = true;  // open, visible
        say(c, j);
    }
    Msg inst;
    inst.op = Op::Instantiate;
    // The streams below carry this same view id; the two have to stay equal.
    inst.view = {0, 1001};
    inst.text = "carno";
    say(1, inst);
    int seq = 0;
    std::vector<std::vector<uint8_t>> packets;
    // Encoding is done ahead so that the timed loop pays only for the server. The count must stay
    // a power of two because the loop wraps its index with & 1023: update 1024 sends packet 0
    // again.
    for (int i = 0; i < 1024; ++i) {
        Msg m;
        m.op = Op::Stream;
        m.view = {0, 1001};
        m.number = ++seq;
        m.args = creature_update(i);
        packets.push_back(encode(m));
    }
    // Joining and instantiating made the server send packets too; this mark leaves them out of the
    // ratio.
    size_t k = 0, before = link.packets;
    for (auto _ : state) {
        server.received(1, packets[k++ & 1023]);
        clock += 1e-6;
    }
    // With four in the room each update should reach three others, so 1,000 updates that cause
    // 3,000 sends give 3.
    state.counters["relayed per update"] = double(link.packets - before) / double(state.iterations());
    // If nothing was relayed, the loop timed something other than relaying, so the run is reported
    // as an error with the server's own counters.
    if (link.packets == before) state.SkipWithError(server.stats().text().c_str());
    // Items are updates received, not packets sent, so the rate is not multiplied by the room
    // size.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServerCoreRelayUpdate);

// Seconds from an arbitrary start that never run backwards; only differences between two calls
// mean anything.
double now_s() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Resident memory in KiB as Linux reports it, or 0 when the process or the VmRSS line cannot be
// found.
long rss_kb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long v = 0;
    // Each turn reads the first word of a line; if it is not the wanted key, the rest of the line
    // is thrown away so that the next read starts on a new key.
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> v;
            return v;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return 0;
}

// User plus system time the process has used so far, in seconds. The process must still exist when
// this is called.
double cpu_s(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program name in parentheses and may itself hold spaces or brackets,
    // so counting starts after the last ')'. Skipping that and one space lands on field 3: "12 (a
    // b) S 1" becomes "S 1".
    std::istringstream s(all.substr(all.rfind(')') + 2));
    std::string f;
    long ut = 0, st = 0;
    // Fields are numbered from 1 as in the proc manual: 14 is user time and 15 is system time,
    // both in clock ticks.
    for (int i = 3; i <= 15; ++i) {
        s >> f;
        if (i == 14) ut = std::stol(f);
        if (i == 15) st = std::stol(f);
    }
    // At 100 ticks a second, 250 user and 50 system ticks make 3 seconds.
    return double(ut + st) / double(sysconf(_SC_CLK_TCK));
}

// The server in a child process (one thread, so one core), reporting its port and, on SIGTERM, its bytes.
pid_t start_server(int& port, int& report_fd) {
    // One pipe carries two messages from the child: first the port, then at exit the byte totals.
    int up[2];
    if (::pipe(up) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(up[0]);
        // A lambda used as a signal handler cannot capture, so the flag is static; volatile
        // sig_atomic_t is the type a handler may write.
        static volatile sig_atomic_t stop = 0;
        ::signal(SIGTERM, [](int) { stop = 1; });
        EnetServer link;
        std::string err;
        // Port 0 lets the system choose a free one. If listening fails, the exit closes the pipe,
        // the parent's read returns nothing and port stays 0, which the caller checks.
        if (!link.listen("127.0.0.1", 0, err)) ::_exit(2);
        auto t0 = now_s();
        ServerSettings s;
        s.handshake_timeout = 60;  // thousands of peers connect at once; the relay is what is measured
        Server server(s, [t0] { return now_s() - t0; }, link);
        // The server needs the link in its constructor and the link needs the server afterwards,
        // so this second step joins them before the first poll.
        link.attach(&server);
        std::string p = std::to_string(link.port()) + "\n";
        [[maybe_unused]] auto w = ::write(up[1], p.data(), p.size());
        // Network and timers share this one thread; the stop flag is looked at once per turn.
        while (!stop) {
            link.poll(1);
            server.tick();
        }
        // The order, in then out, is what the parent's sscanf expects. The child then leaves with
        // _exit, so the exit handlers inherited from the benchmark process do not run in it.
        std::string b = std::to_string(server.stats().bytes_in) + " " + std::to_string(server.stats().bytes_out) + "\n";
        [[maybe_unused]] auto w2 = ::write(up[1], b.data(), b.size());
        ::_exit(0);
    }
    ::close(up[1]);
    // The zeroed buffer is read one byte short, so the text is always terminated. The read blocks
    // until the child has written its port or gone.
    char buf[64] = {};
    ssize_t n = ::read(up[0], buf, sizeof buf - 1);
    port = n > 0 ? std::atoi(buf) : 0;
    // Left open for the byte totals; the caller reads them and closes it.
    report_fd = up[0];
    return pid;
}

// The ENet peer's data pointer leads back to this record, so records must not move once connecting
// has begun. The room is an index within the worker, not the number in the room's name.
struct Player {
    ENetPeer* peer = nullptr;
    int room = 0, actor = 0;
    bool connected = false, joined = false;
};

// Reliable messages use channel 0 and streamed updates channel 1, where they may be lost or
// reordered. ENet copies the bytes into the packet, so the local buffer can go at return; the
// packet leaves at the next service or flush.
void send(ENetPeer* p, const Msg& m, bool reliable = true) {
    auto b = encode(m);
    enet_peer_send(p, reliable ? 0 : 1,
                   enet_packet_create(b.data(), b.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED));
}

// A pipe may hand over fewer bytes than asked, so this loops until all n have come. End of file or
// an error gives false and leaves the buffer partly filled.
bool read_all(int fd, void* p, size_t n) {
    auto* c = static_cast<char*>(p);
    while (n) {
        ssize_t k = ::read(fd, c, n);
        if (k <= 0) return false;
        c += k;
        n -= size_t(k);
    }
    return true;
}
// The latency array can be larger than a pipe holds, so a write may be partial or block until the
// parent reads.
bool write_all(int fd, const void* p, size_t n) {
    auto* c = static_cast<const char*>(p);
    while (n) {
        ssize_t k = ::write(fd, c, n);
        if (k <= 0) return false;
        c += k;
        n -= size_t(k);
    }
    return true;
}

// One client process: its rooms' players on one ENet host. Says "ready" (1 byte) once every player
// is in its room, streams for `seconds` after the parent's "go", then sends its joined count and
// the relay latencies it saw (us).
void client_worker(int first_room, int rooms, int per_room, int port, double seconds, int to_parent, int from_parent) {
    const int n = rooms * per_room;
    enet_initialize();
    // No address makes this a client-only host: one peer per player, two channels, no bandwidth
    // limits.
    ENetHost* host = enet_host_create(nullptr, static_cast<size_t>(n), 2, 0, 0);
    ENetAddress a;
    enet_address_set_host(&a, "127.0.0.1");
    a.port = static_cast<enet_uint16>(port);
    std::vector<Player> players(static_cast<size_t>(n));
    std::vector<double> latency;
    // Room for 8 seconds of 10 updates a second from 3 room mates, so growth should not disturb a
    // 5-second run: 500 players reserve 120,000 samples.
    latency.reserve(static_cast<size_t>(n) * 3 * 10 * 8);
    int joined = 0, lost = 0, failed = 0;
    bool streaming = false;
    // Waits up to wait_ms for a first event, then handles all that are queued without waiting
    // again. Everything the worker receives passes through here, so connections stay alive only
    // while it is called often.
    auto pump = [&](int wait_ms) {
        ENetEvent ev;
        int r = enet_host_service(host, &ev, static_cast<enet_uint32>(wait_ms));
        while (r > 0) {
            auto* p = static_cast<Player*>(ev.peer->data);
            if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                p->connected = true;
                Msg h;
                h.op = Op::Hello;
                h.text = "bench";
                h.text2 = "p";
                send(ev.peer, h);
                // A room's players sit next to each other and the first one creates it: with 4 per
                // room, room 2 belongs to player 8.
                Player& creator = players[size_t(p->room * per_room)];
                // A player joins by one of two paths. If the creator is already in, it joins here;
                // if not, the creator's Joined message below sends the request for it. The worker
                // has one thread, so the two cannot overlap.
                if (p != &creator && creator.joined) {  // the room exists already
                    Msg j;
                    j.op = Op::JoinRoom;
                    j.text = "R" + std::to_string(first_room + p->room);
                    send(ev.peer, j);
                }
                if (p == &creator) {
                    Msg c;
                    c.op = Op::CreateRoom;
                    c.text = "R" + std::to_string(first_room + p->room);
                    c.number = per_room;
                    c.number2 = 60000;
                    c.flag = c.flag2 = true;
                    send(ev.peer, c);
                }
            } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                ++lost;
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                Msg m;
                std::string why;
                CodecLimits lim;
                lim.max_packet = 1 << 20;
                if (decode({ev.packet->data, ev.packet->dataLength}, m, why, lim)) {
                    if (m.op == Op::JoinFailed || m.op == Op::Refused || m.op == Op::Bye) ++failed;
                    if (m.op == Op::Joined) {
                        p->actor = m.number;
                        p->joined = true;
                        ++joined;
                        if (m.flag)  // created: the others that are connected join now, the rest once they are
                            for (int k = 1; k < per_room; ++k) {
                                Player& o = players[size_t(p->room * per_room + k)];
                                if (!o.connected) continue;
                                Msg j;
                                j.op = Op::JoinRoom;
                                j.text = m.text;
                                send(o.peer, j);
                            }
                        Msg inst;
                        inst.op = Op::Instantiate;
                        // The view id is derived from the actor number the server gave; the
                        // streaming loop computes the same expression and must be changed with it.
                        inst.view = {0, uint32_t(p->actor * kViewBlock + 1)};
                        inst.text = "carno";
                        send(ev.peer, inst);
                    } else if (m.op == Op::Stream && streaming && m.args.size() == 6) {
                        // The send time comes back as two 32-bit halves, high first. Going through
                        // uint32_t stops a negative low half from spreading its sign: 0x80000000
                        // travels as -2147483648 and becomes 2147483648 again.
                        int64_t sent = (int64_t(uint32_t(std::get<int32_t>(m.args[4]))) << 32) |
                                       uint32_t(std::get<int32_t>(m.args[5]));
                        int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
                        // Sender and receiver share this process and its clock, because a room is
                        // never split between workers. The clock counts nanoseconds here, and
                        // dividing by 1000 gives microseconds.
                        latency.push_back(double(now - sent) / 1000.0);
                    }
                }
                // ENet hands ownership of a received packet to the caller, so it is freed even
                // when decoding failed.
                enet_packet_destroy(ev.packet);
            }
            r = enet_host_check_events(host, &ev);
        }
    };
    double setup_end = now_s() + 60;
    // Connections open a few at a time, as players arrive, not all in one burst.
    for (int i = 0; i < n; ++i) {
        players[size_t(i)].room = i / per_room;
        players[size_t(i)].peer = enet_host_connect(host, &a, 2, 0);
        // Set before the first pump that could deliver an event for this peer, since pump uses the
        // pointer unchecked.
        players[size_t(i)].peer->data = &players[size_t(i)];
        // With these bounds ENet waits at least 10 s, and at most 20 s, for a missing
        // acknowledgement before it drops the peer, which leaves slack while thousands connect.
        enet_peer_timeout(players[size_t(i)].peer, 0, 10000, 20000);
        if (i % 20 == 19) pump(2);
    }
    while (joined < n && now_s() < setup_end) pump(1);
    if (getenv("ROOM_BENCH_DEBUG")) {
        int conn = 0;
        for (auto& p : players) conn += p.connected;
        fprintf(stderr, "worker %d: connected %d joined %d lost %d failed %d of %d\n", first_room, conn, joined, lost, failed, n);
    }
    for (int i = 0; i < 100; ++i) pump(1);  // instantiations settle
    char b = 'r';
    write_all(to_parent, &b, 1);
    // Keep servicing while the others get ready.
    for (;;) {
        // A zero timeout only looks whether "go" has arrived, so ENet is still serviced between
        // looks.
        pollfd f{from_parent, POLLIN, 0};
        if (::poll(&f, 1, 0) > 0) break;
        pump(1);
    }
    read_all(from_parent, &b, 1);
    streaming = true;
    // The deadline is absolute and moves by 10 ms per slot, so a late slot is caught up and does
    // not delay the rest.
    double t0 = now_s(), next = t0;
    int tick = 0;
    std::vector<int> seqs(static_cast<size_t>(n), 0);
    // Every player sends every 100 ms, spread over 10 slots of 10 ms.
    while (now_s() - t0 < seconds) {
        int slot = tick++ % 10;
        // Slot 3 serves players 3, 13, 23 and so on; after ten slots, 100 ms, each joined player
        // has sent once.
        for (int i = slot; i < n; i += 10) {
            Player& p = players[size_t(i)];
            if (!p.joined) continue;
            int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
            Msg m;
            m.op = Op::Stream;
            m.view = {0, uint32_t(p.actor * kViewBlock + 1)};
            m.number = ++seqs[size_t(i)];
            m.args = creature_update(i);
            // High half first, then low, as arguments 4 and 5; the receiving branch in pump relies
            // on this order.
            m.args.emplace_back(int32_t(uint32_t(uint64_t(now) >> 32)));
            m.args.emplace_back(int32_t(uint32_t(uint64_t(now) & 0xffffffffu)));
            send(p.peer, m, false);
        }
        // Sends the slot's updates at once, so they do not wait in the queue and add to the
        // latency.
        enet_host_flush(host);
        next += 0.01;
        while (now_s() < next) pump(1);
    }
    // Updates still on their way are collected before counting stops.
    for (int i = 0; i < 50; ++i) pump(1);
    streaming = false;
    // The parent reads the same sequence with the same types: an int, a 64-bit count, then that
    // many doubles.
    uint64_t count = latency.size();
    write_all(to_parent, &joined, sizeof joined);
    write_all(to_parent, &count, sizeof count);
    write_all(to_parent, latency.data(), count * sizeof(double));
    // A reset drops the connection locally without telling the server.
    for (auto& p : players) enet_peer_reset(p.peer);
    enet_host_destroy(host);
}

void BM_EnetThousandRoomsOfFour(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0)), per_room = 4, n = rooms * per_room;
    const int workers = 8;
    const double seconds = 5;
    for (auto _ : state) {
        int port = 0, report = -1;
        pid_t server = start_server(port, report);
        if (server <= 0 || port == 0) {
            state.SkipWithError("the server did not start");
            return;
        }
        ::usleep(200000);
        // The baseline with no client connected; the memory per room is the growth from here.
        long rss_empty = rss_kb(server);
        struct Worker {
            pid_t pid;
            int up, down;
        };
        std::vector<Worker> ws;
        for (int w = 0; w < workers; ++w) {
            int up[2], down[2];
            if (::pipe(up) != 0 || ::pipe(down) != 0) return;
            // Shares differ by at most one room and add up exactly: with 100 rooms and 8 workers,
            // the first takes rooms 0 to 11 and the second 12 to 24.
            int first = rooms * w / workers, count = rooms * (w + 1) / workers - first;
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(up[0]);
                ::close(down[1]);
                client_worker(first, count, per_room, port, seconds, up[1], down[0]);
                ::_exit(0);
            }
            ::close(up[1]);
            ::close(down[0]);
            ws.push_back({pid, up[0], down[1]});
        }
        double setup0 = now_s();
        char b;
        // A barrier: it passes when the slowest worker has reported, so no room streams while
        // others are still being set up.
        for (auto& w : ws) read_all(w.up, &b, 1);
        double setup_s = now_s() - setup0;
        long rss_full = rss_kb(server);
        // Taken just before "go", so CPU time and wall time cover the same stretch.
        double cpu0 = cpu_s(server), t0 = now_s();
        for (auto& w : ws) write_all(w.down, "g", 1);
        std::vector<double> latency;
        int joined = 0;
        for (auto& w : ws) {
            int j = 0;
            uint64_t count = 0;
            read_all(w.up, &j, sizeof j);
            read_all(w.up, &count, sizeof count);
            size_t at = latency.size();
            latency.resize(at + count);
            read_all(w.up, latency.data() + at, count * sizeof(double));
            joined += j;
        }
        // Read while the server is still running, because its proc entry is gone once it has been
        // reaped.
        double cpu1 = cpu_s(server), elapsed = now_s() - t0;
        for (auto& w : ws) {
            ::waitpid(w.pid, nullptr, 0);
            ::close(w.up);
            ::close(w.down);
        }
        ::kill(server, SIGTERM);
        // Blocks until the server has left its loop after SIGTERM and written its totals.
        char buf[128] = {};
        [[maybe_unused]] ssize_t k = ::read(report, buf, sizeof buf - 1);
        ::waitpid(server, nullptr, 0);
        ::close(report);
        double bytes_in = 0, bytes_out = 0;
        std::sscanf(buf, "%lf %lf", &bytes_in, &bytes_out);
        std::sort(latency.begin(), latency.end());
        // Needs the sorted array. The index is rounded down: of 101 samples, p50 is the one at
        // index 50.
        auto pct = [&](double q) { return latency.empty() ? 0.0 : latency[size_t(q * double(latency.size() - 1))]; };
        state.counters["players joined"] = joined;
        state.counters["setup s"] = setup_s;
        state.counters["updates relayed"] = double(latency.size());
        state.counters["p50 us"] = pct(0.5);
        state.counters["p99 us"] = pct(0.99);
        state.counters["max us"] = latency.empty() ? 0 : latency.back();
        // 100 means one core fully used, which is the most a single-threaded server can reach.
        state.counters["server cpu %"] = 100.0 * (cpu1 - cpu0) / elapsed;
        // Over the whole run (set-up included): an upper bound on the streaming rate.
        state.counters["server bytes/s per player"] = (bytes_in + bytes_out) / (elapsed + setup_s) / n;
        state.counters["server KiB per room"] = double(rss_full - rss_empty) / rooms;
    }
}
// One iteration is a whole run with its own server and workers, so the library must not repeat it
// to refine the timing.
BENCHMARK(BM_EnetThousandRoomsOfFour)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
