// The room service's client core: the connection's state, a mirror of the lobby and of the room
// (players in join order, master, properties, scene), and the ordered queue of what arrived. No
// engine: the engine binding (platform/room.h) turns its events into callbacks by name, objects and
// handler calls, and decides when to deliver them.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/room/protocol.h"
#include "platform/room/transport.h"

namespace room {

enum class State { NeverConnected, Connecting, Initialising, Connected, InLobby, Joining, InRoom, Disconnecting, Disconnected };
const char* state_name(State s);

struct RoomOptions {
    int max_players = 0;  // 0: the server's cap
    int player_ttl_ms = 0;  // 0: the server's default
    std::vector<std::string> lobby_names;
    Props props;
    bool open = true, visible = true;
};

struct Player {
    int32_t actor = 0;
    std::string nick;
    Props props;
};

struct RoomMirror {
    std::string name, scene;
    int32_t local = 0, master = 0, max_players = 0;
    bool open = true, visible = true;
    Props props;
    std::vector<std::string> lobby_names;
    std::vector<Player> players;  // join order
    // Changes this client made that the server accepted, per (actor, key), actor 0 for the room: a
    // write sent with expected values is known to have failed when the value moved and this did not.
    std::map<std::pair<int32_t, std::string>, uint32_t> own_writes;
    const Player* find(int32_t actor) const;
    Player* find(int32_t actor);
};

// What the binding acts on, in arrival order.
struct ClientEvent {
    enum Kind {
        Callback,        // name, args
        Instantiate,     // actor = owner, view, name = template, pos, rot
        Destroy,         // view
        DestroyOwnedBy,  // actor (0: every instantiated object, the room is left)
        Call,            // actor = sender, view, name = method, args
        Stream,          // actor = sender, view, args
        SyncScene,       // name
        Log,             // name = text
    } kind = Callback;
    std::string name;
    Args args;
    int32_t actor = 0;
    ViewId view;
    eng::Vec3 pos;
    eng::Quat rot;
};

struct ClientLimits {
    size_t max_nick = 24, max_room_name = 32, max_prop_bytes = 256, max_stream = 512, max_packet = 4096;
};

class Client {
public:
    explicit Client(std::function<double()> clock);
    ~Client();

    // How the client reaches a server: made anew by each connect.
    void set_transport(std::function<std::unique_ptr<ClientTransport>()> make) { make_ = std::move(make); }
    ClientLimits limits;

    bool connect(const std::string& game_version);
    void disconnect();
    State state() const { return state_; }
    bool connected() const;   // welcomed and not going
    bool connecting() const;  // connecting or initialising
    bool in_lobby() const { return state_ == State::InLobby; }
    bool in_room() const { return state_ == State::InRoom; }
    const std::string& game_version() const { return version_; }
    bool auto_join_lobby = true;

    void set_nickname(std::string nick);
    const std::string& nickname() const { return nick_; }

    // Lobby
    const std::vector<RoomInfo>& room_list() const { return list_; }
    int rooms_count() const { return rooms_count_; }
    int players_online() const { return players_online_; }
    int players_outside_rooms() const { return players_outside_; }

    // Rooms; false when the client is in no state to ask (logged).
    bool create_room(std::string name, const RoomOptions& o);
    bool join_room(const std::string& name);
    bool join_random();
    bool leave_room(bool keep_place = true);
    bool load_scene(const std::string& name);
    bool set_room_props(Props p, Props expected = {});
    bool set_player_props(Props p, Props expected = {});
    bool set_flags(bool open, bool visible);
    const RoomMirror* room() const { return in_room() ? &room_ : nullptr; }

    // Time and ping
    double server_time() const;
    int ping_ms() const { return ping_ms_; }

    // Networked objects and calls
    ViewId allocate_view();  // from the local player's block; invalid outside a room
    void release_view(ViewId v);
    bool send_instantiate(ViewId v, const std::string& tmpl, eng::Vec3 pos, eng::Quat rot, int group);
    bool send_destroy(ViewId v);
    bool send_call(ViewId v, const std::string& method, Target t, const Args& args);
    bool send_stream(ViewId v, const Args& values);
    // Raw packets, for tests that play a hostile client.
    void send_raw(std::vector<uint8_t> bytes, bool reliable = true);

    // Reads the transport, keeps the clock in step and queues what arrived (call every frame).
    void poll();
    // Applies the next queued message to the mirror and gives what it means; false when none waits.
    bool next(std::vector<ClientEvent>& out);
    size_t waiting() const { return inbox_.size(); }

private:
    void send(const Msg& m, bool reliable = true);
    void apply(Msg& m, std::vector<ClientEvent>& out);
    void on_master(std::vector<ClientEvent>& out);
    void gone(std::vector<ClientEvent>& out, bool was_connecting, const std::string& why);
    std::function<double()> clock_;
    std::function<std::unique_ptr<ClientTransport>()> make_;
    std::unique_ptr<ClientTransport> link_;
    State state_ = State::NeverConnected;
    std::string version_, nick_;
    std::vector<RoomInfo> list_;
    int rooms_count_ = 0, players_online_ = 0, players_outside_ = 0;
    RoomMirror room_;
    std::deque<Msg> inbox_;
    double offset_ = 0, last_ping_ = -1e9;
    bool synced_ = false;
    int ping_ms_ = 0;
    uint32_t next_view_ = 1;
    std::set<ViewId> own_views_;
    std::map<ViewId, int32_t> stream_seq_in_, stream_seq_out_;
    bool welcomed_ = false;
};

}  // namespace room
