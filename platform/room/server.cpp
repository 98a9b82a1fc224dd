/*
 * Keeps the rooms and connections of the game server and decides what a client message may do.
 * received() charges the rate budget, decodes the packet and passes it to Impl::handle, which
 * either applies and relays it or refuses it; refusals add strikes until the connection is cut
 * off. Connections and players refer to each other by key and number, and enter, remove_player and
 * drop_conn keep both sides in step. tick() has to run regularly, since timeouts and lobby lists
 * are handled only there. Nothing here locks, so calls must come one at a time.
 */
#include "platform/room/server.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace room {

namespace {

constexpr int kFailCreate = 1, kFailJoin = 2, kFailRandom = 3;
// Failure codes carried to the game (cause[0]).
constexpr int kCodeNoRoom = 1, kCodeFull = 2, kCodeClosed = 3, kCodeNoOpenRoom = 4, kCodeNameTaken = 5,
              kCodeBadName = 6;

// Keys, methods, templates and scene names: printable UTF-8, no cleaning needed.
bool good_identifier(const std::string& s, size_t max) {
    // A UTF-8 code point takes at most 4 bytes, so max * 4 turns away oversized input before any
    // further work: with max 64, anything above 256 bytes. Names are never repaired, since a
    // cleaned name could match a different key; if cleaning a copy would change it, or cut it to
    // max, the name is refused.
    if (s.empty() || s.size() > max * 4 || !valid_utf8(s)) return false;
    std::string t = s;
    return !clean_text(t, max);
}

}  // namespace

std::string ServerStats::text() const {
    std::string s = "rooms " + std::to_string(rooms) + ", players " + std::to_string(players) + ", connections " +
                    std::to_string(connections) + ", bytes in " + std::to_string(bytes_in) + ", bytes out " +
                    std::to_string(bytes_out) + ", offenders " + std::to_string(offenders) + ", refusals";
    if (refusals.empty()) s += " none";
    bool first = true;
    for (auto& [r, n] : refusals) {
        // The reasons follow the word "refusals" after a space and each other after a comma, for
        // example "refusals unknown view 3, no handshake 1".
        s += (first ? " " : ", ") + r + " " + std::to_string(n);
        first = false;
    }
    return s;
}

struct Server::Impl {
    ServerSettings set;
    std::function<double()> clock;
    // Held by reference, so the link has to outlive the server.
    ServerLink& link;
    ServerStats stats;

    struct Conn {
        ConnId id = 0;
        bool hello = false, in_lobby = false, open = true;
        std::string version, nick;
        double opened = 0, last = 0, tokens = 0;
        int strikes = 0;
        std::string room;  // key of the room it is in, or empty
        int32_t actor = 0;
    };
    struct Player {
        int32_t actor = 0;
        // Kept beside Conn::actor as the other half of the link between a player and its
        // connection. With 0 here the player still holds its place, its objects and its share of
        // the room's maximum until tick() removes it.
        ConnId conn = 0;  // 0 once the transport lost it
        std::string nick;
        Props props;
        double last = 0;
        int objects = 0;
    };
    struct Buffered {
        ViewId view;
        Msg msg;  // as sent to joiners (Instantiate or Call)
    };
    struct Room {
        std::string key, version, name, scene;
        // Creation order across the server, used by JoinRandom to prefer the oldest room.
        uint64_t seq = 0;
        // next_actor only goes up, so a number is not reused within a room. Object id blocks are
        // derived from the number, and a late message about a departed player cannot be taken for
        // a newcomer.
        int32_t max = 0, master = 0, next_actor = 1, ttl_ms = 0;
        bool open = true, visible = true;
        Props props;
        std::vector<std::string> lobby_names;
        std::vector<Player> players;
        // Maps instantiated objects to their owner's actor number. Scene objects are never
        // entered; view_known and owner_of handle them by their scene key.
        std::map<ViewId, int32_t> views;
        // What a newcomer has to be told to catch up, in sending order: instantiations and
        // AllBuffered calls. Entries go when their object goes or when another scene is loaded.
        std::vector<Buffered> buffer;
        Player* find(int32_t a) {
            for (auto& p : players)
                if (p.actor == a) return &p;
            return nullptr;
        }
    };
    std::map<ConnId, Conn> conns;
    std::map<std::string, Room> rooms;  // by version + '\n' + name
    std::map<std::string, bool> lobby_dirty;  // by version
    uint64_t room_seq = 0;

