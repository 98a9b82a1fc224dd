// Many client cores on one server core over the in-memory transport, on a stepped clock.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/room/client.h"
#include "platform/room/server.h"
#include "platform/room/transport.h"

namespace room_test {

using namespace room;

struct Peer {
    std::unique_ptr<Client> core;
    std::vector<ClientEvent> events;  // everything delivered, in order
    ClientTransport* link = nullptr;
    std::vector<std::string> names() const;  // callback names and kinds, "Call doSkore", "Stream", ...
    std::vector<std::string> calls() const;  // "method(args) from #n"
    size_t count(const std::string& name) const;
    void clear() { events.clear(); }
};

// A small call table for the platform's own tests.
std::vector<CallRule> test_table();

struct Net {
    double clock = 0;
    std::unique_ptr<MemoryNetwork> net;
    std::unique_ptr<Server> server;
    std::vector<std::unique_ptr<Peer>> peers;
    LinkFaults faults;  // for peers made after it is set

    explicit Net(ServerSettings s = {});
    Peer& add(const std::string& nick = "p");
    // Advances the clock in 10 ms steps for `seconds`, pumping, ticking and delivering everything.
    void run(double seconds = 0.2);
    // A connected peer in the lobby of `version`.
    Peer& online(const std::string& nick, const std::string& version = "0.9");
    Peer& in_room(const std::string& nick, const std::string& room, bool create, RoomOptions o = {});
    uint64_t refusals(const std::string& reason) const;
};

}  // namespace room_test
