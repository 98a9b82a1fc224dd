// The room server's core: connections, lobbies per game version, rooms with their players, master,
// properties, scene, networked objects and buffer. No transport and no clock of its own: a transport
// feeds it packets and carries what it sends; the clock is injected. One thread.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/room/protocol.h"

namespace room {

using ConnId = uint32_t;

// Who may send a call.
enum class SenderRule : uint8_t { Any, Owner, Master };

// One remote call the server lets through: its method, argument kinds in order, the one target it may
// go to, who may send it, and its limits. The game hands the table over; calls not in it are refused.
struct CallRule {
    std::string method;
    std::vector<WireKind> args;
    Target target = Target::All;
    SenderRule sender = SenderRule::Any;
    int sender_player_arg = -1;        // a player argument that must name the sender
    size_t max_string = 64;            // characters of each string argument
    bool non_negative_floats = false;  // float arguments must be >= 0
    bool object_arg_own_or_scene = false;  // an object argument names the sender's or a scene object
    std::vector<std::string> string_choices;  // when set, the first string argument is one of these
};

struct ServerSettings {
    size_t max_nick = 24, max_room_name = 32, max_string = 64, max_prop_bytes = 256;
    size_t max_packet = 4096, max_stream = 512;
    int max_objects_per_player = 64;
    size_t max_buffer_per_room = 1024;
    int max_players_cap = 64;       // a room's maximum; 0 asks for this
    int default_ttl_ms = 10000;     // player time-to-live of rooms that give none
    double handshake_timeout = 5;   // seconds to say hello
    double idle_timeout = 30;       // seconds of silence outside rooms
    double rate_per_second = 240, rate_burst = 480;  // packets
    int strikes_to_cut = 16;        // refusals before a connection is cut off
    std::vector<CallRule> calls;
    std::vector<std::string> shared_room_keys;  // room properties any member may write after creation
};

struct ServerStats {
    int rooms = 0, players = 0, connections = 0;
    uint64_t bytes_in = 0, bytes_out = 0, packets_in = 0, packets_out = 0;
    std::map<std::string, uint64_t> refusals;  // by reason
    uint64_t offenders = 0;                   // connections cut off
    std::string text() const;                 // one line for logs
};

// What the server sends through; the transport implements it.
class ServerLink {
public:
    virtual ~ServerLink() = default;
    virtual void send(ConnId c, std::vector<uint8_t> bytes, bool reliable) = 0;
    virtual void close(ConnId c) = 0;  // the transport drops the connection
};

class Server {
public:
    Server(ServerSettings s, std::function<double()> clock, ServerLink& link);
    ~Server();

    void connected(ConnId c);
    void received(ConnId c, std::span<const uint8_t> bytes);
    void disconnected(ConnId c);  // the transport lost it; a player in a room keeps its place for the TTL
    void tick();                  // timeouts, lobby lists; call often (every frame or few ms)

    const ServerStats& stats() const;
    const ServerSettings& settings() const;
    double now() const;

    // Looking in, for tests and the invariant checks.
    struct PlayerState {
        int32_t actor;
        std::string nick;
        Props props;
        bool connected;
    };
    struct RoomState {
        std::string version, name, scene;
        int32_t master = 0, max_players = 0;
        bool open = true, visible = true;
        Props props;
        std::vector<PlayerState> players;  // join order
        std::map<ViewId, int32_t> views;  // instantiated objects and owners
        size_t buffered = 0;
    };
    std::vector<RoomState> rooms() const;
    bool connection_open(ConnId c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace room