    Impl(ServerSettings s, std::function<double()> c, ServerLink& l) : set(std::move(s)), clock(std::move(c)), link(l) {}

    double now() const { return clock(); }

    void send(ConnId c, const Msg& m, bool reliable = true) { send_bytes(c, encode(m), reliable); }
    void send_bytes(ConnId c, std::vector<uint8_t> bytes, bool reliable) {
        auto it = conns.find(c);
        // A closed connection is skipped before the counters, so bytes_out and packets_out cover
        // only what was handed to the link.
        if (it == conns.end() || !it->second.open) return;
        stats.bytes_out += bytes.size();
        ++stats.packets_out;
        link.send(c, std::move(bytes), reliable);
    }
    // Encoded once for everyone.
    void send_room(Room& r, const Msg& m, int32_t except = 0, bool reliable = true) {
        std::vector<uint8_t> bytes = encode(m);
        for (auto& p : r.players)
            if (p.actor != except && p.conn) send_bytes(p.conn, bytes, reliable);
    }

    void count(const std::string& reason) { ++stats.refusals[reason]; }

    // A refused message: counted, answered (a few times), and a strike towards being cut off.
    void refuse(Conn& c, const std::string& reason, int weight = 1) {
        count(reason);
        if (c.strikes < 4) {
            Msg m;
            m.op = Op::Refused;
            m.text = reason;
            send(c.id, m);
        }
        c.strikes += weight;
        if (c.strikes >= set.strikes_to_cut) cut_off(c, "too many refused messages");
    }

    void cut_off(Conn& c, const std::string& reason) {
        if (!c.open) return;
        ++stats.offenders;
        Msg m;
        m.op = Op::Bye;
        m.text = reason;
        // The Bye has to go out before drop_conn, which closes the connection to further sends.
        send(c.id, m);
        drop_conn(c.id, true);
    }

