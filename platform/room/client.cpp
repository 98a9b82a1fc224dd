/*
 * Runs the client side of a room connection as a state machine between a network link and a game.
 * Requests such as joining or calling encode a message and send it at once, while most of their
 * effects wait for the server's answer. Incoming traffic takes two steps: poll() drains the link
 * into an inbox and handles clock sync, then next() applies one inbox message to the state and the
 * room mirror and appends the resulting events. Both must be called regularly, since the welcome,
 * joins, departures and even a local disconnect take effect only when next() reaches them.
 */
#include "platform/room/client.h"

#include <algorithm>
#include <cmath>

namespace room {

namespace {
// Reasons carried in the number of a queued Bye; apply() uses them to choose the log line, the
// link cleanup and the final callback.
constexpr int kGoneServer = 0, kGoneLocal = 1, kGoneLink = 2;
constexpr double kPingEvery = 1.0;
}  // namespace

const char* state_name(State s) {
    switch (s) {
        case State::NeverConnected: return "never connected";
        case State::Connecting: return "connecting";
        case State::Initialising: return "initialising";
        case State::Connected: return "connected";
        case State::InLobby: return "in lobby";
        case State::Joining: return "joining";
        case State::InRoom: return "in room";
        case State::Disconnecting: return "disconnecting";
        case State::Disconnected: return "disconnected";
    }
    return "?";
}

// Linear search by actor number; null when the actor is not in the room. The pointer is good only
// until players changes.
const Player* RoomMirror::find(int32_t a) const {
    for (auto& p : players)
        if (p.actor == a) return &p;
    return nullptr;
}
Player* RoomMirror::find(int32_t a) {
    for (auto& p : players)
        if (p.actor == a) return &p;
    return nullptr;
}

Client::Client(std::function<double()> clock) : clock_(std::move(clock)) {}
// Closes the link without sending a Bye or producing events, unlike disconnect().
Client::~Client() {
    if (link_) link_->close();
}

// Joining counts as connected, so the join requests test for it separately to refuse a second
// request while one is pending.
bool Client::connected() const {
    return state_ == State::Connected || state_ == State::InLobby || state_ == State::Joining || state_ == State::InRoom;
}
bool Client::connecting() const { return state_ == State::Connecting || state_ == State::Initialising; }

// Without a link the message is dropped silently, so a true result from most request methods means
// accepted here, not delivered.
void Client::send(const Msg& m, bool reliable) {
    if (link_) link_->send(encode(m), reliable);
}
void Client::send_raw(std::vector<uint8_t> bytes, bool reliable) {
    if (link_) link_->send(std::move(bytes), reliable);
}

// Starts a connection and returns before it is up. False means no factory is set, the factory gave
// no link, or an earlier connection is still active or closing.
bool Client::connect(const std::string& game_version) {
    if (connected() || connecting() || state_ == State::Disconnecting || !make_) return false;
    version_ = game_version;
    // Messages left from an earlier connection must go, or an old Bye would end the new one.
    inbox_.clear();
    link_ = make_();
    if (!link_) return false;
    state_ = State::Connecting;
    welcomed_ = synced_ = false;
    return true;
}

// Queues the end of the connection instead of finishing it here: messages already in the inbox are
// applied first, and the callbacks come from next(). Until then the state is Disconnecting and
// connect() refuses.
void Client::disconnect() {
    if (!link_ || state_ == State::Disconnecting) return;
    Msg bye;
    bye.op = Op::Bye;
    send(bye);
    link_->close();
    state_ = State::Disconnecting;
    Msg local;
    local.op = Op::Bye;
    local.number = kGoneLocal;
    inbox_.push_back(local);
}

// The cleaned name is kept even when offline, because the Hello sent on connecting carries it.
void Client::set_nickname(std::string nick) {
    clean_text(nick, limits.max_nick);
    nick_ = nick;
    if (connected()) {
        Msg m;
        m.op = Op::SetNick;
        m.text = nick_;
        send(m);
    }
}

// True means only that the request went out; the outcome arrives later as Joined or JoinFailed. An
// oversized property returns false before anything is sent or the state changes.
bool Client::create_room(std::string name, const RoomOptions& o) {
    if (!connected() || state_ == State::Joining) return false;
    clean_text(name, limits.max_room_name);
    Msg m;
    m.op = Op::CreateRoom;
    m.text = name;
    m.number = o.max_players;
    m.number2 = o.player_ttl_ms;
    m.names = o.lobby_names;
    m.props = o.props;
    m.flag = o.open;
    m.flag2 = o.visible;
    for (auto& [k, v] : m.props)
        if (wire_size(v) > limits.max_prop_bytes) return false;
    send(m);
    state_ = State::Joining;
    return true;
}

bool Client::join_room(const std::string& name) {
    if (!connected() || state_ == State::Joining) return false;
    Msg m;
    m.op = Op::JoinRoom;
    m.text = name;
    send(m);
    state_ = State::Joining;
    return true;
}

bool Client::join_random() {
    if (!connected() || state_ == State::Joining) return false;
    Msg m;
    m.op = Op::JoinRandom;
    send(m);
    state_ = State::Joining;
    return true;
}

// The room stays in place until the server's Left message is applied, so callers are still in it
// when this returns.
bool Client::leave_room(bool keep_place) {
    if (!in_room()) return false;
    Msg m;
    m.op = Op::LeaveRoom;
    m.flag = keep_place;
    send(m);
    return true;
}

// Only the master may do this. The mirror takes the new scene at once, without waiting for the
// server.
bool Client::load_scene(const std::string& name) {
    if (!in_room() || room_.master != room_.local) return false;
    Msg m;
    m.op = Op::LoadScene;
    m.text = name;
    send(m);
    room_.scene = name;
    return true;
}

// Leaves the local properties untouched: they change when PropsChanged comes back, so a caller
// reading them right after this still sees the old values.
bool Client::set_room_props(Props p, Props expected) {
    if (!in_room()) return false;
    for (auto& [k, v] : p)
        if (wire_size(v) > limits.max_prop_bytes) return false;
    Msg m;
    m.op = Op::SetProps;
    // 0 addresses the room itself; any other number is the actor whose properties change.
    m.number = 0;
    m.props = std::move(p);
    m.expected = std::move(expected);
    send(m);
    return true;
}

bool Client::set_player_props(Props p, Props expected) {
    if (!in_room()) return false;
    for (auto& [k, v] : p)
        if (wire_size(v) > limits.max_prop_bytes) return false;
    Msg m;
    m.op = Op::SetProps;
    m.number = room_.local;
    m.props = std::move(p);
    m.expected = std::move(expected);
    send(m);
    return true;
}

bool Client::set_flags(bool open, bool visible) {
    if (!in_room() || room_.master != room_.local) return false;
    Msg m;
    m.op = Op::SetFlags;
    m.flag = open;
    m.flag2 = visible;
    send(m);
    room_.open = open;
    room_.visible = visible;
    return true;
}

// Local clock plus the offset learned from the server; 0.0 until a Welcome or Pong has set that
// offset.
double Client::server_time() const { return synced_ ? clock_() + offset_ : 0.0; }

// Gives out an id from the local actor's own block, so two actors cannot pick the same one. With
// actor 2 the first id is 2 * kViewBlock + 1. Ids still held in own_views_ are skipped; an empty
// ViewId comes back outside a room or when the whole block is taken.
ViewId Client::allocate_view() {
    if (!in_room()) return {};
    for (int tries = 0; tries < kViewBlock; ++tries) {
        uint32_t n = next_view_++;
        // Wraps to 1, not 0, so the numbers stay within 1 to kViewBlock - 1 and never run into the
        // next actor's block.
        if (next_view_ >= static_cast<uint32_t>(kViewBlock)) next_view_ = 1;
        ViewId v{0, static_cast<uint32_t>(room_.local) * kViewBlock + n};
        if (!own_views_.count(v)) {
            own_views_.insert(v);
            return v;
        }
    }
    return {};
}

void Client::release_view(ViewId v) { own_views_.erase(v); }

bool Client::send_instantiate(ViewId v, const std::string& tmpl, eng::Vec3 pos, eng::Quat rot, int group) {
    if (!in_room()) return false;
    Msg m;
    m.op = Op::Instantiate;
    m.view = v;
    m.text = tmpl;
    m.pos = pos;
    m.rot = rot;
    m.number = group;
    send(m);
    return true;
}

// Frees the id for reuse and forgets its stream counter, so a later object with the same id counts
// from 1 again. Receivers drop their counter when they apply the Destroy.
bool Client::send_destroy(ViewId v) {
    if (!in_room()) return false;
    Msg m;
    m.op = Op::Destroy;
    m.view = v;
    send(m);
    own_views_.erase(v);
    stream_seq_out_.erase(v);
    return true;
}

bool Client::send_call(ViewId v, const std::string& method, Target t, const Args& args) {
    if (!in_room()) return false;
    Msg m;
    m.op = Op::Call;
    m.view = v;
    m.text = method;
    m.number = static_cast<int32_t>(t);
    m.args = args;
    // Encoded here rather than through send(), because the limit applies to the whole packet and
    // its size is known only after encoding.
    auto bytes = encode(m);
    if (bytes.size() > limits.max_packet) return false;
    link_->send(std::move(bytes), true);
    return true;
}

// Sends one unreliable update. Packets may be lost or reordered, so each carries a per-view number
// starting at 1, by which the receiver discards old ones. The limit covers the summed size of the
// values, not the packet around them.
bool Client::send_stream(ViewId v, const Args& values) {
    if (!in_room() || values.empty()) return false;
    size_t n = 0;
    for (auto& a : values) n += wire_size(a);
    if (n > limits.max_stream) return false;
    Msg m;
    m.op = Op::Stream;
    m.view = v;
    m.number = ++stream_seq_out_[v];
    m.args = values;
    send(m, false);
    return true;
}

// Moves everything waiting on the link into the inbox. Room and player data are not touched here;
// only the link, the handshake state and the clock values change at once.
void Client::poll() {
    if (!link_) return;
    LinkEvent e;
    while (link_ && link_->poll(e)) {
        if (e.kind == LinkEvent::Connected) {
            // The handshake starts only once the link is up; the state then stays Initialising
            // until the Welcome is applied.
            if (state_ == State::Connecting) {
                state_ = State::Initialising;
                Msg h;
                h.op = Op::Hello;
                h.text = version_;
                h.text2 = nick_;
                send(h);
            }
            continue;
        }
        if (e.kind == LinkEvent::Disconnected) {
            // The loss is queued as a Bye behind the messages that arrived before it, so those are
            // still applied first.
            Msg g;
            g.op = Op::Bye;
            g.number = kGoneLink;
            g.text = "the connection was lost";
            inbox_.push_back(g);
            link_.reset();
            break;
        }
        Msg m;
        std::string reason;
        CodecLimits lim;
        // Incoming packets are decoded under their own bounds, 16,777,216 bytes and 32,768 items,
        // not under the client's limits member.
        lim.max_packet = 1 << 24;
        lim.max_items = 1 << 15;
        if (!decode(e.bytes, m, reason, lim)) {
            // An undecodable packet becomes a queued log entry and the connection goes on.
            Msg l;
            l.op = Op::Refused;
            l.text = "a bad packet from the server: " + reason;
            inbox_.push_back(l);
            continue;
        }
        // A Pong returns the local send time and adds the server's time, which is assumed to be
        // taken halfway through the round trip. Sent at 10.0, received at 10.2 with server time
        // 50.0: the ping is 200 ms and the offset 50.0 + 0.1 - 10.2 = 39.9, so server_time() gives
        // 50.1. It is handled here because waiting in the inbox would inflate the measured trip.
        if (m.op == Op::Pong) {
            double now = clock_();
            double rtt = std::max(0.0, now - m.time);
            ping_ms_ = static_cast<int>(std::lround(rtt * 1000));
            offset_ = m.time2 + rtt / 2 - now;
            synced_ = true;
            continue;
        }
        if (m.op == Op::Welcome) {
            // Time is known at once; the rest of the welcome is delivered in order.
            offset_ = m.time - clock_();
            synced_ = true;
        }
        // Overwrites whatever number the server sent, so its Bye cannot pass for a local
        // disconnect or a lost link.
        if (m.op == Op::Bye) m.number = kGoneServer;
        if (m.op == Op::Stream) {
            // Streams keep only the newest waiting update of each object.
            bool older = false;
            // At most one update per view waits, so the first match settles it. With 5 waiting, an
            // arriving 7 removes it and joins the back of the queue; with 7 waiting, an arriving 5
            // is dropped.
            for (auto it = inbox_.begin(); it != inbox_.end(); ++it)
                if (it->op == Op::Stream && it->view == m.view) {
                    if (it->number >= m.number) older = true;
                    else inbox_.erase(it);
                    break;
                }
            if (older) continue;
        }
        inbox_.push_back(std::move(m));
    }
    // welcomed_ is set by apply(), so pings begin only after next() has processed the Welcome, and
    // then at most once a second.
    if (link_ && welcomed_ && clock_() - last_ping_ >= kPingEvery) {
        last_ping_ = clock_();
        Msg p;
        p.op = Op::Ping;
        p.time = last_ping_;
        send(p);
    }
}

// Applies exactly one message, so the caller can handle its events before the next one changes the
// mirror. Events are appended to out without clearing it. True means a message was consumed, even
// if it gave no events; false means the inbox was empty.
bool Client::next(std::vector<ClientEvent>& out) {
    if (inbox_.empty()) return false;
    Msg m = std::move(inbox_.front());
    inbox_.pop_front();
    apply(m, out);
    return true;
}

namespace {
ClientEvent callback(std::string name, Args args = {}) {
    ClientEvent e;
    e.kind = ClientEvent::Callback;
    e.name = std::move(name);
    e.args = std::move(args);
    return e;
}
}  // namespace

// Common end of every connection. Inside a room, the game first hears that its objects go and that
// it left, then the failure or disconnect callback. A nonzero local actor is what marks being in a
// room, so this test must come before room_ is reset.
void Client::gone(std::vector<ClientEvent>& out, bool was_connecting, const std::string& why) {
    if (room_.local != 0) {
        ClientEvent d;
        d.kind = ClientEvent::DestroyOwnedBy;
        out.push_back(d);
        out.push_back(callback("OnLeftRoom"));
    }
    room_ = {};
    own_views_.clear();
    stream_seq_in_.clear();
    stream_seq_out_.clear();
    list_.clear();
    if (was_connecting) out.push_back(callback("OnFailedToConnectToQuillon", {std::string(why)}));
    else out.push_back(callback("OnDisconnectedFromQuillon"));
    state_ = State::Disconnected;
    welcomed_ = false;
    synced_ = false;
}

// Back on the master server (after the welcome or a leave): into the lobby, or tell the game.
void Client::on_master(std::vector<ClientEvent>& out) {
    // With auto join the game gets no OnConnectedToMaster; it hears OnJoinedLobby once the server
    // answers.
    if (auto_join_lobby) {
        Msg j;
        j.op = Op::JoinLobby;
        send(j);
    } else {
        out.push_back(callback("OnConnectedToMaster"));
    }
}

void Client::apply(Msg& m, std::vector<ClientEvent>& out) {
    switch (m.op) {
        case Op::Welcome: {
            if (state_ != State::Initialising) return;
            welcomed_ = true;
            state_ = State::Connected;
            out.push_back(callback("OnConnectedToQuillon"));
            on_master(out);
            return;
        }
        case Op::LobbyJoined:
            // An answer that arrives after a join has begun must not turn Joining back into
            // InLobby.
            if (state_ == State::Connected) {
                state_ = State::InLobby;
                out.push_back(callback("OnJoinedLobby"));
            }
            return;
        case Op::RoomList:
            // The list and counts are stored in any state, but the game is told only while in the
            // lobby.
            list_ = std::move(m.rooms);
            rooms_count_ = m.number;
            players_online_ = m.number2;
            players_outside_ = m.number3;
            if (state_ == State::InLobby) out.push_back(callback("OnReceivedRoomListUpdate"));
            return;
        case Op::JoinFailed: {
            if (state_ == State::Joining) state_ = welcomed_ && auto_join_lobby ? State::InLobby : State::Connected;
            const char* name = m.number == 1 ? "OnQuillonCreateRoomFailed"
                               : m.number == 2 ? "OnQuillonJoinRoomFailed"
                                               : "OnQuillonRandomJoinFailed";
            out.push_back(callback(name, {m.number2, m.text}));
            return;
        }
        case Op::Joined: {
            if (state_ == State::InRoom) {  // moved rooms: the old one is left first
                ClientEvent d;
                d.kind = ClientEvent::DestroyOwnedBy;
                out.push_back(d);
                out.push_back(callback("OnLeftRoom"));
            }
            room_ = {};
            room_.name = m.text;
            room_.scene = m.text2;
            room_.local = m.number;
            room_.master = m.number2;
            room_.max_players = m.number3;
            room_.open = m.flag2;
            room_.props = std::move(m.props);
            room_.lobby_names = std::move(m.names);
            for (auto& p : m.players) room_.players.push_back({p.actor, p.nick, std::move(p.props)});
            // View ids and stream counters belong to one room. An old incoming counter would make
            // fresh updates, which start at 1, look late.
            own_views_.clear();
            stream_seq_in_.clear();
            stream_seq_out_.clear();
            next_view_ = 1;
            state_ = State::InRoom;
            if (m.flag) out.push_back(callback("OnCreatedRoom"));
            out.push_back(callback("OnJoinedRoom"));
            if (!room_.scene.empty()) {
                // Comes after OnJoinedRoom, so the game knows it is in the room before it is asked
                // to load the scene.
                ClientEvent s;
                s.kind = ClientEvent::SyncScene;
                s.name = room_.scene;
                out.push_back(s);
            }
            return;
        }
        case Op::Left: {
            if (state_ != State::InRoom) return;
            ClientEvent d;
            d.kind = ClientEvent::DestroyOwnedBy;
            // The actor keeps its default here, unlike in PlayerLeft, which names the one whose
            // objects go.
            out.push_back(d);
            room_ = {};
            own_views_.clear();
            state_ = State::Connected;
            out.push_back(callback("OnLeftRoom"));
            on_master(out);
            return;
        }
        case Op::PlayerJoined:
            if (!in_room() || m.players.empty()) return;
            room_.players.push_back({m.players[0].actor, m.players[0].nick, std::move(m.players[0].props)});
            out.push_back(callback("OnQuillonPlayerConnected", {PlayerRef{m.players[0].actor}}));
            return;
        case Op::PlayerLeft: {
            if (!in_room()) return;
            // The new master is known before anyone hears of the departure.
            int32_t old_master = room_.master;
            room_.master = m.number2;
            // The player is already gone from the mirror when the callbacks run, so looking up the
            // departed actor finds nothing.
            std::erase_if(room_.players, [&](const Player& p) { return p.actor == m.number; });
            ClientEvent d;
            d.kind = ClientEvent::DestroyOwnedBy;
            d.actor = m.number;
            out.push_back(d);
            out.push_back(callback("OnQuillonPlayerDisconnected", {PlayerRef{m.number}}));
            if (old_master != room_.master) out.push_back(callback("OnMasterClientSwitched", {PlayerRef{room_.master}}));
            return;
        }
        case Op::PropsChanged: {
            if (!in_room()) return;
            Props* target = nullptr;
            if (m.number == 0) target = &room_.props;
            else if (Player* p = room_.find(m.number)) target = &p->props;
            if (!target) return;
            for (auto& [k, v] : m.props) {
                // An empty value means the key is deleted, not stored as empty.
                if (std::holds_alternative<std::monostate>(v)) target->erase(k);
                else (*target)[k] = v;
                // Counts confirmed changes made by the local actor, per target and key; a deletion
                // counts too.
                if (m.number2 == room_.local) ++room_.own_writes[{m.number, k}];
            }
            return;
        }
        case Op::NickChanged:
            if (Player* p = in_room() ? room_.find(m.number) : nullptr) p->nick = m.text;
            return;
        case Op::Call: {
            if (!in_room()) return;
            ClientEvent c;
            c.kind = ClientEvent::Call;
            c.actor = m.number;
            c.view = m.view;
            c.name = std::move(m.text);
            c.args = std::move(m.args);
            out.push_back(std::move(c));
            return;
        }
        case Op::Instantiate: {
            if (!in_room()) return;
            ClientEvent c;
            c.kind = ClientEvent::Instantiate;
            c.actor = m.number2;
            c.view = m.view;
            c.name = std::move(m.text);
            c.pos = m.pos;
            c.rot = m.rot;
            out.push_back(std::move(c));
            return;
        }
        case Op::Destroy: {
            if (!in_room()) return;
            // View ids can be reused. If the old object had reached 40, keeping that would reject
            // a new object's updates 1 to 40.
            stream_seq_in_.erase(m.view);
            ClientEvent c;
            c.kind = ClientEvent::Destroy;
            c.view = m.view;
            out.push_back(c);
            return;
        }
        case Op::Stream: {
            if (!in_room()) return;
            // A view not seen before starts at 0, so its first update, numbered 1, passes. poll()
            // compares only updates still waiting; this catches those older than one already
            // applied.
            int32_t& last = stream_seq_in_[m.view];
            if (m.number <= last) return;  // late: a newer one was read already
            last = m.number;
            ClientEvent c;
            c.kind = ClientEvent::Stream;
            c.actor = m.number2;
            c.view = m.view;
            c.args = std::move(m.args);
            out.push_back(std::move(c));
            return;
        }
        case Op::LoadScene: {
            if (!in_room()) return;
            room_.scene = m.text;
            ClientEvent s;
            s.kind = ClientEvent::SyncScene;
            s.name = m.text;
            out.push_back(s);
            return;
        }
        case Op::SetFlags:
            room_.open = m.flag;
            room_.visible = m.flag2;
            return;
        case Op::Refused: {
            ClientEvent l;
            l.kind = ClientEvent::Log;
            l.name = "room server refused a message: " + m.text;
            out.push_back(l);
            return;
        }
        case Op::Bye: {
            // A second Bye for the same connection, such as a link loss reported after a local
            // disconnect, ends here and raises no further callbacks.
            if (state_ == State::Disconnected || state_ == State::NeverConnected) return;
            // Ending before the Welcome counts as a failed connection, unless the game itself
            // disconnected; that is reported as an ordinary disconnect.
            bool was_connecting = !welcomed_ && m.number != kGoneLocal;
            if (m.number == kGoneServer && !m.text.empty()) {
                ClientEvent l;
                l.kind = ClientEvent::Log;
                l.name = "the room server closed the connection: " + m.text;
                out.push_back(l);
            }
            if (link_ && m.number != kGoneLocal) {
                link_->close();
                link_.reset();
            }
            if (m.number == kGoneLocal) link_.reset();
            gone(out, was_connecting, m.text.empty() ? "connection failed" : m.text);
            return;
        }
        default: return;
    }
}

}  // namespace room
