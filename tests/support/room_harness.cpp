/*
 * Drives a room server and its clients step by step on a clock that Net::run() advances. Net owns
 * the network, the server and the peers: add() makes a client, the helpers after it send connect
 * or room requests, and run() moves the messages and collects the events. Peer turns those events
 * into short strings that a test can compare or count.
 */
#include "room_harness.h"

namespace room_test {

// Log events are left out. A call gets a prefix, so it cannot be mistaken for a callback of the
// same name.
std::vector<std::string> Peer::names() const {
    std::vector<std::string> out;
    for (auto& e : events) {
        switch (e.kind) {
            case ClientEvent::Callback: out.push_back(e.name); break;
            case ClientEvent::Call: out.push_back("Call " + e.name); break;
            case ClientEvent::Instantiate: out.push_back("Instantiate " + e.name); break;
            case ClientEvent::Destroy: out.push_back("Destroy"); break;
            case ClientEvent::DestroyOwnedBy: out.push_back("DestroyOwnedBy " + std::to_string(e.actor)); break;
            case ClientEvent::Stream: out.push_back("Stream"); break;
            case ClientEvent::SyncScene: out.push_back("SyncScene " + e.name); break;
            case ClientEvent::Log: break;
        }
    }
    return out;
}

// A call without arguments reads "hit() from #1".
std::vector<std::string> Peer::calls() const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.kind == ClientEvent::Call) {
            std::string s = e.name + "(";
            for (size_t i = 0; i < e.args.size(); ++i) s += (i ? ", " : "") + to_text(e.args[i]);
            out.push_back(s + ") from #" + std::to_string(e.actor));
        }
    return out;
}

// Compares whole strings from names(), so calls of hit are counted with "Call hit".
size_t Peer::count(const std::string& name) const {
    size_t n = 0;
    for (auto& s : names()) n += s == name;
    return n;
}

std::vector<CallRule> test_table() {
    using K = WireKind;
    auto r = [](std::string m, std::vector<K> a, Target t, SenderRule s) {
        CallRule c;
        c.method = std::move(m);
        c.args = std::move(a);
        c.target = t;
        c.sender = s;
        return c;
    };
    std::vector<CallRule> t;
    t.push_back(r("hit", {}, Target::AllBuffered, SenderRule::Any));
    t.push_back(r("set", {K::Int}, Target::AllBuffered, SenderRule::Any));
    t.push_back(r("say", {K::String}, Target::All, SenderRule::Any));
    t.push_back(r("others", {K::Int}, Target::Others, SenderRule::Any));
    t.push_back(r("to_master", {K::Int}, Target::MasterClient, SenderRule::Any));
    t.push_back(r("from_master", {}, Target::Others, SenderRule::Master));
    t.push_back(r("mine", {}, Target::All, SenderRule::Owner));
    CallRule score = r("score", {K::Int, K::Player}, Target::All, SenderRule::Owner);
    // The index, counted from 0, of the K::Player argument.
    score.sender_player_arg = 1;
    t.push_back(score);
    return t;
}

// The defaults fill in empty lists only, so a test's own call table replaces test_table() instead
// of adding to it. The clock functions hold `this`, so a Net must stay where it was constructed.
Net::Net(ServerSettings s) {
    if (s.calls.empty()) s.calls = test_table();
    if (s.shared_room_keys.empty()) s.shared_room_keys = {"Team1Score", "Team2Score"};
    net = std::make_unique<MemoryNetwork>([this] { return clock; }, 7);
    server = std::make_unique<Server>(s, [this] { return clock; }, *net);
    net->attach(server.get());
}

// Peers are held by pointer, so the returned reference and `raw` stay good when the vector grows.
Peer& Net::add(const std::string& nick) {
    auto p = std::make_unique<Peer>();
    Peer* raw = p.get();
    p->core = std::make_unique<Client>([this] { return clock; });
    // A copy, so later changes to `faults` do not reach this peer, even if it connects again.
    LinkFaults f = faults;
    p->core->set_transport([this, raw, f] {
        auto t = net->connect(f);
        raw->link = t.get();
        return t;
    });
    p->core->set_nickname(nick);
    peers.push_back(std::move(p));
    return *raw;
}

// Rounds to whole steps and makes at least one: 0.2 s is 20 steps, and 0 s is still one. Each step
// moves the clock first, then the network, the server and the clients, whose events are drained
// until next() has no more.
void Net::run(double seconds) {
    int steps = std::max(1, static_cast<int>(seconds / 0.01 + 0.5));
    for (int i = 0; i < steps; ++i) {
        clock += 0.01;
        net->pump();
        server->tick();
        for (auto& p : peers) {
            p->core->poll();
            while (p->core->next(p->events)) {}
        }
    }
}

Peer& Net::online(const std::string& nick, const std::string& version) {
    Peer& p = add(nick);
    p.core->connect(version);
    run();
    return p;
}

// `o` is used only when creating. The outcome is not checked here, so a test that depends on the
// room must look at the peer.
Peer& Net::in_room(const std::string& nick, const std::string& room, bool create, RoomOptions o) {
    Peer& p = online(nick);
    if (create) p.core->create_room(room, o);
    else p.core->join_room(room);
    run();
    return p;
}

// A reason that has no entry counts as 0.
uint64_t Net::refusals(const std::string& reason) const {
    auto& r = server->stats().refusals;
    auto it = r.find(reason);
    return it == r.end() ? 0 : it->second;
}

}  // namespace room_test