    // The connection goes: its player leaves at once when `leave_now`, else keeps its place.
    void drop_conn(ConnId id, bool leave_now) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        Conn& c = it->second;
        bool was_open = c.open;
        // Closed first, so the PlayerLeft broadcast and anything else sent below cannot reach this
        // connection.
        c.open = false;
        if (!c.room.empty()) {
            auto rit = rooms.find(c.room);
            if (rit != rooms.end()) {
                // remove_player may erase the whole room, so rit must not be used after this.
                if (leave_now) remove_player(rit->second, c.actor);
                else if (Player* p = rit->second.find(c.actor)) p->conn = 0;
            }
        }
        if (c.in_lobby || c.hello) lobby_dirty[c.version] = true;
        conns.erase(it);
        // The link is closed last, when the entry is already gone, so a disconnected() call coming
        // back for this id finds nothing to do. It is skipped when the link itself reported the
        // loss, because disconnected() clears open beforehand.
        if (was_open) link.close(id);
    }

    // Takes the player out of the room and clears the room fields of its connection, which itself
    // stays open. The leaver is not messaged here, and the room is erased when the last player
    // goes, so r may be dangling on return.
    void remove_player(Room& r, int32_t actor) {
        auto pit = std::find_if(r.players.begin(), r.players.end(), [&](const Player& p) { return p.actor == actor; });
        if (pit == r.players.end()) return;
        ConnId conn = pit->conn;
        r.players.erase(pit);
        if (conn)
            if (auto cit = conns.find(conn); cit != conns.end() && cit->second.room == r.key) {
                cit->second.room.clear();
                cit->second.actor = 0;
            }
        // Its objects go, with their cached instantiation and the buffered calls on them.
        for (auto it = r.views.begin(); it != r.views.end();)
            if (it->second == actor) {
                // Copied because the map entry is erased while the id is still needed. Only
                // entries on the leaver's own objects go; its buffered calls on scene objects stay
                // for later joiners.
                ViewId v = it->first;
                std::erase_if(r.buffer, [&](const Buffered& b) { return b.view == v; });
                it = r.views.erase(it);
            } else {
                ++it;
            }
        lobby_dirty[r.version] = true;
        if (r.players.empty()) {
            // Copied because r.key is destroyed together with the room being erased.
            std::string key = r.key;
            rooms.erase(key);
            return;
        }
        if (r.master == actor) {
            // The lowest remaining actor number takes over: if 1 leaves a room of 1, 3 and 2, the
            // master becomes 2. This has to come before the message below, which tells clients who
            // the master is now.
            r.master = r.players.front().actor;
            for (auto& p : r.players) r.master = std::min(r.master, p.actor);
        }
        Msg m;
        m.op = Op::PlayerLeft;
        m.number = actor;
        m.number2 = r.master;
        send_room(r, m);
    }

    Room* room_of(Conn& c) {
        if (c.room.empty()) return nullptr;
        auto it = rooms.find(c.room);
        return it == rooms.end() ? nullptr : &it->second;
    }

    // Cleans the strings inside property values and checks the sizes; false refuses the set.
    bool check_props(Conn& c, Props& props) {
        for (auto& [k, v] : props) {
            if (!good_identifier(k, set.max_string)) { refuse(c, "bad property key"); return false; }
            if (auto* s = std::get_if<std::string>(&v)) clean_text(*s, set.max_prop_bytes);
            if (wire_size(v) > set.max_prop_bytes) { refuse(c, "property value too large"); return false; }
        }
        return true;
    }

    static void merge(Props& into, const Props& changes) {
        for (auto& [k, v] : changes) {
            if (std::holds_alternative<std::monostate>(v)) into.erase(k);
            else into[k] = v;
        }
    }

    // The condition of a compare-and-set. An absent expected value demands that the key is
    // missing, so of two players claiming a free key that way only the first succeeds. An empty
    // expected set matches anything.
    static bool matches(const Props& have, const Props& expected) {
        for (auto& [k, v] : expected) {
            auto it = have.find(k);
            if (std::holds_alternative<std::monostate>(v)) {
                if (it != have.end()) return false;
            } else if (it == have.end() || !wire_equal(it->second, v)) {
                return false;
            }
        }
        return true;
    }

    // Called after the newcomer has been added, so the player list includes the newcomer itself.
    Msg joined_msg(Room& r, int32_t actor, bool created) {
        Msg m;
        m.op = Op::Joined;
        m.text = r.name;
        m.text2 = r.scene;
        m.number = actor;
        m.number2 = r.master;
        m.number3 = r.max;
        m.flag = created;
        m.flag2 = r.open;
        m.props = r.props;
        m.names = r.lobby_names;
        for (auto& p : r.players) m.players.push_back({p.actor, p.nick, p.props});
        return m;
    }

    // An ordinary failure, such as a full room, is answered without a strike, unlike refuse().
    void fail_join(Conn& c, int what, int code, const std::string& text) {
        Msg m;
        m.op = Op::JoinFailed;
        m.number = what;
        m.number2 = code;
        m.text = text;
        send(c.id, m);
    }

    // The caller has already checked that the room has space and that c is in no room. The push
    // into players can move the vector, so Player pointers into this room taken earlier are
    // invalid afterwards.
    void enter(Conn& c, Room& r, bool created) {
        Player p;
        p.actor = r.next_actor++;
        p.conn = c.id;
        p.nick = c.nick;
        p.last = now();
        r.players.push_back(p);
        if (created) r.master = p.actor;
        c.room = r.key;
        c.actor = p.actor;
        // Lobby lists stop here, and the client has to send JoinLobby again after leaving to get
        // more of them.
        c.in_lobby = false;
        send(c.id, joined_msg(r, p.actor, created));
        // The buffer replays in sending order before anything live.
        for (auto& b : r.buffer) send(c.id, b.msg);
        Msg j;
        j.op = Op::PlayerJoined;
        j.players.push_back({p.actor, p.nick, p.props});
        // Sent after the newcomer has its Joined and the buffer; the newcomer is left out because
        // Joined already lists it.
        send_room(r, j, p.actor);
        lobby_dirty[r.version] = true;
    }

    // Also clears the fields when the room or player could not be found, so c is outside any room
    // on return. The room may have been erased with its last player.
    void leave_current(Conn& c) {
        if (Room* r = room_of(c)) remove_player(*r, c.actor);
        c.room.clear();
        c.actor = 0;
    }

    // With replace_equal an earlier call with the same view, method and arguments is dropped and
    // the new one goes to the end, so repeating a call three times leaves one entry. The sender is
    // not compared, so an equal call from another player replaces it too.
    void add_buffered(Conn& c, Room& r, ViewId view, const Msg& m, bool replace_equal) {
        if (replace_equal)
            std::erase_if(r.buffer, [&](const Buffered& b) {
                if (b.view != view || b.msg.op != Op::Call || b.msg.text != m.text || b.msg.args.size() != m.args.size())
                    return false;
                for (size_t i = 0; i < m.args.size(); ++i)
                    if (!wire_equal(b.msg.args[i], m.args[i])) return false;
                return true;
            });
        (void)c;
        r.buffer.push_back({view, m});
    }

    bool view_known(Room& r, ViewId v) const {
        if (!v.valid()) return false;
        // A scene object counts as known when its key is that of the scene loaded now. Its number
        // is not checked against the scene's contents, which the server does not hold.
        if (v.scene != 0) return !r.scene.empty() && v.scene == scene_key(r.scene);
        return r.views.count(v) > 0;
    }
    // Returns 0 for scene objects, which no player owns, and -1 for unknown ones. Neither can
    // equal an actor number, as those start at 1.
    int32_t owner_of(Room& r, ViewId v) const {
        if (v.scene != 0) return 0;
        auto it = r.views.find(v);
        return it == r.views.end() ? -1 : it->second;
    }

    // Checks a call against its entry in set.calls, then relays it. Everything is checked before
    // anything is sent or buffered, so a refused call leaves the room as it was.
    void on_call(Conn& c, Room& r, Msg& m) {
        const CallRule* rule = nullptr;
        for (auto& x : set.calls)
            if (x.method == m.text) rule = &x;
        if (!rule) return refuse(c, "call not in the table");
        // The range is checked before the cast so that only real Target values get through, and
        // the client's choice has to agree with the table.
        if (m.number < 0 || m.number > 3 || static_cast<Target>(m.number) != rule->target)
            return refuse(c, "call to a wrong target");
        if (!view_known(r, m.view)) return refuse(c, "unknown view");
        int32_t owner = owner_of(r, m.view);
        // Scene objects have owner 0, so a rule with SenderRule::Owner never lets a call on them
        // through.
        if (rule->sender == SenderRule::Owner && owner != c.actor) return refuse(c, "call not allowed for sender");
        if (rule->sender == SenderRule::Master && r.master != c.actor) return refuse(c, "call not allowed for sender");
        if (m.args.size() != rule->args.size()) return refuse(c, "bad call arguments");
        for (size_t i = 0; i < m.args.size(); ++i) {
            Wire& a = m.args[i];
            if (kind_of(a) != rule->args[i]) return refuse(c, "bad call arguments");
            if (auto* s = std::get_if<std::string>(&a)) {
                std::string t = *s;
                // The limit is the string's own byte length, which its code points cannot exceed,
                // so cleaning does not shorten it to fit. An overlong string is then refused below
                // instead of being cut silently.
                clean_text(t, s->size());
                size_t chars = 0;
                // Counts code points by skipping UTF-8 continuation bytes, those of the form
                // 10xxxxxx: "é" is the bytes C3 A9 and counts as 1.
                for (unsigned char ch : t) chars += (ch & 0xc0) != 0x80;
                if (chars > rule->max_string) return refuse(c, "string argument too long");
                *s = std::move(t);
                bool first_string = true;
                // string_choices applies only to the first string argument; later strings are held
                // to the length limit alone.
                for (size_t k = 0; k < i; ++k) first_string = first_string && kind_of(m.args[k]) != WireKind::String;
                if (first_string && !rule->string_choices.empty() &&
                    std::find(rule->string_choices.begin(), rule->string_choices.end(), *s) == rule->string_choices.end())
                    return refuse(c, "bad call arguments");
            }
            // Written as !(x >= 0) so that NaN is refused as well; -0.0 passes.
            if (auto* f = std::get_if<float>(&a); f && rule->non_negative_floats && !(*f >= 0))
                return refuse(c, "bad call arguments");
            if (auto* p = std::get_if<PlayerRef>(&a)) {
                if (static_cast<int>(i) == rule->sender_player_arg && p->actor != c.actor)
                    return refuse(c, "player argument is not the sender");
                // Actor 0 means nobody and is allowed; any other number has to belong to a player
                // of this room.
                if (!r.find(p->actor) && p->actor != 0) return refuse(c, "bad call arguments");
            }
            if (auto* v = std::get_if<ViewId>(&a); v && rule->object_arg_own_or_scene) {
                if (!view_known(r, *v)) return refuse(c, "unknown view");
                if (v->scene == 0 && owner_of(r, *v) != c.actor) return refuse(c, "call not allowed for sender");
            }
        }
        Target t = rule->target;
        if (t == Target::AllBuffered && r.buffer.size() >= set.max_buffer_per_room) return refuse(c, "room buffer full");
        Msg out;
        out.op = Op::Call;
        out.view = m.view;
        out.text = m.text;
        // The sender's number comes from the connection, not from the message, so a client cannot
        // speak for another player.
        out.number = c.actor;
        out.args = std::move(m.args);
        switch (t) {
            case Target::All:
            // Neither target sends the call back to its sender; here All and Others relay the same
            // way.
            case Target::Others: send_room(r, out, c.actor); break;
            case Target::MasterClient:
                // A master calling itself gets nothing back, and a call to a master whose
                // connection is gone is dropped.
                if (r.master != c.actor)
                    if (Player* p = r.find(r.master); p && p->conn) send(p->conn, out);
                break;
            case Target::AllBuffered:
                send_room(r, out, c.actor);
                add_buffered(c, r, out.view, out, true);
                break;
        }
    }

    void handle(Conn& c, Msg& m) {
        if (!c.hello) {
            // The weight of 4 brings a client that skips the handshake to the cut-off sooner. It
            // also uses up the answered refusals, so only the first such message gets a reply.
            if (m.op != Op::Hello) return refuse(c, "no handshake", 4);
            c.hello = true;
            c.version = m.text;
            if (!good_identifier(c.version, set.max_string)) {
                count("bad game version");
                return cut_off(c, "bad game version");
            }
            c.nick = m.text2;
            clean_text(c.nick, set.max_nick);
            Msg w;
            w.op = Op::Welcome;
            w.number = static_cast<int32_t>(c.id);
            w.time = now();
            send(c.id, w);
            lobby_dirty[c.version] = true;
            return;
        }
        // Null when the client is in no room. The first switch handles operations that work
        // without one; those after it need both r and me.
        Room* r = room_of(c);
        switch (m.op) {
            case Op::Hello: return refuse(c, "second handshake");
            case Op::Ping: {
                Msg p;
                p.op = Op::Pong;
                p.time = m.time;
                p.time2 = now();
                send(c.id, p);
                return;
            }
            // A deliberate goodbye gives up the place at once, whereas a lost connection keeps it
            // for the room's time-to-live.
            case Op::Bye: return drop_conn(c.id, true);
            case Op::JoinLobby: {
                c.in_lobby = true;
                Msg j;
                j.op = Op::LobbyJoined;
                send(c.id, j);
                send(c.id, room_list(c.version));
                return;
            }
            case Op::SetNick: {
                clean_text(m.text, set.max_nick);
                c.nick = m.text;
                if (r)
                    if (Player* p = r->find(c.actor)) {
                        p->nick = m.text;
                        Msg n;
                        n.op = Op::NickChanged;
                        n.number = c.actor;
                        n.text = m.text;
                        send_room(*r, n);
                    }
                return;
            }
            case Op::CreateRoom: {
                if (r) leave_current(c);
                clean_text(m.text, set.max_room_name);
                if (m.text.empty()) return fail_join(c, kFailCreate, kCodeBadName, "a room needs a name");
                // The version is part of the key, so "1.2" and "1.3" can each have a room named
                // "Arena". A version holding a control character fails the handshake, so the first
                // newline is always the separator.
                std::string key = c.version + "\n" + m.text;
                if (rooms.count(key)) return fail_join(c, kFailCreate, kCodeNameTaken, "a room of that name exists");
                if (!check_props(c, m.props)) return;
                if (m.names.size() > 16) return refuse(c, "too many lobby-visible names");
                for (auto& n : m.names)
                    if (!good_identifier(n, set.max_string)) return refuse(c, "bad property key");
                // The entry is created only once every check has passed, so a failed request
                // leaves no empty room behind.
                Room& nr = rooms[key];
                nr.key = key;
                nr.version = c.version;
                nr.name = m.text;
                nr.seq = ++room_seq;
                nr.max = m.number <= 0 ? set.max_players_cap : std::min(m.number, set.max_players_cap);
                // Zero or less takes the default and anything longer is capped at 600000 ms, ten
                // minutes: 5000 stays 5000, 900000 becomes 600000.
                nr.ttl_ms = m.number2 <= 0 ? set.default_ttl_ms : std::min(m.number2, 600000);
                nr.open = m.flag;
                nr.visible = m.flag2;
                merge(nr.props, m.props);
                nr.lobby_names = m.names;
                return enter(c, nr, true);
            }
            case Op::JoinRoom: {
                auto it = rooms.find(c.version + "\n" + m.text);
                if (it == rooms.end()) return fail_join(c, kFailJoin, kCodeNoRoom, "no room of that name");
                Room& jr = it->second;
                if (r == &jr) return fail_join(c, kFailJoin, kCodeNoRoom, "already in that room");
                if (!jr.open) return fail_join(c, kFailJoin, kCodeClosed, "the room is closed");
                if (static_cast<int>(jr.players.size()) >= jr.max) return fail_join(c, kFailJoin, kCodeFull, "the room is full");
                // Done only after the checks, so a failed join leaves the client where it was.
                // Leaving may erase the old room, but jr stays valid because std::map keeps its
                // other elements in place.
                if (r) leave_current(c);
                return enter(c, jr, false);
            }
            case Op::JoinRandom: {
                Room* best = nullptr;
                for (auto& [k, x] : rooms)
                    if (&x != r && x.version == c.version && x.open && x.visible &&
                        static_cast<int>(x.players.size()) < x.max && (!best || x.seq < best->seq))
                        best = &x;
                if (!best) return fail_join(c, kFailRandom, kCodeNoOpenRoom, "no open room");
                if (r) leave_current(c);
                return enter(c, *best, false);
            }
            default: break;
        }
        if (!r) return refuse(c, "not in a room");
        Player* me = r->find(c.actor);
        if (!me) return refuse(c, "not in a room");
        switch (m.op) {
            case Op::LeaveRoom: {
                leave_current(c);
                Msg l;
                l.op = Op::Left;
                send(c.id, l);
                return;
            }
            case Op::SetProps: {
                bool room_props = m.number == 0;
                if (!room_props && m.number != c.actor) return refuse(c, "properties of another player");
                // Anyone but the master may change only the keys in shared_room_keys, and a single
                // other key refuses the whole set.
                if (room_props && r->master != c.actor)
                    for (auto& [k, v] : m.props)
                        if (std::find(set.shared_room_keys.begin(), set.shared_room_keys.end(), k) ==
                            set.shared_room_keys.end())
                            return refuse(c, "room properties from a non-master");
                if (!check_props(c, m.props)) return;
                Props& target = room_props ? r->props : me->props;
                // Losing the race is no offence: it is counted, but the client gets no strike and
                // no reply. It can tell only from the missing PropsChanged, which on success goes
                // to the sender too.
                if (!matches(target, m.expected)) {
                    count("expected values differ");
                    return;
                }
                merge(target, m.props);
                Msg p;
                p.op = Op::PropsChanged;
                p.number = m.number;
                p.number2 = c.actor;
                p.props = std::move(m.props);
                send_room(*r, p);
                if (room_props) lobby_dirty[r->version] = true;
                return;
            }
            case Op::Call: return on_call(c, *r, m);
            case Op::Instantiate: {
                // Each actor has its own block of ids, so clients can pick ids without asking.
                // Actor 2 may use 2001 to 2999; 2000 is refused because its remainder is 0.
                if (m.view.scene != 0 || static_cast<int64_t>(m.view.number) / kViewBlock != c.actor ||
                    m.view.number % kViewBlock == 0)
                    return refuse(c, "object id outside the sender's block");
                if (r->views.count(m.view)) return refuse(c, "object id in use");
                if (!good_identifier(m.text, set.max_string)) return refuse(c, "bad template name");
                if (me->objects >= set.max_objects_per_player) return refuse(c, "too many objects");
                if (r->buffer.size() >= set.max_buffer_per_room) return refuse(c, "room buffer full");
                ++me->objects;
                r->views[m.view] = c.actor;
                // Overwrites whatever the client put there, since receivers read the owner from
                // this field.
                m.number2 = c.actor;
                m.args.clear();
                send_room(*r, m, c.actor);
                add_buffered(c, *r, m.view, m, false);
                return;
            }
            case Op::Destroy: {
                auto it = r->views.find(m.view);
                if (it == r->views.end()) return refuse(c, "unknown view");
                if (it->second != c.actor) return refuse(c, "destruction by a non-owner");
                r->views.erase(it);
                --me->objects;
                // Without this, later joiners would be sent an object that no longer exists, along
                // with the calls made on it.
                std::erase_if(r->buffer, [&](const Buffered& b) { return b.view == m.view; });
                send_room(*r, m, c.actor);
                return;
            }
            case Op::Stream: {
                if (!view_known(*r, m.view)) return refuse(c, "unknown view");
                int32_t owner = owner_of(*r, m.view);
                // Scene objects have no owner, so the master streams them.
                if (owner != c.actor && !(owner == 0 && r->master == c.actor)) return refuse(c, "stream from a non-owner");
                size_t bytes = 0;
                for (auto& a : m.args) bytes += wire_size(a);
                if (bytes > set.max_stream) return refuse(c, "stream update too large");
                for (auto& a : m.args)
                    if (auto* s = std::get_if<std::string>(&a)) clean_text(*s, set.max_string);
                m.number2 = c.actor;
                // Unreliable and never buffered: a lost update is not sent again, and a newcomer
                // sees nothing of the stream until the next one.
                send_room(*r, m, c.actor, false);
                return;
            }
            case Op::LoadScene: {
                if (r->master != c.actor) return refuse(c, "scene load from a non-master");
                if (!good_identifier(m.text, set.max_string)) return refuse(c, "bad scene name");
                r->scene = m.text;
                uint32_t key = scene_key(m.text);
                // Buffered calls on objects of other scenes would mean nothing to later joiners.
                // Instantiated objects carry scene 0 and stay.
                std::erase_if(r->buffer, [&](const Buffered& b) { return b.view.scene != 0 && b.view.scene != key; });
                send_room(*r, m, c.actor);
                return;
            }
            case Op::SetFlags: {
                if (r->master != c.actor) return refuse(c, "flags from a non-master");
                r->open = m.flag;
                r->visible = m.flag2;
                send_room(*r, m, c.actor);
                lobby_dirty[r->version] = true;
                return;
            }
            default: return refuse(c, std::string("unexpected ") + op_name(m.op));
        }
    }

    // Hidden rooms are counted in number but not listed. Rooms are filtered by version, while the
    // online and outside counts cover all connections past their handshake.
    Msg room_list(const std::string& version) {
        Msg m;
        m.op = Op::RoomList;
        int rooms_n = 0, online = 0, outside = 0;
        for (auto& [k, r] : rooms) {
            if (r.version != version) continue;
            ++rooms_n;
            if (!r.visible) continue;
            RoomInfo ri;
            ri.name = r.name;
            ri.players = static_cast<int32_t>(r.players.size());
            ri.max_players = r.max;
            ri.open = r.open;
            for (auto& n : r.lobby_names)
                if (auto it = r.props.find(n); it != r.props.end()) ri.lobby_props[n] = it->second;
            m.rooms.push_back(std::move(ri));
        }
        for (auto& [id, c] : conns)
            if (c.hello) {
                ++online;
                outside += c.room.empty();
            }
        m.number = rooms_n;
        m.number2 = online;
        m.number3 = outside;
        return m;
    }

    void tick() {
        double t = now();
        // Ids are collected first because drop_conn erases from conns, which would break the loop.
        // The idle limit applies only outside rooms; inside, the room's time-to-live takes its
        // place.
        std::vector<ConnId> late;
        for (auto& [id, c] : conns) {
            if (!c.hello && t - c.opened > set.handshake_timeout) late.push_back(id);
            else if (c.room.empty() && t - c.last > set.idle_timeout) late.push_back(id);
        }
        for (ConnId id : late) {
            auto it = conns.find(id);
            if (it == conns.end()) continue;
            if (!it->second.hello) count("unfinished handshake");
            drop_conn(id, true);
        }
        // Silent players leave once their room's time-to-live has passed since their last packet.
        std::vector<std::pair<std::string, int32_t>> gone;
        for (auto& [k, r] : rooms)
            for (auto& p : r.players)
                if (t - p.last > r.ttl_ms / 1000.0) gone.push_back({k, p.actor});
        for (auto& [k, a] : gone) {
            auto it = rooms.find(k);
            if (it == rooms.end()) continue;
            Player* p = it->second.find(a);
            // Read before remove_player, which destroys the Player that p points to.
            ConnId conn = p ? p->conn : 0;
            remove_player(it->second, a);
            if (conn) drop_conn(conn, true);
        }
        // Changes only mark a version as dirty, so five joins between two ticks cost one list per
        // lobby client, not five.
        for (auto& [version, dirty] : lobby_dirty) {
            if (!dirty) continue;
            dirty = false;
            Msg list = room_list(version);
            for (auto& [id, c] : conns)
                if (c.in_lobby && c.version == version && c.room.empty()) send(id, list);
        }
        // These three counts are refreshed only here and can lag behind until the next tick; the
        // byte, packet and refusal counters are always current.
        stats.rooms = static_cast<int>(rooms.size());
        stats.players = 0;
        for (auto& [k, r] : rooms) stats.players += static_cast<int>(r.players.size());
        stats.connections = static_cast<int>(conns.size());
    }
};

Server::Server(ServerSettings s, std::function<double()> clock, ServerLink& link)
    : impl_(std::make_unique<Impl>(std::move(s), std::move(clock), link)) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
Server::~Server() = default;

void Server::connected(ConnId c) {
    auto& x = impl_->conns[c];
    x.id = c;
    x.opened = x.last = impl_->now();
    // Starts with a full budget, so the opening burst of messages is not refused.
    x.tokens = impl_->set.rate_burst;
}

void Server::received(ConnId id, std::span<const uint8_t> bytes) {
    auto it = impl_->conns.find(id);
    if (it == impl_->conns.end()) return;
    Impl::Conn& c = it->second;
    impl_->stats.bytes_in += bytes.size();
    ++impl_->stats.packets_in;
    double t = impl_->now();
    // Refills by the time since the last packet, up to the burst size: at 50 per second, 0.1 s
    // adds 5 tokens. c.last must be updated after this line, or the gap would always be zero.
    c.tokens = std::min(impl_->set.rate_burst, c.tokens + (t - c.last) * impl_->set.rate_per_second);
    c.last = t;
    if (Impl::Room* r = impl_->room_of(c))
        if (Impl::Player* p = r->find(c.actor)) p->last = t;
    if (c.tokens < 1) return impl_->refuse(c, "over the rate budget");
    c.tokens -= 1;
    Msg m;
    std::string reason;
    CodecLimits lim;
    lim.max_packet = impl_->set.max_packet;
    if (!decode(bytes, m, reason, lim)) {
        // Matched by prefix because the decoder's reasons can contain numbers, as in "unknown op
        // 77". Fixed keys stop clients from filling the refusals map with new entries.
        std::string key = reason.rfind("bad protocol version", 0) == 0 ? "bad protocol version"
                          : reason.rfind("unknown op", 0) == 0          ? "unknown message"
                          : reason.rfind("oversized", 0) == 0           ? "oversized packet"
                                                                        : "malformed packet";
        if (key == "bad protocol version") {
            impl_->count(key);
            // Cut off without collecting strikes, as no later packet in another protocol version
            // could be read either.
            return impl_->cut_off(c, "bad protocol version");
        }
        return impl_->refuse(c, key, 2);
    }
    impl_->handle(c, m);
}

void Server::disconnected(ConnId c) {
    auto it = impl_->conns.find(c);
    if (it == impl_->conns.end()) return;
    it->second.open = false;  // nothing more goes out; the link already knows
    // The player keeps its place, and its time-to-live runs from its last packet, not from this
    // moment.
    impl_->drop_conn(c, false);
}

void Server::tick() { impl_->tick(); }
const ServerStats& Server::stats() const { return impl_->stats; }
const ServerSettings& Server::settings() const { return impl_->set; }
double Server::now() const { return impl_->now(); }

bool Server::connection_open(ConnId c) const { return impl_->conns.count(c) > 0; }

// Returns copies, so the result stays valid, though not current, while the server runs on.
std::vector<Server::RoomState> Server::rooms() const {
    std::vector<RoomState> out;
    for (auto& [k, r] : impl_->rooms) {
        RoomState s;
        s.version = r.version;
        s.name = r.name;
        s.scene = r.scene;
        s.master = r.master;
        s.max_players = r.max;
        s.open = r.open;
        s.visible = r.visible;
        s.props = r.props;
        for (auto& p : r.players) s.players.push_back({p.actor, p.nick, p.props, p.conn != 0});
        s.views = r.views;
        s.buffered = r.buffer.size();
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace room
